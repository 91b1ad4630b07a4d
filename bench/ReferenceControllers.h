#pragma once

// The two controllers the benchmark times and the peer test compares, built
// once through the engine and once through fuzzylite: each input covered by
// evenly spaced trapezoids (shoulders at the ends), the full rule table with
// AND, and the consequent of a rule chosen by the sum of its antecedents' indices.

#include <fl/Headers.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RandomGenerator.h"
#include "engine/FuzzySet.h"
#include "engine/Rule.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"

namespace tavrel::reference {

struct ControllerLayout {
    int inputCount;
    int setsPerInput;
    int outputSets;
    float inputMinimum;
    float inputMaximum;
    float outputMinimum;
    float outputMaximum;

    int ruleCount() const {
        int count = 1;
        for (int i = 0; i < inputCount; ++i) count *= setsPerInput;
        return count;
    }
    // The antecedent set indices of a rule, one per input, first input slowest.
    std::vector<int> antecedentsOf(int rule) const {
        std::vector<int> indices(inputCount);
        for (int input = inputCount - 1; input >= 0; --input) {
            indices[input] = rule % setsPerInput;
            rule /= setsPerInput;
        }
        return indices;
    }
    int consequentOf(int rule) const {
        int sum = 0;
        for (int index : antecedentsOf(rule)) sum += index;
        const int offset = (inputCount * (setsPerInput - 1) - (outputSets - 1)) / 2;
        return std::clamp(sum - offset, 0, outputSets - 1);
    }
};

// 2 inputs of 7 sets, 7 output sets: 49 rules.
inline constexpr ControllerLayout LAYOUT_49_RULES{2, 7, 7, 0.0f, 60.0f, -30.0f, 30.0f};
// 4 inputs of 3 sets, 9 output sets: 81 rules.
inline constexpr ControllerLayout LAYOUT_81_RULES{4, 3, 9, 0.0f, 60.0f, -40.0f, 40.0f};

struct TrapezoidPoints {
    float below;
    float low;
    float high;
    float above;
};

// Set `index` of `count` tiling [minimum, maximum]: neighbours' edges coincide,
// so the degrees of any value add up to one. Each edge is about nine tenths of
// the spacing, narrowed so that full truth over its width in codes is a whole
// slope: the engine's slopes are then exact and the peers differ only by the
// weights' steps and the codes.
inline TrapezoidPoints tilingSet(float minimum, float maximum, int count, int index) {
    const double codesPerUnit = VALUE_SCALE / (static_cast<double>(maximum) - minimum);
    const double spacing = (static_cast<double>(maximum) - minimum) / (count - 1);
    const double slope = std::ceil(TRUTH_SCALE / (0.9 * spacing * codesPerUnit));
    const double edge = (TRUTH_SCALE / slope - 0.5) / codesPerUnit;
    const double center = minimum + spacing * index;
    const double halfCore = (spacing - edge) / 2.0;
    TrapezoidPoints points{
        static_cast<float>(center - halfCore - edge), static_cast<float>(center - halfCore),
        static_cast<float>(center + halfCore), static_cast<float>(center + halfCore + edge)};
    if (index == 0) points.below = points.low = minimum;
    if (index == count - 1) points.high = points.above = maximum;
    return points;
}

inline float outputCenter(const ControllerLayout& layout, int index) {
    const float spacing =
        (layout.outputMaximum - layout.outputMinimum) / static_cast<float>(layout.outputSets - 1);
    return layout.outputMinimum + spacing * static_cast<float>(index);
}

// Input codes for `cycles` cycles, inputs of one cycle side by side.
inline std::vector<uint16_t> randomInputCodes(const ControllerLayout& layout, int cycles,
                                              uint32_t seed) {
    RandomGenerator random(seed);
    std::vector<uint16_t> codes(static_cast<size_t>(cycles) * layout.inputCount);
    for (uint16_t& code : codes) code = static_cast<uint16_t>(random.next());
    return codes;
}

// The controller built through the engine.
class EngineController {
public:
    explicit EngineController(const ControllerLayout& layout, EdgeMode edges = EdgeMode::TRUNCATED)
        : output_(layout.outputMinimum, layout.outputMaximum) {
        // Sets and rules hold the values' addresses: the controller stays where it is built.
        const uint16_t truth = toTruth(1.0f);
        inputs_.reserve(layout.inputCount);
        for (int input = 0; input < layout.inputCount; ++input) {
            inputs_.push_back(
                std::make_unique<ScaledValue>(layout.inputMinimum, layout.inputMaximum));
            const ScaledValue& value = *inputs_.back();
            for (int set = 0; set < layout.setsPerInput; ++set) {
                const TrapezoidPoints p =
                    tilingSet(layout.inputMinimum, layout.inputMaximum, layout.setsPerInput, set);
                antecedents_.push_back(std::make_unique<FuzzySet>(
                    &value, value.encode(p.below), value.encode(p.low), value.encode(p.high),
                    value.encode(p.above), truth, 0, edges));
            }
        }
        for (int rule = 0; rule < layout.ruleCount(); ++rule) {
            const int out = layout.consequentOf(rule);
            const TrapezoidPoints p =
                tilingSet(layout.outputMinimum, layout.outputMaximum, layout.outputSets, out);
            auto consequent = std::make_unique<FuzzySet>(
                &output_, output_.encode(p.below), output_.encode(p.low), output_.encode(p.high),
                output_.encode(p.above), truth, output_.encode(outputCenter(layout, out)));
            auto built = std::make_unique<Rule>(std::move(consequent));
            const std::vector<int> sets = layout.antecedentsOf(rule);
            for (int input = 0; input < layout.inputCount; ++input) {
                built->addTerm(Connective::AND,
                               antecedents_[input * layout.setsPerInput + sets[input]].get());
            }
            if (!rules_) {
                rules_ = std::make_unique<RuleBase>(&output_, std::move(built));
            } else {
                rules_->addRule(std::move(built));
            }
        }
    }

    // One cycle: the inputs take their codes, every antecedent set its degree,
    // and the output its new code.
    uint16_t cycle(const uint16_t* inputCodes) {
        for (size_t input = 0; input < inputs_.size(); ++input) {
            inputs_[input]->set(inputCodes[input]);
        }
        for (const auto& set : antecedents_) set->membership();
        return rules_->infer();
    }

    EngineController(const EngineController&) = delete;
    EngineController& operator=(const EngineController&) = delete;

    const ScaledValue& input(int index) const { return *inputs_[index]; }
    const ScaledValue& output() const { return output_; }

private:
    std::vector<std::unique_ptr<ScaledValue>> inputs_;
    ScaledValue output_;
    std::vector<std::unique_ptr<FuzzySet>> antecedents_;
    std::unique_ptr<RuleBase> rules_;
};

// The same controller in fuzzylite: zero-order Takagi-Sugeno, constant
// consequents at the engine's (decoded) centers, minimum for AND, weighted average.
class FuzzyliteController {
public:
    explicit FuzzyliteController(const ControllerLayout& layout)
        : engine_(std::make_unique<fl::Engine>()) {
        const ScaledValue outputScale(layout.outputMinimum, layout.outputMaximum);
        for (int input = 0; input < layout.inputCount; ++input) {
            auto* variable =
                new fl::InputVariable(inputName(input), layout.inputMinimum, layout.inputMaximum);
            for (int set = 0; set < layout.setsPerInput; ++set) {
                const TrapezoidPoints p =
                    tilingSet(layout.inputMinimum, layout.inputMaximum, layout.setsPerInput, set);
                variable->addTerm(
                    new fl::Trapezoid(termName(set), p.below, p.low, p.high, p.above));
            }
            engine_->addInputVariable(variable);
            inputs_.push_back(variable);
        }
        output_ = new fl::OutputVariable("out", layout.outputMinimum, layout.outputMaximum);
        output_->setAggregation(nullptr);
        output_->setDefuzzifier(new fl::WeightedAverage(fl::WeightedAverage::TakagiSugeno));
        output_->setDefaultValue(fl::nan);
        for (int set = 0; set < layout.outputSets; ++set) {
            const float center = outputScale.decode(outputScale.encode(outputCenter(layout, set)));
            output_->addTerm(new fl::Constant(termName(set), center));
        }
        engine_->addOutputVariable(output_);

        auto* rules = new fl::RuleBlock("rules");
        rules->setConjunction(new fl::Minimum);
        rules->setDisjunction(nullptr);
        rules->setImplication(nullptr);
        rules->setActivation(new fl::General);
        for (int rule = 0; rule < layout.ruleCount(); ++rule) {
            const std::vector<int> sets = layout.antecedentsOf(rule);
            std::string text = "if";
            for (int input = 0; input < layout.inputCount; ++input) {
                text.append(input == 0 ? " " : " and ");
                text.append(inputName(input)).append(" is ").append(termName(sets[input]));
            }
            text.append(" then out is ").append(termName(layout.consequentOf(rule)));
            rules->addRule(fl::Rule::parse(text, engine_.get()));
        }
        engine_->addRuleBlock(rules);
    }

    double cycle(const float* inputValues) {
        for (size_t input = 0; input < inputs_.size(); ++input) {
            inputs_[input]->setValue(inputValues[input]);
        }
        engine_->process();
        return output_->getValue();
    }

private:
    static std::string inputName(int input) {
        return std::string("in").append(std::to_string(input));
    }
    static std::string termName(int set) { return std::string("s").append(std::to_string(set)); }

    std::unique_ptr<fl::Engine> engine_;
    std::vector<fl::InputVariable*> inputs_;  // owned by the engine
    fl::OutputVariable* output_ = nullptr;    // owned by the engine
};

}  // namespace tavrel::reference
