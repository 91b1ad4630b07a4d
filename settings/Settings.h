#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/backends/WindowScaling.h"
#include "ui/raster/ColorScheme.h"

namespace tavrel {

// Layouts of the segment monitor, in the order of their setting words.
enum class DisplayMode : int16_t {
    NORMAL_DISPLAY,
    DISPLAY_PLOT_ONLY,
    DISPLAY_WHOLE,
    DISPLAY_NO_PLOT,
    DISPLAY_TEXT_ONLY,
};

// Text fonts of the graphics windows, by their font numbers.
inline constexpr int16_t NORMAL_FONT = 0;
inline constexpr int16_t SMALL_FONT = 2;

inline constexpr int ADAPT_ACTION_COUNT = 6;
inline constexpr int INPUT_SET_METHOD_COUNT = 6;

// The user's preferences for the whole workbench, each with its default.
// The settings file and the option screens change them in memory.
struct Settings {
    // The longest TEST_TIME in seconds: its warm-up, a 32-bit count of
    // steps, fits for every cycle time down to half a millisecond.
    static constexpr float MAX_TEST_TIME = 1e6f;
    static constexpr int16_t MAX_ADAPT_BATCH = 1000;
    static constexpr int16_t MAX_ADAPT_JOBS = 256;

    // Display
    bool monochrome = false;
    ColorScheme colors;  // MENU_COLOR and friends live here
    DisplayMode displayMode = DisplayMode::NORMAL_DISPLAY;
    float windowSplit = 55.0f;   // percent
    float plotDuration = 5.0f;   // seconds
    int16_t textFont = NORMAL_FONT;
    int16_t fontSize = 1;
    bool displayLocalVariables = false;
    ScaleMode windowScale = ScaleMode::SHARP;

    // Simulated time
    float simScheduleRate = 0.06f;
    float simIncRate = 0.005f;

    // Adapt mode
    int16_t evalSamples = 3;
    int16_t geneWeightIncrement = 2;
    int16_t maxBestItems = 10;
    float testTime = 2.0f;
    float minScore = 0.6f;
    std::array<uint16_t, ADAPT_ACTION_COUNT> actionWeights{1, 1, 1, 1, 1, 1};
    std::array<uint16_t, INPUT_SET_METHOD_COUNT> inputSetWeights{1, 1, 1, 1, 1, 1};
    float adjustInputSetScale = 0.5f;
    int16_t maxRules = 0;  // 0: no limit
    float maxCycleRate = 0.5f;
    float minCycleRate = 0.03f;
    float evalNullBand = 0.02f;

    // Adapt files
    bool enableAdaptLog = false;
    bool enableDetailAdaptLog = false;
    bool enablePlotDataLog = false;
    // Adapt mode breeds again instead of scoring a candidate that computes
    // what its parent does.
    bool skipUnchanged = false;
    // Candidates bred from the best list as it stands before any of them is
    // inserted; 1 breeds each from the list its predecessor left.
    int16_t adaptBatch = 1;
    // Threads that evaluate a batch; 0: one per core.
    int16_t adaptJobs = 0;
    std::string adaptLogFile = "adaptlog.log";
    std::string plotDataFile = "adaptlog.dat";
    std::string adaptReportFile = "adaptlog.rpt";
    std::string statisticReportFile = "adaptlog.sta";

    // Sets the colour or monochrome flag and the matching colour scheme,
    // which resets every colour the settings file may have changed.
    void applyColorScheme(bool monochromeScheme) {
        monochrome = monochromeScheme;
        colors = ColorScheme::forScheme(monochromeScheme);
    }
};

}  // namespace tavrel
