#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "adapt/AdaptContext.h"
#include "adapt/AdaptFiles.h"
#include "adapt/AdaptStatistics.h"
#include "adapt/BestList.h"
#include "run/ConfiguredSystem.h"

namespace tavrel {

class AdaptSegment;
class Clock;
struct Settings;

// Adapt mode: per iteration a parent is chosen from the best list by rank,
// a changed copy of it is bred and run in the place of the adapt segment
// through every preset, scored by the evaluation segment's EVAL_RESULT, and
// kept in the list when it beats a member. It shows four status lines,
// writes the adapt files and stops on a key or after a set number of
// iterations. The window hooks are virtual; this class alone runs headless.
class AdaptDriver : public ConfiguredSystem, private CandidateEvaluator {
public:
    static constexpr int STATUS_LINES = 4;
    static constexpr const char* FUNCTION_KEYS =
        "FCS adapt: F10-Menu AltP,AltA-Halt AltQ-Quit Hold-Any key";
    static constexpr const char* LINE4_TEMPLATE = "Average=0.555  Result=";
    static constexpr std::size_t LOW_MEMORY_BYTES = 20000;

    // None of the references is owned.
    AdaptDriver(Clock& clock, MessageSink& messages, SettingsReader& settingsReader, Settings& settings,
                RandomGenerator& random, DiagnosticChannel* diagnostics = nullptr);
    ~AdaptDriver() override;

    // Finds the evaluation segment with its EVAL_RESULT output and the first
    // plain segment with rules as the adapt segment.
    void findAdaptSegments();
    // Runs adapt mode until stopped; returns the last key.
    int runAdaptMode();

    // Option items.
    void resetAdaptList();
    void setMaxBestItems(int16_t count);
    void setWeightIncrement(int16_t increment);
    // False (and nothing changes) for a segment without rules.
    bool setAdaptSegment(int16_t index);
    bool setEvaluationSegment(int16_t index);
    // The loaded adapt segment in its place again.
    void useOriginalSegment();
    // The member at place installed in the place of the adapt segment;
    // false when there is no such member.
    bool useBestItem(int16_t place);

    // Files.
    void writeStatistics();
    // Every member (place < 0) or the member at place; false when there is
    // no such member.
    bool reportMembers(int16_t place);
    void closeAdaptFiles() { files_.closeAdaptFiles(); }
    // The member at place as a segment (rules restored and compiled); null
    // when there is none.
    std::unique_ptr<AdaptSegment> restoredMember(int16_t place);

    // Called after every iteration (progress of the batch tool).
    void setIterationListener(std::function<void(const AdaptDriver&)> listener) {
        iterationListener_ = std::move(listener);
    }

    const BestList& bestList() const { return bestList_; }
    const AdaptStatistics& statistics() const { return statistics_; }
    AdaptContext& adaptContext() { return context_; }
    const std::array<std::string, STATUS_LINES>& statusLines() const { return statusLines_; }
    const std::string& insertionText() const { return insertionText_; }
    int16_t iteration() const { return iteration_; }
    int16_t adaptIndex() const { return adaptIndex_; }
    int16_t evaluationIndex() const { return evaluationIndex_; }
    int16_t evaluationResultIndex() const { return evaluationResultIndex_; }
    void setEvaluationResultIndex(int16_t index) { evaluationResultIndex_ = index; }
    const AdaptSegment* currentCandidate() const { return current_.get(); }
    const Segment* sourceSegment() const { return sourceSegment_; }

    int16_t maxIteration = -1;     // iterations per run; 0 or less: no limit
    float cycleDelay = 0.0f;       // seconds after each sample; negative: pause
    float iterationDelay = 0.0f;   // seconds after each iteration; negative: pause

protected:
    // One cycle of the run: a step of the system (and the monitor's update).
    virtual void runCycle() { step(); }
    virtual void setScheduleRate(float seconds) { setTimeIncrement(seconds); }
    // The status window: cleared, then each line drawn when it changes.
    virtual void clearStatus() {}
    virtual void showStatusLine(int line, const std::string& text) { (void)line, (void)text; }
    virtual void showFunctionKeys(const std::string& text) { (void)text; }
    // Lines shown to the user, waiting for a key in the window.
    virtual void showLines(const std::string& first, const std::string& second);
    virtual bool keyWaiting() { return false; }
    // Shows the pause line and reads a key through run control; 0 when no
    // key can come (headless), which ends the pause.
    virtual int readPauseKey(const std::string& line) { (void)line; return 0; }
    // Whether run control handles the key itself; it may clear running.
    virtual bool handleRunKey(int key) { (void)key; return false; }
    virtual void waitSeconds(unsigned seconds);
    virtual uint64_t freeMemoryBytes() const;
    // Start and end of adapt mode in the window.
    virtual void enterAdaptMode() {}
    virtual void leaveAdaptMode() {}

    bool pauseAdapt(const std::string& text);
    bool running() const { return running_; }
    void setRunning(bool on) { running_ = on; }
    void setLastKey(int key) { lastKey_ = key; }

private:
    void evaluateCandidate(AdaptSegment& candidate) override;
    AdaptSegment* chooseSegmentMate() override;

    void runIteration();
    void breedNextCandidate();
    void startList();
    void sampleEvaluation(AdaptSegment& candidate, bool listWasFull);
    void insertCandidate(AdaptSegment& candidate);
    void writeLogEntry(const AdaptSegment& candidate);
    void drawCandidateLines(const AdaptSegment& candidate);
    void setStatusLine(int line, std::string text);
    void placeCandidate(AdaptSegment* candidate);
    // Destroys a segment of the driver, first taking it out of the system.
    void retire(std::unique_ptr<AdaptSegment>& segment);
    void restoreOwnCycleTimes();
    int16_t presetSamples() const;

    Clock& waitClock_;
    Settings& settings_;
    AdaptContext context_;
    BestList bestList_;
    AdaptStatistics statistics_;
    AdaptFiles files_;

    int16_t iteration_ = 0;
    int16_t evaluationResultIndex_ = -1;
    int16_t parentIndex_ = 0;
    int16_t mateIndex_ = -1;
    bool running_ = false;
    bool stopAfterIteration_ = false;
    bool candidateRun_ = false;
    int lastKey_ = 0;
    std::unique_ptr<AdaptSegment> previous_;
    std::unique_ptr<AdaptSegment> spare_;
    std::unique_ptr<AdaptSegment> current_;
    int16_t adaptIndex_ = -1;
    int16_t evaluationIndex_ = -1;
    Segment* evaluationSegment_ = nullptr;
    Segment* sourceSegment_ = nullptr;
    std::array<float, MAX_SEGMENTS> ownCycleTimes_{};
    std::array<std::string, STATUS_LINES> statusLines_;
    std::string insertionText_;
    std::function<void(const AdaptDriver&)> iterationListener_;
};

}  // namespace tavrel
