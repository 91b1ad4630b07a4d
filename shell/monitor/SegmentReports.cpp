/*
 * Turns a segment into report lines of fixed-column text: segment information (variables, ENABLE
 * and sections), a symbol table, and presets. Statement lists in all three reports go through
 * listStatements. It walks nested IF lists with an explicit stack of pending work and emits lines
 * in source order, indenting two spaces per level up to MAX_INDENT_LEVELS. Column helpers pad or
 * overwrite text so values line up under header text.
 */
#include "shell/monitor/SegmentReports.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/RuleBase.h"
#include "language/InlineStack.h"
#include "language/Segment.h"
#include "language/Statements.h"
#include "shell/monitor/Formatted.h"

namespace tavrel::segment_reports {

namespace {

// The header text up to the column, then the value (the value ends the line).
std::string headed(std::string_view header, std::size_t column, const std::string& value) {
    // Example: the header "Segment   0  " at column 10 keeps "Segment   " and then appends the
    // value. A shorter header is padded with blanks to the column.
    std::string line(header.substr(0, column));
    line.resize(column, ' ');
    return line + value;
}

// Writes the text over the line from the column on, keeping what follows.
void overwrite(std::string& line, std::size_t column, const std::string& text) {
    // A short line is padded with blanks first, so replace never reaches past its end.
    if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
    line.replace(column, text.size(), text);
}

// The center goes over the blanks before the variable's name; a wider
// number pushes the name right instead of cutting it.
void writeCenter(std::string& line, const std::string& center) {
    constexpr std::size_t COLUMN = 47;
    constexpr std::size_t NAME_COLUMN = 53;
    // Example: a 5-character center at 47 ends before 53 and simply overwrites. A wider center
    // replaces columns 47 to 52 with itself plus a space, which shifts the name right.
    if (COLUMN + center.size() < NAME_COLUMN || line.size() < NAME_COLUMN)
        overwrite(line, COLUMN, center);
    else
        line.replace(COLUMN, NAME_COLUMN - COLUMN, center + ' ');
}

void variableLines(const Segment& segment, int kind, std::vector<std::string>& lines) {
    static constexpr const char* TITLES[] = {"Input variables     ", "Output variables    ",
                                             "Local  variables    "};
    // Kind 0 lists inputs, 1 outputs and 2 locals, matching TITLES.
    const int count = kind == 0 ? segment.inputCount() : kind == 1 ? segment.outputCount() : segment.localCount();
    lines.push_back(headed(TITLES[kind], 17, formatted("%d", count)));
    for (int16_t i = 0; i < count; ++i) {
        const ScaledValue* value = kind == 0 ? segment.input(i) : kind == 1 ? segment.output(i) : segment.local(i);
        std::string line = formatted("  %s(%6.2f,%6.2f) ", segment.variableName(kind, i)->c_str(),
                                     static_cast<double>(value->minimum()), static_cast<double>(value->maximum()));
        // Only outputs that have a rule base get a gain column.
        if (kind == 1 && segment.ruleBase(i) != nullptr)
            line += formatted("Gain:%5.3f", static_cast<double>(segment.ruleBase(i)->gain()));
        lines.push_back(std::move(line));
    }
}

void sectionLines(const Segment& segment, std::vector<std::string>& lines) {
    using Section = SegmentBase::Section;
    static constexpr std::pair<Section, const char*> SECTIONS[] = {
        {Section::INITIALIZATION, "Initialization"},
        {Section::RESET, "RESET"},
        {Section::PRE_PROCESSING, "PRE_PROCESSING"},
        {Section::POST_PROCESSING, "POST_PROCESSING"},
    };
    bool any = false;
    for (const auto& [section, title] : SECTIONS) {
        const StatementList& statements = segment.section(section);
        if (statements.empty()) continue;
        any = true;
        lines.emplace_back(title);
        listStatements(segment, statements, 0, lines);
    }
    // END closes the sections only when at least one section was listed.
    if (any) lines.emplace_back("END");
}

}  // namespace

void listStatements(const Segment& segment, const StatementList& statements, int depth,
                    std::vector<std::string>& lines) {
    // What is left to list, innermost last: the rest of a statement list, or
    // the ELSE or ENDIF line of an IF whose THEN list is being listed.
    struct Pending {
        // LIST continues a list. ELSE prints ELSE and then lists the ELSE statements one level
        // deeper. ENDIF prints ENDIF.
        enum Kind { LIST, ELSE, ENDIF } kind;
        const StatementList* list;  // LIST: the statements; ELSE: the ELSE list
        std::size_t next;
        int depth;
    };
    const auto indent = [](int level) {
        return std::string(static_cast<std::size_t>(std::min(level, MAX_INDENT_LEVELS)) * 2, ' ');
    };
    // Holds the outer list and, for each open IF, its ENDIF entry, an optional ELSE entry and its
    // THEN list.
    InlineStack<Pending, 16> pending;
    // Top-level statements are at depth + 1, so a depth of 0 gives a two-space indent.
    pending.push({Pending::LIST, &statements, 0, depth + 1});
    while (!pending.empty()) {
        Pending& top = pending.top();
        const int level = top.depth;
        // An ELSE or ENDIF entry comes up only after the THEN list above it is used up.
        if (top.kind != Pending::LIST) {
            const Pending done = top;
            pending.pop();
            lines.push_back(indent(level) + (done.kind == Pending::ELSE ? "ELSE" : "ENDIF"));
            if (done.kind == Pending::ELSE) pending.push({Pending::LIST, done.list, 0, level + 1});
            continue;
        }
        // A finished list is popped, and its enclosing entry comes up next.
        if (top.next == top.list->size()) {
            pending.pop();
            continue;
        }
        // next is advanced before the switch pushes anything above this entry, so listing resumes
        // after this statement.
        const Statement& statement = (*top.list)[top.next++];
        switch (statement.kind()) {
            case Statement::ASSIGN: {
                const auto& assign = static_cast<const AssignStatement&>(statement);
                lines.push_back(indent(level) + segment.variableNameAt(assign.variableIndex()) + "= " +
                                assign.expression().printed());
                break;
            }
            case Statement::IF: {
                const auto& branch = static_cast<const IfStatement&>(statement);
                lines.push_back(indent(level) + "IF " + branch.condition().printed() + "THEN");
                // Pushed in reverse so the THEN list comes first, then ELSE, then ENDIF. Example:
                // an IF with both lists at level 1 gives the IF line at two spaces, its THEN
                // statements at four, ELSE at two, its statements at four, and ENDIF at two.
                pending.push({Pending::ENDIF, nullptr, 0, level});
                if (!branch.elseList().empty()) pending.push({Pending::ELSE, &branch.elseList(), 0, level});
                pending.push({Pending::LIST, &branch.thenList(), 0, level + 1});
                break;
            }
            case Statement::ENABLE:
                lines.push_back(indent(level) + static_cast<const EnableStatement&>(statement).condition().printed());
                break;
        }
    }
}

std::vector<std::string> segmentInfoLines(const Segment& segment) {
    std::vector<std::string> lines{"Segment Information", "-------------------"};
    // The header texts are cut at column 10 (or 17 below), so only their titles remain before each
    // value.
    lines.push_back(headed("Segment   0  ", 10, formatted("%d", segment.id())));
    lines.push_back(headed("Name      Control              ", 10, segment.name()));
    lines.push_back(headed("Cycle     0.05     ", 10, formatted("%g", static_cast<double>(segment.cycleTime()))));
    lines.push_back(headed("Input fuzzy sets    ", 17, formatted("%d", segment.setCount())));
    // Kinds 0, 1 and 2 give inputs, outputs and locals in that order.
    for (int kind = 0; kind < 3; ++kind) variableLines(segment, kind, lines);
    if (const EnableStatement* enable = segment.enableStatement()) {
        lines.emplace_back("ENABLE = ");
        lines.push_back("  " + enable->condition().printed());
    }
    sectionLines(segment, lines);
    return lines;
}

std::vector<std::string> symbolLines(const Segment& segment) {
    std::vector<std::string> lines{
        "Symbol Information",
        "------------------",
        "SYMBOL          BELOW   LOW  HIGH ABOVE TRUTH CENTER FOR IO",
        "-------------   -----  ----  ---- ----- ----- ------ --------------",
    };
    for (int16_t i = 0; i < segment.visibleSymbolCount(); ++i) {
        const SymbolDef& def = segment.symbolDef(i);
        std::string line = segment.symbolName(i);
        line.resize(16, ' ');
        // A forVariable outside the segment's variables leaves the owner column blank.
        const std::string* owner = def.forVariable >= 0 && def.forVariable < segment.variableCount()
                                       ? &segment.variableNameAt(def.forVariable)
                                       : nullptr;
        const std::string values = formatted(
            "%6.1f%6.1f%6.1f%6.1f%6.1f        %s", static_cast<double>(def.below), static_cast<double>(def.low),
            static_cast<double>(def.high), static_cast<double>(def.above), static_cast<double>(def.truth),
            owner != nullptr ? owner->c_str() : " ");
        // Names are padded or cut to 15 characters, so the fields start at column 15. Fields fill
        // columns 15 to 44, eight blanks fill 45 to 52, and the owner starts at 53.
        line.resize(15);
        line += values;
        // A "%5.1f" center lands on columns 47 to 51, inside those blanks; only symbols with a
        // center get one.
        if (def.hasCenter) writeCenter(line, formatted("%5.1f", static_cast<double>(def.center)));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> presetLines(const Segment& segment) {
    std::vector<std::string> lines{"Preset Information", "------------------"};
    for (int16_t n = 0; n < segment.presetCount(); ++n) {
        // "Preset" padded to column 7, then the number in two columns.
        lines.push_back(headed("Preset    ", 7, formatted("%2d", n)));
        // Depth 0 lists each preset's statements two spaces in.
        listStatements(segment, segment.preset(n), 0, lines);
    }
    return lines;
}

}  // namespace tavrel::segment_reports
