#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

class Segment;

// An output's values on a grid over two inputs' ranges, row by row from
// the second input's minimum; the first input runs along each row.
struct SurfaceSamples {
    int grid = 0;
    std::vector<double> values;
    std::vector<bool> held;  // per sample: no rule fired, the output kept its value
    double minimum = 0.0;    // over the samples where rules fired (all when none did)
    double maximum = 0.0;

    std::size_t index(int column, int row) const { return static_cast<std::size_t>(row) * grid + column; }
    double at(int column, int row) const { return values[index(column, row)]; }
    bool heldAt(int column, int row) const { return !held.empty() && held[index(column, row)]; }
};

// Evaluates the rules of a segment (memberships and inference with the
// gains; not the procedural sections) with two inputs swept over their
// ranges and every other input at its present value. Before each sample
// the outputs take back their present values, so a sample that fires no
// rule shows what the output holds, and is marked as held. The inputs and
// outputs are restored afterwards.
class SurfaceSampler {
public:
    // Indices among the segment's inputs and outputs.
    SurfaceSampler(Segment& segment, int16_t output, int16_t across, int16_t up);
    SurfaceSamples sample(int grid);

private:
    Segment& segment_;
    int16_t output_;
    int16_t across_;
    int16_t up_;
};

}  // namespace tavrel
