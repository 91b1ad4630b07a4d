/*
 * Writes a loaded segment as a C99 header and source. write first maps variables to slots and
 * checks the resulting C names. The source is then assembled in a fixed order: value and set
 * tables, one function per procedural section, preset and enable function, and the public calls
 * with the cycle. Only the arithmetic helpers that text names are placed before it. Rule indices
 * are shared across outputs and must be counted in the same order by the state initialisation and
 * the inference text.
 */
#include "exchange/CExporter.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>

#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "exchange/CStatementWriter.h"
#include "exchange/NumberText.h"
#include "exchange/SectionNames.h"
#include "language/NameText.h"
#include "language/Segment.h"
#include "language/Statements.h"

namespace tavrel {

namespace {

// The engine's arithmetic on codes, as C99; each piece is written when the
// code uses the function it defines.
struct CHelper {
    // Found in the generated code as "name(", which decides whether the text is written.
    const char* name;
    const char* text;
    // Written for segments of this edge mode only; both when it has no value.
    std::optional<EdgeMode> edges = std::nullopt;
};
// Entries are written in this order, so encode_value comes before assign, which calls it. Each
// set_shape struct sits before the degree_of of the same edge mode and shares its name, so the
// struct is written whenever degree_of is used.
constexpr CHelper C_HELPERS[] = {
    {"encode_value", R"(/* (x - minimum) / (maximum - minimum) * 32768 in long double, truncated, low 16 bits. */
static uint16_t encode_value(float x, float minimum, float maximum)
{
    long double span = (long double)maximum - (long double)minimum;
    long double scaled = span == 0.0L ? 0.0L : ((long double)x - (long double)minimum) / span * 32768.0L;
    if (!(scaled > -2147483649.0L && scaled < 2147483648.0L)) return 0;
    return (uint16_t)(uint32_t)(int32_t)scaled;
}
)"},
    {"decode_value", R"(static float decode_value(uint16_t code, float minimum, float maximum)
{
    long double span = (long double)maximum - (long double)minimum;
    return (float)((long double)minimum + ((long double)code / 32768.0L) * span);
}
)"},
    {"assign", R"(/* An assignment: clamped to the range (NaN gives the maximum), then encoded. */
static void assign(uint16_t* code, double v, float minimum, float maximum)
{
    float x;
    if (!(v <= (double)maximum)) v = maximum;
    if (v < (double)minimum) v = minimum;
    x = (float)v;
    if (x > maximum) x = maximum;
    if (x < minimum) x = minimum;
    *code = encode_value(x, minimum, maximum);
}
)"},
    {"divide", R"(/* Division by zero gives an infinity of the dividend's sign, 0 for 0 / 0. */
static double divide(double dividend, double divisor)
{
    if (divisor != 0.0) return dividend / divisor;
    if (dividend > 0.0) return 1.0 / 0.0;
    if (dividend < 0.0) return -1.0 / 0.0;
    return 0.0;
}
)"},
    {"add_clamped", R"(static uint16_t add_clamped(uint16_t a, uint16_t b)
{
    uint16_t sum = (uint16_t)(a + b);
    return sum < 32768 ? sum : 32768;
}
)"},
    {"subtract_clamped", R"(static uint16_t subtract_clamped(uint16_t a, uint16_t b) { return a > b ? (uint16_t)(a - b) : 0; }
)"},
    {"minimum16", R"(static uint16_t minimum16(uint16_t a, uint16_t b) { return a < b ? a : b; }
)"},
    {"maximum16", R"(static uint16_t maximum16(uint16_t a, uint16_t b) { return a > b ? a : b; }
)"},
    {"degree_of", R"(/* A trapezoid on the code scale, measured from origin (its left foot when it wraps). */
struct set_shape {
    int slot;
    uint16_t origin, below, low, high, above, truth, rise, fall;
};
)", EdgeMode::TRUNCATED},
    {"degree_of", R"(static uint16_t degree_of(uint16_t value, const struct set_shape* set)
{
    uint16_t v = (uint16_t)(value - set->origin);
    uint32_t rising = ((uint32_t)v - set->below) * set->rise;
    uint32_t falling = set->truth - ((uint32_t)v - set->high) * set->fall;
    uint32_t degree = v > set->high ? falling : set->truth;
    degree = v < set->low ? rising : degree;
    if ((uint16_t)(v - set->below) > (uint16_t)(set->above - set->below)) return 0;
    return (uint16_t)degree;
}
)", EdgeMode::TRUNCATED},
    {"degree_of", R"(/* A trapezoid on the code scale, measured from origin (its left foot when it wraps);
   the slopes are degree units per code times 65536. */
struct set_shape {
    int slot;
    uint16_t origin, below, low, high, above, truth;
    uint32_t rise, fall;
};
)", EdgeMode::EXACT},
    {"degree_of", R"(static uint16_t degree_of(uint16_t value, const struct set_shape* set)
{
    uint16_t v = (uint16_t)(value - set->origin);
    uint32_t rising = (((uint32_t)v - set->below) * set->rise) >> 16;
    uint32_t falling = set->truth - ((((uint32_t)v - set->high) * set->fall) >> 16);
    uint32_t degree = v > set->high ? falling : set->truth;
    degree = v < set->low ? rising : degree;
    if ((uint16_t)(v - set->below) > (uint16_t)(set->above - set->below)) return 0;
    return (uint16_t)degree;
}
)", EdgeMode::EXACT},
    {"scaled_by_gain", R"(/* origin + (mean - origin) * gain, held within 0..32768. */
static uint16_t scaled_by_gain(uint16_t mean, int32_t origin, float gain)
{
    double distance = (double)((int64_t)mean - origin) * gain;
    double bounded = distance != distance ? 0.0 : distance;
    int64_t code;
    if (bounded < -1.0e9) bounded = -1.0e9;
    if (bounded > 1.0e9) bounded = 1.0e9;
    code = origin + (int64_t)bounded;
    return (uint16_t)(code < 0 ? 0 : code > 32768 ? 32768 : code);
}
)"},
};

// Decimal text of an integer, used for every index, size and code in the output.
std::string number(long value) { return std::to_string(value); }

// The limit and constant macros <stdint.h> defines: INT8_MAX, UINT_LEAST16_C,
// INTMAX_MIN, SIZE_MAX and their kin.
bool isStdintMacro(const std::string& name) {
    // Compiled once on first use; regex_match must cover the whole name, so a longer name that
    // merely contains a macro passes.
    static const std::regex MACRO(
        "U?INT(_LEAST|_FAST)?(8|16|32|64)_(MAX|MIN|C)|U?INTMAX_(MAX|MIN|C)|U?INTPTR_(MAX|MIN)|"
        "(PTRDIFF|SIG_ATOMIC|SIZE|WCHAR|WINT)_(MAX|MIN)");
    return std::regex_match(name, MACRO);
}

std::string lowerCase(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The segment name becomes the prefix of every exported identifier and of the file names in the
// header's comments.
CExporter::CExporter(const Segment& segment) : segment_(segment), prefix_(segment.name()) {}

// The slot must index slotNames_, so assignSlots has to run first.
std::string CExporter::slotName(int slot) const { return prefix_ + "_" + slotNames_[slot]; }

// Every variable first gets slot v for both reading and writing. Then each INOUT variable that is
// an output gets an extra slot appended after all variables, which it writes. With A an input and
// B an INOUT output, the slots are A = 0, B = 1 and B_OUT = 2; B reads slot 1 and writes slot 2.
void CExporter::assignSlots() {
    slotNames_.clear();
    const int16_t count = segment_.variableCount();
    readSlot_.assign(count, 0);
    writeSlot_.assign(count, 0);
    for (int16_t v = 0; v < count; ++v) {
        readSlot_[v] = writeSlot_[v] = v;
        slotNames_.push_back(withoutBlank(segment_.variableNameAt(v)));
    }
    for (int16_t v = 0; v < count; ++v) {
        const VariableRecord& record = segment_.variable(v);
        if (record.kind == VariableKind::INOUT && record.outputIndex >= 0) {
            writeSlot_[v] = static_cast<int>(slotNames_.size());
            slotNames_.push_back(slotNames_[v] + "_OUT");
        }
    }
    outputSlot_.assign(segment_.outputCount(), 0);
    // Rules and gains of output o act on the slot its variable writes, which is the _OUT slot for
    // an INOUT.
    for (int16_t o = 0; o < segment_.outputCount(); ++o) outputSlot_[o] = writeSlot_[segment_.outputVariable(o)];
}

// The names checked are the slot names, so "_OUT" names are included. SLOT_COUNT is refused
// because the header emits prefix_SLOT_COUNT itself. The count catches two variables with the same
// name, and also a variable literally named X_OUT beside an INOUT X. The first failure sets error_
// and stops the check.
bool CExporter::checkNames() {
    if (!isPlainIdentifier(prefix_)) {
        error_ = "the segment name '" + prefix_ + "' cannot name C files and functions";
        return false;
    }
    for (std::size_t slot = 0; slot < slotNames_.size(); ++slot) {
        const std::string& name = slotNames_[slot];
        if (!isPlainIdentifier(name)) {
            error_ = "variable name '" + name + "' cannot be a C name";
            return false;
        }
        if (isStdintMacro(prefix_ + "_" + name)) {
            error_ = "the C name " + prefix_ + "_" + name + " is a macro of <stdint.h>";
            return false;
        }
        if (name == "SLOT_COUNT" || std::count(slotNames_.begin(), slotNames_.end(), name) > 1) {
            error_ = "the C name " + prefix_ + "_" + name + " would stand for two things";
            return false;
        }
    }
    return true;
}

// Compares by address against the segment's sets, so the index is the position in the SETS table
// and in degree[]; -1 when the pointer is not among them.
int CExporter::setIndex(const void* set) const {
    for (int16_t j = 0; j < segment_.setCount(); ++j) {
        if (segment_.set(j) == set) return j;
    }
    return -1;
}

// The order matters. The slots must exist before their names are checked, and ruleCount_ must be
// known before any text that sizes the state arrays. header and source are assigned only after
// everything succeeded, so on failure they keep their old contents.
bool CExporter::write(std::string& header, std::string& source) {
    if (!segment_.ready()) {
        error_ = "segment " + segment_.name() + " did not load";
        return false;
    }
    assignSlots();
    if (!checkNames()) return false;
    ruleCount_ = 0;
    for (int16_t o = 0; o < segment_.outputCount(); ++o) {
        // An output without a rule base adds no rules.
        if (const RuleBase* base = segment_.ruleBase(o)) ruleCount_ += base->ruleCount();
    }
    std::string body;
    if (!sourceText(body)) return false;
    header = headerText();
    source = body;
    return true;
}

// The header documents the call sequence. It declares an enum with one constant per slot plus the
// slot count, the state struct, and the public calls, wrapped for use from C++.
std::string CExporter::headerText() const {
    const std::string& p = prefix_;
    const std::string guard = p + "_H";
    std::string text = "/* " + p + ".h: segment " + p + " as standalone C99, written by tvrsim.\n"
        " *\n"
        " * One call of " + p + "_cycle does what the engine does in one cycle of the segment,\n"
        " * with the same 16-bit codes. Each variable holds its value as a code in\n"
        " * s.code[slot]: 0 at its minimum, 32768 at its maximum.\n"
        " *\n"
        " *     " + p + "_state s;\n"
        " *     " + p + "_init(&s);                 every variable at the code of 0.0\n"
        " *     " + p + "_initialize(&s);           INITIALIZATION now (else at the first cycle)\n"
        " *     " + p + "_preset(&s, 0);            a PRESET block, counted from 0\n"
        " *     each cycle:\n"
        " *         s.code[" + p + "_X] = " + p + "_encode(" + p + "_X, x);   an input, in its own units\n"
        " *         " + p + "_cycle(&s, delta_time, clock, time, date);\n"
        " *         y = " + p + "_decode(" + p + "_Y, s.code[" + p + "_Y]);   an output\n"
        " *\n"
        " * delta_time is the seconds since the segment last ran; clock, time and date are\n"
        " * what the expressions read as CLOCK, TIME and DATE. An INOUT variable X has a\n"
        " * second slot X_OUT that its rules and assignments write. s.gain holds the output\n"
        " * gains (1.0 unless set).\n"
        " *\n"
        " * The codes match the engine's bit for bit under any C99 compiler and\n"
        " * optimisation, but not with options that reorder floating-point arithmetic\n"
        " * (-ffast-math, -Ofast): they change assignments and the gains.\n"
        " */\n"
        "#ifndef " + guard + "\n#define " + guard + "\n\n#include <stdint.h>\n\n"
        "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    text += "enum {\n";
    for (std::size_t slot = 0; slot < slotNames_.size(); ++slot) {
        text += "    " + slotName(static_cast<int>(slot)) + " = " + number(static_cast<long>(slot)) + ",\n";
    }
    text += "    " + p + "_SLOT_COUNT = " + number(static_cast<long>(slotNames_.size())) + "\n};\n\n";
    // C rejects arrays of size zero, so every array holds at least one element; the source then
    // fills element 0 for an empty segment.
    const auto atLeastOne = [](int n) { return number(std::max(n, 1)); };
    text += "typedef struct {\n"
            "    uint16_t code[" + atLeastOne(static_cast<int>(slotNames_.size())) + "];\n"
            "    uint16_t strength[" + atLeastOne(ruleCount_) + "];  /* of each rule at its last evaluation */\n"
            "    uint16_t center[" + atLeastOne(ruleCount_) + "];    /* of each rule's consequent */\n"
            "    float gain[" + atLeastOne(segment_.outputCount()) + "];\n"
            "    float system[4];  /* DELTA_TIME, CLOCK, TIME, DATE */\n"
            "    unsigned char initialized, enabled, was_running;\n"
            "} " + p + "_state;\n\n";
    text += "void " + p + "_init(" + p + "_state* s);\n"
            "void " + p + "_initialize(" + p + "_state* s);\n"
            "void " + p + "_preset(" + p + "_state* s, int n);\n"
            "/* 1 when the rules ran, 0 when the segment is not enabled. */\n"
            "int " + p + "_cycle(" + p + "_state* s, float delta_time, float clock, float time, float date);\n"
            "uint16_t " + p + "_encode(int slot, float x);\n"
            "float " + p + "_decode(int slot, uint16_t code);\n\n"
            "#ifdef __cplusplus\n}\n#endif\n\n#endif\n";
    return text;
}

// Slots below variableCount() are variable v itself. A higher slot is an _OUT slot, and its
// variable is the one whose writeSlot_ holds it. In the example above, slot 2 is found at index 1
// of writeSlot_ {0, 2}, so it uses B's range.
void CExporter::tablesText(std::string& out) const {
    const int slots = static_cast<int>(slotNames_.size());
    std::string minimum;
    std::string maximum;
    std::string zero;
    for (int slot = 0; slot < slots; ++slot) {
        const int v = slot < segment_.variableCount() ? slot
                                                       : static_cast<int>(std::find(writeSlot_.begin(), writeSlot_.end(), slot) -
                                                                          writeSlot_.begin());
        const ScaledValue& value = *segment_.variable(v).value;
        const char* separator = slot ? ", " : "";
        minimum.append(separator).append(CStatementWriter::floatLiteral(value.minimum()));
        maximum.append(separator).append(CStatementWriter::floatLiteral(value.maximum()));
        // The ZERO table is what _init loads into every slot.
        zero.append(separator).append(number(value.zero()));
    }
    out += "static const float MINIMUM[] = {" + minimum + "};\n";
    out += "static const float MAXIMUM[] = {" + maximum + "};\n";
    out += "static const uint16_t ZERO[] = {" + zero + "};\n\n";
    // With no sets, no SETS table is written and the cycle does not refer to one.
    if (segment_.setCount() == 0) return;
    out += "static const struct set_shape SETS[] = {\n";
    for (int16_t j = 0; j < segment_.setCount(); ++j) {
        const FuzzySet& set = *segment_.set(j);
        const int16_t input = segment_.setKey(j).input;
        // Memberships read an input's read slot, so an INOUT is measured on its input side.
        const int slot = readSlot_[segment_.inputVariable(input)];
        // A set that wraps past 65535 is stored relative to its left foot, so its points rise from
        // 0. For example, feet and shoulders at 60000, 64000, 1000 and 3000 become origin 60000
        // with 0, 4000, 6536 and 8536; a set that does not wrap keeps origin 0. The slopes go in
        // as the set reports them, matching the set_shape of the segment's edge mode.
        const uint16_t origin = set.wraps() ? set.below() : 0;
        const auto shifted = [origin](uint16_t point) { return number(static_cast<uint16_t>(point - origin)); };
        out += "    {" + number(slot) + ", " + number(origin) + ", " + shifted(set.below()) + ", " + shifted(set.low()) +
               ", " + shifted(set.high()) + ", " + shifted(set.above()) + ", " + number(set.truth()) + ", " +
               number(set.riseSlope()) + ", " + number(set.fallSlope()) + "},\n";
    }
    out += "};\n\n";
}

// Writes one static function per entry of SECTION_NAMES, named by its lower-cased keyword.
// cycleText and _initialize call these as pre_processing, post_processing, initialization and
// reset, so those keywords must lower to those names. "(void)s" keeps an empty body from warning
// about an unused parameter. Returns false at the first statement the writer cannot translate,
// leaving out partly written.
bool CExporter::sectionsText(CStatementWriter& writer, std::string& out) {
    for (const SectionName& section : SECTION_NAMES) {
        // An empty RESET is never called: INITIALIZATION stands in for it.
        if (section.which == SegmentBase::Section::RESET && segment_.section(section.which).empty()) continue;
        out += "static void " + lowerCase(section.keyword) + "(" + prefix_ + "_state* s)\n{\n    (void)s;\n";
        if (!writer.statements(segment_.section(section.which), 4, out)) return false;
        out += "}\n\n";
    }
    // Presets are numbered from 0 here and in the switch of _preset.
    for (int16_t n = 0; n < segment_.presetCount(); ++n) {
        out += "static void preset_" + number(n) + "(" + prefix_ + "_state* s)\n{\n    (void)s;\n";
        if (!writer.statements(segment_.preset(n), 4, out)) return false;
        out += "}\n\n";
    }
    // Only written when the segment has ENABLE; the cycle calls it under the same test.
    if (const EnableStatement* enable = segment_.enableStatement()) {
        std::string condition;
        if (!writer.expression(enable->condition(), condition)) return false;
        out += "static int enable_condition(const " + prefix_ + "_state* s)\n{\n    return " + condition + " != 0.0;\n}\n\n";
    }
    return true;
}

// Per output, its rules in order: the fold of each rule's terms (AND
// minimum, OR maximum, left to right), a relative THEN moving the center
// while the rule fires, the weighted mean of centers with weights in
// hundredths of the truth scale (or whole strengths, set once a rule reaches
// 100), and the gain.
void CExporter::inferenceText(std::string& out) const {
    // r is the rule index across all outputs. It advances over disabled rules too, and it follows
    // the loop order of the init code in sourceText, so s->strength[r] and s->center[r] name the
    // same rule in both.
    int r = 0;
    for (int16_t o = 0; o < segment_.outputCount(); ++o) {
        const RuleBase* base = segment_.ruleBase(o);
        if (base == nullptr) continue;
        const std::string slot = "s->code[" + slotName(outputSlot_[o]) + "]";
        out += "    {   /* " + slotNames_[outputSlot_[o]] + " */\n"
               "        uint64_t sum_w = 0, sum_wx = 0, w;\n"
               "        uint16_t strength" + std::string(base->exactWeights() ? ", strongest = 0" : "") + ";\n";
        for (int16_t i = 0; i < base->ruleCount(); ++i, ++r) {
            const Rule& rule = *base->rule(i);
            const std::string index = number(r);
            // A switched-off rule keeps its index and stored strength but adds nothing to the
            // mean.
            if (!base->ruleEnabled(i)) {
                out += "        /* rule " + index + " is switched off */\n";
                continue;
            }
            std::string fold;
            for (int16_t t = 0; t < rule.termCount(); ++t) {
                const Connective connective = rule.connective(t);
                // Terms without a connective or without a set are skipped.
                if (connective == Connective::NONE || rule.term(t) == nullptr) continue;
                const std::string degree = "degree[" + number(setIndex(rule.term(t))) + "]";
                // The first term used seeds the fold whatever its connective, so later terms
                // combine left to right.
                if (fold.empty()) {
                    fold = degree;
                } else if (connective == Connective::AND) {
                    fold = "minimum16(" + fold + ", " + degree + ")";
                } else if (connective == Connective::OR) {
                    fold = "maximum16(" + fold + ", " + degree + ")";
                }
            }
            // A rule without usable terms reuses its stored strength, which starts at the value
            // _init loads.
            out += "        strength = " + (fold.empty() ? "s->strength[" + index + "]" : fold) + ";\n";
            out += "        s->strength[" + index + "] = strength;\n";
            // A relative THEN sets the rule's center to the output's current code plus or minus
            // the amount, clamped as the helpers do, and only when the rule fires. The center
            // stays there for later cycles.
            if (rule.adjustKind() != AdjustKind::NONE) {
                const char* move = rule.adjustKind() == AdjustKind::RAISE ? "add_clamped" : "subtract_clamped";
                out += "        if (strength > 0) s->center[" + index + "] = " + move + "(" + slot + ", " +
                       number(rule.adjustAmount()) + ");\n";
            }
            // Whole strengths are summed when exactWeights is set; otherwise weights are
            // hundredths, so 50000 weighs 500 and any strength below 100 weighs 0.
            out += std::string(base->exactWeights()
                                   ? "        w = strength;\n        if (strength > strongest) strongest = strength;\n"
                                   : "        w = strength / 100u;\n") +
                   "        sum_wx += w * s->center[" + index + "];\n"
                   "        sum_w += w;\n";
        }
        // In the hundredths form, the test on sum_w keeps a zero divisor out and leaves the output
        // untouched when nothing fires. For example, strengths 30000 and 10000 with centers 20000
        // and 4000 weigh 300 and 100, so the mean is (6000000 + 400000) / 400 = 16000; at gain 1.0
        // scaled_by_gain returns 16000.
        out += (base->exactWeights() ? "        if (strongest >= " + number(RuleBase::FIRING_STRENGTH) + "u) "
                                     : std::string("        if (sum_w > 0) ")) + slot + " = scaled_by_gain((uint16_t)(sum_wx / sum_w), " +
               number(base->output()->origin()) + ", s->gain[" + number(o) + "]);\n    }\n";
    }
}

// Each cycle stores the clock values, then runs the initialization once if needed before ENABLE is
// evaluated, so the condition sees initialized values. DELTA_TIME is stored only on enabled
// cycles. Degrees are taken from the codes before pre_processing runs, then the inference follows,
// then post_processing. The first disabled cycle after a running one calls reset once, or
// initialization when RESET is empty.
std::string CExporter::cycleText() const {
    const std::string& p = prefix_;
    std::string text = "int " + p + "_cycle(" + p + "_state* s, float delta_time, float clock, float time, float date)\n{\n";
    text += "    uint16_t degree[" + number(std::max<int>(segment_.setCount(), 1)) + "];\n";
    if (segment_.setCount() > 0) text += "    int i;\n";
    text += "    s->system[1] = clock;\n    s->system[2] = time;\n    s->system[3] = date;\n"
            "    if (!s->initialized) " + p + "_initialize(s);\n";
    if (segment_.enableStatement() != nullptr) text += "    s->enabled = (unsigned char)enable_condition(s);\n";
    text += "    if (s->enabled) {\n        s->system[0] = delta_time;\n";
    if (segment_.setCount() > 0) {
        text += "        for (i = 0; i < " + number(segment_.setCount()) +
                "; ++i) degree[i] = degree_of(s->code[SETS[i].slot], &SETS[i]);\n";
    } else {
        // Keeps compilers quiet about a variable that nothing reads.
        text += "        degree[0] = 0;\n        (void)degree;\n";
    }
    text += "        pre_processing(s);\n";
    std::string inference;
    inferenceText(inference);
    // Every line of the inference text ends in '\n', so find always finds one and each line gains
    // four spaces.
    for (std::size_t at = 0; at < inference.size();) {  // one level deeper
        const std::size_t end = inference.find('\n', at);
        text += "    " + inference.substr(at, end - at + 1);
        at = end + 1;
    }
    // Mirrors the test in sectionsText that leaves out an empty RESET, so the name called is
    // always one that was written.
    const bool hasReset = !segment_.section(SegmentBase::Section::RESET).empty();
    text += "        post_processing(s);\n        s->was_running = 1;\n        return 1;\n    }\n"
            "    if (s->was_running) {\n        " + std::string(hasReset ? "reset" : "initialization") +
            "(s);\n        s->was_running = 0;\n    }\n    return 0;\n}\n";
    return text;
}

// The code is built first and the helpers are chosen by searching it, then placed ahead of it in
// out, so each helper is defined before its first use.
bool CExporter::sourceText(std::string& out) {
    const std::string& p = prefix_;
    // The writer gets its own copies of the slot maps.
    CStatementWriter writer(segment_, readSlot_, writeSlot_);
    out = "/* " + p + ".c: segment " + p + " as standalone C99, written by tvrsim; see " + p + ".h. */\n"
          "#include \"" + p + ".h\"\n\n";
    std::string code;
    tablesText(code);
    if (!sectionsText(writer, code)) {
        error_ = "a procedural part holds " + writer.error();
        return false;
    }
    // Every slot starts at its ZERO code, and gains, strengths and centers start at the segment's
    // values. was_running starts at 1, so a first cycle that is disabled still runs reset or
    // initialization once.
    code += "void " + p + "_init(" + p + "_state* s)\n{\n    int i;\n"
           "    for (i = 0; i < " + p + "_SLOT_COUNT; ++i) s->code[i] = ZERO[i];\n";
    int r = 0;
    for (int16_t o = 0; o < segment_.outputCount(); ++o) {
        const RuleBase* base = segment_.ruleBase(o);
        code += "    s->gain[" + number(o) + "] = " + CStatementWriter::floatLiteral(base ? base->gain() : 1.0f) + ";\n";
        // Same order as inferenceText, with a null base contributing no rules, so index r agrees.
        for (int16_t i = 0; base != nullptr && i < base->ruleCount(); ++i, ++r) {
            code += "    s->strength[" + number(r) + "] = " + number(base->rule(i)->strength()) + ";\n";
            code += "    s->center[" + number(r) + "] = " + number(base->rule(i)->consequent()->center()) + ";\n";
        }
    }
    // Fills the one-element arrays that atLeastOne sized for a segment without outputs or rules.
    if (segment_.outputCount() == 0) code += "    s->gain[0] = 1.0f;\n";
    if (ruleCount_ == 0) code += "    s->strength[0] = 0;\n    s->center[0] = 0;\n";
    code += "    for (i = 0; i < 4; ++i) s->system[i] = 0.0f;\n"
           "    s->initialized = 0;\n    s->enabled = 1;\n    s->was_running = 1;\n}\n\n";
    code += "void " + p + "_initialize(" + p + "_state* s)\n{\n    initialization(s);\n    s->initialized = 1;\n}\n\n";
    // An n with no preset does nothing.
    code += "void " + p + "_preset(" + p + "_state* s, int n)\n{\n    switch (n) {\n";
    for (int16_t n = 0; n < segment_.presetCount(); ++n) {
        code += "    case " + number(n) + ": preset_" + number(n) + "(s); break;\n";
    }
    code += "    default: (void)s; break;\n    }\n}\n\n";
    // An out-of-range slot gives code 0 from _encode and 0.0f from _decode instead of reading past
    // the tables.
    code += "uint16_t " + p + "_encode(int slot, float x)\n{\n"
           "    if (slot < 0 || slot >= " + p + "_SLOT_COUNT) return 0;\n"
           "    return encode_value(x, MINIMUM[slot], MAXIMUM[slot]);\n}\n\n";
    code += "float " + p + "_decode(int slot, uint16_t code)\n{\n"
           "    if (slot < 0 || slot >= " + p + "_SLOT_COUNT) return 0.0f;\n"
           "    return decode_value(code, MINIMUM[slot], MAXIMUM[slot]);\n}\n\n";
    code += cycleText();
    for (const CHelper& helper : C_HELPERS) {
        // Helpers bound to an edge mode are skipped unless it is the segment's mode, so only one
        // set_shape and one degree_of are written.
        if (helper.edges && *helper.edges != segment_.edgeMode()) continue;
        // The search covers only the generated code, not other helpers. encode_value is the one
        // helper that another helper calls, and it is always written, as is decode_value.
        if (code.find(std::string(helper.name) + "(") != std::string::npos || helper.name == std::string("encode_value") ||
            helper.name == std::string("decode_value")) {
            out += std::string(helper.text) + "\n";
        }
    }
    out += code;
    return true;
}

}  // namespace tavrel
