#pragma once

#include <cstdint>

namespace tavrel {

// The program's one 15-bit pseudo-random sequence (0..32767). Every random
// choice draws from the generator it is handed, so a run repeats from its seed.
class RandomGenerator {
public:
    static constexpr int16_t MAXIMUM = 32767;

    explicit RandomGenerator(uint32_t seed = 1) : state_(seed) {}

    void seed(uint32_t seed) { state_ = seed; }
    int16_t next();

private:
    uint32_t state_;
};

}  // namespace tavrel
