#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

class RandomGenerator;

// Fixed-length array of 16-bit weights for weighted random choices; every
// weight starts at 1 and a weight of 0 is never chosen.
class WeightVector {
public:
    explicit WeightVector(int length) : weights_(length > 0 ? length : 0, 1) {}

    int length() const { return static_cast<int>(weights_.size()); }
    // 0 for an index outside the array.
    uint16_t weight(int index) const { return contains(index) ? weights_[index] : 0; }
    // An index outside the array is ignored.
    void set(int index, uint16_t weight);

    // Index drawn with probability proportional to its weight. With a zero sum
    // of weights (all zero, or a 16-bit sum that wraps to zero) there is no
    // choice to make: the result is empty and nothing is drawn.
    std::optional<int> choose(RandomGenerator& random) const;

private:
    bool contains(int index) const { return index >= 0 && index < length(); }

    std::vector<uint16_t> weights_;
};

}  // namespace tavrel
