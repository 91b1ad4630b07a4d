/*
 * Turns a data table into fuzzy symbols and rules of the current segment. parseDataTable runs one
 * DataTableParser per table, and its parse calls readColumns, then readRows. Only when both ended
 * without error and the table fits the segment's limits does it call generate, which runs
 * makeSymbols for every column and then appends one rule per row. The rows are read to their end
 * even when the column list failed, so the reader moves past the table, but their values are kept
 * only for a valid column list. columns_, width_ and rows_ carry the state from one step to the
 * next.
 */
#include "language/DataTableParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "engine/RuleBase.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SourceReader.h"

namespace tavrel {

namespace {

// A value is named by its "%f" text, which must fit a symbol name.
std::string valueName(float value) {
    // snprintf never writes past the buffer, and the largest finite float prints as 39 digits, a
    // sign and six decimals, well under 64 characters; readRows checks that a value is finite
    // before calling this.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// One column of the table: the segment variable it stands for, its value in each row, and, once
// makeSymbols has run, the symbol index each row's value maps to.
struct Column {
    int16_t variable;
    std::vector<float> values;
    std::vector<int16_t> symbols;  // per row
};

class DataTableParser {
public:
    explicit DataTableParser(ParseContext& context)
        : context_(context), reader_(context.reader), segment_(context.segment) {}

    // The keyword must have been ended by "(" itself; otherwise nothing more is read. The segment
    // is marked as having a data table before any column is checked, so the mark stays even when
    // the table yields nothing.
    DataTableEnd parse() {
        if (reader_.lastDelimiter() != '(') {
            context_.error("No valid DATA_NAME = specified for DATA_TABLE =");
            return DataTableEnd::ABANDONED;
        }
        segment_.setHasDataTable();
        const bool columnsOk = readColumns();
        const RowsEnd rowsEnd = readRows(columnsOk);
        if (columnsOk && rowsEnd == RowsEnd::COMPLETE && !columns_.empty() && rows_ > 0 && fitsLimits()) {
            generate();
        }
        return rowsEnd == RowsEnd::STOPPED ? DataTableEnd::STOPPED : DataTableEnd::READ;
    }

private:
    // Reads names up to the one ended by ")", and returns false if any was refused or the file
    // ended first. Every name counts toward width_, refused or not, so rows still hold one value
    // per written name. The column limit is reported only when no earlier name was refused.
    bool readColumns() {
        bool ok = true;
        for (;;) {
            if (!reader_.Get_token()) {
                context_.error("Syntax Error", ")");
                return false;
            }
            const bool last = reader_.lastDelimiter() == ')';
            ++width_;
            const int16_t v = segment_.findVariable(reader_.foldedToken());
            if (v < 0) {
                context_.error("Invalid variable name");
                ok = false;
            } else if (columns_.size() >= MAX_VARIABLES) {
                if (ok) context_.limitError("columns", MAX_VARIABLES);
                ok = false;
            } else {
                columns_.push_back({v, {}, {}});
                VariableRecord& record = segment_.variable(v);
                (last ? record.ruleOutput : record.ruleInput) = true;
            }
            if (last) return ok;
        }
    }

    enum class RowsEnd { COMPLETE, WITH_ERRORS, STOPPED };

    // Values in rows of one per column, up to the row whose last value is
    // ended by ";" (a ";" inside a row only separates). A row cut off by the
    // end of the file is dropped. An empty token is no value; one ended by
    // ";" ends the table between rows. A word that is not a number stops the
    // table: when a ";" came just before it, the row was cut short.
    RowsEnd readRows(bool keep) {
        bool ok = true;
        // width_ is zero only if the column list failed before its first name; a row of one value
        // keeps the loop reading the numbers anyway.
        std::vector<float> row(std::max<std::size_t>(width_, 1));
        const auto ended = [&ok] { return ok ? RowsEnd::COMPLETE : RowsEnd::WITH_ERRORS; };
        for (;;) {
            for (std::size_t c = 0; c < row.size();) {
                // Taken before Get_token, because it must be the delimiter that ended the previous
                // token.
                const bool afterSemicolon = reader_.lastDelimiter() == ';';
                if (!reader_.Get_token()) return ended();
                if (reader_.tokenLength() == 0) {
                    if (reader_.lastDelimiter() != ';') continue;
                    if (c == 0) return ended();
                    context_.error("Incomplete row");
                    return RowsEnd::STOPPED;
                }
                if (!reader_.tokenIsNumber()) {
                    // With two columns, "1 ; x" stops as an incomplete row, while "x" at the start
                    // of a row, or "1 x", is a plain syntax error.
                    if (c > 0 && afterSemicolon) {
                        context_.error("Incomplete row");
                    } else {
                        context_.error("Syntax Error", "number");
                    }
                    return RowsEnd::STOPPED;
                }
                float& value = row[c++];
                reader_.Get_float(value, 0, false);
                // The value stays in the row and reading goes on; only ok records the error, which
                // later keeps generate from running.
                if (!std::isfinite(value) || valueName(value).size() > MAX_NAME_LENGTH) {
                    context_.error("Value too large for a symbol name");
                    ok = false;
                }
            }
            // Without a valid column list the values are dropped, but rows_ still counts each row.
            if (keep) {
                for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].values.push_back(row[c]);
            }
            ++rows_;
            if (reader_.lastDelimiter() == ';') return ended();
        }
    }

    // Each distinct value of a column becomes one symbol and each row one rule, so both counts are
    // checked before anything is created; a column with values 1, 1, 2 adds two symbols. The rule
    // total is also kept within INT16_MAX because generate stores it as int16_t.
    bool fitsLimits() {
        std::size_t symbols = 0;
        for (const Column& column : columns_) {
            std::vector<float> distinct = column.values;
            std::sort(distinct.begin(), distinct.end());
            symbols += static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
        }
        if (segment_.symbolCount() + symbols > MAX_SYMBOLS) {
            context_.limitError("symbols", MAX_SYMBOLS);
            return false;
        }
        if (rows_ > static_cast<std::size_t>(RuleBase::MAX_RULES) ||
            segment_.ruleCount() + rows_ > static_cast<std::size_t>(INT16_MAX)) {
            context_.limitError("rules", RuleBase::MAX_RULES);
            return false;
        }
        return true;
    }

    void generate() {
        for (Column& column : columns_) makeSymbols(column);
        const Column& output = columns_.back();
        for (std::size_t r = 0; r < rows_; ++r) {
            RuleRecord& rule = *segment_.appendRuleRecord();
            for (std::size_t c = 0; c + 1 < columns_.size(); ++c) {
                rule.symbol[columns_[c].variable] = columns_[c].symbols[r];
                rule.connective[columns_[c].variable] = Connective::AND;
            }
            rule.outputVariable = output.variable;
            rule.outputSymbol = output.symbols[r];
            segment_.setRuleCount(static_cast<int16_t>(segment_.ruleCount() + 1));
        }
    }

    // One symbol per distinct value, a chain of triangles between neighbouring
    // values with shoulders out to the ends of the range; each centered on its
    // value. A single value covers the whole range.
    void makeSymbols(Column& column) {
        const ScaledValue& range = *segment_.variable(column.variable).value;
        const float lo = range.minimum();
        const float hi = range.maximum();
        // The stable sort lists row indices by value and keeps equal values in row order, so each
        // group of equal values is one run of order.
        std::vector<std::size_t> order(rows_);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return column.values[a] < column.values[b]; });
        std::vector<float> groups;
        for (std::size_t i : order) {
            if (groups.empty() || column.values[i] != groups.back()) groups.push_back(column.values[i]);
        }
        column.symbols.assign(rows_, -1);
        std::size_t next = 0;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            const float g = groups[k];
            // With range 0 to 10 and values 2, 5, 8, the symbols get (0, 0, 2, 5), (2, 5, 5, 8)
            // and (5, 8, 10, 10); a single value 4 gets (0, 0, 10, 10).
            const float before = k == 0 ? lo : groups[k - 1];
            const float after = k + 1 == groups.size() ? hi : groups[k + 1];
            const float low = k == 0 ? lo : g;
            const float high = k + 1 == groups.size() ? hi : g;
            // The new symbol's index is symbolCount() until raiseSymbolCount is called, so its
            // name and definition are set in between; fitsLimits has already checked the symbol
            // total.
            segment_.newAnonymousSymbol();
            const int16_t s = segment_.symbolCount();
            segment_.setSymbolName(s, valueName(g));
            segment_.defineAnonymousSymbol(before, low, high, after);
            SymbolDef& def = segment_.symbolDef(s);
            def.forVariable = column.variable;
            def.hasCenter = true;
            def.center = g;
            segment_.raiseSymbolCount();
            // next passes through order only once, since groups are visited in the same sorted
            // order; every row thus gets a symbol and none stays -1.
            for (; next < order.size() && column.values[order[next]] == g; ++next) {
                column.symbols[order[next]] = s;
            }
        }
    }

    ParseContext& context_;
    SourceReader& reader_;
    Segment& segment_;
    std::vector<Column> columns_;
    std::size_t width_ = 0;  // names in the column list, known or not
    std::size_t rows_ = 0;
};

}  // namespace

// A fresh parser per table, so no columns or counts carry over between tables.
DataTableEnd parseDataTable(ParseContext& context) { return DataTableParser(context).parse(); }

}  // namespace tavrel
