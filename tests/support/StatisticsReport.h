#pragma once

#include <string>

#include "tests/support/TextFile.h"

namespace tavrel::testing {

// An adapt statistics report without its lines of measured (real) time,
// which differ from run to run.
inline std::string withoutMeasuredTimes(const std::string& statistics) {
    std::string kept;
    for (const std::string& line : textLines(statistics)) {
        if (line.starts_with("Sampling  average=") || line.starts_with("Overall   time=") ||
            line.starts_with("Inference time="))
            continue;
        kept += line + "\n";
    }
    return kept;
}

}  // namespace tavrel::testing
