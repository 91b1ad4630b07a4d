#pragma once

#include <cstdint>

#include "language/SourceReader.h"

namespace tavrel {

// Words of the segment language. Indexes are what the parsers dispatch on.
namespace segment_words {

enum KeywordIndex : int16_t {
    KW_IN,
    KW_OUT,
    KW_INOUT,
    KW_LOCAL,
    KW_SYMBOL,
    KW_IF,
    KW_ELSE,
    KW_ENDIF,
    KW_DEFINE,
    KW_INCLUDE,
    KW_CYCLE_TIME,
    KW_INITIALIZATION,
    KW_RESET,
    KW_PRE_PROCESSING,
    KW_POST_PROCESSING,
    KW_PRESET,
    KW_BEGIN,
    KW_END,
    KW_DATA_TABLE,
    KW_ENABLE,
    // Declarations past the original list: at the top level of a block only,
    // so that a variable of the same name still reads as one in statements.
    KW_EXACT_EDGES,
    KW_EXACT_WEIGHTS,
    KW_GAIN,
    KW_EMPTY,  // the empty end entry, matched by an empty token
};

inline constexpr const char* KEYWORDS[] = {
    "IN",     "OUT",   "INOUT",      "LOCAL",          "SYMBOL",          "IF",     "ELSE",
    "ENDIF",  "DEFINE", "INCLUDE",   "CYCLE_TIME",     "INITIALIZATION",  "RESET",  "PRE_PROCESSING",
    "POST_PROCESSING", "PRESET", "BEGIN", "END", "DATA_TABLE", "ENABLE", "EXACT_EDGES",
    "EXACT_WEIGHTS", "GAIN", ""};
inline constexpr int16_t KEYWORD_COUNT = KW_EMPTY + 1;  // the empty entry is searched too

// A keyword that only declares something at the top level of a segment block.
inline constexpr bool isTopLevelDeclaration(int16_t keyword) {
    return keyword > KW_ENABLE && keyword < KW_EMPTY;
}

enum ConnectiveWord : int16_t { CONN_THEN, CONN_AND, CONN_OR, CONN_OF };
inline constexpr const char* CONNECTIVES[] = {"THEN", "AND", "OR", "OF", ""};
inline constexpr int16_t CONNECTIVE_COUNT = 4;

enum OperatorWord : int16_t {
    OP_IS,
    OP_GREATER,
    OP_LESS,
    OP_EQUAL,
    OP_NOT_EQUAL,
    OP_GREATER_EQUAL,
    OP_LESS_EQUAL,
    OP_PLUS,
    OP_MINUS,
    OP_TIMES,
    OP_DIVIDE,
    OP_OPEN,
    OP_CLOSE,
    OP_AND,
    OP_OR,
    OP_AND_SIGN,
    OP_OR_SIGN,
};
inline constexpr const char* OPERATORS[] = {"IS", ">", "<", "=",  "<>", ">=", "<=", "+",  "-", "*",
                                            "/",  "(", ")", "AND", "OR", "&&", "||", ""};
inline constexpr int16_t OPERATOR_COUNT = 17;

// Reader settings of the segment block and of its procedural parts.
inline constexpr const char* TOP_LEVEL_DELIMITERS = ",;()";
inline constexpr const char* PROCEDURAL_DELIMITERS = ",;";

}  // namespace segment_words

}  // namespace tavrel
