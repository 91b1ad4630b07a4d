#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/support/FailingFileOperations.h"

namespace tavrel::testing {

// One injected failure: the nth call of a kind fails with an error.
struct WriteFault {
    FailingFileOperations::Call call;
    int error;
    int nth;
};

inline const char* callName(FailingFileOperations::Call call) {
    using Call = FailingFileOperations::Call;
    switch (call) {
        case Call::OPEN: return "open";
        case Call::WRITE: return "write";
        case Call::FLUSH: return "flush";
        case Call::CLOSE: return "close";
        case Call::RENAME: return "rename";
        case Call::LINK: return "link";
        case Call::UNLINK: return "unlink";
        case Call::STAT: return "stat";
        default: return "no call";
    }
}

// A file the program names for itself beside a target: ".NAME.PID.N.tmp"
// while it is written, ".NAME.PID.N.old" for a replaced file kept until the
// files that belong with it are in place.
inline bool isOwnTemporary(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.starts_with(".") && (name.ends_with(".tmp") || name.ends_with(".old"));
}

// Runs the scenario once per call of each kind the scenario makes, that
// call failing with ENOSPC and then with EIO; the scenario checks what the
// program reported and left. The calls are counted by a run without
// failures. Every path removed must be one of the program's own.
template <class Scenario>
void sweepWriteFaults(Scenario&& scenario,
                      std::initializer_list<FailingFileOperations::Call> calls = {
                          FailingFileOperations::Call::OPEN, FailingFileOperations::Call::WRITE,
                          FailingFileOperations::Call::FLUSH, FailingFileOperations::Call::CLOSE,
                          FailingFileOperations::Call::RENAME, FailingFileOperations::Call::LINK}) {
    for (FailingFileOperations::Call call : calls) {
        FailingFileOperations counting(call, ENOSPC, INT_MAX);
        scenario(counting, WriteFault{FailingFileOperations::Call::NONE, 0, 0});
        for (int error : {ENOSPC, EIO}) {
            for (int nth = 1; nth <= counting.calls(); ++nth) {
                SCOPED_TRACE(::testing::Message() << callName(call) << " #" << nth << " fails: " << std::strerror(error));
                FailingFileOperations failing(call, error, nth);
                scenario(failing, WriteFault{call, error, nth});
                for (const std::string& path : failing.removed) EXPECT_TRUE(isOwnTemporary(path)) << "removed " << path;
            }
        }
    }
}

}  // namespace tavrel::testing
