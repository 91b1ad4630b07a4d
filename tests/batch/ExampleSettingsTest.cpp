/*
 * Checks the sample tvr.cfg of the heating example. Every name from settingKeyNames must start a
 * line in it, except RUN_MODE, which appears only after "! ". Reading the sample through
 * SettingsReader must produce no messages, and the fields compared must equal those of a
 * default-constructed Settings. A new key therefore needs an entry in the sample, and the sample's
 * values must not move the compared fields away from their defaults.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "tests/support/CollectingMessageSink.h"

namespace tavrel {
namespace {

constexpr const char* SAMPLE = TAVREL_EXAMPLES "/heating/tvr.cfg";

TEST(ExampleSettingsTest, SampleNamesEveryKeyAtItsDefault) {
    std::ifstream in(SAMPLE);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* key : settingKeyNames()) {
        // Null or empty names in the key list are skipped.
        if (key == nullptr || *key == '\0') continue;
        SCOPED_TRACE(key);
        // RUN_MODE has no default and stands in a comment.
        const std::string entry = std::string(std::string_view(key) == "RUN_MODE" ? "! " : "\n") + key;
        EXPECT_NE(text.str().find(entry), std::string::npos);
    }

    testing::CollectingMessageSink messages;
    Settings settings;
    SettingsReader reader(settings, nullptr, &messages, nullptr, nullptr);
    EXPECT_TRUE(reader.readSettings(SAMPLE));
    EXPECT_TRUE(messages.lines.empty());
    const Settings defaults;
    EXPECT_EQ(settings.monochrome, defaults.monochrome);
    EXPECT_EQ(settings.displayMode, defaults.displayMode);
    EXPECT_EQ(settings.windowSplit, defaults.windowSplit);
    EXPECT_EQ(settings.simScheduleRate, defaults.simScheduleRate);
    EXPECT_EQ(settings.evalSamples, defaults.evalSamples);
    EXPECT_EQ(settings.minCycleRate, defaults.minCycleRate);
    EXPECT_EQ(settings.actionWeights, defaults.actionWeights);
    EXPECT_EQ(settings.inputSetWeights, defaults.inputSetWeights);
    EXPECT_EQ(settings.statisticReportFile, defaults.statisticReportFile);
}

}  // namespace
}  // namespace tavrel
