#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/RunningStats.h"
#include "engine/Stopwatch.h"
#include "run/RunRecord.h"

namespace tavrel {

class Clock;
class Segment;
struct LoadedRunState;

// What timingReport hands out: step periods and time spent running segments.
struct TimingReport {
    float overallTime = 0.0f;  // sum of the measured step periods
    float runTime = 0.0f;      // time accumulated inside steps
    float meanPeriod = 0.0f;
    float maximumPeriod = 0.0f;
    float minimumPeriod = 0.0f;
    float periodDeviation = 0.0f;
    float overallPerRule = 0.0f;
    float runPerRule = 0.0f;
    int32_t periods = 0;
    int32_t rulesInferred = 0;
};

// Up to ten segments that run together. Each step advances the system clock
// (real time of day, or simulated by a fixed increment) and runs every active
// segment whose cycle time has passed, after feeding its inputs from the
// clock or, while feedback is on, from other segments' outputs. Segments run
// in load order, so one fed from an earlier segment sees this step's output.
class SegmentSystem {
public:
    static constexpr int16_t MAX_SEGMENTS = 10;
    // Indexes of the system clock quantities.
    static constexpr int16_t CLOCK = 1;  // hours of the day
    static constexpr int16_t TIME = 2;   // seconds of the day
    static constexpr int16_t DATE = 3;   // day of the year
    // A segment is due when its elapsed time plus this reaches its cycle time.
    static constexpr double DUE_TOLERANCE = 0.001;

    // The clock is read for real time and for timing; it is not owned.
    explicit SegmentSystem(const Clock& clock);
    SegmentSystem(const SegmentSystem&) = delete;
    SegmentSystem& operator=(const SegmentSystem&) = delete;
    virtual ~SegmentSystem();

    // One step: advance the clock, then run segment index if due, or every
    // due segment when index is negative.
    virtual void step(int16_t index = -1);
    // The system's run loop; derived systems replace it (run control, the
    // adapt driver). This one steps every segment until a stop is requested,
    // then returns and clears the request; a request made before the call
    // makes it return at once.
    virtual void run();
    // Asks the run loop to return after the step under way.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    // Runs segment index when it is active and due; the result of its cycle,
    // or true when it was not due. False for an index without a segment.
    bool runSegment(int16_t index);
    // Every segment's INITIALIZATION section, in order.
    void initializeAll();
    // Keeps the run state of the segments from slot first on (with the
    // clock, when first is 0) as the state loading left.
    void keepLoadedState(int16_t first);
    // Puts every kept segment state (into a stand-in, when one holds the
    // slot), the timing of the run records and the clock back as loading
    // left them.
    void restoreLoadedState();
    // False when timing is off. With fewer than two measured periods every
    // figure is 0.
    bool timingReport(TimingReport& report);

    int16_t segmentCount() const { return segmentCount_; }
    // Null for an index without a segment. A stand-in hides the slot's own.
    Segment* segment(int16_t index) const;
    // Puts a segment the system does not own in the place of slot index
    // until it is cleared with null; the caller keeps it alive meanwhile.
    void setStandIn(int16_t index, Segment* segment);
    bool hasStandIn(int16_t index) const { return segment(index) != ownSegment(index); }
    // The segment the slot owns, whatever stands in for it.
    Segment* ownSegment(int16_t index) const;
    // Valid for 0 <= index < MAX_SEGMENTS.
    RunRecord& runRecord(int16_t index) { return runRecords_[index]; }
    const RunRecord& runRecord(int16_t index) const { return runRecords_[index]; }

    // Clock quantity 1 CLOCK, 2 TIME, 3 DATE; 0 for any other index.
    double clockValue(int16_t quantity) const;
    double time() const { return clockValues_[TIME]; }

    bool simulatedTime() const { return simulatedTime_; }
    void setSimulatedTime(bool on) { simulatedTime_ = on; }
    float timeIncrement() const { return timeIncrement_; }
    void setTimeIncrement(float seconds) { timeIncrement_ = seconds; }
    bool simulationOnly() const { return simulationOnly_; }
    void setSimulationOnly(bool on) { simulationOnly_ = on; }
    bool feedback() const { return feedback_; }
    void setFeedback(bool on) { feedback_ = on; }
    bool timing() const { return timing_; }
    void setTiming(bool on) { timing_ = on; }
    int32_t rulesInferred() const { return rulesInferred_; }

protected:
    // Stores a segment in a slot (replacing and destroying what was there);
    // a slot index of MAX_SEGMENTS or more is ignored.
    void setSegment(int16_t index, std::unique_ptr<Segment> segment);
    void releaseSegment(int16_t index);
    // The next segment joins the system: segmentCount goes up by one.
    void admitSegment() { ++segmentCount_; }

private:
    void startTiming();
    // Returns whether the day has wrapped.
    bool advanceClock();
    void feedInputs(Segment& segment, const RunRecord& record) const;

    const Clock& clock_;
    std::array<std::unique_ptr<Segment>, MAX_SEGMENTS> segments_;
    std::array<Segment*, MAX_SEGMENTS> standIns_{};
    std::array<RunRecord, MAX_SEGMENTS> runRecords_;
    int16_t segmentCount_ = 0;
    std::array<double, 4> clockValues_{};
    bool simulatedTime_ = false;
    float timeIncrement_ = 0.0f;
    bool simulationOnly_ = false;
    bool feedback_ = false;
    bool timing_ = false;
    int32_t rulesInferred_ = 0;
    Stopwatch periodWatch_;
    Stopwatch runWatch_;
    RunningStats periodStats_;
    bool periodStarted_ = false;
    bool stopRequested_ = false;
    std::unique_ptr<LoadedRunState> loadedState_;
};

}  // namespace tavrel
