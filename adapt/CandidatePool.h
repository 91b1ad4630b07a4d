#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavrel {

class AdaptSegment;

// Candidates the driver is done with, kept to be made copies of another
// candidate again: cheaper than a new copy, which clones every section and
// allocates every part. Only candidates of one lineage (copies of one loaded
// segment) have the same sections and variables, so each is kept with its
// lineage and taken only for a copy of the same.
class CandidatePool {
public:
    static constexpr std::size_t CAPACITY = 4;

    CandidatePool();
    ~CandidatePool();
    CandidatePool(const CandidatePool&) = delete;
    CandidatePool& operator=(const CandidatePool&) = delete;

    // A number for the copies of a newly loaded segment.
    uint32_t newLineage() { return ++lineages_; }
    // When the pool is full the candidate kept longest goes.
    void keep(std::unique_ptr<AdaptSegment> candidate);
    // A kept candidate of the lineage, or null.
    std::unique_ptr<AdaptSegment> take(uint32_t lineage);
    std::size_t size() const { return spares_.size(); }

private:
    std::vector<std::unique_ptr<AdaptSegment>> spares_;
    uint32_t lineages_ = 0;
};

}  // namespace tavrel
