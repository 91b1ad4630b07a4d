// The C a segment is exported to, compiled with the system's C compiler,
// must compute the same 16-bit codes as the engine, cycle for cycle.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/CExporter.h"
#include "language/SystemVariables.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

using testing::LoadedSystem;
using testing::SegmentSource;

// Both the compiled driver and the engine run this many cycles and each prints one line per cycle,
// so the two outputs compare line by line.
constexpr int CYCLES = 10000;

// Wrapped sets (feet beyond the range), an INOUT variable whose range holds
// no 0, relative THEN, crisp terms, ENABLE with RESET, every operator, a
// division by zero, a negated negative number, the clock quantities, a preset.
constexpr const char* FEATURES_SEGMENT = R"(SEGMENT FEATURES
IN    A (0, 10)
IN    B (-4, 4)
INOUT LEVEL (10, 20)
OUT   X (-1, 1)
OUT   Y (0, 50)
LOCAL COUNT (0, 1000)
LOCAL Q (-100, 100)
SYMBOL LOW OF A (-5, -2, 4, 5.25)
SYMBOL HIGH OF A (4, 5.25, 10, 12, 0.75)
SYMBOL NEG OF B (-4, -4, -1, 0)
SYMBOL POS OF B (-1, 0, 4, 4)
SYMBOL SMALL OF X (-1, -1, -0.5, 0)
SYMBOL BIG OF X (0, 0.5, 1, 1, 1, 0.8)
SYMBOL MID OF LEVEL (12, 14, 16, 18)
IF A IS LOW AND B IS NEG THEN X IS SMALL
IF A IS HIGH OR B IS POS THEN X IS BIG
IF A IS LOW OR B IS POS AND LEVEL IS MID THEN X IS SMALL
IF A > 7 THEN Y + 2
IF A < 3 THEN Y - 1.5
IF B = 1 THEN Y - 7
IF LEVEL IS MID THEN LEVEL + 0.5
IF A IS HIGH THEN LEVEL - 0.25
ENABLE = A < 9.5 ;
INITIALIZATION
  COUNT = 0 ;
  Q = - -3 ;
RESET
  COUNT = COUNT + 100 ;
PRE_PROCESSING
  COUNT = COUNT + 1 ;
  IF COUNT > 500 THEN
    COUNT = 0 ;
  ELSE
    Q = Q / ( B - B ) + 1 ;
  ENDIF
POST_PROCESSING
  Q = ( X * 3 - Y ) / DELTA_TIME + TIME - CLOCK * DATE ;
  LEVEL = LEVEL + 0.01 * ( A - 5 ) ;
  IF ( Q >= 0 ) && ( A <> 3 ) || ( B <= 0 ) THEN
    Y = - Y + 40 ;
  ENDIF
  IF ( Q == 1 ) OR ( A < 1 ) AND ( B > -1 ) THEN
    X = - ( X ) ;
  ENDIF
END
PRESET
  Q = 50 ;
  LEVEL = 15 ;
END
END FEATURES
)";

// Exact edges: FEATURES' sets (wrapped ones among them) with the declaration,
// and, with exact weights too, edges from one code wide to nearly the whole scale, at
// full truth, where the 32-bit products come closest to their limit.
const std::string EXACT_FEATURES = [] {
    std::string text = FEATURES_SEGMENT;
    // Replaces the whole first line, newline included, with the new name followed by EXACT_EDGES
    // on a line of its own. Apart from the name, only the edge mode differs from FEATURES.
    text.replace(0, text.find('\n') + 1, "SEGMENT EXACTF\nEXACT_EDGES\n");
    // The closing line must carry the new name as well, or the segment would not close.
    text.replace(text.rfind("END FEATURES"), std::string("END FEATURES").size(), "END EXACTF");
    return text;
}();

// Turns on exact edges and exact weights together; the sets range from a few codes wide to almost
// the whole scale.
constexpr const char* EXACT_WIDTHS_SEGMENT = R"(SEGMENT WIDTHS
EXACT_EDGES
EXACT_WEIGHTS
IN  A (0, 100)
IN  B (-1, 1)
OUT Y (0, 10)
SYMBOL FAR OF A (-80, 0, 0, 99.99)
SYMBOL STEEP OF A (40, 40.004, 40.004, 40.008)
SYMBOL WIDE OF B (-1, 0.9, 1, 1)
SYMBOL THIN OF B (-0.3, -0.2, -0.2, 0.7, 0.01)
SYMBOL LO OF Y (0, 0, 1, 2)
SYMBOL HI OF Y (7, 9, 10, 10)
IF A IS FAR OR B IS THIN THEN Y IS LO
IF A IS STEEP THEN Y IS HI
IF B IS WIDE AND A IS FAR THEN Y IS HI
END WIDTHS
)";

// The seeded sequence both sides draw their inputs and times from.
constexpr const char* SEQUENCE_C = R"(static uint32_t sequence = 12345u;
static uint32_t next(void)
{
    sequence = sequence * 1103515245u + 12345u;
    return sequence >> 8;
}
)";

// Mirrors SEQUENCE_C: same seed, multiplier and increment, unsigned 32-bit wrap and shift by 8.
// The engine and the driver therefore draw the same numbers, provided they call next() in the same
// order.
struct Sequence {
    uint32_t state = 12345u;
    uint32_t next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

// The slots as the exported header numbers them: variables, then INOUT output sides.
std::vector<const ScaledValue*> slotValues(const Segment& segment) {
    // The order must match the exported header's code[] slots: every variable in order, then the
    // output side of each INOUT variable that has one.
    std::vector<const ScaledValue*> values;
    for (int16_t v = 0; v < segment.variableCount(); ++v) values.push_back(segment.variable(v).value.get());
    for (int16_t v = 0; v < segment.variableCount(); ++v) {
        const VariableRecord& record = segment.variable(v);
        if (record.kind == VariableKind::INOUT && record.outputIndex >= 0) values.push_back(segment.output(record.outputIndex));
    }
    return values;
}

// Builds a C main that repeats engineRun. The inputs array ends with -1. It runs initialization
// and preset 0 when presets exist, then draws inputs and times in the same order each cycle and
// prints every slot code followed by a space.
std::string driverSource(const Segment& segment) {
    const std::string& p = segment.name();
    std::string inputs;
    // The slot numbers of the input variables, which the driver writes into s.code directly.
    for (int16_t k = 0; k < segment.inputCount(); ++k) inputs += std::to_string(segment.inputVariable(k)) + ", ";
    std::string text = "#include <stdio.h>\n#include \"" + p + ".h\"\n\n" + SEQUENCE_C +
        "\nint main(void)\n{\n"
        "    static const int inputs[] = {" + inputs + "-1};\n"
        "    " + p + "_state s;\n    float time = 0.0f;\n    int cycle, k, slot;\n"
        "    " + p + "_init(&s);\n";
    // Must stay in step with the preset branch in engineRun, or the two runs start from different
    // states.
    if (segment.presetCount() > 0) text += "    " + p + "_initialize(&s);\n    " + p + "_preset(&s, 0);\n";
    text += "    for (cycle = 0; cycle < " + std::to_string(CYCLES) + "; ++cycle) {\n"
        "        float dt = (float)(1 + next() % 10) / 100.0f;\n"
        "        time = time + dt;\n"
        "        for (k = 0; inputs[k] >= 0; ++k) {\n"
        "            if (next() % 4 == 0) s.code[inputs[k]] = (uint16_t)(next() % 32769u);\n"
        "        }\n"
        "        " + p + "_cycle(&s, dt, time / 3600.0f, time, (float)(cycle % 365));\n"
        "        for (slot = 0; slot < " + p + "_SLOT_COUNT; ++slot) printf(\"%u \", (unsigned)s.code[slot]);\n"
        "        printf(\"\\n\");\n    }\n    return 0;\n}\n";
    return text;
}

// The same run through the engine.
std::vector<std::string> engineRun(Segment& segment) {
    Sequence sequence;
    const std::vector<const ScaledValue*> slots = slotValues(segment);
    if (segment.presetCount() > 0) {
        segment.runInitialization();
        segment.runPreset(0);
    }
    std::vector<std::string> lines;
    float time = 0.0f;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        // Step times from 0.01 to 0.10 seconds, computed with the same float division as the C
        // line.
        const float dt = static_cast<float>(1 + sequence.next() % 10) / 100.0f;
        time = time + dt;
        for (int16_t k = 0; k < segment.inputCount(); ++k) {
            // A second draw is taken only when the first hits a multiple of 4. The number of draws
            // per cycle therefore varies, and both sides must branch alike. Codes run from 0 to
            // 32768.
            if (sequence.next() % 4 == 0) segment.input(k)->set(static_cast<uint16_t>(sequence.next() % 32769u));
        }
        // These values match the arguments passed to the C cycle function: the clock in hours, the
        // time in seconds and a date of cycle % 365.
        SystemVariables& system = segment.systemVariables();
        system[SystemVariables::CLOCK].value = time / 3600.0f;
        system[SystemVariables::TIME].value = time;
        system[SystemVariables::DATE].value = static_cast<float>(cycle % 365);
        segment.runCycle(dt);
        std::string line;
        // to_string of each code plus a space gives the same text as the driver's printf with "%u
        // ".
        for (const ScaledValue* value : slots) line += std::to_string(value->current()) + " ";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> readLines(const std::string& file) {
    // A missing file reads as no lines, which the size check then reports.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct CCase {
    SegmentSource source;
    float gain;  // given to the first output with rules
};

// How a case is shown; printed as bytes it would show its padding, which
// holds no value.
void PrintTo(const CCase& c, std::ostream* out) { *out << c.source.segment << " with gain " << c.gain; }

class CExportTest : public ::testing::TestWithParam<CCase> {};

TEST_P(CExportTest, CompiledCodeGivesTheEngineCodesEveryCycle) {
    testing::TempDirectory directory;
    LoadedSystem system;
    const CCase& c = GetParam();
    Segment* segment = system.load(c.source);
    ASSERT_NE(segment, nullptr);
    ASSERT_TRUE(segment->ready());
    // Only the first output that has a rule base gets the case's gain; the others keep their own.
    for (int16_t o = 0; o < segment->outputCount(); ++o) {
        if (segment->ruleBase(o) != nullptr) {
            segment->ruleBase(o)->setGain(c.gain);
            break;
        }
    }

    CExporter exporter(*segment);
    std::string header;
    std::string source;
    ASSERT_TRUE(exporter.write(header, source)) << exporter.error();
    // The exported C contains ">> 16" exactly when the segment uses exact edges, and the
    // strongest-weight check exactly when it uses exact weights.
    EXPECT_EQ(source.find(">> 16") != std::string::npos, segment->edgeMode() == EdgeMode::EXACT);
    EXPECT_EQ(source.find("if (strongest >= 100u)") != std::string::npos, segment->exactWeights());
    const std::string name = segment->name();
    directory.writeFile(name + ".h", header);
    directory.writeFile(name + ".c", source);
    directory.writeFile("driver.c", driverSource(*segment));
    const std::string dir = directory.path().string();
    // Compiles as strict C99 with every warning an error, with diagnostics going to compile.txt.
    // The && runs the driver only after a clean compile and sends its codes to codes.txt.
    const std::string compile = "cd '" + dir + "' && '" TAVREL_C_COMPILER
                                "' -std=c99 -pedantic-errors -Wall -Wextra -Werror -O2 -o driver driver.c " + name +
                                ".c 2>compile.txt && ./driver >codes.txt";
    const int status = std::system(compile.c_str());
    std::ifstream diagnostics(dir + "/compile.txt");
    std::ostringstream text;
    text << diagnostics.rdbuf();
    // The exit status counts only when the shell ended normally; on failure the compiler's
    // diagnostics are shown.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();

    const std::vector<std::string> compiled = readLines(dir + "/codes.txt");
    // Runs after the export, on the same segment object, and starts from its state as loaded.
    const std::vector<std::string> engine = engineRun(*segment);
    ASSERT_EQ(compiled.size(), engine.size());
    for (std::size_t cycle = 0; cycle < engine.size(); ++cycle) {
        // Stops at the first differing cycle and names it.
        ASSERT_EQ(compiled[cycle], engine[cycle]) << "cycle " << cycle;
    }
}

// Heating and data table examples, plus the FEATURES, EXACTF and WIDTHS texts. HEATCTL, FEATURES
// and WIDTHS also run with a different gain, and -1.5 tests a negative one.
INSTANTIATE_TEST_SUITE_P(Segments, CExportTest,
                         ::testing::Values(CCase{{"heating/heating.sys", "ROOM"}, 1.0f},
                                           CCase{{"heating/heating.sys", "HEATCTL"}, 1.0f},
                                           CCase{{"heating/heating.sys", "SCORE"}, 1.0f},
                                           CCase{{"datatable/heating_curve.sys", "WEATHER"}, 1.0f},
                                           CCase{{"datatable/heating_curve.sys", "CURVE"}, 1.0f},
                                           CCase{{nullptr, "FEATURES", FEATURES_SEGMENT}, 1.0f},
                                           CCase{{"heating/heating.sys", "HEATCTL"}, 0.7f},
                                           CCase{{nullptr, "FEATURES", FEATURES_SEGMENT}, -1.5f},
                                           CCase{{nullptr, "EXACTF", EXACT_FEATURES.c_str()}, 1.0f},
                                           CCase{{nullptr, "WIDTHS", EXACT_WIDTHS_SEGMENT}, 1.0f},
                                           CCase{{nullptr, "WIDTHS", EXACT_WIDTHS_SEGMENT}, 1.9f}),
                         [](const auto& info) {
                             // The index keeps cases with the same segment name apart.
                             return std::string(info.param.source.segment) + "_" + std::to_string(info.index);
                         });

// Each case expects write to fail with this text. C names are formed from the segment name, an
// underscore and a further name, so these collide either with each other or with a <stdint.h>
// macro such as INT8_MAX.
TEST(CExportRefusalTest, SegmentThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* segment;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"lower",
         "SEGMENT lower\nIN A (0, 1)\nINOUT B (0, 1)\nOUT B_OUT (0, 1)\n"
         "SYMBOL S (0, 0, 1, 1)\nIF A IS S THEN B_OUT IS S\nEND lower\n",
         "the C name lower_B_OUT would stand for two things"},
        {"INT8", "SEGMENT INT8\nIN A (0, 1)\nOUT MAX (0, 1)\nSYMBOL S (0, 0, 1, 1)\nIF A IS S THEN MAX IS S\nEND INT8\n",
         "the C name INT8_MAX is a macro of <stdint.h>"},
        {"UINT_LEAST16", "SEGMENT UINT_LEAST16\nLOCAL C (0, 1)\nEND UINT_LEAST16\n",
         "the C name UINT_LEAST16_C is a macro of <stdint.h>"},
    };
    for (const Case& c : cases) {
        LoadedSystem system;
        const Segment* segment = system.load({nullptr, c.segment, c.text});
        ASSERT_NE(segment, nullptr);
        CExporter exporter(*segment);
        std::string header;
        std::string source;
        EXPECT_FALSE(exporter.write(header, source));
        EXPECT_EQ(exporter.error(), c.error);
    }
}

// Nesting far deeper than any call stack holds is written without
// recursion; the text stays balanced and grows in step with the depth.
TEST(CExportDepthTest, DeepExpressionsAndIfsAreWritten) {
    // Far deeper than a recursive writer could go on a typical call stack.
    constexpr int DEPTH = 100000;
    const auto repeated = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    struct Case {
        const char* what;
        std::string statements;
        const char* piece;
        std::size_t occurrences;  // of the piece in the C
    };
    // Each piece is C text the exporter writes, with constants as hexadecimal floats (7 as
    // 0x1.cp+2, 1 as 0x1p+0). The nested parentheses should yield one occurrence; the other cases
    // should yield one per level.
    const Case cases[] = {
        {"nested parentheses", "Y = " + repeated("( ", DEPTH) + "7" + repeated(" )", DEPTH) + " ;", "], 0x1.cp+2, ", 1},
        {"a long chain", "Y = 1" + repeated(" + 1", DEPTH) + " ;", " + 0x1p+0)", DEPTH},
        {"operands nested to the right", "Y = " + repeated("1 - ( ", DEPTH) + "1" + repeated(" )", DEPTH) + " ;", "(0x1p+0 - ", DEPTH},
        {"nested IFs", repeated("IF 1 THEN\n", DEPTH) + "Y = 2 ;\n" + repeated("ELSE Y = 3 ; ENDIF\n", DEPTH),
         "} else {", DEPTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedSystem system;
        // The statements go into an INITIALIZATION block of a segment that holds only the local Y.
        const std::string text = "SEGMENT DEEP\nLOCAL Y (0, 100)\nINITIALIZATION\n" + c.statements + "\nEND\nEND DEEP\n";
        const Segment* segment = system.load({nullptr, "DEEP", text.c_str()});
        ASSERT_NE(segment, nullptr);
        CExporter exporter(*segment);
        std::string header;
        std::string source;
        ASSERT_TRUE(exporter.write(header, source)) << exporter.error();
        const auto count = [&source](std::string_view piece) {
            std::size_t n = 0;
            // Counts occurrences that do not overlap, resuming the search past each match.
            for (std::size_t at = source.find(piece); at != std::string::npos; at = source.find(piece, at + piece.size())) ++n;
            return n;
        };
        EXPECT_EQ(count(c.piece), c.occurrences);
        // Parentheses and braces must balance across the whole source.
        EXPECT_EQ(count("("), count(")"));
        EXPECT_EQ(count("{"), count("}"));
        // At most 500 bytes per level, so the text grows in step with the depth rather than
        // faster.
        EXPECT_LT(source.size(), 500u * DEPTH);
    }
}

}  // namespace
}  // namespace tavrel
