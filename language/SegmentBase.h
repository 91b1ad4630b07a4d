#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "language/SegmentRecords.h"
#include "language/StatementList.h"
#include "language/SystemVariables.h"

namespace tavrel {

class EnableStatement;
class FuzzySet;
class RuleBase;
class ScaledValue;
struct SegmentRunState;

// The run-time part of a segment: values of inputs, outputs and locals (not
// owned), antecedent sets and rule bases (owned), system variables, the
// procedural sections and the run flags. runCycle does one cycle.
class SegmentBase {
public:
    enum class Section : uint8_t { INITIALIZATION, RESET, PRE_PROCESSING, POST_PROCESSING };

    explicit SegmentBase(int16_t id);
    SegmentBase(const SegmentBase&) = delete;
    SegmentBase& operator=(const SegmentBase&) = delete;
    virtual ~SegmentBase();

    // INITIALIZATION at the first call, ENABLE, then while ready and enabled:
    // memberships, PRE_PROCESSING, inference, POST_PROCESSING (true). A
    // segment that stops running runs RESET (or INITIALIZATION) once (false).
    bool runCycle(float deltaTime);
    void runInitialization();
    // The state running changes; putting it back makes the segment run on
    // as it did from where the state was taken. False, and nothing changes,
    // for a state of a segment with other variable counts.
    SegmentRunState runState() const;
    bool restoreRunState(const SegmentRunState& state);

    int16_t id() const { return id_; }
    void setId(int16_t id) { id_ = id; }
    bool ready() const { return ready_; }
    void setReady(bool ready) { ready_ = ready; }
    bool initialized() const { return initialized_; }
    bool enabled() const { return enabled_; }
    bool wasRunning() const { return wasRunning_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    float cycleTime() const { return cycleTime_; }
    void setCycleTime(float seconds) { cycleTime_ = seconds; }

    int16_t setCount() const { return setCount_; }
    int16_t inputCount() const { return inputCount_; }
    int16_t outputCount() const { return outputCount_; }
    int16_t localCount() const { return localCount_; }
    int16_t ruleCount() const { return ruleCount_; }
    void setRuleCount(int16_t count) { ruleCount_ = count; }
    ScaledValue* input(int index) const { return inputs_[index]; }
    ScaledValue* output(int index) const { return outputs_[index]; }
    ScaledValue* local(int index) const { return locals_[index]; }
    FuzzySet* set(int index) const { return sets_[index].get(); }
    // Null when no rule has that output.
    RuleBase* ruleBase(int output) const { return ruleBases_[output].get(); }

    SystemVariables& systemVariables() { return systemVariables_; }
    const SystemVariables& systemVariables() const { return systemVariables_; }
    // Null when the segment has no ENABLE condition.
    const EnableStatement* enableStatement() const { return enable_.get(); }
    void setEnableStatement(std::unique_ptr<EnableStatement> enable);
    // An empty list stands for an absent section.
    const StatementList& section(Section which) const { return sections_[index(which)]; }
    void setSection(Section which, StatementList statements) {
        sections_[index(which)] = std::move(statements);
    }

protected:
    static std::size_t index(Section which) { return static_cast<std::size_t>(which); }
    // The run state of a fresh copy of sibling, whose sections these are
    // copies of: not ready, not initialized, enabled, system variables at
    // 0.0, no rule bases; sibling's cycle time, rule count and ENABLE result.
    void restartLike(const SegmentBase& sibling);
    void dropRuleBases();

    int16_t id_;
    bool ready_ = false;
    bool initialized_ = false;
    bool enabled_ = true;
    bool wasRunning_ = true;
    std::string name_;
    float cycleTime_ = 0.0f;
    int16_t setCount_ = 0;
    int16_t inputCount_ = 0;
    int16_t outputCount_ = 0;
    int16_t localCount_ = 0;
    int16_t ruleCount_ = 0;
    std::array<ScaledValue*, MAX_VARIABLES> inputs_{};
    std::array<std::unique_ptr<FuzzySet>, MAX_SETS> sets_;
    std::array<ScaledValue*, MAX_VARIABLES> outputs_{};
    std::array<std::unique_ptr<RuleBase>, MAX_VARIABLES> ruleBases_;
    std::array<ScaledValue*, MAX_VARIABLES> locals_{};
    SystemVariables systemVariables_;

private:
    std::unique_ptr<EnableStatement> enable_;
    std::array<StatementList, 4> sections_;
};

}  // namespace tavrel
