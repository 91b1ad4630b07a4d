#pragma once

#include <string>
#include <vector>

namespace tavrel {

class Segment;
class StatementList;

// The lines of the three reports on a segment: its information (variables,
// gains, ENABLE and sections), its symbol table and its presets.
namespace segment_reports {

std::vector<std::string> segmentInfoLines(const Segment& segment);
// The heading (two lines), the column heading and its underline, then one
// line per visible symbol.
std::vector<std::string> symbolLines(const Segment& segment);
std::vector<std::string> presetLines(const Segment& segment);
// One line per statement, two blanks of indent per level from depth + 1;
// IF lists nest one level deeper. Any depth of nesting is listed; the
// indent stops growing at MAX_INDENT_LEVELS so a deep listing stays small.
inline constexpr int MAX_INDENT_LEVELS = 30;
void listStatements(const Segment& segment, const StatementList& statements, int depth,
                    std::vector<std::string>& lines);

// Message box sizes (percent of the screen) of the reports.
inline constexpr float REPORT_HEIGHT = 50;
inline constexpr float REPORT_WIDTH = 100;
inline constexpr float SYMBOL_REPORT_WIDTH = 88;

}  // namespace segment_reports

}  // namespace tavrel
