#pragma once

#include <array>
#include <cstdint>

#include "language/SegmentRecords.h"
#include "language/SegmentScanner.h"

namespace tavrel {

// Reads the rules of a segment block after their IF:
//   rule := IF term { AND | OR | OF term } THEN consequent
//   term := variable IS symbol | variable comparison number
//   consequent := variable IS symbol | variable + number | variable - number
// Comparisons and relative consequents become anonymous symbols. A rule
// that breaks off is skipped up to the next keyword.
class RuleParser : private SegmentItemParser {
public:
    explicit RuleParser(SegmentScanner& scanner);

    void parseRule();

private:
    void keepRule(const RuleRecord& rule);
    bool readTerm(RuleRecord& rule, Connective connective, int16_t& v, bool& good);
    int16_t readSymbol(int16_t v);
    int16_t comparisonSymbol(int16_t op, int16_t v);
    int16_t newNamedAnonymous(char op);
    void defineEmpty(int16_t s, float x);
    bool readConsequent(RuleRecord& rule);

    std::array<int, MAX_VARIABLES> rulesPerOutput_{};  // by output variable
};

}  // namespace tavrel
