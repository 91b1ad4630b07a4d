#pragma once

#include <string>
#include <vector>

namespace tavrel {

class Segment;
struct FclFunctionBlock;

// Writes the rules of a loaded segment as a fuzzy inference system file.
// The segment goes through the function block FclWriter makes of it, so
// both formats leave out the same parts. The system is a sugeno one, the
// engine's own form: inputs as trimf or trapmf at the degrees the engine
// computes at code values, each output term a constant at the center the
// rules use, wtaver. Rules that mix AND and OR are left out (a rule of the
// format joins all its terms one way); the parts left out are listed in a
// comment block at the top.
class FisWriter {
public:
    explicit FisWriter(Segment& segment) : segment_(segment) {}

    bool write(std::string& text);
    const std::vector<std::string>& omissions() const { return omissions_; }
    const std::string& error() const { return error_; }

private:
    bool inputTerms(const FclFunctionBlock& block, std::string& text);
    bool outputTerms(const FclFunctionBlock& block, std::string& text);
    std::string rules(const FclFunctionBlock& block);

    Segment& segment_;
    std::vector<std::string> omissions_;
    std::string error_;
};

}  // namespace tavrel
