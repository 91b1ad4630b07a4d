#include "core/RandomGenerator.h"

namespace tavrel {

// Linear congruential generator; the upper bits of the state give the number.
int16_t RandomGenerator::next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int16_t>((state_ >> 16) & 0x7fffu);
}

}  // namespace tavrel
