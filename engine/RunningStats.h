#pragma once

#include <cstdint>

namespace tavrel {

// Count, sum, sum of squares, extremes and standard deviation of float samples.
class RunningStats {
public:
    void add(float x);
    // Sample standard deviation; needs two samples, else keeps its value.
    void computeDeviation();

    int32_t count() const { return count_; }
    double sum() const { return sum_; }
    double sumOfSquares() const { return sumOfSquares_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float standardDeviation() const { return standardDeviation_; }
    float last() const { return last_; }

private:
    double sumOfSquares_ = 0.0;
    int32_t count_ = 0;
    double sum_ = 0.0;
    float maximum_ = -300000000.0f;
    float minimum_ = 300000000.0f;
    float standardDeviation_ = 0.0f;
    float last_ = 0.0f;
};

// Running statistics that also count the samples marked as hits.
class CountedStats : public RunningStats {
public:
    using RunningStats::add;
    void add(float x, bool hit);
    int32_t hits() const { return hits_; }

private:
    int32_t hits_ = 0;
};

}  // namespace tavrel
