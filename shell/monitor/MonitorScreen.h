#pragma once

#include <cstdint>
#include <memory>

namespace tavrel {

class DiagnosticLog;
class Graphics;
class TextWindow;
class WindowSystem;
struct ColorScheme;
struct Settings;

// The whole-screen plot window every monitor display draws into (world 0
// to 100 both ways, so world units are percent of the screen), with the
// settings and the diagnostic log the displays consult.
class MonitorScreen {
public:
    // None of them is owned; the log may be null.
    MonitorScreen(WindowSystem& windows, const Settings& settings, DiagnosticLog* diagnostics = nullptr);
    ~MonitorScreen();
    MonitorScreen(const MonitorScreen&) = delete;
    MonitorScreen& operator=(const MonitorScreen&) = delete;

    TextWindow& plot() { return *plot_; }
    // The monitor text style: display colour 5, horizontal, the settings' font and size.
    void applyTextStyle();

    WindowSystem& windows() { return windows_; }
    Graphics& graphics();
    const ColorScheme& colors();
    const Settings& settings() const { return settings_; }
    // Writes a line to the diagnostic log when there is one.
    void diagnostic(const char* text);

    // Every layout of a display on the screen takes the next turn; the
    // display that holds the latest turn is the one the screen shows.
    uint64_t takeLayoutTurn() { return ++layoutTurns_; }
    bool isLatestTurn(uint64_t turn) const { return turn != 0 && turn == layoutTurns_; }

private:
    WindowSystem& windows_;
    const Settings& settings_;
    DiagnosticLog* diagnostics_;
    std::unique_ptr<TextWindow> plot_;
    uint64_t layoutTurns_ = 0;
};

}  // namespace tavrel
