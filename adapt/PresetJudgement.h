#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavrel {

// A candidate judged on the results of its presets, one after the other: a
// result below the lowest acceptable one fails the candidate, and once the
// best list is full a failed candidate is sampled no further. The score is
// the average of the results taken.
class PresetJudgement {
public:
    PresetJudgement(float minScore, bool listFull) : minScore_(minScore), listFull_(listFull) {}
    // The results in order, up to the one that stops the sampling.
    PresetJudgement(float minScore, bool listFull, std::span<const float> results);

    // Takes the next result; false once the sampling stops.
    bool add(float result);
    bool continuing() const { return continuing_; }
    bool evaluated() const { return evaluated_; }
    int16_t taken() const { return taken_; }
    float score() const { return taken_ > 0 ? sum_ / taken_ : 0.0f; }
    // Status line 4: the average so far, the last result, and whether the
    // evaluation failed.
    std::string statusLine(const char* lineTemplate) const;

private:
    float minScore_;
    bool listFull_;
    float sum_ = 0.0f;
    float last_ = 0.0f;
    int16_t taken_ = 0;
    bool evaluated_ = true;
    bool continuing_ = true;
};

}  // namespace tavrel
