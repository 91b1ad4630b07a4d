/*
 * Byte-level gene operations on spans. Positions are not bounds-checked, so callers must draw them
 * within the span, and within the mate for crossover.
 */
#include "adapt/GeneOperators.h"

#include <algorithm>
#include <utility>

namespace tavrel::gene {

void twoPointSwap(std::span<uint8_t> bytes, int16_t p1, int16_t p2) { std::swap(bytes[p1], bytes[p2]); }

void shiftValue(std::span<uint8_t> bytes, int16_t p, bool up) {
    bytes[p] = static_cast<uint8_t>(bytes[p] + (up ? 1 : -1));
}

void twoPointReorder(std::span<uint8_t> bytes, int16_t& p1, int16_t& p2) {
    if (p1 > p2) std::swap(p1, p2);
    // Rotating so that the byte at p2 comes first: bytes 1, 2, 3 at p1..p2 become 3, 1, 2.
    std::rotate(bytes.begin() + p1, bytes.begin() + p2, bytes.begin() + p2 + 1);
}

void twoPointCrossover(std::span<uint8_t> child, std::span<const uint8_t> mate, int16_t& p1, int16_t& p2) {
    if (p1 > p2) std::swap(p1, p2);
    std::copy(mate.begin() + p1, mate.begin() + p2 + 1, child.begin() + p1);
}

void orderCrossover(std::span<uint8_t> child, int16_t n, uint8_t b, uint8_t c) {
    const auto end = child.begin() + n;
    const auto d = std::find(child.begin(), end, b);
    const auto e = std::find(child.begin(), end, c);
    // Nothing changes unless both bytes are found and c's first place comes before b's.
    if (d == end || e == end || !(e < d)) return;
    *e = b;
    *d = c;
}

}  // namespace tavrel::gene
