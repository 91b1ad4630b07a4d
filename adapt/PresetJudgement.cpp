/*
 * Accumulates preset results into an average while tracking whether any fell below the minimum
 * score.
 */
#include "adapt/PresetJudgement.h"

#include "ui/widgets/ValueFields.h"

namespace tavrel {

PresetJudgement::PresetJudgement(float minScore, bool listFull, std::span<const float> results)
    : PresetJudgement(minScore, listFull) {
    for (const float result : results) {
        if (!add(result)) break;
    }
}

bool PresetJudgement::add(float result) {
    // A failure is never undone; the failing result still counts in the average, and sampling goes
    // on while the best list is not full.
    if (minScore_ > result) evaluated_ = false;
    sum_ += result;
    last_ = result;
    ++taken_;
    continuing_ = evaluated_ || !listFull_;
    return continuing_;
}

std::string PresetJudgement::statusLine(const char* lineTemplate) const {
    std::string line = lineTemplate;
    formatRealField(sum_ / taken_, line, 8, 6);
    appendRealField(last_, line, 7);
    line += ' ';
    if (!continuing_) line += "Evaluation Failed";
    return line;
}

}  // namespace tavrel
