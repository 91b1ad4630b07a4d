/*
 * Builds the headless screen stack in dependency order: each member is made from those before it.
 * Members are destroyed in reverse order, so each user goes before what it uses.
 */
#include "shell/runcontrol/OffscreenShell.h"

#include "shell/dialogs/DialogServices.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/backends/HeadlessBackend.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

OffscreenShell::OffscreenShell(MessageSink& console, const Settings& settings)
    : framebuffer_(std::make_unique<Framebuffer>()),
      backend_(std::make_unique<HeadlessBackend>()),
      graphics_(std::make_unique<Graphics>(*framebuffer_, *backend_, console)),
      windows_(std::make_unique<WindowSystem>(*graphics_, console)),
      dialogs_(std::make_unique<DialogServices>(*windows_)),
      monitor_(std::make_unique<MonitorScreen>(*windows_, settings)) {}

OffscreenShell::~OffscreenShell() = default;

}  // namespace tavrel
