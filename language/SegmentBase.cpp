#include "language/SegmentBase.h"

#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "language/Statements.h"

namespace tavrel {

SegmentBase::SegmentBase(int16_t id) : id_(id) {}

SegmentBase::~SegmentBase() = default;

void SegmentBase::restartLike(const SegmentBase& sibling) {
    ready_ = false;
    initialized_ = false;
    enabled_ = true;
    wasRunning_ = true;
    cycleTime_ = sibling.cycleTime_;
    ruleCount_ = sibling.ruleCount_;
    dropRuleBases();
    for (int16_t i = 0; i < SystemVariables::COUNT; ++i)
        systemVariables_[static_cast<SystemVariables::Index>(i)].value = 0.0f;
    if (enable_ != nullptr && sibling.enable_ != nullptr) enable_->setTruth(sibling.enable_->truth());
}

void SegmentBase::dropRuleBases() {
    for (auto& base : ruleBases_) base.reset();
}

void SegmentBase::setEnableStatement(std::unique_ptr<EnableStatement> enable) {
    enable_ = std::move(enable);
}

void SegmentBase::runInitialization() {
    section(Section::INITIALIZATION).run();
    initialized_ = true;
}

bool SegmentBase::runCycle(float deltaTime) {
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
            if (ruleBases_[i] != nullptr) ruleBases_[i]->infer();
        }
        for (int16_t i = 0; i < inputCount_; ++i) inputs_[i]->settle(false);
        section(Section::POST_PROCESSING).run();
        wasRunning_ = true;
        return true;
    }
    if (wasRunning_) {
        const StatementList& reset = section(Section::RESET);
        (reset.empty() ? section(Section::INITIALIZATION) : reset).run();
        wasRunning_ = false;
    }
    return false;
}

}  // namespace tavrel
