/*
 * Checks the gene operators that rearrange or change bytes of a gene vector: swapping two
 * positions, rotating a stretch, shifting one byte with wraparound, copying a stretch from a mate,
 * and exchanging two values only when both are found in the right order. Each case works on a copy
 * of its input, so the cases do not affect each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "adapt/GeneOperators.h"

namespace tavrel {
namespace {

using Bytes = std::vector<uint8_t>;

struct PositionCase {
    Bytes before;
    int16_t p1;
    int16_t p2;
    Bytes after;
};

TEST(GeneOperatorsTest, TwoPointSwap) {
    // Equal positions, and a one-byte vector, leave the bytes unchanged.
    const PositionCase cases[] = {
        {{1, 2, 3, 4}, 0, 3, {4, 2, 3, 1}},
        {{1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}},
        {{7}, 0, 0, {7}},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.before;
        gene::twoPointSwap(bytes, c.p1, c.p2);
        EXPECT_EQ(bytes, c.after) << "positions " << c.p1 << ", " << c.p2;
    }
}

TEST(GeneOperatorsTest, TwoPointReorderRotatesTowardsTheEnd) {
    // The byte at the higher position moves to the lower one and the bytes between move up one
    // place: with 1 and 3, {1,2,3,4} becomes {1,4,2,3}.
    const PositionCase cases[] = {
        {{1, 2, 3, 4}, 1, 3, {1, 4, 2, 3}},
        {{1, 2, 3, 4}, 3, 1, {1, 4, 2, 3}},  // positions exchanged first
        {{1, 2, 3, 4}, 0, 3, {4, 1, 2, 3}},
        {{1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}},
        {{9}, 0, 0, {9}},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.before;
        int16_t p1 = c.p1, p2 = c.p2;
        gene::twoPointReorder(bytes, p1, p2);
        EXPECT_EQ(bytes, c.after) << "positions " << c.p1 << ", " << c.p2;
        // The positions are passed by reference and come back ordered.
        EXPECT_LE(p1, p2);
    }
}

TEST(GeneOperatorsTest, ShiftValueWrapsModulo256) {
    const struct {
        uint8_t before;
        bool up;
        uint8_t after;
    } cases[] = {{255, true, 0}, {0, false, 255}, {10, true, 11}, {10, false, 9}};
    for (const auto& c : cases) {
        Bytes bytes{c.before};
        gene::shiftValue(bytes, 0, c.up);
        EXPECT_EQ(bytes[0], c.after) << int(c.before) << (c.up ? " up" : " down");
    }
}

TEST(GeneOperatorsTest, TwoPointCrossoverCopiesTheMatesStretch) {
    Bytes child{1, 2, 3, 4, 5, 6};
    const Bytes mate{11, 12, 13, 14};
    int16_t p1 = 3, p2 = 1;
    // The positions come back ordered as 1 and 3, and bytes 1 through 3 inclusive are taken from
    // the mate; the bytes outside that stretch are left unchanged.
    gene::twoPointCrossover(child, mate, p1, p2);
    EXPECT_EQ(child, (Bytes{1, 12, 13, 14, 5, 6}));
    EXPECT_EQ(p1, 1);
    EXPECT_EQ(p2, 3);
}

TEST(GeneOperatorsTest, OrderCrossoverExchangesOnlyWhenBothAreFoundInOrder) {
    const struct {
        Bytes before;
        int16_t n;
        uint8_t b;
        uint8_t c;
        Bytes after;
    } cases[] = {
        {{5, 6, 7, 8}, 4, 8, 6, {5, 8, 7, 6}},  // c before b: exchanged
        {{5, 6, 7, 8}, 4, 6, 8, {5, 6, 7, 8}},  // c after b: unchanged
        {{5, 6, 7, 8}, 4, 9, 6, {5, 6, 7, 8}},  // b missing: unchanged
        {{5, 6, 7, 8}, 2, 8, 5, {5, 6, 7, 8}},  // b beyond the first n bytes
    };
    for (const auto& c : cases) {
        Bytes bytes = c.before;
        // Only the first n bytes are searched; b and c are exchanged in place, and only when c is
        // found before b.
        gene::orderCrossover(bytes, c.n, c.b, c.c);
        EXPECT_EQ(bytes, c.after) << "b " << int(c.b) << " c " << int(c.c) << " n " << c.n;
    }
}

}  // namespace
}  // namespace tavrel
