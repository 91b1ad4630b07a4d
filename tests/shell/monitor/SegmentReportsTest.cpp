/*
 * Checks the text lines that segment_reports builds from a loaded segment: the information report,
 * the symbol table and the preset list. Each test loads segment source through the monitor fixture
 * and passes segment(0) to one report function. It then compares the whole vector of lines or a
 * few chosen lines. One test nests IFs 100000 deep to show that the listing keeps every level
 * while its indent stops at MAX_INDENT_LEVELS.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MonitorFixture.h"
#include "shell/monitor/SegmentReports.h"

namespace tavrel::testing {
namespace {

using segment_reports::presetLines;
using segment_reports::segmentInfoLines;
using segment_reports::symbolLines;

// One input, two outputs, and three symbols, of which ANY belongs to no variable. Also a single
// rule into Y, an enable condition, an IF nested inside an IF/ELSE, and two presets, the second of
// them empty.
constexpr std::string_view NESTED = R"(
SEGMENT NEST
IN  X (0, 10)
OUT Y (0, 10)
OUT Z (-5, 5)
SYMBOL LOW OF X (0, 0, 2, 4)
SYMBOL TOP OF Y (6, 8, 10, 10, 0.5, 9)
SYMBOL ANY (0, 1, 2, 3)
IF X IS LOW THEN Y IS TOP
ENABLE = X < 9 ;
INITIALIZATION
  IF X > 5 THEN
    IF X > 7 THEN Y = 1 ; ENDIF
  ELSE
    Y = 2 ;
  ENDIF
END
PRESET
  Z = 1 ;
END
PRESET
END
END NEST
)";

class SegmentReportsTest : public MonitorTest {};

TEST_F(SegmentReportsTest, SegmentInformation) {
    ASSERT_TRUE(load(NESTED));
    // Y gets a gain line because the rule writes to it. Each IF level indents two more spaces, and
    // assignments are listed without their semicolon but with a trailing blank.
    const std::vector<std::string> expected{
        "Segment Information",
        "-------------------",
        "Segment   0",
        "Name      NEST",
        "Cycle     0",
        "Input fuzzy sets 1",
        "Input variables  1",
        "  X (  0.00, 10.00) ",
        "Output variables 2",
        "  Y (  0.00, 10.00) Gain:1.000",
        "  Z ( -5.00,  5.00) ",  // no rules: no gain
        "Local  variables 0",
        "ENABLE = ",
        "  X < 9 ",
        "Initialization",
        "  IF X > 5 THEN",
        "    IF X > 7 THEN",
        "      Y = 1 ",
        "    ENDIF",
        "  ELSE",
        "    Y = 2 ",
        "  ENDIF",
        "END",
    };
    EXPECT_EQ(segmentInfoLines(segment(0)), expected);
}

TEST_F(SegmentReportsTest, NoSectionsNoEnableNoEnd) {
    // Without ENABLE or INITIALIZATION the report stops right after the local variable count.
    ASSERT_TRUE(load("SEGMENT BARE\nIN A (0, 1)\nOUT B (0, 1)\nEND BARE\n"));
    const std::vector<std::string> lines = segmentInfoLines(segment(0));
    EXPECT_EQ(lines.back(), "Local  variables 0");
}

// Nesting far deeper than a call stack holds is listed in full; the indent
// stops growing at its cap so the lines stay short.
TEST_F(SegmentReportsTest, IfsNestedToAnyDepthAreListed) {
    constexpr int LEVELS = 100000;
    std::string text = "SEGMENT DEEP\nLOCAL A (0, 1)\nINITIALIZATION\n";
    for (int i = 0; i < LEVELS; ++i) text += "IF A < 1 THEN\n";
    text += "A = 1 ;\n";
    for (int i = 0; i < LEVELS; ++i) text += "ELSE A = 0 ; ENDIF\n";
    text += "END\nEND DEEP\n";
    ASSERT_TRUE(load(text));
    const std::vector<std::string> lines = segmentInfoLines(segment(0));
    const auto at = std::find(lines.begin(), lines.end(), "Initialization");
    ASSERT_NE(at, lines.end());
    // Index of the first listed line after the "Initialization" heading.
    const std::size_t first = static_cast<std::size_t>(at - lines.begin()) + 1;
    // Per level an IF, an ELSE, its assignment and an ENDIF; the innermost
    // assignment; then END.
    ASSERT_EQ(lines.size(), first + 4u * LEVELS + 2u);
    // The deepest indent: two spaces per level, up to the cap.
    const std::string cap(2 * segment_reports::MAX_INDENT_LEVELS, ' ');
    EXPECT_EQ(lines[first], "  IF A < 1 THEN");
    EXPECT_EQ(lines[first + 1], "    IF A < 1 THEN");
    // The innermost IF and everything below it sit at the capped indent.
    EXPECT_EQ(lines[first + LEVELS - 1], cap + "IF A < 1 THEN");
    EXPECT_EQ(lines[first + LEVELS], cap + "A = 1 ");
    EXPECT_EQ(lines[first + LEVELS + 1], cap + "ELSE");
    // Going back out, the outermost ELSE, its assignment and its ENDIF are again at two and four
    // spaces.
    EXPECT_EQ(lines[lines.size() - 4], "  ELSE");
    EXPECT_EQ(lines[lines.size() - 3], "    A = 0 ");
    EXPECT_EQ(lines[lines.size() - 2], "  ENDIF");
    EXPECT_EQ(lines.back(), "END");
    // Every line, however deep, stays within the capped indent plus 20 characters.
    for (const std::string& line : lines) ASSERT_LE(line.size(), cap.size() + 20) << line.substr(cap.size());
}

TEST_F(SegmentReportsTest, SymbolTable) {
    ASSERT_TRUE(load(NESTED));
    const std::vector<std::string> lines = symbolLines(segment(0));
    // Four heading lines, then one line per symbol.
    ASSERT_EQ(lines.size(), 4u + 3u);
    EXPECT_EQ(lines[2], "SYMBOL          BELOW   LOW  HIGH ABOVE TRUTH CENTER FOR IO");
    // Name padded to 16, the numbers from column 15, the center at 47,
    // the owner at 53 (a blank for a symbol of any variable).
    EXPECT_EQ(lines[4], "LOW               0.0   0.0   2.0   4.0   1.0        X ");
    // A symbol with six values also shows its truth (0.5) and center (9.0); one with four shows
    // truth 1.0 and a blank center.
    EXPECT_EQ(lines[5], "TOP               6.0   8.0  10.0  10.0   0.5    9.0 Y ");
    EXPECT_EQ(lines[6], "ANY               0.0   1.0   2.0   3.0   1.0         ");
    // "    9.0" fills columns 45 to 51, so "9.0" starts at 49 and the owner Y sits at 53.
    EXPECT_EQ(lines[5].find("9.0 Y"), 49u);
}

TEST_F(SegmentReportsTest, HiddenDataTableShowsOnlyTheHeadings) {
    ASSERT_TRUE(system.loadFile(TAVREL_EXAMPLES "/datatable/heating_curve.sys"));
    // Segment 1 of this example lists no symbol rows, only the four heading lines.
    EXPECT_EQ(symbolLines(segment(1)).size(), 4u);
}

TEST_F(SegmentReportsTest, Presets) {
    ASSERT_TRUE(load(NESTED));
    const std::vector<std::string> expected{
        "Preset Information", "------------------", "Preset  0", "  Z = 1 ", "Preset  1",
    };
    // The empty second preset gets its heading and no lines.
    EXPECT_EQ(presetLines(segment(0)), expected);
}

}  // namespace
}  // namespace tavrel::testing
