/*
 * Sweeps two inputs of a segment over a square grid and records one output's value at each point,
 * along with whether any enabled rule for that output fired there. sample saves the current codes
 * of all inputs and outputs. At each point it sets the two inputs, restores the outputs,
 * recomputes every set's membership and runs each output's rule base. It then works out the range
 * of the results and restores the saved codes. codeOfStep turns a grid step into an encoded input
 * value, and someRuleFired decides the held flag.
 */
#include "batch/SurfaceSampler.h"

#include <algorithm>
#include <cmath>

#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "language/Segment.h"

namespace tavrel {

namespace {

// Some enabled rule reached the strength from which rules weigh (0.002).
bool someRuleFired(const RuleBase& rules) {
    for (int16_t i = 0; i < rules.ruleCount(); ++i) {
        // Disabled rules do not count, however strong they are.
        if (rules.ruleEnabled(i) && rules.rule(i)->strength() >= 100) return true;
    }
    return false;
}

uint16_t codeOfStep(const ScaledValue& value, int step, int steps) {
    // This computes min + (max - min) * step / steps. With a minimum of -1, a maximum of 1, 4
    // steps and step 1, it gives -0.5.
    const double x = value.minimum() + (static_cast<double>(value.maximum()) - value.minimum()) * step / steps;
    return value.encode(static_cast<float>(x));
}

}  // namespace

SurfaceSampler::SurfaceSampler(Segment& segment, int16_t output, int16_t across, int16_t up)
    : segment_(segment), output_(output), across_(across), up_(up) {}

SurfaceSamples SurfaceSampler::sample(int grid) {
    // The present codes are saved so that every input and output can be put back after the sweep.
    std::vector<uint16_t> inputs(segment_.inputCount());
    for (int16_t k = 0; k < segment_.inputCount(); ++k) inputs[k] = segment_.input(k)->current();
    std::vector<uint16_t> outputs(segment_.outputCount());
    for (int16_t o = 0; o < segment_.outputCount(); ++o) outputs[o] = segment_.output(o)->current();
    ScaledValue& across = *segment_.input(across_);
    ScaledValue& up = *segment_.input(up_);
    const ScaledValue& output = *segment_.output(output_);

    SurfaceSamples samples;
    samples.grid = grid;
    samples.values.reserve(static_cast<std::size_t>(grid) * grid);
    for (int row = 0; row < grid; ++row) {
        // Dividing the range into grid - 1 steps makes the first sample sit on the minimum and the
        // last on the maximum.
        up.set(codeOfStep(up, row, grid - 1));
        for (int column = 0; column < grid; ++column) {
            across.set(codeOfStep(across, column, grid - 1));
            // The outputs are reset before each point, so a point that fires no rule shows the
            // held value and not the previous sample's result.
            for (int16_t o = 0; o < segment_.outputCount(); ++o) segment_.output(o)->set(outputs[o]);
            for (int16_t j = 0; j < segment_.setCount(); ++j) segment_.set(j)->membership();
            for (int16_t o = 0; o < segment_.outputCount(); ++o) {
                if (RuleBase* base = segment_.ruleBase(o)) base->infer();
            }
            samples.values.push_back(output.decode(output.current()));
            const RuleBase* rules = segment_.ruleBase(output_);
            // An output without a rule base counts as held at every point.
            samples.held.push_back(rules == nullptr || !someRuleFired(*rules));
        }
    }
    // Held samples are left out of the range unless every sample is held, in which case all
    // samples count.
    const bool anyFired = std::find(samples.held.begin(), samples.held.end(), false) != samples.held.end();
    samples.minimum = HUGE_VAL;
    samples.maximum = -HUGE_VAL;
    for (std::size_t i = 0; i < samples.values.size(); ++i) {
        if (anyFired && samples.held[i]) continue;
        samples.minimum = std::min(samples.minimum, samples.values[i]);
        samples.maximum = std::max(samples.maximum, samples.values[i]);
    }
    for (int16_t k = 0; k < segment_.inputCount(); ++k) segment_.input(k)->set(inputs[k]);
    for (int16_t o = 0; o < segment_.outputCount(); ++o) segment_.output(o)->set(outputs[o]);
    return samples;
}

}  // namespace tavrel
