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
    KW_EMPTY,  // the empty end entry, matched by an empty token
};

inline constexpr const char* KEYWORDS[] = {
    "IN",     "OUT",   "INOUT",      "LOCAL",          "SYMBOL",          "IF",     "ELSE",
    "ENDIF",  "DEFINE", "INCLUDE",   "CYCLE_TIME",     "INITIALIZATION",  "RESET",  "PRE_PROCESSING",
    "POST_PROCESSING", "PRESET", "BEGIN", "END", "DATA_TABLE", "ENABLE", ""};
inline constexpr int16_t KEYWORD_COUNT = 21;  // the empty entry is searched too

// Declarations that came after the keywords above: they are words only at
// the top level of a block, so that sections may still name variables so.
enum DeclarationWord : int16_t { DECL_GAIN };
inline constexpr const char* DECLARATION_WORDS[] = {"GAIN", ""};
inline constexpr int16_t DECLARATION_WORD_COUNT = 1;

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
