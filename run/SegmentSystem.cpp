/*
 * Runs up to ten segments step by step against a system clock. Each step advances the clock
 * values, read from the real time of day or moved on by a fixed simulated increment, and when the
 * day wraps it moves every run record's lastRun back one day so elapsed times stay right.
 * runSegment then decides whether a segment is due, feeds its inputs from the clock or from feeder
 * outputs, copies the clock into its system variables and runs one cycle. Optional timing gathers
 * step periods and rule counts for timingReport. keepLoadedState and restoreLoadedState keep and
 * put back the clock and each segment's run state.
 */
#include "run/SegmentSystem.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/Clock.h"
#include "engine/ScaledValue.h"
#include "language/Segment.h"
#include "language/SegmentRunState.h"

namespace tavrel {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double HOURS_PER_DAY = 24.0;
constexpr double DAYS_PER_YEAR = 365.0;

}  // namespace

// What keepLoadedState keeps. A slot whose segment was not kept holds an empty optional, and
// restoreLoadedState skips it. Element 0 of clockValues is not a clock quantity, since CLOCK, TIME
// and DATE are 1 to 3.
struct LoadedRunState {
    std::array<double, 4> clockValues{};
    std::array<std::optional<SegmentRunState>, SegmentSystem::MAX_SEGMENTS> segments;
    std::array<double, SegmentSystem::MAX_SEGMENTS> lastRun{};
    std::array<bool, SegmentSystem::MAX_SEGMENTS> ran{};
};

SegmentSystem::SegmentSystem(const Clock& clock)
    : clock_(clock), periodWatch_(clock), runWatch_(clock), loadedState_(std::make_unique<LoadedRunState>()) {}

SegmentSystem::~SegmentSystem() = default;

Segment* SegmentSystem::segment(int16_t index) const {
    if (index < 0 || index >= MAX_SEGMENTS) return nullptr;
    return standIns_[index] != nullptr ? standIns_[index] : segments_[index].get();
}

Segment* SegmentSystem::ownSegment(int16_t index) const {
    if (index < 0 || index >= MAX_SEGMENTS) return nullptr;
    return segments_[index].get();
}

void SegmentSystem::setStandIn(int16_t index, Segment* segment) {
    if (index >= 0 && index < MAX_SEGMENTS) standIns_[index] = segment;
}

double SegmentSystem::clockValue(int16_t quantity) const {
    if (quantity < 0 || quantity > DATE) return 0.0;
    return clockValues_[quantity];
}

void SegmentSystem::setSegment(int16_t index, std::unique_ptr<Segment> segment) {
    if (index < 0 || index >= MAX_SEGMENTS) return;
    segments_[index] = std::move(segment);
    standIns_[index] = nullptr;
}

void SegmentSystem::releaseSegment(int16_t index) { setSegment(index, nullptr); }

void SegmentSystem::step(int16_t index) {
    // Timing starts before the clock moves, so each measured period runs from one step start to
    // the next.
    if (timing_) startTiming();
    if (advanceClock()) {
        // After a wrap, TIME starts again near 0. Moving lastRun back a day keeps TIME - lastRun
        // equal to the real elapsed time: lastRun 86399.5 and a wrapped TIME of 0.5 give lastRun
        // -0.5 and an elapsed 1.0.
        for (int16_t i = 0; i < segmentCount_; ++i) runRecords_[i].lastRun -= SECONDS_PER_DAY;
    }
    if (index < 0) {
        for (int16_t i = 0; i < segmentCount_; ++i) runSegment(i);
    } else {
        runSegment(index);
    }
    if (timing_) runWatch_.stop();
}

void SegmentSystem::run() {
    while (!stopRequested_) step(-1);
    // The request is cleared so the next call runs again. A request made before the call skips the
    // loop and is cleared here.
    stopRequested_ = false;
}

void SegmentSystem::startTiming() {
    // The first timed step only starts the watches. Each later one records the period since the
    // previous step started.
    if (periodStarted_) {
        periodStats_.add(periodWatch_.stop());
    } else {
        periodStarted_ = true;
    }
    // Resetting makes each period a single interval. runWatch_ is not reset, so it sums the time
    // inside all steps.
    periodWatch_.resetAccumulated();
    periodWatch_.start();
    runWatch_.start();
}

bool SegmentSystem::advanceClock() {
    double& clockHours = clockValues_[CLOCK];
    double& time = clockValues_[TIME];
    double& date = clockValues_[DATE];
    bool wrapped = false;
    if (!simulatedTime_) {
        const double now = secondsOfDay(clock_.timeOfDay());
        // Real time counts as wrapped when the new time of day is earlier than the stored one: a
        // stored 86399 followed by 2 wraps.
        wrapped = time > now;
        time = now;
        clockHours = time / 3600.0;
        date = dayOfYear(clock_.date());
        return wrapped;
    }
    clockHours += timeIncrement_ / 3600.0;
    // Each quantity wraps by one subtraction per step, but only the TIME wrap is reported. With
    // TIME 86399.9 and an increment of 0.2, TIME becomes 0.1 and the step reports a wrap. Because
    // the test uses >, a TIME of exactly 86400 wraps only at the next step.
    if (clockHours > HOURS_PER_DAY) clockHours -= HOURS_PER_DAY;
    time += timeIncrement_;
    if (time > SECONDS_PER_DAY) {
        time -= SECONDS_PER_DAY;
        wrapped = true;
    }
    date += timeIncrement_ / SECONDS_PER_DAY;
    if (date > DAYS_PER_YEAR) date -= DAYS_PER_YEAR;
    return wrapped;
}

bool SegmentSystem::runSegment(int16_t index) {
    Segment* segment = this->segment(index);
    if (segment == nullptr || index >= segmentCount_) return false;
    RunRecord& record = runRecords_[index];
    const double deltaTime = clockValues_[TIME] - record.lastRun;
    // The tolerance absorbs rounding. A cycle time of 0.1 with 0.0995 elapsed is due, since 0.0995
    // + 0.001 >= 0.1.
    if (!record.active || deltaTime + DUE_TOLERANCE < segment->cycleTime()) {
        record.ran = false;
        return true;
    }
    // The next due time counts from this run, not from the previous due time.
    record.lastRun = clockValues_[TIME];
    feedInputs(*segment, record);
    SystemVariables& variables = segment->systemVariables();
    variables[SystemVariables::CLOCK].value = static_cast<float>(clockValues_[CLOCK]);
    variables[SystemVariables::TIME].value = static_cast<float>(clockValues_[TIME]);
    variables[SystemVariables::DATE].value = static_cast<float>(clockValues_[DATE]);
    // The segment receives the whole elapsed time, which can be longer than its cycle time.
    const bool result = segment->runCycle(static_cast<float>(deltaTime));
    if (timing_) {
        const int32_t rules = segment->ruleCount();
        // The count stops growing rather than passing the int32 maximum.
        if (rulesInferred_ <= std::numeric_limits<int32_t>::max() - rules) rulesInferred_ += rules;
    }
    record.ran = true;
    return result;
}

void SegmentSystem::feedInputs(Segment& segment, const RunRecord& record) const {
    for (int16_t j = 0; j < segment.inputCount(); ++j) {
        ScaledValue& input = *segment.input(j);
        const int8_t source = record.source[j];
        const int16_t from = record.sourceIndex[j];
        // A clock link takes quantity 1 to 3 and stores it in the input's own encoding.
        if (source == SOURCE_CLOCK && from >= CLOCK && from <= DATE) {
            input.set(input.encode(static_cast<float>(clockValues_[from])));
            continue;
        }
        const Segment* feeder = source >= 0 && feedback_ ? this->segment(source) : nullptr;
        if (feeder != nullptr && from >= 0 && from < feeder->outputCount()) {
            input.set(feeder->output(from)->current());
        } else {
            // SOURCE_OWN, SOURCE_NONE, feedback off or an output index out of range all leave the
            // input with its current value.
            input.set(input.current());
        }
    }
}

void SegmentSystem::initializeAll() {
    for (int16_t i = 0; i < segmentCount_; ++i) {
        if (Segment* s = segment(i)) s->runInitialization();
    }
}

void SegmentSystem::keepLoadedState(int16_t first) {
    // Only a call from slot 0 or below clears the whole record and keeps the clock. A later call
    // with a higher first overwrites only the slots from first on and leaves the earlier slots as
    // kept.
    if (first <= 0) {
        *loadedState_ = LoadedRunState{};
        loadedState_->clockValues = clockValues_;
    }
    for (int16_t i = std::max<int16_t>(first, 0); i < segmentCount_; ++i) {
        const Segment* own = ownSegment(i);
        if (own == nullptr) continue;
        loadedState_->segments[i] = own->runState();
        loadedState_->lastRun[i] = runRecords_[i].lastRun;
        loadedState_->ran[i] = runRecords_[i].ran;
    }
}

void SegmentSystem::restoreLoadedState() {
    clockValues_ = loadedState_->clockValues;
    for (int16_t i = 0; i < segmentCount_; ++i) {
        const std::optional<SegmentRunState>& state = loadedState_->segments[i];
        Segment* held = segment(i);
        // A slot with no kept state or no segment keeps its run record unchanged.
        if (!state || held == nullptr) continue;
        held->restoreRunState(*state);
        runRecords_[i].lastRun = loadedState_->lastRun[i];
        runRecords_[i].ran = loadedState_->ran[i];
    }
}

bool SegmentSystem::timingReport(TimingReport& report) {
    if (!timing_) return false;
    report = TimingReport{};
    // The report is reset first, so with fewer than two periods every figure stays 0.
    // computeDeviation must run before standardDeviation is read.
    if (periodStats_.count() >= 2) {
        periodStats_.computeDeviation();
        report.overallTime = static_cast<float>(periodStats_.sum());
        report.meanPeriod = static_cast<float>(periodStats_.sum() / periodStats_.count());
        report.maximumPeriod = periodStats_.maximum();
        report.minimumPeriod = periodStats_.minimum();
        report.periodDeviation = periodStats_.standardDeviation();
        report.runTime = runWatch_.read();
        report.periods = periodStats_.count();
        report.rulesInferred = rulesInferred_;
    }
    // The per-rule figures are computed only when rulesInferred is nonzero, which keeps them from
    // dividing by zero.
    if (report.rulesInferred != 0) {
        report.overallPerRule = report.overallTime / static_cast<float>(report.rulesInferred);
        report.runPerRule = report.runTime / static_cast<float>(report.rulesInferred);
    }
    return true;
}

}  // namespace tavrel
