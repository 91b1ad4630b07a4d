#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adapt/AdaptContext.h"
#include "adapt/AdaptFiles.h"
#include "adapt/AdaptStatistics.h"
#include "adapt/AdaptStatusWindow.h"
#include "adapt/BatchWorkers.h"
#include "adapt/BestList.h"
#include "adapt/StoppingRules.h"
#include "core/MessageSink.h"
#include "shell/runcontrol/RunControlSystem.h"

namespace tavrel {

class AdaptSegment;
class Clock;
class CandidateScorer;
class PresetJudgement;
class RandomGenerator;
struct EvaluationJob;
struct EvaluationSetup;

// Adapt mode: per iteration a parent is chosen from the best list by rank,
// a changed copy of it is bred and run in the place of the adapt segment
// through every preset, scored by the evaluation segment's EVAL_RESULT, and
// kept in the list when it beats a member. It shows four status lines,
// writes the adapt files and stops on a key or after a set number of
// iterations.
//
// In the workbench (interactive) the status lines, pauses, messages and the
// monitor are on the screen and keys are read through run control; in a
// batch run none of that happens, messages go to the message sink and no
// pause waits for a key.
class AdaptDriver : public RunControlSystem, private CandidateEvaluator {
public:
    static constexpr int STATUS_LINES = 4;
    static constexpr const char* FUNCTION_KEYS =
        "FCS adapt: F10-Menu AltP,AltA-Halt AltQ-Quit Hold-Any key";
    static constexpr const char* LINE4_TEMPLATE = "Average=0.555  Result=";
    static constexpr std::size_t LOW_MEMORY_BYTES = 20000;
    // How often in a row a candidate computing as its parent is bred again.
    static constexpr int MAX_UNCHANGED_SKIPS = 100;
    // The upper edge of the monitor while adapt mode runs, under the status lines.
    static constexpr float ADAPT_MONITOR_TOP = AdaptStatusWindow::AREA.bottom;

    // None of the references is owned; loading reports to messages. The
    // channel (the diagnostic log) may be null.
    AdaptDriver(Clock& clock, DialogServices& dialogs, MessageSink& messages, SettingsReader& settingsReader,
                Settings& settings, MonitorScreen& screen, RandomGenerator& random,
                DiagnosticChannel* diagnostics = nullptr);
    ~AdaptDriver() override;

    // On the screen with keys (the workbench), or a batch run (the default).
    void setInteractive(bool on);
    bool interactive() const { return interactive_; }

    // Loading is followed by the search for the adapt and evaluation segments.
    bool loadSegments(std::span<const std::string> fileNames) override;
    // Finds the evaluation segment with its EVAL_RESULT output and the first
    // plain segment with rules as the adapt segment.
    void findAdaptSegments();
    // Runs adapt mode until stopped; returns the last key.
    int runAdaptMode();
    // Batches (ADAPT_BATCH above 1) are scored by workers on threads of
    // their own, each loading the system's files again; false with a reason
    // when a worker cannot load them. Without workers the driver's own
    // system scores every candidate.
    bool startWorkers(int count, std::string& reason);
    // What a worker needs to load the system and score candidates as this
    // driver does.
    EvaluationSetup evaluationSetup() const;
    // Batches are scored by these workers from now on; null: by the
    // driver's own system.
    void useScorer(std::unique_ptr<CandidateScorer> scorer);
    int workerCount() const;
    // Whether a worker could not score a candidate, which ended the run.
    bool evaluationFailed() const { return evaluationFailed_; }

    // Option items.
    void resetAdaptList();
    void setMaxBestItems(int16_t count);
    void setWeightIncrement(int16_t increment);
    // False (and nothing changes) for a segment without rules.
    bool setAdaptSegment(int16_t index);
    // The result variable is kept when the segment has an output of its
    // name, and unset otherwise.
    bool setEvaluationSegment(int16_t index);
    // The loaded adapt segment in its place again.
    void useOriginalSegment();
    // The member at place installed in the place of the adapt segment, its
    // header captioned with the place and score, until the loaded segment is
    // put back or adapt mode runs; false when there is no such member.
    bool useBestItem(int16_t place);
    bool bestMemberInUse() const { return bestMemberInUse_; }
    // Why useBestItem would refuse the place; empty when it would not.
    std::string whyNoBestItem(int16_t place) const;

    // Files; false when the file could not be written.
    bool writeStatistics();
    // Every member (place < 0) or the member at place; false when there is
    // no such member.
    bool reportMembers(int16_t place);
    void closeAdaptFiles() { files_.closeAdaptFiles(); }
    // Whether an adapt file could not be written since the run or the
    // request began (the file is named on the message sink).
    bool adaptFilesFailed() const { return files_.failedThisRun(); }
    // The member at place as a segment (rules restored and compiled); null
    // when there is none.
    std::unique_ptr<AdaptSegment> restoredMember(int16_t place);
    // Segment files of the loaded files' blocks. The member at place; or the
    // adapt segment as simulation runs it: the member "U" put in, else the
    // loaded segment. False with a reason when there is nothing to write or
    // the file cannot be written.
    bool writeBestMember(int16_t place, const std::string& fileName, std::string& reason);
    bool writeAdaptSegment(const std::string& fileName, std::string& reason);

    // Called after every iteration (progress of the batch tool).
    void setIterationListener(std::function<void(const AdaptDriver&)> listener) {
        iterationListener_ = std::move(listener);
    }

    const BestList& bestList() const { return bestList_; }
    StoppingRules& stoppingRules() { return stopping_; }
    const StoppingRules& stoppingRules() const { return stopping_; }
    const AdaptStatistics& statistics() const { return statistics_; }
    AdaptContext& adaptContext() { return context_; }
    // As the window shows them and the log records them; a batch run that
    // neither logs nor traces leaves them as they are.
    const std::array<std::string, STATUS_LINES>& statusLines() const { return statusLines_; }
    const std::string& insertionText() const { return insertionText_; }
    int32_t iteration() const { return iteration_; }
    int16_t adaptIndex() const { return adaptIndex_; }
    int16_t evaluationIndex() const { return evaluationIndex_; }
    int16_t evaluationResultIndex() const { return evaluationResultIndex_; }
    void setEvaluationResultIndex(int16_t index) { evaluationResultIndex_ = index; }
    const AdaptSegment* currentCandidate() const { return current_.get(); }
    const Segment* sourceSegment() const { return sourceSegment_; }
    const Segment* evaluationSegment() const { return evaluationSegment_; }

    // The longest delay in seconds: the largest float whose whole seconds the
    // clock's unsigned count holds.
    static constexpr float MAX_DELAY_SECONDS = 4294967040.0f;
    // Whole seconds of a delay: truncated toward zero, none when it is not
    // positive, held within the clock's unsigned count.
    static unsigned delaySeconds(float seconds);
    // Steps of warm-up: testTime / cycleTime truncated toward zero, held
    // within 32 bits; none without a positive cycle time.
    static int32_t warmUpSteps(float testTime, float cycleTime);

    int16_t maxIteration = -1;     // iterations per run; 0 or less: no limit
    float cycleDelay = 0.0f;       // seconds after each sample; negative: pause
    float iterationDelay = 0.0f;   // seconds after each iteration; negative: pause

protected:
    // One cycle of the run: a step of the system, and the monitor's update
    // when the window split leaves it room.
    virtual void runCycle();
    // Lines shown to the user, waiting for a key in the window.
    virtual void showLines(const std::string& first, const std::string& second);
    virtual bool keyWaiting();
    // Shows the pause line and reads a key through run control; 0 when no
    // key can come (a batch run), which ends the pause.
    virtual int readPauseKey(const std::string& line);
    // Sleeps whole seconds on the clock; a waiting key ends the wait, so that
    // the pause after it can take the key.
    virtual void waitSeconds(unsigned seconds);
    virtual uint64_t freeMemoryBytes() const;

    bool pauseAdapt(const std::string& text);
    bool running() const { return running_; }

private:
    // Where a file that cannot be written is reported: the function-key line
    // while adapt mode runs in the window, a message box after a menu's
    // request, the message sink in a batch run.
    class FileProblems final : public MessageSink {
    public:
        explicit FileProblems(AdaptDriver& driver) : driver_(driver) {}
        void postMessage(std::string_view line) override;

    private:
        AdaptDriver& driver_;
    };

    // A candidate of a batch: bred, then scored, then inserted.
    struct BatchEntry {
        std::unique_ptr<AdaptSegment> candidate;
        int16_t parentIndex = 0;
        int16_t mateIndex = -1;
        AdaptAction action = AdaptAction::CHANGE_RULES;
        // Scored by a run of the system (not already by breeding).
        bool run = false;
        bool listWasFull = false;
        bool ready = false;
        std::vector<float> results;
        std::string failure;
    };
    // A bred batch, inserted entry by entry in breeding order.
    struct BatchInsertion {
        std::vector<BatchEntry>& batch;
        std::size_t next = 0;
        bool ended = false;  // a failure or the end of the run stopped it
    };

    void evaluateCandidate(AdaptSegment& candidate) override;
    AdaptSegment* chooseSegmentMate() override;

    bool readyToRun();
    void enterAdaptMode();
    void leaveAdaptMode();
    void runIteration();
    // Breeds the candidates of a batch from the list as it stands, scores
    // them, then inserts them in breeding order as one-by-one iterations.
    void runBatch();
    int32_t batchCount() const;
    std::vector<BatchEntry> breedBatch(int32_t count);
    // Whether the user ended the run while the driver's own system scored.
    bool scoreBatch(BatchInsertion& insertion);
    void insertInTurn(BatchInsertion& insertion, bool interrupted);
    void scoreOnWorkers(BatchInsertion& insertion);
    void scoreWhileTheWindowLives(std::span<EvaluationJob> jobs);
    // In the workbench a run with batches is scored by ADAPT_JOBS threads
    // (0: one per core), as many as a batch holds; true when they started
    // for this run.
    bool startWorkbenchWorkers();
    void insertBatchEntry(BatchEntry& entry);
    void reportFailure(const BatchEntry& entry);
    // Insertion, statistics, log and plot lines of the iteration's candidate.
    void recordIteration(AdaptSegment& candidate);
    // Stops, delays and pauses after an iteration.
    void afterIteration();
    // Runs the candidate through the presets; with results, keeps each
    // preset's result there instead of drawing status line 4.
    void runCandidate(AdaptSegment& candidate, bool listWasFull, std::vector<float>* results);
    // Evaluated stays set only when the candidate beats a member.
    void judgeAgainstList(AdaptSegment& candidate) const;
    bool memoryLow();
    void breedNextCandidate();
    void startList();
    void showCandidate(AdaptSegment& candidate);
    void showMonitor();
    void sampleEvaluation(AdaptSegment& candidate, int32_t warmUp, bool listWasFull, std::vector<float>* results);
    void pauseAfterSample();
    void insertCandidate(AdaptSegment& candidate);
    void writeLogEntry(const AdaptSegment& candidate);
    // Whether the status lines are shown, logged or traced.
    bool statusRecorded() const;
    void drawCandidateLines(const AdaptSegment& candidate);
    void setStatusLine(int line, std::string text);
    // Whether run control handled the key; a key that ends a run clears running.
    bool handleRunKey(int key);
    void placeCandidate(AdaptSegment* candidate);
    // Takes a segment of the driver out of the system and keeps it as a spare.
    void retire(std::unique_ptr<AdaptSegment>& segment);
    void restoreOwnCycleTimes();
    int16_t presetSamples() const;
    void forgetBestMember();
    // The output of to named as output of from; -1 when there is none.
    static int16_t sameOutput(const Segment* from, int16_t output, const Segment& to);

    Clock& waitClock_;
    Settings& settings_;
    AdaptContext context_;
    BestList bestList_;
    AdaptStatistics statistics_;
    StoppingRules stopping_;
    FileProblems fileProblems_{*this};
    AdaptFiles files_;
    std::unique_ptr<AdaptStatusWindow> statusWindow_;
    bool interactive_ = false;

    int32_t iteration_ = 0;
    int16_t evaluationResultIndex_ = -1;
    int16_t parentIndex_ = 0;
    int16_t mateIndex_ = -1;
    bool running_ = false;
    bool stopAfterIteration_ = false;
    bool candidateRun_ = false;
    bool bestMemberInUse_ = false;
    // Candidates computing as their parent that may still be bred again.
    int unchangedSkipsLeft_ = 0;
    bool skippedUnchanged_ = false;
    // While a batch is bred, candidates are only marked to be scored.
    bool deferEvaluation_ = false;
    bool candidatePending_ = false;
    bool evaluationFailed_ = false;
    BatchWorkers workers_;
    int lastKey_ = 0;
    int32_t lastMemoryCheck_ = -1;  // second of the day
    std::unique_ptr<AdaptSegment> previous_;
    std::unique_ptr<AdaptSegment> spare_;
    std::unique_ptr<AdaptSegment> current_;
    int16_t adaptIndex_ = -1;
    int16_t evaluationIndex_ = -1;
    Segment* evaluationSegment_ = nullptr;
    Segment* sourceSegment_ = nullptr;
    // The adapt segment's display when adapt mode starts, given to every candidate.
    DisplayMode savedDisplayMode_ = DisplayMode::NORMAL_DISPLAY;
    std::array<std::string, STATUS_LINES> statusLines_;
    std::string insertionText_;
    std::function<void(const AdaptDriver&)> iterationListener_;
};

}  // namespace tavrel
