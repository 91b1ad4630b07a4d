/*
 * Keeps up to four spare candidates in a vector with the oldest at the front. keep appends and
 * drops from the front, and take searches from the back, so the most recently kept candidate of a
 * lineage comes out first.
 */
#include "adapt/CandidatePool.h"

#include <algorithm>

#include "adapt/AdaptSegment.h"

namespace tavrel {

CandidatePool::CandidatePool() = default;

CandidatePool::~CandidatePool() = default;

void CandidatePool::keep(std::unique_ptr<AdaptSegment> candidate) {
    if (candidate == nullptr) return;
    candidate->becomeSpare();
    if (spares_.size() == CAPACITY) spares_.erase(spares_.begin());
    spares_.push_back(std::move(candidate));
}

std::unique_ptr<AdaptSegment> CandidatePool::take(uint32_t lineage) {
    const auto found = std::find_if(spares_.rbegin(), spares_.rend(),
                                    [lineage](const auto& spare) { return spare->lineage() == lineage; });
    if (found == spares_.rend()) return nullptr;
    std::unique_ptr<AdaptSegment> spare = std::move(*found);
    // std::next(found).base() is the forward iterator to the very element that found points at.
    spares_.erase(std::next(found).base());
    return spare;
}

}  // namespace tavrel
