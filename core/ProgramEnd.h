#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace tavrel {

// Ends the program from anywhere below main. Thrown where the program has to
// stop (a headless run needs a key and its key file has ended, the window was
// closed), it unwinds every frame, so destructors close files, windows and
// graphics on the way, and main catches it at the top:
//
//     int main(int argc, char** argv) {
//         try {
//             return runProgram(argc, argv);  // everything that owns files lives in here
//         } catch (const tavrel::ProgramEnd& end) {
//             end.report(stderr);             // "no more keys: ..." and a newline, if any
//             return end.status();
//         }
//     }
//
// It derives from nothing, so a catch of std::exception on the way does not
// swallow it; nothing below main catches it.
class ProgramEnd {
public:
    explicit ProgramEnd(std::string message = {}, int status = 0)
        : message_(std::move(message)), status_(status) {}

    // Why the program ends; empty for a plain quit.
    const std::string& message() const { return message_; }
    // The exit status main returns.
    int status() const { return status_; }
    // Writes the message as one line, nothing when it is empty.
    void report(std::FILE* out) const {
        if (!message_.empty()) std::fprintf(out, "%s\n", message_.c_str());
    }

private:
    std::string message_;
    int status_;
};

}  // namespace tavrel
