#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

struct FclToken {
    enum Kind { NAME, NUMBER, SYMBOL, END };
    Kind kind = END;
    std::string text;  // names upper-cased
    double number = 0.0;
    int line = 0;
};

// Cuts FCL text into names, numbers and the symbols := : ; ( ) , .. |
// Comments (* ... *), /* ... */ and // ... are skipped, and so is a UTF-8
// byte-order mark at the start.
class FclTokenizer {
public:
    // False with the line and reason when the text holds something no token can start with.
    bool tokenize(std::string_view text, std::vector<FclToken>& tokens);
    int errorLine() const { return errorLine_; }
    const std::string& error() const { return error_; }

private:
    bool fail(int line, std::string message);

    int errorLine_ = 0;
    std::string error_;
};

}  // namespace tavrel
