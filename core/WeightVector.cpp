/*
 * Stores weights only at valid indices and draws an index by weight: the draw is reduced modulo
 * the 16-bit sum, and a running sum finds the first index whose cumulative weight exceeds it.
 */
#include "core/WeightVector.h"

#include "core/RandomGenerator.h"

namespace tavrel {

void WeightVector::set(int index, uint16_t weight) {
    if (contains(index)) weights_[index] = weight;
}

std::optional<int> WeightVector::choose(RandomGenerator& random) const {
    uint16_t sum = 0;
    for (uint16_t weight : weights_) sum = static_cast<uint16_t>(sum + weight);
    if (sum == 0) return std::nullopt;

    const uint16_t drawn = static_cast<uint16_t>(random.next()) % sum;
    uint16_t running = 0;
    for (int index = 0; index < length(); ++index) {
        running = static_cast<uint16_t>(running + weights_[index]);
        if (running > drawn) return index;
    }
    // Reached only when the 16-bit running sum wraps before passing the draw.
    return length() - 1;
}

}  // namespace tavrel
