/*
 * Reads a fuzzy inference system written as text in [System], [Input1].., [Output1].. and [Rules]
 * sections and turns it into an FclFunctionBlock. parse resets the parser, walks the text line by
 * line and hands each line to readSystemLine, readVariableLine (and through it readTerm) or
 * readRule, according to the section last opened. It then runs checks that need the whole file:
 * checkSystem, the declared counts, checkOutputTerms and the cross-checks of variables and rules.
 * Every problem goes through fail into errors_, which is capped at MAX_ERRORS and sorted by line.
 * Only when no error is left does assemble build the block from system_, inputs_, outputs_ and
 * rules_.
 */
#include "exchange/FisParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "exchange/NumberText.h"
#include "language/SegmentRecords.h"

namespace tavrel {

namespace {

// checkOutputTerms compares each term's area with the first accepted term's area times this
// factor, so a reference area of 2 allows a difference of up to 2e-6.
constexpr double SAME_AREA = 1e-6;  // relative difference of areas taken as equal

// The cast to unsigned char keeps std::isspace defined for bytes above 127. Stripping blanks at
// both ends also removes a carriage return left before the newline.
std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// 'text' without its quotes; text as it stands when it has none.
std::string unquoted(const std::string& text) {
    // Only single quotes count, and a lone quote (size 1) is returned unchanged.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') return text.substr(1, text.size() - 2);
    return text;
}

// Numbers apart by blanks or commas; false on anything else.
bool readNumbers(const std::string& text, std::vector<double>& numbers) {
    // An empty text, or one of separators only, succeeds with no numbers. Runs of commas and
    // blanks count as one separator, so "1,,2" gives {1, 2}.
    numbers.clear();
    const char* at = text.c_str();
    while (true) {
        while (*at == ' ' || *at == '\t' || *at == ',') ++at;
        if (*at == '\0') return true;
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        // Infinity and NaN, which strtod accepts, are refused here.
        if (end == at || !std::isfinite(value)) return false;
        // A number must end at a separator or at the end of the text, so "1x" or "2]" fails rather
        // than being cut short.
        if (*end != '\0' && *end != ' ' && *end != '\t' && *end != ',') return false;
        numbers.push_back(value);
        at = end;
    }
}

// [numbers] as written after Range= or a membership function.
bool readBracketed(const std::string& text, std::vector<double>& numbers) {
    // "[]" succeeds with an empty list; nested or unmatched brackets reach readNumbers and fail
    // there.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
    return readNumbers(text.substr(1, text.size() - 2), numbers);
}

bool readIndices(const std::string& text, std::vector<int>& indices) {
    std::vector<double> numbers;
    if (!readNumbers(text, numbers)) return false;
    indices.clear();
    for (double x : numbers) {
        // Negative values pass, because rules write NOT as a minus. For example "2 -1 0" gives {2,
        // -1, 0}, while "1.5" or any value whose size exceeds MAX_SYMBOLS fails.
        if (x != std::floor(x) || std::fabs(x) > MAX_SYMBOLS) return false;
        indices.push_back(static_cast<int>(x));
    }
    return true;
}

// The number after a section word: 3 for "Input3", 0 when there is none.
int sectionNumber(const std::string& header, const char* word) {
    const std::size_t length = std::char_traits<char>::length(word);
    // The header must be longer than the word and start with it, and the rest must be one to three
    // digits. "Input12" gives 12, while "Input0", "Input" and "InputA" give 0, which the caller
    // reads as no variable section.
    if (header.size() <= length || header.compare(0, length, word) != 0) return 0;
    const std::string digits = header.substr(length);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        digits.size() > 3) {
        return 0;
    }
    return std::atoi(digits.c_str());
}

// The area and the centroid of a trapezoid a b c d of height 1.
double areaOf(const std::vector<std::pair<double, double>>& p) {
    // Half the sum of the bottom width d-a and the top width c-b. A triangle has three points, so
    // p[size-2] is p[1] and the top width is 0. For trimf 0 1 2 the area is 1, and for trapmf 0 1
    // 2 3 it is (3+1)/2 = 2.
    return ((p.back().first - p.front().first) + (p[p.size() - 2].first - p[1].first)) / 2.0;
}

double centroidOf(const std::vector<std::pair<double, double>>& p) {
    const double a = p.front().first;
    const double b = p[1].first;
    const double c = p[p.size() - 2].first;
    const double d = p.back().first;
    // For trimf 0 1 2: (1+2+4 - (0+0+1)) / (3*(1+2-0-1)) = 6/6 = 1. For trapmf 0 1 2 3: (4+6+9 -
    // 1) / 12 = 1.5. The denominator is zero exactly when the area is zero, so callers check the
    // area first.
    return ((c * c + c * d + d * d) - (a * a + a * b + b * b)) / (3.0 * (c + d - a - b));
}

}  // namespace

bool FisParser::fail(int line, std::string message) {
    // Messages past MAX_ERRORS are dropped. The result is always false so that callers can return
    // it directly.
    if (errors_.size() < MAX_ERRORS) errors_.push_back({line, std::move(message)});
    return false;
}

bool FisParser::readSystemLine(const std::string& key, const std::string& value, int line) {
    // settings and keys are parallel: keys[k] names the field at settings[k]. A line of 0 in a
    // Setting means the key has not been given.
    Setting* const settings[] = {&system_.name,      &system_.type,      &system_.inputs,    &system_.outputs,
                                 &system_.rules,     &system_.andMethod, &system_.orMethod,  &system_.impMethod,
                                 &system_.aggMethod, &system_.defuzzMethod};
    const char* const keys[] = {"Name",      "Type",     "NumInputs", "NumOutputs", "NumRules",
                                "AndMethod", "OrMethod", "ImpMethod", "AggMethod",  "DefuzzMethod"};
    // Version is accepted and ignored.
    if (key == "Version") return true;
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        if (key != keys[k]) continue;
        if (settings[k]->line != 0) return fail(line, key + " is given twice");
        *settings[k] = {unquoted(value), line};
        return true;
    }
    return fail(line, "unknown setting " + key + " in [System]");
}

bool FisParser::readTerm(VariableSection& section, const std::string& key, const std::string& value, int line) {
    FclVariable& variable = section.variable;
    // Terms must come in order MF1, MF2, ..., so with two terms read only MF3 is accepted. The
    // term's number is therefore its index plus one, which rules rely on.
    if (key != "MF" + std::to_string(variable.terms.size() + 1)) {
        return fail(line, key + " out of order: MF" + std::to_string(variable.terms.size() + 1) + " expected");
    }
    // 'name':'shape',[parameters]
    const std::size_t colon = value.find(':');
    // The comma is searched for after the colon, so the name ends at the first colon and the shape
    // at the next comma.
    const std::size_t comma = value.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) {
        return fail(line, key + " must read 'name':'shape',[parameters]");
    }
    FclTerm term;
    term.line = line;
    // Term names are upper-cased, so 'low' and 'LOW' clash as duplicates below.
    term.name = upperCase(unquoted(trimmed(value.substr(0, colon))));
    const std::string shape = lowerCase(unquoted(trimmed(value.substr(colon + 1, comma - colon - 1))));
    std::vector<double> x;
    if (!readBracketed(trimmed(value.substr(comma + 1)), x)) return fail(line, key + ": parameters must be numbers in [ ]");
    if (!isPlainIdentifier(term.name) || term.name.size() > static_cast<std::size_t>(MAX_NAME_LENGTH)) {
        return fail(line, "term name '" + term.name + "' must be a letter or _ and up to " +
                              std::to_string(MAX_NAME_LENGTH - 1) + " more letters, digits or _");
    }
    for (const FclTerm& other : variable.terms) {
        if (other.name == term.name) return fail(line, "term " + term.name + " of " + variable.name + " is defined twice");
    }
    // The number of parameters each supported shape takes; 0 marks an unsupported shape.
    const std::size_t wanted = shape == "trimf" ? 3 : shape == "trapmf" ? 4 : shape == "constant" ? 1 : 0;
    if (wanted == 0) {
        return fail(line, "membership function " + shape + " is not supported (trimf or trapmf; constant for sugeno outputs)");
    }
    if (x.size() != wanted) return fail(line, shape + " takes " + std::to_string(wanted) + " parameters");
    // A constant becomes a singleton at its value. trimf and trapmf become points with membership
    // 0 at the feet and 1 at the peak or shoulders; their order is not checked here.
    if (shape == "constant") {
        term.shape = FclTerm::SINGLETON;
        term.value = x[0];
    } else if (shape == "trimf") {
        term.points = {{x[0], 0.0}, {x[1], 1.0}, {x[2], 0.0}};
    } else {
        term.points = {{x[0], 0.0}, {x[1], 1.0}, {x[2], 1.0}, {x[3], 0.0}};
    }
    // shapes[k] belongs to terms[k]. The later checks of output terms and of constants used by
    // inputs read the two lists together.
    section.shapes.push_back(shape);
    variable.terms.push_back(std::move(term));
    return true;
}

bool FisParser::readVariableLine(VariableSection& section, const std::string& key, const std::string& value, int line) {
    FclVariable& variable = section.variable;
    if (key == "Name") {
        variable.name = upperCase(unquoted(value));
        if (!isPlainIdentifier(variable.name) || variable.name.size() > static_cast<std::size_t>(MAX_NAME_LENGTH)) {
            return fail(line, "variable name '" + variable.name + "' must be a letter or _ and up to " +
                                  std::to_string(MAX_NAME_LENGTH - 1) + " more letters, digits or _");
        }
        return true;
    }
    if (key == "Range") {
        std::vector<double> range;
        if (!readBracketed(value, range) || range.size() != 2) return fail(line, "Range must read [minimum maximum]");
        // Equal bounds are refused as well.
        if (!(range[0] < range[1])) return fail(line, "Range must have its minimum below its maximum");
        variable.minimum = range[0];
        variable.maximum = range[1];
        variable.hasRange = true;
        return true;
    }
    if (key == "NumMFs") {
        std::vector<int> count;
        if (!readIndices(value, count) || count.size() != 1 || count[0] < 0) return fail(line, "NumMFs must be a count");
        // Compared with the number of terms actually read once the whole file has been parsed.
        section.declaredTerms = count[0];
        return true;
    }
    // Every key starting with MF goes to readTerm, which reports a wrong number.
    if (key.compare(0, 2, "MF") == 0) return readTerm(section, key, value, line);
    return fail(line, "unknown setting " + key);
}

// inputs, outputs (weight) : connection, with term numbers from 1, 0 for
// none and a minus for NOT.
bool FisParser::readRule(const std::string& text, int line) {
    // Only the first comma, parenthesis and colon are located, and they must appear in that order,
    // for example "1 -2, 3 (1) : 1".
    const std::size_t comma = text.find(',');
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    const std::size_t colon = text.find(':');
    if (comma == std::string::npos || open == std::string::npos || close == std::string::npos ||
        colon == std::string::npos || !(comma < open && open < close && close < colon)) {
        return fail(line, "a rule must read: inputs, outputs (weight) : connection");
    }
    RuleLine rule;
    rule.line = line;
    std::vector<double> weight;
    std::vector<int> connection;
    // Conditions hold one term number per input and conclusions one per output. Their counts are
    // checked against the sections after the whole file is read.
    if (!readIndices(text.substr(0, comma), rule.conditions) ||
        !readIndices(text.substr(comma + 1, open - comma - 1), rule.conclusions)) {
        return fail(line, "a rule's terms must be whole numbers");
    }
    if (!readNumbers(text.substr(open + 1, close - open - 1), weight) || weight.size() != 1) {
        return fail(line, "a rule's weight must be a number");
    }
    // Any weight other than exactly 1 is refused.
    if (weight[0] != 1.0) return fail(line, "rule weight " + shortestText(static_cast<float>(weight[0])) + " is not supported (1 only)");
    if (!readIndices(text.substr(colon + 1), connection) || connection.size() != 1 ||
        (connection[0] != 1 && connection[0] != 2)) {
        return fail(line, "a rule's connection must be 1 (and) or 2 (or)");
    }
    // Connection 1 joins the conditions by AND and 2 by OR.
    rule.joinedByAnd = connection[0] == 1;
    rules_.push_back(std::move(rule));
    return true;
}

void FisParser::checkCount(const Setting& setting, std::size_t found, const char* what) {
    // A count that was not given is not checked. A given one must be a single whole number, not
    // negative, equal to what was found.
    if (setting.line == 0) return;
    std::vector<int> count;
    if (!readIndices(setting.value, count) || count.size() != 1 || count[0] < 0 || static_cast<std::size_t>(count[0]) != found) {
        fail(setting.line, "the file holds " + std::to_string(found) + " " + what + ", not " + setting.value);
    }
}

bool FisParser::checkSystem() {
    if (system_.line == 0) return fail(1, "[System] expected");
    struct Required {
        const Setting& setting;
        const char* key;
    };
    bool ok = true;
    for (const Required& r : {Required{system_.name, "Name"}, Required{system_.type, "Type"}, Required{system_.andMethod, "AndMethod"},
                              Required{system_.orMethod, "OrMethod"}, Required{system_.impMethod, "ImpMethod"},
                              Required{system_.aggMethod, "AggMethod"}, Required{system_.defuzzMethod, "DefuzzMethod"}}) {
        // Every missing required key is reported. Checking stops here, because the method checks
        // below read these values.
        if (r.setting.line == 0) ok = fail(system_.line, std::string("[System] has no ") + r.key);
    }
    if (!ok) return false;
    // Values are compared lower-cased, so "Min" and "min" both pass.
    const std::string type = lowerCase(system_.type.value);
    const std::string andMethod = lowerCase(system_.andMethod.value);
    const std::string orMethod = lowerCase(system_.orMethod.value);
    const std::string impMethod = lowerCase(system_.impMethod.value);
    const std::string aggMethod = lowerCase(system_.aggMethod.value);
    const std::string defuzz = lowerCase(system_.defuzzMethod.value);
    // Each check sets ok through fail without returning, so all unsupported methods in the section
    // are reported together.
    if (type != "mamdani" && type != "sugeno") ok = fail(system_.type.line, "Type " + type + " is not supported (mamdani or sugeno)");
    if (andMethod != "min") ok = fail(system_.andMethod.line, "AndMethod " + andMethod + " is not supported (min only)");
    if (orMethod != "max") ok = fail(system_.orMethod.line, "OrMethod " + orMethod + " is not supported (max only)");
    // For mamdani only centroid, prod and sum are accepted; together they let a segment's weighted
    // mean of rule centers equal the centroid, as the messages state.
    if (type == "mamdani") {
        if (defuzz != "centroid") {
            ok = fail(system_.defuzzMethod.line, "DefuzzMethod " + defuzz +
                                                     " is not supported: a segment takes the weighted mean of the fired "
                                                     "rules' centers (centroid, or wtaver of a sugeno system)");
        }
        if (impMethod != "prod") {
            ok = fail(system_.impMethod.line, "ImpMethod " + impMethod +
                                                  " is not supported: the centroid of clipped shapes is not the weighted "
                                                  "mean of their centers (prod only)");
        }
        if (aggMethod != "sum") {
            ok = fail(system_.aggMethod.line, "AggMethod " + aggMethod +
                                                  " is not supported: the centroid of overlapping shapes taken by their "
                                                  "maximum is not the weighted mean of their centers (sum only)");
        }
    } else if (type == "sugeno") {
        if (defuzz != "wtaver") {
            ok = fail(system_.defuzzMethod.line,
                      "DefuzzMethod " + defuzz + " is not supported: a segment takes the weighted mean (wtaver only)");
        }
        if (impMethod != "prod" && impMethod != "min") {
            ok = fail(system_.impMethod.line, "ImpMethod " + impMethod + " is not supported (prod or min)");
        }
        if (aggMethod != "sum" && aggMethod != "max") {
            ok = fail(system_.aggMethod.line, "AggMethod " + aggMethod + " is not supported (sum, or max where no term is "
                                                                         "concluded twice)");
        }
    }
    return ok;
}

// Mamdani outputs: trimf or trapmf of one area inside the range, each
// acting through its centroid.
bool FisParser::checkOutputTerms(VariableSection& section) {
    // Run for each output only after checkSystem succeeds, since it reads the system type. It sets
    // center and hasCenter on the mamdani terms that pass.
    FclVariable& v = section.variable;
    const bool sugeno = lowerCase(system_.type.value) == "sugeno";
    bool ok = true;
    double area = 0.0;
    const FclTerm* first = nullptr;
    for (std::size_t k = 0; k < v.terms.size(); ++k) {
        FclTerm& term = v.terms[k];
        const std::string what = "term " + term.name + " of " + v.name;
        // Sugeno outputs must be constants, and mamdani outputs must not be.
        if (sugeno != (section.shapes[k] == "constant")) {
            ok = fail(term.line, what + ": " + section.shapes[k] + " is not supported for " +
                                     (sugeno ? "sugeno outputs (constant only)" : "mamdani outputs (trimf or trapmf)"));
            continue;
        }
        if (sugeno) continue;
        const auto& p = term.points;
        if (!std::is_sorted(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.first < b.first; })) {
            continue;  // the builder names the order
        }
        const double termArea = areaOf(p);
        // Also refuses a NaN area.
        if (!(termArea > 0.0)) {
            ok = fail(term.line, what + " has no area, so no centroid");
            continue;
        }
        // Only checked when the section gives a Range.
        if (v.hasRange && (p.front().first < v.minimum || p.back().first > v.maximum)) {
            ok = fail(term.line, what + " reaches beyond Range: its centroid would be taken of the part inside");
            continue;
        }
        // The first term that passes the checks above sets the reference area. A term rejected
        // earlier never becomes the reference.
        if (first == nullptr) {
            first = &term;
            area = termArea;
        } else if (std::fabs(termArea - area) > SAME_AREA * area) {
            ok = fail(term.line, what + " has an area of " + shortestText(static_cast<float>(termArea)) + " and " +
                                     first->name + " one of " + shortestText(static_cast<float>(area)) +
                                     ": the centroid is the weighted mean of the centers only for terms of one area");
            continue;
        }
        term.center = centroidOf(p);
        // A centroid that overflows a float leaves hasCenter false and is reported.
        term.hasCenter = std::isfinite(static_cast<float>(term.center));
        if (!term.hasCenter) ok = fail(term.line, what + ": its centroid cannot be held as a single-precision number");
    }
    return ok;
}

bool FisParser::parse(std::string_view text, FclFunctionBlock& block) {
    // All state is reset, so one parser can read several texts.
    errors_.clear();
    system_ = {};
    inputs_.clear();
    outputs_.clear();
    rules_.clear();
    rulesLine_ = 0;
    // A UTF-8 byte order mark at the start is dropped before the first line is read.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    enum class Section { NONE, SYSTEM, INPUT, OUTPUT, RULES };
    Section section = Section::NONE;
    int number = 0;
    int firstSectionLine = -1;  // the first line that is not blank or a comment
    // number counts lines from 0 and lineNumber from 1. Reading stops once MAX_ERRORS errors are
    // held, and the checks after the loop still run.
    for (std::size_t start = 0; start < text.size() && errors_.size() < MAX_ERRORS; ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const int lineNumber = number + 1;
        // Blank lines and lines starting with % or # are skipped in every section, [Rules]
        // included.
        if (line.empty() || line[0] == '%' || line[0] == '#') continue;
        // The index of the first content line, used below so that a missing [System] is reported
        // once only.
        if (firstSectionLine < 0) firstSectionLine = number;
        if (line.front() == '[') {
            // A header without a closing bracket becomes empty, matches nothing and is reported as
            // unexpected.
            const std::string header = line.back() == ']' ? line.substr(1, line.size() - 2) : std::string();
            const int inputNumber = sectionNumber(header, "Input");
            const int outputNumber = sectionNumber(header, "Output");
            std::vector<VariableSection>* list = inputNumber > 0 ? &inputs_ : outputNumber > 0 ? &outputs_ : nullptr;
            if (header == "System" && system_.line == 0) {
                section = Section::SYSTEM;
                system_.line = lineNumber;
            } else if (header == "Rules" && rulesLine_ == 0) {
                section = Section::RULES;
                rulesLine_ = lineNumber;
            } else if (list != nullptr && static_cast<std::size_t>(inputNumber + outputNumber) == list->size() + 1) {
                // list was picked through inputNumber, so comparing it with &inputs_ tells which
                // of the two matched.
                section = list == &inputs_ ? Section::INPUT : Section::OUTPUT;
                list->emplace_back();
                list->back().variable.output = section == Section::OUTPUT;
                list->back().variable.line = list->back().variable.blockLine = lineNumber;
            } else {
                // After a bad header the section's lines are skipped without further messages.
                section = Section::NONE;
                fail(lineNumber, "unexpected section " + line + " ([System], [Input1].., [Output1].., [Rules] in order, each once)");
            }
            continue;
        }
        // Rule lines take no KEY=value form and go straight to readRule.
        if (section == Section::RULES) {
            readRule(line, lineNumber);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (section == Section::NONE) {
            // The lines of a section in error were reported with its header.
            if (number == firstSectionLine) fail(lineNumber, "[System] expected");
            continue;
        }
        if (equals == std::string::npos) {
            fail(lineNumber, "KEY=value expected");
            continue;
        }
        const std::string key = trimmed(std::string_view(line).substr(0, equals));
        const std::string value = trimmed(std::string_view(line).substr(equals + 1));
        if (section == Section::SYSTEM) {
            readSystemLine(key, value, lineNumber);
        } else {
            // inputs_ or outputs_ is never empty here, because INPUT and OUTPUT are set only right
            // after emplace_back.
            readVariableLine(section == Section::INPUT ? inputs_.back() : outputs_.back(), key, value, lineNumber);
        }
    }
    // The name, the count and the output term checks need a valid [System]. The variable and rule
    // checks below run in any case.
    const bool systemOk = checkSystem();
    if (systemOk) {
        // The name is upper-cased only for the identifier test, which is how the block will name
        // it in assemble.
        if (!isPlainIdentifier(upperCase(system_.name.value)) ||
            system_.name.value.size() > static_cast<std::size_t>(MAX_NAME_LENGTH)) {
            fail(system_.name.line, "system name '" + system_.name.value + "' must be a letter or _ and up to " +
                                        std::to_string(MAX_NAME_LENGTH - 1) + " more letters, digits or _");
        }
        checkCount(system_.inputs, inputs_.size(), "inputs");
        checkCount(system_.outputs, outputs_.size(), "outputs");
        checkCount(system_.rules, rules_.size(), "rules");
        for (VariableSection& output : outputs_) checkOutputTerms(output);
    }
    std::vector<std::string> names;
    // Names must be unique across inputs and outputs together.
    for (const std::vector<VariableSection>* list : {&inputs_, &outputs_}) {
        for (const VariableSection& s : *list) {
            const FclVariable& v = s.variable;
            if (v.name.empty()) fail(v.line, "the section has no Name");
            if (std::find(names.begin(), names.end(), v.name) != names.end()) fail(v.line, "variable " + v.name + " is named twice");
            names.push_back(v.name);
            if (s.declaredTerms >= 0 && static_cast<std::size_t>(s.declaredTerms) != v.terms.size()) {
                fail(v.line, v.name + " holds " + std::to_string(v.terms.size()) + " membership functions, not " +
                                 std::to_string(s.declaredTerms));
            }
            // Only inputs are checked here, since output shapes were checked by checkOutputTerms.
            for (std::size_t k = 0; !v.output && k < s.shapes.size(); ++k) {
                if (s.shapes[k] == "constant") fail(v.terms[k].line, "term " + v.terms[k].name + " of input " + v.name + ": constant is not supported (trimf or trapmf)");
            }
        }
    }
    for (const RuleLine& rule : rules_) {
        if (rule.conditions.size() != inputs_.size() || rule.conclusions.size() != outputs_.size()) {
            fail(rule.line, "the rule names " + std::to_string(rule.conditions.size()) + " inputs and " +
                                std::to_string(rule.conclusions.size()) + " outputs; the system has " +
                                std::to_string(inputs_.size()) + " and " + std::to_string(outputs_.size()));
            // A rule with the wrong number of entries is not checked further, as its entries
            // cannot be paired with the variables.
            continue;
        }
        const auto termOutOfRange = [](const VariableSection& s, int index) {
            // 0 means no term and a minus means NOT, so any index whose size is at most the number
            // of terms is valid.
            return std::abs(index) > static_cast<int>(s.variable.terms.size());
        };
        for (std::size_t k = 0; k < inputs_.size(); ++k) {
            if (termOutOfRange(inputs_[k], rule.conditions[k])) {
                fail(rule.line, inputs_[k].variable.name + " has no term " + std::to_string(std::abs(rule.conditions[k])));
            }
        }
        for (std::size_t k = 0; k < outputs_.size(); ++k) {
            if (termOutOfRange(outputs_[k], rule.conclusions[k])) {
                fail(rule.line, outputs_[k].variable.name + " has no term " + std::to_string(std::abs(rule.conclusions[k])));
            } else if (rule.conclusions[k] < 0) {
                fail(rule.line, "NOT in a conclusion is not supported");
            }
        }
        // A rule needs at least one input term that is not 0.
        if (std::all_of(rule.conditions.begin(), rule.conditions.end(), [](int i) { return i == 0; })) {
            fail(rule.line, "the rule has no condition");
        }
        if (std::all_of(rule.conclusions.begin(), rule.conclusions.end(), [](int i) { return i == 0; })) {
            fail(rule.line, "the rule concludes nothing");
        }
    }
    // stable_sort keeps the messages of one line in the order found. The MAX_ERRORS cap was
    // applied in that order, before sorting.
    std::stable_sort(errors_.begin(), errors_.end(), [](const FclNote& a, const FclNote& b) { return a.line < b.line; });
    // On any error the block passed in is left untouched.
    if (!errors_.empty()) return false;
    block = assemble();
    return true;
}

// Called only when parse found no error, so every term index in rules_ is valid and no conclusion
// is negative.
FclFunctionBlock FisParser::assemble() {
    FclFunctionBlock block;
    block.name = upperCase(system_.name.value);
    block.ruleBlocks = 1;
    // The line of a max aggregation is recorded in the block; with sum it is not set.
    if (lowerCase(system_.aggMethod.value) == "max") block.accumulateMaxLine = system_.aggMethod.line;
    for (VariableSection& s : inputs_) block.variables.push_back(s.variable);
    for (VariableSection& s : outputs_) {
        FclVariable v = s.variable;
        v.whenNoRuleFires = FclVariable::VALUE;
        // When no rule fires, an output takes the middle of its range, so Range [0 10] gives 5.
        v.defaultValue = (v.minimum + v.maximum) / 2.0;
        v.defaultLine = v.line;
        block.variables.push_back(std::move(v));
    }
    int number = 0;
    for (const RuleLine& line : rules_) {
        FclRule rule;
        // Rules are labelled 1, 2, ... in file order.
        rule.label = std::to_string(++number);
        rule.line = line.line;
        for (std::size_t k = 0; k < inputs_.size(); ++k) {
            const int index = line.conditions[k];
            if (index == 0) continue;
            auto term = std::make_unique<FclCondition>();
            term->variable = inputs_[k].variable.name;
            // Term numbers count from 1, and the minus of a NOT is dropped here and kept in
            // negated.
            term->term = inputs_[k].variable.terms[static_cast<std::size_t>(std::abs(index) - 1)].name;
            term->negated = index < 0;
            term->line = line.line;
            // Conditions are folded from the left, so c1, c2, c3 give ((c1 op c2) op c3), with op
            // taken from the rule's connection for every join.
            if (rule.condition == nullptr) {
                rule.condition = std::move(term);
                continue;
            }
            auto node = std::make_unique<FclCondition>();
            node->kind = line.joinedByAnd ? FclCondition::AND : FclCondition::OR;
            node->line = line.line;
            node->left = std::move(rule.condition);
            node->right = std::move(term);
            rule.condition = std::move(node);
        }
        for (std::size_t k = 0; k < outputs_.size(); ++k) {
            const int index = line.conclusions[k];
            // Outputs given as 0 get no conclusion from this rule.
            if (index > 0) {
                rule.conclusions.push_back({outputs_[k].variable.name,
                                            outputs_[k].variable.terms[static_cast<std::size_t>(index - 1)].name});
            }
        }
        block.rules.push_back(std::move(rule));
    }
    return block;
}

}  // namespace tavrel
