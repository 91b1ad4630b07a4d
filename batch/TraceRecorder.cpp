/*
 * Keeps the time and the decoded current value of every column on each stride-th call to record.
 * When the samples reach the capacity, thinOut keeps every second one and doubles the stride, so
 * the store never grows past the capacity.
 */
#include "batch/TraceRecorder.h"

#include <algorithm>

#include "engine/ScaledValue.h"

namespace tavrel {

TraceRecorder::TraceRecorder(const TraceColumns& columns, std::size_t capacity)
    : columns_(columns), capacity_(std::max<std::size_t>(capacity, 2)), values_(columns.size()) {}

void TraceRecorder::record(double time) {
    if (offered_++ % stride_ != 0) return;
    if (times_.size() >= capacity_) {
        thinOut();
        // The doubled stride may exclude this call. With a capacity of 4, call 4 thins the samples
        // to times 0 and 2, and 4 % 2 == 0 keeps it.
        if ((offered_ - 1) % stride_ != 0) return;
    }
    times_.push_back(time);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const ScaledValue& value = *columns_[i].value;
        values_[i].push_back(value.decode(value.current()));
    }
}

void TraceRecorder::thinOut() {
    auto keepEven = [](std::vector<double>& samples) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < samples.size(); i += 2) samples[kept++] = samples[i];
        samples.resize(kept);
    };
    keepEven(times_);
    for (std::vector<double>& samples : values_) keepEven(samples);
    stride_ *= 2;
}

}  // namespace tavrel
