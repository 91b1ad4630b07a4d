#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adapt/BestItem.h"
#include "core/WeightVector.h"

namespace tavrel {

class RandomGenerator;

// The best candidates so far, highest score first (ties keep the older
// member first), with the rank weights that choose parents by place and the
// counters the status line shows.
class BestList {
public:
    static constexpr int16_t CAPACITY = 100;

    // How insert placed a candidate, for the log.
    enum class Outcome { INSERTED, DISCARDED, DUPLICATED };
    struct Insertion {
        Outcome outcome = Outcome::DISCARDED;
        int16_t place = -1;
        // "Inserted in  N", "Discarded " or "Duplicated ".
        std::string text() const;
    };

    BestList();

    // Puts the candidate's snapshot at its place, or appends it while the
    // list is not full, unless it duplicates its would-be neighbour.
    Insertion insert(BestItem item, bool evaluated);
    // Empties the list and sets the counters and the iteration to 0.
    void reset();
    // Limits the size to 1..100 and drops members beyond it.
    void setMaxItems(int16_t maxItems);
    void setWeightIncrement(int16_t increment);
    // (max - 1 - i) * increment + 1 for the places in use, 0 for the others.
    void setRankWeights();
    // A place by rank weight; empty when the list is empty.
    std::optional<int16_t> choosePlace(RandomGenerator& random) const;

    int16_t itemCount() const { return static_cast<int16_t>(items_.size()); }
    const BestItem& item(int16_t place) const { return items_[place]; }
    int16_t maxItems() const { return maxItems_; }
    int16_t weightIncrement() const { return weightIncrement_; }
    const WeightVector& rankWeights() const { return rankWeights_; }
    bool full() const { return itemCount() >= maxItems_; }

    float best() const { return best_; }
    float last() const { return last_; }
    float worst() const { return worst_; }
    void setWorst(float worst) { worst_ = worst; }
    int16_t good() const { return good_; }
    int16_t bad() const { return bad_; }
    // At the first iteration of a list.
    void resetCounts() { good_ = bad_ = 0; }

private:
    uint16_t rankWeight(int16_t place) const;

    std::vector<BestItem> items_;
    WeightVector rankWeights_{CAPACITY};
    int16_t maxItems_ = 10;
    int16_t weightIncrement_ = 2;
    float best_ = 0.0f;
    float last_ = 0.0f;
    float worst_ = 0.0f;
    int16_t good_ = 0;
    int16_t bad_ = 0;
};

}  // namespace tavrel
