#pragma once

#include <cstddef>
#include <vector>

#include "batch/TraceColumn.h"

namespace tavrel {

// Keeps the decoded values of a trace for plotting, in bounded memory: when
// the samples reach the capacity every second one is dropped and from then on
// only every second step (then every fourth...) is kept.
class TraceRecorder {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 4096;

    // The columns are not owned and must outlive the recorder.
    explicit TraceRecorder(const TraceColumns& columns, std::size_t capacity = DEFAULT_CAPACITY);

    void record(double time);

    const TraceColumns& columns() const { return columns_; }
    const std::vector<double>& times() const { return times_; }
    // Samples of one column, one per kept time.
    const std::vector<double>& values(std::size_t column) const { return values_[column]; }
    std::size_t sampleCount() const { return times_.size(); }

private:
    void thinOut();

    const TraceColumns& columns_;
    std::size_t capacity_;
    std::size_t stride_ = 1;
    std::size_t offered_ = 0;
    std::vector<double> times_;
    std::vector<std::vector<double>> values_;
};

}  // namespace tavrel
