/*
 * Keeps up to maxItems_ snapshots sorted by falling score, with rank weights from which
 * choosePlace draws a place, better places weighing more. insert finds the first member scoring
 * below the new item and rejects the item when it equals a neighbour there. Otherwise it inserts
 * the item and pushes out the last member, which is appended back only when room remains. insert
 * also counts good and bad candidates and updates the best and last scores.
 */
#include "adapt/BestList.h"

#include <algorithm>

#include "core/RandomGenerator.h"
#include "ui/widgets/ValueFields.h"

namespace tavrel {

std::string BestList::Insertion::text() const {
    switch (outcome) {
        case Outcome::INSERTED: {
            std::string text = "Inserted in ";
            formatIntField(place, text, 12, 3);
            return text;
        }
        case Outcome::DUPLICATED:
            return "Duplicated ";
        default:
            return "Discarded ";
    }
}

BestList::BestList() { setRankWeights(); }

BestList::Insertion BestList::insert(BestItem item, bool evaluated) {
    const float score = item.score;
    // Equal scores go after the members already there, because only a strictly lower score marks
    // the place.
    const auto at = std::find_if(items_.begin(), items_.end(),
                                 [score](const BestItem& member) { return member.score < score; });
    const bool hasPlace = at != items_.end();
    const auto place = static_cast<int16_t>(at - items_.begin());

    bool duplicate = false;
    if (hasPlace) {
        // The item is compared with the member at the place and with the one just above it.
        duplicate = sameItem(item, *at) || (place > 0 && sameItem(item, items_[place - 1]));
    } else if (!items_.empty()) {
        duplicate = sameItem(item, items_.back());
    }
    if (score < worst_) worst_ = score;

    Insertion insertion;
    if (hasPlace && !duplicate) {
        // The last member moves out and may come back at the end below.
        BestItem displaced = std::move(items_.back());
        items_.pop_back();
        items_.insert(items_.begin() + place, std::move(item));
        item = std::move(displaced);
        if (evaluated) {
            ++good_;
        } else {
            ++bad_;
        }
        insertion = {Outcome::INSERTED, place};
    } else {
        // A first item into an empty list counts as good when evaluated, and it is appended below
        // as inserted at place 0 either way.
        if (items_.empty() && evaluated) {
            ++good_;
        } else {
            ++bad_;
            insertion.outcome = duplicate ? Outcome::DUPLICATED : Outcome::DISCARDED;
        }
    }
    // A candidate scoring below every member is still appended when there is room. It is counted
    // as bad but reported as inserted.
    if (itemCount() < maxItems_ && !duplicate) {
        items_.push_back(std::move(item));
        const auto appended = static_cast<int16_t>(itemCount() - 1);
        // A member moved down keeps the candidate's place in the log.
        if (insertion.outcome != Outcome::INSERTED) insertion = {Outcome::INSERTED, appended};
        // Only the new place gets a weight. Filled places keep theirs, which depend only on
        // maxItems_ and the increment.
        rankWeights_.set(appended, rankWeight(appended));
    }
    best_ = items_.empty() ? 0.0f : items_.front().score;
    last_ = items_.empty() ? 0.0f : items_.back().score;
    return insertion;
}

void BestList::reset() {
    items_.clear();
    for (int16_t i = 0; i < CAPACITY; ++i) rankWeights_.set(i, 0);
    best_ = last_ = worst_ = 0.0f;
}

void BestList::setMaxItems(int16_t maxItems) {
    maxItems_ = std::clamp<int16_t>(maxItems, 1, CAPACITY);
    // Shrinking drops the lowest-scoring members.
    if (itemCount() > maxItems_) items_.resize(maxItems_);
    setRankWeights();
}

void BestList::setWeightIncrement(int16_t increment) {
    weightIncrement_ = increment;
    setRankWeights();
}

uint16_t BestList::rankWeight(int16_t place) const {
    // For example, with 10 items and an increment of 2, place 0 weighs 19 and place 9 weighs 1.
    const int32_t weight = static_cast<int32_t>(maxItems_ - 1 - place) * weightIncrement_ + 1;
    return static_cast<uint16_t>(std::clamp<int32_t>(weight, 0, UINT16_MAX));
}

void BestList::setRankWeights() {
    // Empty places weigh 0, so they are never drawn.
    for (int16_t i = 0; i < CAPACITY; ++i) rankWeights_.set(i, i < itemCount() ? rankWeight(i) : 0);
}

std::optional<int16_t> BestList::choosePlace(RandomGenerator& random) const {
    const std::optional<int> place = rankWeights_.choose(random);
    if (!place) return std::nullopt;
    return static_cast<int16_t>(*place);
}

}  // namespace tavrel
