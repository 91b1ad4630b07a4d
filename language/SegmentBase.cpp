/*
 * Runs a segment's cycle and saves and restores its run state. runCycle runs INITIALIZATION once,
 * then evaluates ENABLE. While the segment is ready and enabled, it computes antecedent
 * memberships, settles outputs and locals, runs PRE_PROCESSING, infers each output's rule base,
 * settles inputs and runs POST_PROCESSING. runState and restoreRunState copy the values and flags
 * a cycle changes.
 */
#include "language/SegmentBase.h"

#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "language/SegmentRunState.h"
#include "language/Statements.h"

namespace tavrel {

SegmentBase::SegmentBase(int16_t id) : id_(id) {}

SegmentBase::~SegmentBase() = default;

void SegmentBase::restartLike(const SegmentBase& sibling) {
    ready_ = false;
    initialized_ = false;
    enabled_ = true;
    // Starting as running means that a copy which is not ready yet runs RESET (or INITIALIZATION)
    // once at its first cycle.
    wasRunning_ = true;
    cycleTime_ = sibling.cycleTime_;
    ruleCount_ = sibling.ruleCount_;
    dropRuleBases();
    for (int16_t i = 0; i < SystemVariables::COUNT; ++i)
        systemVariables_[static_cast<SystemVariables::Index>(i)].value = 0.0f;
    // The ENABLE result is copied only when both segments have an ENABLE statement; otherwise this
    // one's truth stays as it was.
    if (enable_ != nullptr && sibling.enable_ != nullptr) enable_->setTruth(sibling.enable_->truth());
}

void SegmentBase::dropRuleBases() {
    for (auto& base : ruleBases_) base.reset();
}

void SegmentBase::setEnableStatement(std::unique_ptr<EnableStatement> enable) {
    enable_ = std::move(enable);
}

SegmentRunState SegmentBase::runState() const {
    SegmentRunState state;
    // Each pointer is dereferenced, so the state holds copies of the values rather than pointers
    // into the segment.
    const auto copy = [](const auto& values, int16_t count, std::vector<ScaledValue>& into) {
        into.reserve(static_cast<std::size_t>(count));
        for (int16_t i = 0; i < count; ++i) into.push_back(*values[i]);
    };
    copy(inputs_, inputCount_, state.inputs);
    copy(outputs_, outputCount_, state.outputs);
    copy(locals_, localCount_, state.locals);
    for (int16_t i = 0; i < SystemVariables::COUNT; ++i)
        state.systemValues[i] = systemVariables_[static_cast<SystemVariables::Index>(i)].value;
    state.initialized = initialized_;
    state.enabled = enabled_;
    state.wasRunning = wasRunning_;
    // A segment without ENABLE records true, the same as an enabled condition.
    state.enableTruth = enable_ == nullptr || enable_->truth();
    return state;
}

bool SegmentBase::restoreRunState(const SegmentRunState& state) {
    // Counts are checked before anything is written, so a mismatched state leaves the segment
    // untouched.
    if (std::ssize(state.inputs) != inputCount_ || std::ssize(state.outputs) != outputCount_ ||
        std::ssize(state.locals) != localCount_) {
        return false;
    }
    const auto put = [](const std::vector<ScaledValue>& from, auto& values) {
        for (std::size_t i = 0; i < from.size(); ++i) *values[i] = from[i];
    };
    put(state.inputs, inputs_);
    put(state.outputs, outputs_);
    put(state.locals, locals_);
    for (int16_t i = 0; i < SystemVariables::COUNT; ++i)
        systemVariables_[static_cast<SystemVariables::Index>(i)].value = state.systemValues[i];
    initialized_ = state.initialized;
    enabled_ = state.enabled;
    wasRunning_ = state.wasRunning;
    if (enable_ != nullptr) enable_->setTruth(state.enableTruth);
    return true;
}

void SegmentBase::runInitialization() {
    section(Section::INITIALIZATION).run();
    initialized_ = true;
}

bool SegmentBase::runCycle(float deltaTime) {
    // Initialization runs even when the segment is not ready or is disabled.
    if (!initialized_) runInitialization();
    if (enable_ != nullptr) {
        enable_->execute();
        enabled_ = enable_->truth();
    }
    if (ready_ && enabled_) {
        systemVariables_[SystemVariables::DELTA_TIME].value = deltaTime;
        for (int16_t i = 0; i < setCount_; ++i) sets_[i]->membership();
        for (int16_t i = 0; i < outputCount_; ++i) outputs_[i]->settle(true);
        for (int16_t i = 0; i < localCount_; ++i) locals_[i]->settle(true);
        section(Section::PRE_PROCESSING).run();
        for (int16_t i = 0; i < outputCount_; ++i) {
            // An output without rules has no rule base and is skipped.
            if (ruleBases_[i] != nullptr) ruleBases_[i]->infer();
        }
        for (int16_t i = 0; i < inputCount_; ++i) inputs_[i]->settle(false);
        section(Section::POST_PROCESSING).run();
        wasRunning_ = true;
        return true;
    }
    // This runs only on the cycle where running stops: clearing wasRunning_ keeps it from
    // repeating until a later cycle runs again. An empty RESET falls back to INITIALIZATION.
    if (wasRunning_) {
        const StatementList& reset = section(Section::RESET);
        (reset.empty() ? section(Section::INITIALIZATION) : reset).run();
        wasRunning_ = false;
    }
    return false;
}

}  // namespace tavrel
