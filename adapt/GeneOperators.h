#pragma once

#include <cstdint>
#include <span>

// The byte operations of the genetic operators, with their positions given.
namespace tavrel::gene {

// The bytes at p1 and p2 exchange places.
void twoPointSwap(std::span<uint8_t> bytes, int16_t p1, int16_t p2);
// The byte at p goes one up or down, modulo 256.
void shiftValue(std::span<uint8_t> bytes, int16_t p, bool up);
// With p1 <= p2 (exchanged first when not), the bytes p1..p2 rotate one
// place towards the end: the byte at p2 moves to p1.
void twoPointReorder(std::span<uint8_t> bytes, int16_t& p1, int16_t& p2);
// With p1 <= p2 (exchanged first when not), the child's bytes p1..p2 become
// the mate's.
void twoPointCrossover(std::span<uint8_t> child, std::span<const uint8_t> mate, int16_t& p1, int16_t& p2);
// Among the child's first n bytes, when b is found at d and c at e < d
// (first places), b goes to e and c to d.
void orderCrossover(std::span<uint8_t> child, int16_t n, uint8_t b, uint8_t c);

}  // namespace tavrel::gene
