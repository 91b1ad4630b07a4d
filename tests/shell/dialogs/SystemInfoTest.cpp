/*
 * Tests systemInfoLines, which formats fifteen lines of limits and free memory, and
 * showSystemInfo, which shows them in a message box that restores the screen when closed.
 */
#include "shell/dialogs/SystemInfo.h"

#include <gtest/gtest.h>

#include "core/KeyCodes.h"
#include "shell/dialogs/DialogServices.h"
#include "tests/ui/WindowFixture.h"

namespace tavrel {
namespace {

TEST(SystemInfoTest, LimitLinesPutTheirValuesAtColumn28) {
    const std::vector<std::string> lines = systemInfoLines(412345);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "Tavrel");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "-------- SYSTEM LIMITS --------");
    const char* const expected[] = {
        "IO length (in bits)         16",  "Number of sets per segment  100", "Number of rules per segment 100",
        "Total variables per segment 20",  "Number of segments          10",  "Number of fuzzy symbols     100",
        "Name length (IO & symbol)   16",  "Number of best genes        100",
    };
    for (int i = 0; i < 8; ++i) {
        std::string want = expected[i];
        // Each limit line is padded with spaces to 31 characters.
        want.resize(std::max<std::size_t>(want.size(), 31), ' ');
        EXPECT_EQ(lines[static_cast<std::size_t>(5 + i)], want);
    }
    EXPECT_EQ(lines[13], "");
}

TEST(SystemInfoTest, FreeMemoryIsThousandsWithSixSignificantDigits) {
    struct Case {
        uint64_t bytes;
        const char* line;
    };
    // Bytes are divided by 1000 and shown with six significant digits: 412345 gives 412.345, and
    // 8123456789 gives 8.12346e+06.
    const Case cases[] = {
        {412345, "Free memory (1000 bytes) 412.345"},
        {0, "Free memory (1000 bytes) 0"},
        {8'123'456'789, "Free memory (1000 bytes) 8.12346e+06"},
    };
    for (const Case& c : cases) {
        std::string want = c.line;
        want.resize(std::max<std::size_t>(want.size(), 33), ' ');  // the label's width
        EXPECT_EQ(systemInfoLines(c.bytes).back(), want) << c.bytes;
    }
}

class SystemInfoBoxTest : public testing::WindowTest {};

TEST_F(SystemInfoBoxTest, BoxShowsEveryLineAndRestores) {
    DialogServices dialogs(windows);
    paintPattern();
    const auto before = pixels();
    keys.add({KEY_ESC});
    EXPECT_EQ(showSystemInfo(dialogs), KEY_ESC);
    EXPECT_EQ(dialogs.messages().count(), 15);
    // Fifteen lines give the bottom of 25 that linesBoxArea gives for twelve lines or more.
    EXPECT_FLOAT_EQ(dialogs.messageBox().area().bottom, 25);
    EXPECT_EQ(pixels(), before);
}

}  // namespace
}  // namespace tavrel
