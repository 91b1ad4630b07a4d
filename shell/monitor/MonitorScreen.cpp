/*
 * Holds the window system, settings and optional log that the monitor displays share, and owns one
 * full-screen text window whose world runs from 0 to 100 both ways. The monitor text style is
 * applied at construction and again whenever a display calls applyTextStyle.
 */
#include "shell/monitor/MonitorScreen.h"

#include "settings/Settings.h"
#include "shell/DiagnosticLog.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

MonitorScreen::MonitorScreen(WindowSystem& windows, const Settings& settings, DiagnosticLog* diagnostics)
    : windows_(windows),
      settings_(settings),
      diagnostics_(diagnostics),
      plot_(std::make_unique<TextWindow>(windows, ScreenArea{0, 0, 100, 100}, true, false)) {
    // Applied here so the window has the monitor style before any display draws text.
    applyTextStyle();
}

MonitorScreen::~MonitorScreen() = default;

Graphics& MonitorScreen::graphics() { return windows_.graphics(); }

const ColorScheme& MonitorScreen::colors() { return windows_.graphics().colorScheme(); }

void MonitorScreen::applyTextStyle() {
    plot_->setTextStyle(colors().displayColors[5], TEXT_HORIZONTAL, settings_.textFont, settings_.fontSize);
}

void MonitorScreen::diagnostic(const char* text) {
    // With a null log, a diagnostic does nothing.
    if (diagnostics_ != nullptr) diagnostics_->diagMessage(text, false);
}

}  // namespace tavrel
