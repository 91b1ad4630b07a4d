/*
 * Cuts FCL text into tokens in one pass, giving each token its line. Names are upper-cased,
 * numbers are measured by numberEnd and read by strtod, and comments and white space produce
 * nothing. The first unreadable input stops tokenize, recording its line and reason; a successful
 * pass ends with an END token.
 */
#include "exchange/FclTokenizer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tavrel {

namespace {

// An underscore counts as a letter, so a name may start with one.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// [sign] digits [. digits] [e [sign] digits]; ".." after the digits is a range, not a fraction.
std::size_t numberEnd(std::string_view text, std::size_t k) {
    // at gives '\0' past the end, so lookahead never reads outside text.
    const auto at = [&text](std::size_t n) { return n < text.size() ? text[n] : '\0'; };
    const auto sign = [](char c) { return c == '-' || c == '+'; };
    if (sign(at(k))) ++k;
    while (isDigit(at(k))) ++k;
    // In "1..5" the number ends after 1, leaving ".." as its own token.
    if (at(k) == '.' && at(k + 1) != '.') {
        ++k;
        while (isDigit(at(k))) ++k;
    }
    // An exponent is taken only when digits follow, so in "2e" the number stops before e, which
    // then starts a name.
    if ((at(k) == 'e' || at(k) == 'E') && (isDigit(at(k + 1)) || (sign(at(k + 1)) && isDigit(at(k + 2))))) {
        k += sign(at(k + 1)) ? 2 : 1;
        while (isDigit(at(k))) ++k;
    }
    return k;
}

}  // namespace

// tokenize returns at its first failure, so the stored line and reason are the first.
bool FclTokenizer::fail(int line, std::string message) {
    errorLine_ = line;
    error_ = std::move(message);
    return false;
}

bool FclTokenizer::tokenize(std::string_view text, std::vector<FclToken>& tokens) {
    // On failure, tokens keep what was read before the error.
    tokens.clear();
    int line = 1;
    // A byte-order mark is skipped only at the very start.
    std::size_t i = text.substr(0, 3) == "\xef\xbb\xbf" ? 3 : 0;  // a UTF-8 byte-order mark
    const auto at = [&text](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++i;
        } else if (c == '(' && at(i + 1) == '*') {
            const int opened = line;
            i += 2;
            while (i < text.size() && !(text[i] == '*' && at(i + 1) == ')')) line += text[i++] == '\n';
            if (i >= text.size()) return fail(opened, "comment (* is never closed");
            i += 2;
        } else if (c == '/' && at(i + 1) == '*') {
            const int opened = line;
            i += 2;
            while (i < text.size() && !(text[i] == '*' && at(i + 1) == '/')) line += text[i++] == '\n';
            if (i >= text.size()) return fail(opened, "comment /* is never closed");
            i += 2;
        } else if (c == '/' && at(i + 1) == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (isLetter(c)) {
            FclToken token{FclToken::NAME, "", 0.0, line};
            while (i < text.size() && (isLetter(text[i]) || isDigit(text[i]))) {
                // Upper-casing makes names and keywords match whatever case they are written in.
                token.text += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
            }
            tokens.push_back(std::move(token));
        } else if (isDigit(c) || ((c == '-' || c == '+' || c == '.') && isDigit(at(i + 1))) ||
                   ((c == '-' || c == '+') && at(i + 1) == '.' && isDigit(at(i + 2)))) {
            // A number starts with a digit, a sign or point followed by a digit, or a sign, point
            // and digit as in "-.5".
            const std::size_t end = numberEnd(text, i);
            const std::string written(text.substr(i, end - i));
            char* stop = nullptr;
            const double number = std::strtod(written.c_str(), &stop);
            // strtod must read the whole lexeme that numberEnd measured; anything left over is a
            // malformed number.
            if (stop != written.c_str() + written.size()) return fail(line, "malformed number '" + written + "'");
            tokens.push_back({FclToken::NUMBER, written, number, line});
            i = end;
        } else if (c == ':' && at(i + 1) == '=') {
            tokens.push_back({FclToken::SYMBOL, ":=", 0.0, line});
            i += 2;
        } else if (c == '.' && at(i + 1) == '.') {
            tokens.push_back({FclToken::SYMBOL, "..", 0.0, line});
            i += 2;
        } else if (std::string_view(":;(),|").find(c) != std::string_view::npos) {
            tokens.push_back({FclToken::SYMBOL, std::string(1, c), 0.0, line});
            ++i;
        } else {
            // 48 bytes hold either message with its character or byte.
            char shown[48];
            if (std::isprint(static_cast<unsigned char>(c))) {
                std::snprintf(shown, sizeof shown, "unexpected character '%c'", c);
            } else {
                std::snprintf(shown, sizeof shown, "unexpected byte 0x%02X", static_cast<unsigned char>(c));
            }
            return fail(line, shown);
        }
    }
    // END carries the last line, for errors at the end of the text.
    tokens.push_back({FclToken::END, "", 0.0, line});
    return true;
}

}  // namespace tavrel
