/*
 * Checks BestList, a size-capped list of candidates kept in descending score order. The tests
 * cover where an insert lands, how equal scores are ordered, what happens when the list is full,
 * rejection of a candidate equal to a neighbour, the good and bad counters, the rank weights, the
 * clamping of the size and reset. Members differ only in the first byte of their rule table, so
 * any other difference a test needs is set by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "adapt/BestList.h"

namespace tavrel {
namespace {

// A member told apart from the others by its rule table.
BestItem item(float score, uint8_t tag) {
    // All fields except ruleTable[0] are the same for every tag, so two items with equal tags
    // match on everything the duplicate check compares unless a test changes a field.
    BestItem item;
    item.score = score;
    item.ruleTable = {tag, 1, 2};
    item.enabledFlags = {1};
    item.gains = {1.0f};
    item.cycleTime = 0.06f;
    return item;
}

std::vector<float> scores(const BestList& list) {
    std::vector<float> out;
    // Place 0 holds the highest score.
    for (int16_t m = 0; m < list.itemCount(); ++m) out.push_back(list.item(m).score);
    return out;
}

std::vector<uint16_t> weights(const BestList& list, int places) {
    std::vector<uint16_t> out;
    // Places past the last member are read as well; they weigh 0.
    for (int i = 0; i < places; ++i) out.push_back(list.rankWeights().weight(i));
    return out;
}

TEST(BestListTest, RankWeightsFallByTheIncrementFromThePlaceOfTheBest) {
    BestList list;
    for (uint8_t tag = 0; tag < 4; ++tag) list.insert(item(0.9f - tag * 0.1f, tag), true);
    EXPECT_EQ(weights(list, 6), (std::vector<uint16_t>{19, 17, 15, 13, 0, 0}));
}

TEST(BestListTest, EqualScoresKeepTheOlderMemberFirst) {
    BestList list;
    const float entered[] = {0.9f, 0.7f, 0.5f, 0.3f};
    for (uint8_t tag = 0; tag < 4; ++tag) list.insert(item(entered[tag], tag), true);
    // 0.3 ties the member at place 3, and the newcomer goes after it, to place 4. The text carries
    // two trailing spaces.
    const BestList::Insertion insertion = list.insert(item(0.3f, 9), true);
    EXPECT_EQ(insertion.text(), "Inserted in 4  ");
    EXPECT_EQ(list.item(3).ruleTable[0], 3);
    EXPECT_EQ(list.item(4).ruleTable[0], 9);

    // 0.7 ties place 1 and lands at place 2. Its tag differs from both neighbours, so it is not
    // taken as a duplicate.
    const BestList::Insertion better = list.insert(item(0.7f, 8), true);
    EXPECT_EQ(better.place, 2);
    EXPECT_EQ(list.item(1).ruleTable[0], 1);
    EXPECT_EQ(list.item(2).ruleTable[0], 8);
}

TEST(BestListTest, WhileNotFullEveryNewCandidateEnters) {
    BestList list;
    const float entered[] = {0.5f, 0.2f, 0.8f, 0.1f, 0.9f, 0.3f, 0.3f, 0.0f, 0.6f, 0.4f};
    uint8_t tag = 0;
    // A false second argument does not keep a candidate out while there is room.
    for (float score : entered) list.insert(item(score, tag++), false);
    EXPECT_EQ(list.itemCount(), 10);
    EXPECT_EQ(scores(list), (std::vector<float>{0.9f, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.3f, 0.2f, 0.1f, 0.0f}));
    EXPECT_EQ(list.best(), 0.9f);
    EXPECT_EQ(list.last(), 0.0f);

    // Full: a worse candidate is discarded, a better one drops the last member.
    EXPECT_EQ(list.insert(item(0.0f, 50), false).text(), "Discarded ");
    // 0.7 lands between 0.8 and 0.6. The list stays at ten, so the old 0.0 falls off and 0.1
    // becomes the last.
    EXPECT_EQ(list.insert(item(0.7f, 51), true).place, 2);
    EXPECT_EQ(list.itemCount(), 10);
    EXPECT_EQ(list.last(), 0.1f);
}

TEST(BestListTest, GoodAndBadCounts) {
    BestList list;
    list.insert(item(0.5f, 0), false);  // first member of an empty list, not evaluated
    EXPECT_EQ(list.bad(), 1);
    list.resetCounts();
    list.insert(item(0.5f, 1), true);
    EXPECT_EQ(list.good(), 0);  // placed after the member of equal score: worse than none
    EXPECT_EQ(list.bad(), 1);
    list.insert(item(0.6f, 2), true);
    EXPECT_EQ(list.good(), 1);
}

TEST(BestListTest, ADuplicateNeighbourIsRejected) {
    BestList list;
    list.insert(item(0.9f, 1), true);
    list.insert(item(0.5f, 2), true);
    struct Case {
        BestItem candidate;
        const char* text;
    };
    BestItem nearCycle = item(0.7f, 1);
    nearCycle.cycleTime = 0.064f;  // within 0.005 of its neighbour
    BestItem otherCycle = item(0.7f, 1);
    otherCycle.cycleTime = 0.066f;
    BestItem otherGain = item(0.7f, 2);
    otherGain.gains = {1.5f};
    BestItem otherFlags = item(0.4f, 2);
    otherFlags.enabledFlags = {0};
    const Case cases[] = {
        {nearCycle, "Duplicated "},      // same as the member before its place
        {item(0.7f, 2), "Duplicated "},  // same as the member at its place
        {item(0.1f, 2), "Duplicated "},  // no place: compared with the last member
        {otherCycle, "Inserted in 1  "},
    };
    for (const Case& c : cases) {
        BestList copy = list;
        EXPECT_EQ(copy.insert(c.candidate, true).text(), c.text) << c.candidate.score;
    }
    BestList copy = list;
    // A neighbour with the same tag that differs only in gains is inserted, so gains take part in
    // the comparison.
    EXPECT_EQ(copy.insert(otherGain, true).outcome, BestList::Outcome::INSERTED);
    copy = list;
    // 0.4 lands after the 0.5 member with tag 2 and differs from it only in its enabled flags,
    // which is enough to be inserted.
    EXPECT_EQ(copy.insert(otherFlags, true).outcome, BestList::Outcome::INSERTED);
}

TEST(BestListTest, LoweringTheSizeDropsTheLastMembers) {
    BestList list;
    for (uint8_t tag = 0; tag < 8; ++tag) list.insert(item(1.0f - tag * 0.1f, tag), true);
    // Shrinking from eight members to five drops the three lowest scores and recomputes the
    // weights for the new size.
    list.setMaxItems(5);
    EXPECT_EQ(list.itemCount(), 5);
    EXPECT_EQ(weights(list, 6), (std::vector<uint16_t>{9, 7, 5, 3, 1, 0}));
}

TEST(BestListTest, SizeIsHeldWithinOneToAHundred) {
    BestList list;
    const struct {
        int16_t asked, kept;
    } cases[] = {{500, 100}, {100, 100}, {0, 1}, {-3, 1}, {7, 7}};
    for (const auto& c : cases) {
        list.setMaxItems(c.asked);
        EXPECT_EQ(list.maxItems(), c.kept) << c.asked;
    }
}

TEST(BestListTest, ResetEmptiesTheListAndItsWeights) {
    BestList list;
    for (uint8_t tag = 0; tag < 3; ++tag) list.insert(item(0.5f + tag * 0.1f, tag), true);
    // A worst score set by hand is also cleared by reset.
    list.setWorst(-1.0f);
    list.reset();
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.best(), 0.0f);
    EXPECT_EQ(list.worst(), 0.0f);
    EXPECT_EQ(weights(list, 3), (std::vector<uint16_t>{0, 0, 0}));
}

}  // namespace
}  // namespace tavrel
