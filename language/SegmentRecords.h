#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Rule.h"
#include "engine/ScaledValue.h"

namespace tavrel {

// Limits of one segment.
inline constexpr int MAX_VARIABLES = 20;
inline constexpr int MAX_SYMBOLS = 100;
inline constexpr int MAX_SETS = 100;
// Names live in 16-byte buffers that also hold the blank classification
// appends and the terminator, so at most 14 characters are written.
inline constexpr int MAX_NAME_LENGTH = 14;

enum class VariableKind : uint8_t { IN = 0, OUT = 1, LOCAL = 2, INOUT = 3 };

// One declared variable.
struct VariableRecord {
    int16_t inputIndex = -1;
    int16_t outputIndex = -1;
    int16_t localIndex = -1;
    std::unique_ptr<ScaledValue> value;
    VariableKind kind = VariableKind::IN;
    bool ruleInput = false;   // named in an IF part or an input column of a data table
    bool ruleOutput = false;  // named after THEN or the output column of a data table
    bool assigned = false;    // target of an assignment in some section
    bool referenced = false;  // read by an expression in some section
    float gain = 1.0f;        // an output's gain as a GAIN line declares it
};

// One symbol as written, in the units of the variable it is laid on.
struct SymbolDef {
    float below = 0.0f;
    float low = 0.0f;
    float high = 0.0f;
    float above = 0.0f;
    float truth = 1.0f;
    float center = 0.0f;
    bool hasCenter = false;
    int16_t forVariable = -1;  // -1: usable with any variable

    bool operator==(const SymbolDef&) const = default;
};

// A symbol laid on one variable: the integer points of its fuzzy set. A given
// center lies within the variable's range.
struct SymbolShape {
    uint16_t below = 0;
    uint16_t low = 0;
    uint16_t high = 0;
    uint16_t above = 0;
    uint16_t truth = 0;
    uint16_t center = 0;
    bool hasCenter = false;
    int32_t origin = 0;  // below, before the 16-bit wrap: where the set starts
};

// One rule as written: per variable (by variable index) the symbol and the
// connective of its term, NONE where the variable has no term.
struct RuleRecord {
    RuleRecord() { connective.fill(Connective::NONE); }

    std::array<int16_t, MAX_VARIABLES> symbol{};
    std::array<Connective, MAX_VARIABLES> connective;
    int16_t outputVariable = -1;
    int16_t outputSymbol = -1;
    int16_t indexInRuleBase = -1;  // -1 when the output's rule base refused it
    bool shown = false;
    bool enabled = true;
    float adjustment = 0.0f;  // THEN v + x gives x, THEN v - x gives -x
    bool relative = false;    // THEN v + x or THEN v - x, x = 0 included
};

}  // namespace tavrel
