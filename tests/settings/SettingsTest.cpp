/*
 * Pins the values a default-constructed Settings holds and what applyColorScheme does to the
 * monochrome flag and the four menu colours. Other tests treat these defaults as the "unchanged"
 * values after a refused entry. Those tests also treat 3 as the colour scheme's menu colour and 7
 * as the monochrome one, which this file confirms directly.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// The defaults are what a user without a settings file works with.
TEST(SettingsTest, DefaultsAreTheDocumentedOnes) {
    const Settings settings;
    EXPECT_FALSE(settings.monochrome);
    EXPECT_EQ(settings.colors.MENU_COLOR, 3);
    EXPECT_EQ(settings.colors.MENU_TEXT_COLOR, 1);
    EXPECT_EQ(settings.colors.HIGHLIGHT_COLOR, 2);
    EXPECT_EQ(settings.colors.HIGHLIGHT_TEXT_COLOR, 4);
    EXPECT_EQ(settings.displayMode, DisplayMode::NORMAL_DISPLAY);
    EXPECT_FLOAT_EQ(settings.windowSplit, 55.0f);
    EXPECT_FLOAT_EQ(settings.plotDuration, 5.0f);
    EXPECT_EQ(settings.textFont, NORMAL_FONT);
    EXPECT_EQ(settings.fontSize, 1);
    EXPECT_FALSE(settings.displayLocalVariables);
    EXPECT_FLOAT_EQ(settings.simScheduleRate, 0.06f);
    EXPECT_FLOAT_EQ(settings.simIncRate, 0.005f);
    EXPECT_EQ(settings.evalSamples, 3);
    EXPECT_EQ(settings.geneWeightIncrement, 2);
    EXPECT_EQ(settings.maxBestItems, 10);
    EXPECT_FLOAT_EQ(settings.testTime, 2.0f);
    EXPECT_FLOAT_EQ(settings.minScore, 0.6f);
    // Every entry of both weight vectors starts at 1, so a single changed slot is easy to spot.
    for (uint16_t weight : settings.actionWeights) EXPECT_EQ(weight, 1);
    for (uint16_t weight : settings.inputSetWeights) EXPECT_EQ(weight, 1);
    EXPECT_FLOAT_EQ(settings.adjustInputSetScale, 0.5f);
    EXPECT_EQ(settings.maxRules, 0);
    EXPECT_FLOAT_EQ(settings.maxCycleRate, 0.5f);
    EXPECT_FLOAT_EQ(settings.minCycleRate, 0.03f);
    EXPECT_FLOAT_EQ(settings.evalNullBand, 0.02f);
    EXPECT_FALSE(settings.enableAdaptLog);
    EXPECT_FALSE(settings.enableDetailAdaptLog);
    EXPECT_FALSE(settings.enablePlotDataLog);
    EXPECT_EQ(settings.adaptLogFile, "adaptlog.log");
    EXPECT_EQ(settings.plotDataFile, "adaptlog.dat");
    EXPECT_EQ(settings.adaptReportFile, "adaptlog.rpt");
    EXPECT_EQ(settings.statisticReportFile, "adaptlog.sta");
}

TEST(SettingsTest, MonochromeSchemeResetsTheMenuColours) {
    Settings settings;
    settings.colors.MENU_COLOR = 15;
    // The monochrome scheme overwrites all four menu colours, discarding the 15 set just before.
    settings.applyColorScheme(true);
    EXPECT_TRUE(settings.monochrome);
    EXPECT_EQ(settings.colors.MENU_COLOR, 7);
    EXPECT_EQ(settings.colors.MENU_TEXT_COLOR, 0);
    EXPECT_EQ(settings.colors.HIGHLIGHT_COLOR, 0);
    EXPECT_EQ(settings.colors.HIGHLIGHT_TEXT_COLOR, 15);
    // Switching back clears the flag and restores the colour scheme's MENU_COLOR of 3, the same
    // value the defaults hold.
    settings.applyColorScheme(false);
    EXPECT_FALSE(settings.monochrome);
    EXPECT_EQ(settings.colors.MENU_COLOR, 3);
}

}  // namespace
}  // namespace tavrel
