#pragma once

#include "core/Clock.h"
#include "input/KeyReader.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/monitor/MonitorScreen.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "shell/workbench/KeyFileService.h"
#include "shell/workbench/ShellContext.h"
#include "tests/ui/WindowFixture.h"

namespace tavrel::testing {

// The shell's parts but its system object, over a fresh screen with
// scripted keys.
class ShellPartsTest : public WindowTest {
protected:
    ShellPartsTest() { graphics.shareColorScheme(settings.colors); }

    ManualClock clock;
    Settings settings;
    DialogServices dialogs{windows};
    KeyReader reader{keys, clock};
    KeyFileService keyFiles{reader, keys, graphics, dialogs};
    SettingsReader settingsReader{settings, nullptr, &dialogs, nullptr, nullptr};
    MonitorScreen monitor{windows, settings};
};

// The shell's parts with run control as the system, nothing loaded.
class ShellTest : public ShellPartsTest {
protected:
    RunControlSystem system{clock, dialogs, settingsReader, settings, monitor};
    ShellContext shell{dialogs, system, settings, keyFiles};
};

}  // namespace tavrel::testing
