#pragma once

// Runs a segment and a fuzzylite engine side by side on the same random inputs.

#include <fl/Headers.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/RandomGenerator.h"
#include "exchange/FclModel.h"
#include "exchange/FclSegmentBuilder.h"
#include "tests/exchange/ExchangeFixture.h"

namespace tavrel::testing {

// A file of the exchange tests' data folder.
inline std::string testFile(const std::string& name) {
    std::ifstream in(std::string(TAVREL_TEST_DATA "/") + name);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// The segment the reader of one format (FclParser, FisParser) makes of
// source, loaded into system under the segment name.
template <class Parser>
Segment* importInto(const std::string& source, const char* sourceName, LoadedSystem& system,
                    const std::string& name) {
    Parser parser;
    FclFunctionBlock block;
    EXPECT_TRUE(parser.parse(source, block)) << parser.errorLine() << ": " << parser.error() << "\n" << source;
    FclSegmentBuilder builder;
    std::string text;
    EXPECT_TRUE(builder.build(block, sourceName, text)) << builder.errorLine() << ": " << builder.error();
    return system.load({nullptr, name.c_str(), text.c_str()});
}

inline constexpr double TOLERANCE = 0.005;  // of the output's range
inline constexpr int CYCLES = 1000;

struct Difference {
    double largest = 0.0;  // as a fraction of the output's range
    int compared = 0;      // outputs compared over all cycles
    std::string where;
};

// The peer's variable of that name in any case (ours are upper case).
template <class Variable>
Variable* peerVariable(const std::vector<Variable*>& variables, const std::string& name) {
    for (Variable* v : variables) {
        std::string upper = v->getName();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == name) return v;
    }
    return nullptr;
}

// Some enabled rule of the output fires with a degree of at least 0.0025
// (below 0.002 no rule fires and the segment holds its output).
inline bool someRuleFires(const Segment& segment, int16_t output) {
    const RuleBase* rules = segment.ruleBase(output);
    for (int16_t i = 0; rules != nullptr && i < rules->ruleCount(); ++i) {
        if (rules->ruleEnabled(i) && rules->rule(i)->strength() >= 125) return true;
    }
    return false;
}

// Feeds both engines the same random input codes; returns the largest
// difference of any output, where a rule of it fires when asked so.
inline Difference comparePeers(Segment& ours, fl::Engine& peer, uint32_t seed, bool whereRulesFire = false) {
    RandomGenerator random(seed);
    Difference difference;
    std::vector<uint16_t> codes(ours.inputCount());
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        for (uint16_t& code : codes) code = static_cast<uint16_t>(random.next());
        inferWithCodes(ours, codes);
        for (int16_t k = 0; k < ours.inputCount(); ++k) {
            const std::string name = withoutBlank(ours.variableNameAt(ours.inputVariable(k)));
            if (fl::InputVariable* input = peerVariable(peer.inputVariables(), name)) {
                input->setValue(ours.input(k)->decode(codes[k]));
            }
        }
        peer.process();
        for (int16_t o = 0; o < ours.outputCount(); ++o) {
            const std::string name = withoutBlank(ours.variableNameAt(ours.outputVariable(o)));
            const fl::OutputVariable* output = peerVariable(peer.outputVariables(), name);
            if (output == nullptr || (whereRulesFire && !someRuleFires(ours, o))) continue;
            ++difference.compared;
            const ScaledValue& value = *ours.output(o);
            const double mine = value.decode(value.current());
            const double theirs = output->getValue();
            const double off = std::fabs(mine - theirs) / (value.maximum() - value.minimum());
            if (!(off <= difference.largest)) {
                difference.largest = off;
                std::ostringstream where;
                where << name << " " << mine << " against " << theirs << " at cycle " << cycle;
                for (int16_t k = 0; k < ours.inputCount(); ++k) where << ", input " << k << " " << ours.input(k)->decode(codes[k]);
                difference.where = where.str();
            }
        }
    }
    return difference;
}

// Compares as comparePeers does, prints the largest difference ("largest
// difference " followed by what) and expects it within TOLERANCE; where
// rules fire, over at least half the cycles.
inline void expectPeersAgree(const std::string& what, Segment& ours, fl::Engine& peer, uint32_t seed,
                             bool whereRulesFire = false) {
    const Difference difference = comparePeers(ours, peer, seed, whereRulesFire);
    std::printf("largest difference %s: %.5f %% of the range over %d outputs (%s)\n", what.c_str(),
                difference.largest * 100.0, difference.compared, difference.where.c_str());
    if (whereRulesFire) EXPECT_GE(difference.compared, CYCLES / 2);
    EXPECT_LE(difference.largest, TOLERANCE) << difference.where;
}

}  // namespace tavrel::testing
