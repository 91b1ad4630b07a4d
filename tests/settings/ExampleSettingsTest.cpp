/*
 * Checks that the example settings file names every setting key. The whole file is read into one
 * string, and each key from settingKeyNames() is searched for at the start of a line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "settings/SettingKeys.h"

namespace tavrel {
namespace {

constexpr const char* SAMPLE = TAVREL_EXAMPLES "/heating/tvr.cfg";

TEST(ExampleSettingsTest, SampleNamesEveryKey) {
    std::ifstream in(SAMPLE);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* key : settingKeyNames()) {
        // Null or empty entries in the key list are skipped rather than searched for.
        if (key == nullptr || *key == '\0') continue;
        SCOPED_TRACE(key);
        // RUN_MODE has no default and stands in a comment.
        const std::string entry = std::string(std::string_view(key) == "RUN_MODE" ? "! " : "\n") + key;
        EXPECT_NE(text.str().find(entry), std::string::npos);
    }
}

}  // namespace
}  // namespace tavrel
