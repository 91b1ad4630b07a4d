/*
 * Runs adapt mode: candidate segments are bred from a best list and scored by running the whole
 * system through each preset, averaging the evaluation segment's result output. Each candidate is
 * inserted into the list. runAdaptMode loops over single iterations (breed, score through the
 * evaluateCandidate callback, record) until the list has members and adaptBatch exceeds 1. From
 * then on it runs batches: breedBatch defers scoring, scoreBatch scores locally or on workers, and
 * insertInTurn inserts in breeding order. A candidate stands in for the adapt segment through
 * setStandIn while it runs, and candidates are handed to the context's spare pool through retire.
 * Status lines feed the window, the adapt log and the diagnostics channel.
 */
#include "adapt/AdaptDriver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <strings.h>
#include <thread>

#include "adapt/AdaptSegment.h"
#include "adapt/AdaptStatusWindow.h"
#include "adapt/CandidateScorer.h"
#include "adapt/EvaluationWorker.h"
#include "adapt/PresetJudgement.h"
#include "adapt/SameComputation.h"
#include "adapt/SegmentFileWriter.h"
#include "core/Clock.h"
#include "core/FreeMemory.h"
#include "core/InterruptCleanup.h"
#include "core/JoiningThread.h"
#include "core/KeyCodes.h"
#include "core/MessageSink.h"
#include "core/TruncatedCount.h"
#include "engine/ScaledValue.h"
#include "settings/Settings.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/monitor/DisplaySegment.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/widgets/ValueFields.h"

namespace tavrel {

namespace {

// The result output is found by a case-insensitive comparison of only these 11 characters, so any
// output name that starts with them matches.
constexpr const char* EVAL_RESULT = "EVAL_RESULT";
constexpr std::size_t EVAL_RESULT_LENGTH = 11;
// Appended to "Iteration" or "Cycle" to form the prompt that pauseAdapt shows.
constexpr const char* PAUSE_KEYS = " done: C,AltC-Continue F1-Help F10-Menu AltQ-Quit ";
// The monitor is updated after every step only below this window split.
constexpr float MONITOR_SPLIT_LIMIT = 90;
constexpr float LOW_MEMORY_BOX_HEIGHT = 12, LOW_MEMORY_BOX_WIDTH = 43;
constexpr float FILE_PROBLEM_BOX_HEIGHT = 12, FILE_PROBLEM_BOX_WIDTH = 90;
// How often the window's events are looked at while workers score.
constexpr std::chrono::milliseconds EVENT_LOOK_INTERVAL{20};

}  // namespace

AdaptDriver::AdaptDriver(Clock& clock, DialogServices& dialogs, MessageSink& messages,
                         SettingsReader& settingsReader, Settings& settings, MonitorScreen& screen,
                         RandomGenerator& random, DiagnosticChannel* diagnostics)
    : RunControlSystem(clock, dialogs, messages, settingsReader, settings, screen),
      waitClock_(clock),
      settings_(settings),
      context_(random, screen, diagnostics),
      stopping_(clock),
      files_(settings, &fileProblems_),
      statusWindow_(std::make_unique<AdaptStatusWindow>(screen.windows())) {
    // Candidates call back into the driver through the context, both to be scored and to get a
    // mate.
    context_.evaluator = this;
    context_.displayRules = interactive_;
}

// displayRules must follow interactive_, or batch runs would build drawable rule bases and window
// runs plain ones.
void AdaptDriver::setInteractive(bool on) {
    interactive_ = on;
    context_.displayRules = on;
}

AdaptDriver::~AdaptDriver() {
    // The adapt slot gets its own segment back, so the system no longer refers to a candidate this
    // driver holds.
    if (adaptIndex_ >= 0) setStandIn(adaptIndex_, nullptr);
}

// Batch runs post to the message sink. A run in the window uses the function-key line so that no
// box stops it. Otherwise a dialog box is shown.
void AdaptDriver::FileProblems::postMessage(std::string_view line) {
    if (!driver_.interactive_) {
        driver_.messages().postMessage(line);
    } else if (driver_.running_) {
        driver_.dialogs().showFunctionKeys(line);
    } else {
        driver_.dialogs().showMessage(line, FILE_PROBLEM_BOX_HEIGHT, FILE_PROBLEM_BOX_WIDTH);
    }
}

bool AdaptDriver::loadSegments(std::span<const std::string> fileNames) {
    const bool loaded = RunControlSystem::loadSegments(fileNames);
    // Runs even when loading failed, so indexes are looked up against whatever segments are now
    // present.
    findAdaptSegments();
    return loaded;
}

// The last evaluation segment wins, and within it the last output whose name matches. The adapt
// segment is the first normal segment with visible rules, taken only while no adapt index is set,
// so an index chosen earlier survives a reload.
void AdaptDriver::findAdaptSegments() {
    for (int16_t i = 0; i < segmentCount(); ++i) {
        Segment* s = ownSegment(i);
        if (s == nullptr) continue;
        const SegmentRole role = runRecord(i).role;
        if (role == SegmentRole::EVALUATION) {
            evaluationSegment_ = s;
            evaluationIndex_ = i;
            for (int16_t k = 0; k < s->outputCount(); ++k) {
                const std::string* name = s->variableName(1, k);
                if (name != nullptr && strncasecmp(name->c_str(), EVAL_RESULT, EVAL_RESULT_LENGTH) == 0) {
                    evaluationResultIndex_ = k;
                }
            }
        } else if (adaptIndex_ < 0 && role == SegmentRole::NORMAL && s->visibleRuleCount() > 0) {
            adaptIndex_ = i;
            sourceSegment_ = s;
        }
    }
}

bool AdaptDriver::setAdaptSegment(int16_t index) {
    Segment* s = ownSegment(index);
    // A segment without visible rules gives breeding nothing to change, so it is refused.
    if (s == nullptr || index >= segmentCount() || s->visibleRuleCount() == 0) return false;
    // Removes any candidate standing in for the old adapt slot before the index moves.
    useOriginalSegment();
    adaptIndex_ = index;
    sourceSegment_ = s;
    return true;
}

bool AdaptDriver::setEvaluationSegment(int16_t index) {
    Segment* s = ownSegment(index);
    if (s == nullptr || index >= segmentCount()) return false;
    // The result variable is carried over by name. If the new segment has no output of that name
    // it becomes -1, and readyToRun then refuses to start.
    evaluationResultIndex_ = sameOutput(evaluationSegment_, evaluationResultIndex_, *s);
    evaluationSegment_ = s;
    evaluationIndex_ = index;
    return true;
}

int16_t AdaptDriver::sameOutput(const Segment* from, int16_t output, const Segment& to) {
    // Gives -1 when there is no previous segment or the output has no name.
    const std::string* name = from != nullptr ? from->variableName(1, output) : nullptr;
    if (name == nullptr) return -1;
    for (int16_t k = 0; k < to.outputCount(); ++k) {
        if (*to.variableName(1, k) == *name) return k;  // names are kept upper-case
    }
    return -1;
}

void AdaptDriver::useOriginalSegment() {
    if (adaptIndex_ >= 0) setStandIn(adaptIndex_, nullptr);
    forgetBestMember();
}

void AdaptDriver::forgetBestMember() {
    // Clears the caption that useBestItem put on the member.
    if (previous_ != nullptr) previous_->setCaption({});
    bestMemberInUse_ = false;
}

void AdaptDriver::showLines(const std::string& first, const std::string& second) {
    if (interactive_) {
        const std::array<std::string, 2> lines{first, second};
        dialogs().showLines(lines);
        return;
    }
    messages().postMessage(first);
    messages().postMessage(second);
}

// Batch runs never see a waiting key, so delays run their full length and key-triggered pauses
// never happen.
bool AdaptDriver::keyWaiting() { return interactive_ && dialogs().keyWaiting(); }

// Returns 0 in batch runs; pauseAdapt takes 0 as "leave the pause and go on".
int AdaptDriver::readPauseKey(const std::string& line) { return interactive_ ? readKey(line) : 0; }

bool AdaptDriver::handleRunKey(int key) {
    // A key the base handler takes may also ask for a stop, and that ends the run.
    if (!interactive_ || !handleKey(static_cast<KeyCode>(key))) return false;
    if (takeStopRequest()) running_ = false;
    return true;
}

void AdaptDriver::runCycle() {
    step();
    if (interactive_ && settings_.windowSplit < MONITOR_SPLIT_LIMIT) showMonitor();
}

// Laying the monitor out clears the screen: the status lines come back.
void AdaptDriver::showMonitor() {
    const bool laidOut = redrawRequested();
    refreshMonitor();
    if (laidOut) statusWindow_->redraw();
}

// Sleeps one second at a time and checks for a key before each, so a key press cuts the delay
// short at the next whole second.
void AdaptDriver::waitSeconds(unsigned seconds) {
    for (unsigned slept = 0; slept < seconds && !keyWaiting(); ++slept) waitClock_.sleepSeconds(1);
}

unsigned AdaptDriver::delaySeconds(float seconds) { return truncatedCount<unsigned>(seconds); }

int32_t AdaptDriver::warmUpSteps(float testTime, float cycleTime) {
    // A zero, negative or NaN cycle time gives no warm-up at all. A 10 s test time at 0.5 s cycles
    // gives 20 steps.
    if (!(cycleTime > 0.0f)) return 0;
    return truncatedCount<int32_t>(testTime / cycleTime);
}

uint64_t AdaptDriver::freeMemoryBytes() const { return systemFreeMemoryBytes(); }

void AdaptDriver::resetAdaptList() {
    bestList_.reset();
    iteration_ = 0;
}

void AdaptDriver::setMaxBestItems(int16_t count) {
    bestList_.setMaxItems(count);
    // The settings store what the list accepted, not the requested count.
    settings_.maxBestItems = bestList_.maxItems();
}

void AdaptDriver::setWeightIncrement(int16_t increment) {
    bestList_.setWeightIncrement(increment);
    settings_.geneWeightIncrement = increment;
}

int AdaptDriver::runAdaptMode() {
    // The key that ended the run is returned so the caller can act on it, for example on Alt-Q.
    if (!readyToRun()) return lastKey_;
    bestList_.setMaxItems(settings_.maxBestItems);
    bestList_.setWeightIncrement(settings_.geneWeightIncrement);
    files_.beginRun();
    forgetBestMember();
    enterAdaptMode();
    // The stopping rules learn whether this run starts a new list and from which best score.
    stopping_.startRun(bestList_.itemCount() == 0, bestList_.best());
    running_ = true;
    evaluationFailed_ = false;
    const bool workbenchWorkers = startWorkbenchWorkers();
    while (running_) {
        // The first candidate must be the single initial clone from startList, so batches begin
        // only once the list has a member.
        if (bestList_.itemCount() > 0 && settings_.adaptBatch > 1)
            runBatch();
        else
            runIteration();
    }
    // The workers' systems are loaded again for the next run, which may
    // have other settings or segments.
    if (workbenchWorkers) workers_.stop();
    leaveAdaptMode();
    return lastKey_;
}

bool AdaptDriver::startWorkbenchWorkers() {
    // Only window runs start workers here, and only when none are running. The function returns
    // true only if this call started them, so runAdaptMode stops only those.
    if (!interactive_ || workers_.running()) return false;
    const int jobs = BatchWorkers::workbenchThreads(settings_.adaptJobs, settings_.adaptBatch);
    if (jobs < 2) return false;
    std::string reason;
    if (!startWorkers(jobs, reason)) {
        // The driver's own system scores the batches then.
        showLines("The workers could not load the system:", reason);
        return false;
    }
    return true;
}

bool AdaptDriver::readyToRun() {
    if (adaptIndex_ < 0 || evaluationResultIndex_ < 0 || evaluationSegment_ == nullptr) {
        showLines("Specify Adapt and Evaluate segment", "and evaluation result variable");
        return false;
    }
    // The settings are applied again at every start, so menu changes made between runs take
    // effect.
    context_.applySettings(settings_);
    bool anyWeight = false;
    // With every weight at zero, no action could be drawn.
    for (int a = 0; a < DRAWN_ACTION_COUNT; ++a) anyWeight = anyWeight || context_.actionWeights.weight(a) > 0;
    if (!anyWeight) {
        showLines("Every adapt action has the weight 0:", "give one a weight in the Method menu");
        return false;
    }
    // The first candidate's cycle time is also the time step of its run:
    // without one the clock would stand still and the plant never move.
    if (bestList_.itemCount() == 0 && !(segment(adaptIndex_)->cycleTime() > 0.0f)) {
        showLines("The adapt segment has no cycle time:", "give it a CYCLE_TIME to let time run");
        return false;
    }
    return true;
}

// Keeps the adapt segment's display for the candidates; in the window the
// monitor shows it under the status lines.
void AdaptDriver::enterAdaptMode() {
    // The display captured here is copied onto each candidate by showCandidate. Only the first
    // MAX_RULE_FLAGS rules get a flag.
    if (const DisplaySegment* shown = displaySegment(adaptIndex_)) {
        savedDisplayMode_ = shown->displayMode();
        for (int16_t k = 0; k < MAX_VARIABLES; ++k) context_.outputDisplayFlags[k] = shown->outputView(k) ? 1 : 0;
        context_.ruleDisplayFlags.fill(0);
        for (int16_t r = 0; r < shown->visibleRuleCount() && r < MAX_RULE_FLAGS; ++r) {
            const RuleRecord* record = shown->ruleRecordAt(r);
            context_.ruleDisplayFlags[r] = record != nullptr && record->shown ? 1 : 0;
        }
    }
    // Batch runs still capture the flags, but they do not touch the window.
    if (!interactive_) return;
    dialogs().setHelpTopic("Adapt mode");
    dialogs().showFunctionKeys(FUNCTION_KEYS);
    setCurrentSegment(adaptIndex_);
    setMonitorTop(ADAPT_MONITOR_TOP);
    for (int16_t i = 0; i < segmentCount(); ++i) displaySegment(i)->setShowFiring(true);
}

void AdaptDriver::leaveAdaptMode() {
    // Undoes runCandidate, which gave every segment the candidate's cycle time.
    restoreOwnCycleTimes();
    if (!interactive_) return;
    for (int16_t i = 0; i < segmentCount(); ++i) displaySegment(i)->setShowFiring(false);
    setMonitorTop(MONITOR_AREA.top);
    dialogs().setHelpTopic("Simulation mode");
}

void AdaptDriver::runIteration() {
    ++iteration_;
    mateIndex_ = -1;
    stopAfterIteration_ = false;
    // evaluateCandidate sets candidateRun_ when it really runs the candidate, and it has drawn the
    // lines by then. Otherwise they are drawn here.
    candidateRun_ = false;
    if (bestList_.itemCount() > 0) {
        breedNextCandidate();
    } else {
        startList();
    }
    AdaptSegment& candidate = *current_;
    if (!candidateRun_) drawCandidateLines(candidate);
    recordIteration(candidate);
    afterIteration();
}

void AdaptDriver::recordIteration(AdaptSegment& candidate) {
    // Insertion comes first: the plot line, the stopping rules and the log entry all read the list
    // and the insertion text that include this candidate.
    insertCandidate(candidate);
    statistics_.recordStats(candidate, context_.actionType);
    writeLogEntry(candidate);
    if (settings_.enablePlotDataLog) {
        files_.appendPlotLine(bestList_.best(), bestList_.last(), bestList_.worst());
    }
    stopping_.recordIteration(bestList_.best());
    if (iterationListener_) iterationListener_(*this);
}

void AdaptDriver::afterIteration() {
    // maxIteration 0 means no limit.
    if (maxIteration > 0 && iteration_ >= maxIteration) {
        running_ = false;
    } else if (stopAfterIteration_ || stopping_.reached() != StoppingRules::Reason::NONE) {
        running_ = false;
    } else {
        // The iteration delay counts the cycle delay already spent. With 5 and 2 the wait here is
        // 3 s.
        if (iterationDelay > 0) waitSeconds(delaySeconds(iterationDelay - cycleDelay));
        // A negative delay pauses after every iteration. A zero delay pauses only when a key is
        // waiting.
        if (iterationDelay < 0 || (iterationDelay == 0 && keyWaiting())) running_ = pauseAdapt("Iteration");
    }
    // The warning does not stop the run.
    if (running_ && memoryLow()) {
        constexpr const char* WARNING = "Warning: Not enough memory left";
        if (interactive_)
            dialogs().showMessage(WARNING, LOW_MEMORY_BOX_HEIGHT, LOW_MEMORY_BOX_WIDTH);
        else
            messages().postMessage(WARNING);
    }
}

void AdaptDriver::runBatch() {
    stopAfterIteration_ = false;
    // Entries that are inserted hand their candidate over to current_. Only the candidates of
    // entries that were never inserted are still present for the retire loop at the end.
    std::vector<BatchEntry> batch = breedBatch(batchCount());
    BatchInsertion insertion{batch};
    const bool interrupted = scoreBatch(insertion);
    insertInTurn(insertion, interrupted);
    if (interrupted) running_ = false;
    for (BatchEntry& entry : batch) retire(entry.candidate);
}

// Inserts the entries whose turn has come and that are scored, in breeding
// order, until one is not scored yet or the run ends.
void AdaptDriver::insertInTurn(BatchInsertion& insertion, bool interrupted) {
    while (!insertion.ended && insertion.next < insertion.batch.size()) {
        BatchEntry& entry = insertion.batch[insertion.next];
        // A failed score ends the run at this entry. Entries after it are never inserted.
        if (!entry.failure.empty()) {
            reportFailure(entry);
            running_ = false;
            insertion.ended = true;
            return;
        }
        // The entry is not scored yet: insertion resumes here on the next call, from the workers'
        // callback or from runBatch.
        if (!entry.ready) return;
        ++insertion.next;
        insertBatchEntry(entry);
        // After an interruption the scored entries are still inserted, but without delays, pauses
        // or stopping checks.
        if (interrupted) continue;
        afterIteration();
        if (!running_) insertion.ended = true;
    }
}

// A batch ends where the iterations of the run end.
int32_t AdaptDriver::batchCount() const {
    int32_t count = settings_.adaptBatch;
    // With adaptBatch 8, maxIteration 100 and iteration 97, the batch holds 3. The count is never
    // below 1.
    if (maxIteration > 0) count = std::min<int32_t>(count, maxIteration - iteration_);
    return std::max<int32_t>(count, 1);
}

// Each candidate is bred as in an iteration of its own; the random draws
// come in the same order as they would one by one.
std::vector<AdaptDriver::BatchEntry> AdaptDriver::breedBatch(int32_t count) {
    std::vector<BatchEntry> batch;
    // No candidate is inserted while breeding, so the list's fullness is the same for the whole
    // batch.
    const bool listFull = bestList_.full();
    // Makes evaluateCandidate mark the candidate as pending instead of running it.
    deferEvaluation_ = true;
    for (int32_t k = 0; k < count; ++k) {
        // The previous entry took current_. breedNextCandidate needs a segment there to load the
        // parent into, so a clone of the last parent fills it.
        if (current_ == nullptr) current_ = previous_->cloneSegment();
        mateIndex_ = -1;
        candidatePending_ = false;
        breedNextCandidate();
        BatchEntry entry;
        entry.parentIndex = parentIndex_;
        entry.mateIndex = mateIndex_;
        entry.action = context_.actionType;
        entry.run = candidatePending_;
        // A candidate not sent to scoring needs no score to be inserted.
        entry.ready = !candidatePending_;
        entry.listWasFull = listFull;
        entry.candidate = std::move(current_);
        batch.push_back(std::move(entry));
    }
    deferEvaluation_ = false;
    return batch;
}

bool AdaptDriver::scoreBatch(BatchInsertion& insertion) {
    std::vector<BatchEntry>& batch = insertion.batch;
    // Worker scoring is never reported as interrupted: keys wait for the insertions.
    if (workers_.running()) {
        scoreOnWorkers(insertion);
        return false;
    }
    for (BatchEntry& entry : batch) {
        // After a stop or an Esc, the rest of the batch stays unscored, and insertInTurn halts at
        // the first entry that is not ready.
        if (!running_ || stopAfterIteration_) break;
        if (!entry.run) continue;
        runCandidate(*entry.candidate, entry.listWasFull, &entry.results);
        entry.ready = true;
    }
    const bool interrupted = !running_ || stopAfterIteration_;
    // The flags are reset so insertInTurn can insert what was scored. runBatch ends the run
    // through the returned value.
    running_ = true;
    stopAfterIteration_ = false;
    return interrupted;
}

void AdaptDriver::scoreOnWorkers(BatchInsertion& insertion) {
    std::vector<BatchEntry>& batch = insertion.batch;
    if (interactive_) {
        char line[100];
        std::snprintf(line, sizeof line, "%d workers score a batch of %zu: the monitor is off meanwhile",
                      workers_.count(), batch.size());
        dialogs().showFunctionKeys(line);
    }
    std::vector<EvaluationJob> jobs;
    std::vector<BatchEntry*> scored;
    for (BatchEntry& entry : batch) {
        if (!entry.run) continue;
        EvaluationJob job;
        // A worker gets only the candidate's genes and rebuilds the candidate in its own system.
        job.genes = makeBestItem(*entry.candidate);
        // Carries the same full-list flag that PresetJudgement gets when scoring runs locally.
        job.stopOnFailure = entry.listWasFull;
        jobs.push_back(std::move(job));
        scored.push_back(&entry);
    }
    // A worker process that dies makes mpirun end this one with a signal.
    const long last = static_cast<long>(iteration_ + batch.size());
    // The note names the iterations that would be lost if the process is ended during scoring. It
    // is replaced whenever insertions move the first lost iteration on.
    std::optional<InterruptCleanup::Note> underWay;
    const auto noteUnderWay = [&] {
        char note[160];
        std::snprintf(note, sizeof note,
                      "Ended while workers scored the candidates of iterations %ld to %ld; the files hold every "
                      "iteration before them",
                      static_cast<long>(iteration_) + 1, last);
        underWay.emplace(note);
    };
    noteUnderWay();
    const auto takeResults = [&](std::size_t j) {
        scored[j]->results = std::move(jobs[j].results);
        scored[j]->failure = std::move(jobs[j].failure);
        // Only a result without a failure counts as scored. A failed entry stops insertInTurn.
        scored[j]->ready = scored[j]->failure.empty();
    };
    if (interactive_) {
        // In the window all results are taken once the workers are done, and runBatch inserts them
        // afterwards.
        scoreWhileTheWindowLives(jobs);
        for (std::size_t j = 0; j < jobs.size(); ++j) takeResults(j);
    } else {
        // Each candidate is inserted as soon as those before it are, while
        // the workers score the rest.
        workers_.score(jobs, [&](std::size_t j) {
            takeResults(j);
            const int32_t before = iteration_;
            insertInTurn(insertion, false);
            // Once every iteration of the batch is inserted, the note is not renewed.
            if (iteration_ != before && iteration_ < last) noteUnderWay();
        });
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            // Takes the results of any job whose callback never ran. After a callback, an unready
            // entry always has a failure.
            if (!scored[j]->ready && scored[j]->failure.empty()) takeResults(j);
        }
    }
    if (interactive_) dialogs().showFunctionKeys(FUNCTION_KEYS);
}

// The workers score on a thread of their own while this one keeps the
// window's events flowing; keys wait for the insertions.
void AdaptDriver::scoreWhileTheWindowLives(std::span<EvaluationJob> jobs) {
    std::atomic<bool> done{false};
    // JoiningThread joins when it leaves scope. The span is copied but refers to the caller's
    // jobs.
    const JoiningThread scoring([this, jobs, &done] {
        workers_.score(jobs);
        done = true;
    });
    while (!done) {
        // Called only to keep the window's events moving. Its answer is dropped, so keys stay
        // queued for the pauses after insertion.
        dialogs().keyWaiting();
        std::this_thread::sleep_for(EVENT_LOOK_INTERVAL);
    }
}

// The candidate is judged against the list as it stands at its turn, as if
// it had been scored then.
void AdaptDriver::insertBatchEntry(BatchEntry& entry) {
    ++iteration_;
    // Restores the state the entry recorded at breeding, so the status lines, statistics and log
    // read as they do for a single iteration.
    parentIndex_ = entry.parentIndex;
    mateIndex_ = entry.mateIndex;
    context_.actionType = entry.action;
    candidateRun_ = entry.run;
    // Frees the candidate of the previous iteration before this one takes its place.
    retire(current_);
    current_ = std::move(entry.candidate);
    AdaptSegment& candidate = *current_;
    placeCandidate(&candidate);
    // Scored elsewhere, the candidate is shown as it is inserted.
    if (workers_.running() && interactive_) {
        showCandidate(candidate);
        if (settings_.windowSplit < MONITOR_SPLIT_LIMIT) showMonitor();
    }
    if (entry.run) {
        // The per-preset values are judged again against the list's fullness at this moment.
        const PresetJudgement judgement(settings_.minScore, bestList_.full(), entry.results);
        candidate.setScore(judgement.score());
        candidate.setEvaluated(judgement.evaluated());
        judgeAgainstList(candidate);
        drawCandidateLines(candidate);
        if (statusRecorded()) setStatusLine(3, judgement.statusLine(LINE4_TEMPLATE));
    } else {
        drawCandidateLines(candidate);
    }
    recordIteration(candidate);
}

void AdaptDriver::reportFailure(const BatchEntry& entry) {
    evaluationFailed_ = true;
    char first[160];
    // Insertion stopped before this entry, so it would have been iteration iteration_ + 1.
    std::snprintf(first, sizeof first, "The candidate of iteration %d (%s, from place %d) could not be scored:",
                  iteration_ + 1, entry.candidate->methodName().c_str(), entry.parentIndex);
    showLines(first, entry.failure);
}

// Reading the free memory costs more than an iteration: it is read once a
// second at most.
bool AdaptDriver::memoryLow() {
    const TimeOfDay now = waitClock_.timeOfDay();
    // Seconds since midnight: 01:02:03 gives 3723.
    const int32_t second = (now.hour * 60 + now.minute) * 60 + now.second;
    if (second == lastMemoryCheck_) return false;
    lastMemoryCheck_ = second;
    const uint64_t free = freeMemoryBytes();
    // A reading of 0 is taken as unknown, not as low.
    return free != 0 && free < LOW_MEMORY_BYTES;
}

// With SKIP_UNCHANGED a candidate that computes what its parent does is not
// scored: it is counted apart and another is bred, up to a limit after
// which one is scored all the same.
void AdaptDriver::breedNextCandidate() {
    // An empty choice falls back to place 0.
    parentIndex_ = bestList_.choosePlace(context_.random).value_or(0);
    // The object of the last candidate is reused to hold the parent's genes, and it then becomes
    // previous_.
    restoreBestItem(*current_, bestList_.item(parentIndex_));
    retire(previous_);
    previous_ = std::move(current_);
    // Only evaluateCandidate sets skippedUnchanged_, and only while skips are left. After
    // MAX_UNCHANGED_SKIPS alike candidates, the next one is scored.
    unchangedSkipsLeft_ = settings_.skipUnchanged ? MAX_UNCHANGED_SKIPS : 0;
    for (;;) {
        skippedUnchanged_ = false;
        current_ = AdaptSegment::breedSegment(*previous_);
        if (!skippedUnchanged_) break;
        statistics_.recordUnchanged(context_.actionType);
        retire(current_);
    }
    // Evaluations outside breeding must never be skipped.
    unchangedSkipsLeft_ = 0;
}

void AdaptDriver::startList() {
    context_.actionType = AdaptAction::INITIAL_CLONE;
    parentIndex_ = 0;
    const Segment& adaptSegment = *segment(adaptIndex_);
    // The spare, with its rules decoded, is where chooseSegmentMate loads a mate's genes.
    auto spare = std::make_unique<AdaptSegment>(adaptSegment, context_);
    spare->decodeRules(true);
    auto current = std::make_unique<AdaptSegment>(adaptSegment, context_);
    // Both new segments exist before the old ones are retired.
    retire(spare_);
    retire(current_);
    spare_ = std::move(spare);
    current_ = std::move(current);
    current_->evaluate();
    // The initial clone's score becomes the list's worst, the bar for later candidates.
    bestList_.setWorst(current_->score());
    bestList_.resetCounts();
}

// Every candidate leaves through here, so the adapt slot never keeps pointing at a segment that
// has gone to the pool.
void AdaptDriver::retire(std::unique_ptr<AdaptSegment>& segment) {
    if (segment != nullptr) segment->setCaption({});
    if (segment != nullptr && adaptIndex_ >= 0 && this->segment(adaptIndex_) == segment.get()) {
        setStandIn(adaptIndex_, nullptr);
    }
    context_.spareCandidates.keep(std::move(segment));
}

void AdaptDriver::placeCandidate(AdaptSegment* candidate) {
    // The source itself needs no stand-in.
    setStandIn(adaptIndex_, candidate);
}

int16_t AdaptDriver::presetSamples() const {
    int16_t presets = 0;
    for (int16_t i = 0; i < segmentCount(); ++i) {
        if (const Segment* s = segment(i)) presets = std::max(presets, s->presetCount());
    }
    // Without presets the candidate is run once as it starts.
    return std::max<int16_t>(presets, 1);
}

void AdaptDriver::setStatusLine(int line, std::string text) {
    // The lines are kept in batch runs too, because the log entry is built from them.
    statusLines_[line] = std::move(text);
    if (interactive_) statusWindow_->showLine(line, statusLines_[line]);
}

bool AdaptDriver::statusRecorded() const {
    // The lines are composed only when the window, the adapt log or enabled diagnostics will take
    // them.
    return interactive_ || settings_.enableAdaptLog ||
           (context_.diagnostics != nullptr && context_.diagnostics->enabled());
}

void AdaptDriver::drawCandidateLines(const AdaptSegment& candidate) {
    // A mate is shown only for crossover under the first three actions. Any other case clears
    // mateIndex_.
    if (candidate.method() != GeneString::CROSSOVER || context_.actionType > AdaptAction::ADD_NEW_RULE) {
        mateIndex_ = -1;
    }
    if (!statusRecorded()) return;
    char text[200];
    std::snprintf(text, sizeof text, "Iteration=%4d Items=%2d Best=%6.4f Last=%6.4f Worst=%6.4f Good=%3d Bad=%3d",
                  iteration_, bestList_.itemCount(), bestList_.best(), bestList_.last(), bestList_.worst(),
                  bestList_.good(), bestList_.bad());
    if (interactive_) statusWindow_->clear();
    setStatusLine(0, text);
    std::snprintf(text, sizeof text, "Generation=%3d  From=%d  Method=%s  ", candidate.generation(), parentIndex_,
                  candidate.methodName().c_str());
    std::string second = text;
    if (mateIndex_ >= 0) {
        second += " Mate=";
        appendIntField(mateIndex_, second, 2);
    }
    setStatusLine(1, second);
    setStatusLine(2, candidate.changeText());
    // A candidate that was not run gets the blank template. A run candidate gets the judgement's
    // line instead.
    if (!candidateRun_) setStatusLine(3, LINE4_TEMPLATE);
}

void AdaptDriver::evaluateCandidate(AdaptSegment& candidate) {
    // The check for an unchanged result comes before the deferral, so a skipped candidate never
    // becomes a pending batch entry.
    if (unchangedSkipsLeft_ > 0 && computeAlike(candidate, *previous_)) {
        --unchangedSkipsLeft_;
        skippedUnchanged_ = true;
        return;
    }
    if (deferEvaluation_) {
        candidatePending_ = true;
        return;
    }
    // Read before the run, which inserts nothing but must judge against the list as breeding saw
    // it.
    const bool listWasFull = bestList_.full();
    candidateRun_ = true;
    drawCandidateLines(candidate);
    runCandidate(candidate, listWasFull, nullptr);
    judgeAgainstList(candidate);
}

void AdaptDriver::runCandidate(AdaptSegment& candidate, bool listWasFull, std::vector<float>* results) {
    // Set at the start and later replaced by the judgement.
    candidate.setEvaluated(true);
    placeCandidate(&candidate);
    // A score depends on the candidate alone, not on what ran before it.
    restoreLoadedState();

    const float cycle = candidate.cycleTime();
    // The candidate's cycle time drives the clock and every segment, so all of them step together.
    // leaveAdaptMode puts back each segment's own time.
    setTimeIncrement(cycle);
    for (int16_t i = 0; i < segmentCount(); ++i) {
        if (Segment* s = segment(i)) s->setCycleTime(cycle);
    }
    const int32_t warmUp = warmUpSteps(settings_.testTime, cycle);
    // With a 0.5 s cycle, 20 warm-up steps and 10 samples, the plot spans 0.5 × 29.5 = 14.75 s.
    settings_.plotDuration = cycle * (static_cast<float>(warmUp) + settings_.evalSamples - 0.5f);
    showCandidate(candidate);
    sampleEvaluation(candidate, warmUp, listWasFull, results);
}

// In the window the candidate gets the adapt segment's display and shows it.
void AdaptDriver::showCandidate(AdaptSegment& candidate) {
    if (!interactive_) return;
    candidate.setDisplayMode(savedDisplayMode_);
    for (int16_t r = 0; r < candidate.visibleRuleCount() && r < MAX_RULE_FLAGS; ++r) {
        candidate.setRuleShown(r, context_.ruleDisplayFlags[r] != 0);
    }
    for (int16_t k = 0; k < candidate.outputCount(); ++k) {
        candidate.setOutputView(k, context_.outputDisplayFlags[k] != 0);
    }
    candidate.setShowFiring(true);
    // The monitor is laid out at the first cycle, so that a plot sweep
    // spans the cycles of one preset; without updates it is drawn once now.
    requestRedraw();
    if (settings_.windowSplit >= MONITOR_SPLIT_LIMIT) showMonitor();
}

void AdaptDriver::sampleEvaluation(AdaptSegment& candidate, int32_t warmUp, bool listWasFull,
                                   std::vector<float>* results) {
    // At least one sample, so the average never divides by zero.
    const int16_t samples = std::max<int16_t>(settings_.evalSamples, 1);
    const int16_t presets = presetSamples();
    const ScaledValue& result = *evaluationSegment_->output(evaluationResultIndex_);
    PresetJudgement judgement(settings_.minScore, listWasFull);
    // Stops early when the run ends or the judgement sees no point in more presets. The score is
    // still set from the presets done.
    for (int16_t i = 0; running_ && judgement.continuing() && i < presets; ++i) {
        for (int16_t s = 0; s < segmentCount(); ++s) {
            if (Segment* seg = segment(s)) {
                // Every segment starts each preset from its initialization, so presets do not
                // carry state into one another.
                seg->runInitialization();
                seg->runPreset(i);
            }
        }
        if (interactive_) updateStatus();
        for (int32_t n = 0; n < warmUp; ++n) runCycle();
        float total = 0.0f;
        for (int16_t n = 0; n < samples; ++n) {
            runCycle();
            // Warm-up cycles are not counted. Samples of 0.2, 0.4, 0.6 and 0.8 average to 0.5.
            total += result.decode(result.current());
        }
        const float value = total / samples;
        judgement.add(value);
        candidate.setEvaluated(judgement.evaluated());
        if (results != nullptr) {
            results->push_back(value);
        } else if (statusRecorded()) {
            setStatusLine(3, judgement.statusLine(LINE4_TEMPLATE));
        }
        pauseAfterSample();
    }
    candidate.setScore(judgement.score());
}

void AdaptDriver::judgeAgainstList(AdaptSegment& candidate) const {
    if (bestList_.itemCount() > 0 && candidate.evaluated()) {
        bool beatsMember = false;
        for (int16_t m = 0; m < bestList_.itemCount(); ++m) {
            // The flag survives only if the score is strictly above some member's. With members at
            // 0.9 and 0.7, a candidate at 0.7 loses it.
            beatsMember = beatsMember || bestList_.item(m).score < candidate.score();
        }
        candidate.setEvaluated(beatsMember);
    }
}

// Esc in a sample pause lets the candidate finish without more pauses, then
// ends the run.
void AdaptDriver::pauseAfterSample() {
    if (cycleDelay > 0) waitSeconds(delaySeconds(cycleDelay));
    // Once Esc has asked for a stop, no further pauses come for this candidate.
    if (!stopAfterIteration_ && (cycleDelay < 0 || keyWaiting())) {
        running_ = pauseAdapt("Cycle");
        // Esc in this pause does not end the run at once. The run goes on until the candidate is
        // finished.
        if (!running_ && lastKey_ == KEY_ESC) {
            stopAfterIteration_ = true;
            running_ = true;
        }
    }
}

AdaptSegment* AdaptDriver::chooseSegmentMate() {
    // A mate must differ from the parent, so two members are needed. The spare exists only after
    // startList.
    if (bestList_.itemCount() < 2 || spare_ == nullptr) return nullptr;
    int16_t mate = bestList_.choosePlace(context_.random).value_or(0);
    while (mate == parentIndex_) mate = bestList_.choosePlace(context_.random).value_or(0);
    mateIndex_ = mate;
    // The mate's genes go into the spare, which the driver keeps owning.
    restoreBestItem(*spare_, bestList_.item(mate));
    return spare_.get();
}

void AdaptDriver::insertCandidate(AdaptSegment& candidate) {
    const BestList::Insertion insertion = bestList_.insert(makeBestItem(candidate), candidate.evaluated());
    // Kept for the log entry written right after.
    insertionText_ = insertion.text();
}

void AdaptDriver::writeLogEntry(const AdaptSegment& candidate) {
    if (!statusRecorded()) return;
    std::string entry = statusLines_[0] + "\n  " + statusLines_[1] + "\n  " + statusLines_[2] + "\n  " +
                        statusLines_[3] + "\n  " + insertionText_ + "\n\n";
    if (settings_.enableAdaptLog) {
        std::string text = entry;
        // The detailed candidate report goes only to the file, never to the diagnostics channel.
        if (settings_.enableDetailAdaptLog) text += candidate.reportText();
        files_.appendLog(text);
    }
    if (context_.diagnostics != nullptr && context_.diagnostics->enabled()) {
        context_.diagnostics->message(entry, true);
    }
}

bool AdaptDriver::pauseAdapt(const std::string& text) {
    const std::string line = text + PAUSE_KEYS;
    bool paused = true;
    while (paused && running_) {
        const int key = readPauseKey(line);
        lastKey_ = key;
        // A 0, as batch runs give, leaves the pause with the run going on.
        if (key == 0) break;
        if (key == KEY_ALT_Q || key == KEY_ESC || key == KEY_F10) {
            // Keys that end the run: Alt-Q also quits the workbench.
            handleRunKey(key);
            running_ = false;
            break;
        }
        // Alt-X ends the run without passing the key on.
        if (key == KEY_ALT_X) {
            running_ = false;
        } else if (handleRunKey(key)) {
            // Keys the base handles, such as menu or view keys, keep the run paused.
            continue;
        } else if (key == 'C' || key == 'c') {
            paused = false;
        } else if (key == KEY_ALT_P) {
            // Alt-P pauses after every iteration from now on, Alt-A after every sample, and Alt-C
            // clears both delays so only a key press pauses.
            iterationDelay = -1;
            paused = false;
        } else if (key == KEY_ALT_A) {
            cycleDelay = -1;
            paused = false;
        } else if (key == KEY_ALT_C) {
            iterationDelay = cycleDelay = 0;
            paused = false;
        }
    }
    if (interactive_) dialogs().showFunctionKeys(FUNCTION_KEYS);
    return running_;
}

void AdaptDriver::restoreOwnCycleTimes() {
    for (int16_t i = 0; i < segmentCount(); ++i) {
        Segment* s = segment(i);
        if (s != nullptr) s->setCycleTime(savedCycleTime(i));
    }
}

bool AdaptDriver::writeStatistics() {
    files_.beginRun();
    char first[200];
    std::snprintf(first, sizeof first, "Iteration=%4d Items=%2d Best=%6.4f Last=%6.4f Worst=%6.4f Good=%3d Bad=%3d\n",
                  iteration_, bestList_.itemCount(), bestList_.best(), bestList_.last(), bestList_.worst(),
                  bestList_.good(), bestList_.bad());
    TimingReport timing;
    timingReport(timing);
    return files_.appendStatistics(first + AdaptStatistics::timingLines(timing) + statistics_.methodTable());
}

bool AdaptDriver::startWorkers(int count, std::string& reason) {
    workers_.stop();
    // Without a complete adapt setup, no worker is started, and the call still reports success.
    if (adaptIndex_ < 0 || evaluationResultIndex_ < 0 || evaluationSegment_ == nullptr) return true;
    return workers_.startThreads(evaluationSetup(), count, settings_.minScore, reason);
}

EvaluationSetup AdaptDriver::evaluationSetup() const {
    // What each worker needs to load the same files and score the same way as the driver.
    EvaluationSetup setup;
    setup.files = loadedFiles();
    setup.adaptIndex = adaptIndex_;
    setup.evaluationIndex = evaluationIndex_;
    setup.evaluationResultIndex = evaluationResultIndex_;
    setup.simulationOnly = simulationOnly();
    setup.feedback = feedback();
    setup.testTime = settings_.testTime;
    setup.evalSamples = settings_.evalSamples;
    return setup;
}

void AdaptDriver::useScorer(std::unique_ptr<CandidateScorer> scorer) { workers_.use(std::move(scorer)); }

int AdaptDriver::workerCount() const { return workers_.count(); }

std::unique_ptr<AdaptSegment> AdaptDriver::restoredMember(int16_t place) {
    if (place < 0 || place >= bestList_.itemCount() || adaptIndex_ < 0) return nullptr;
    // A bred candidate serves as the base if there is one; otherwise the adapt segment does. The
    // restored genes and enabled flags then replace its rules.
    const Segment* base = previous_ != nullptr ? static_cast<const Segment*>(previous_.get()) : segment(adaptIndex_);
    auto member = std::make_unique<AdaptSegment>(*base, context_);
    restoreBestItem(*member, bestList_.item(place));
    member->decodeRules(true, bestList_.item(place).enabledFlags);
    return member;
}

bool AdaptDriver::writeBestMember(int16_t place, const std::string& fileName, std::string& reason) {
    std::unique_ptr<AdaptSegment> member = restoredMember(place);
    if (member == nullptr) {
        reason = "No member in the best list to write to " + fileName;
        return false;
    }
    return writeSegmentFile(*member, loadedFiles(), fileName, reason);
}

bool AdaptDriver::writeAdaptSegment(const std::string& fileName, std::string& reason) {
    if (adaptIndex_ < 0) {
        reason = "No adapt segment to write";
        return false;
    }
    if (bestMemberInUse_) return writeSegmentFile(*previous_, loadedFiles(), fileName, reason);
    const AdaptSegment loaded(*ownSegment(adaptIndex_), context_);
    return writeSegmentFile(loaded, loadedFiles(), fileName, reason);
}

bool AdaptDriver::reportMembers(int16_t place) {
    files_.beginRun();
    if (bestList_.itemCount() == 0 || place >= bestList_.itemCount()) return false;
    // A negative place reports every member; place 1 reports only member 1.
    const int16_t first = place < 0 ? 0 : place;
    const int16_t end = place < 0 ? bestList_.itemCount() : static_cast<int16_t>(place + 1);
    std::string text;
    for (int16_t m = first; m < end; ++m) {
        if (auto member = restoredMember(m)) text += member->reportText();
    }
    return files_.appendReport(text);
}

bool AdaptDriver::useBestItem(int16_t place) {
    auto member = restoredMember(place);
    if (member == nullptr) return false;
    retire(previous_);
    // The member becomes previous_ and stands in the adapt slot under a caption.
    // useOriginalSegment or forgetBestMember takes this back.
    previous_ = std::move(member);
    char caption[48];
    std::snprintf(caption, sizeof caption, "best %d, score %6.4f", place,
                  static_cast<double>(bestList_.item(place).score));
    previous_->setCaption(caption);
    placeCandidate(previous_.get());
    bestMemberInUse_ = true;
    return true;
}

std::string AdaptDriver::whyNoBestItem(int16_t place) const {
    // Gives the reasons restoredMember would return null for this place, or an empty string when
    // the place is usable.
    if (adaptIndex_ < 0) return "No adapt segment to put a best-list member in";
    const int16_t count = bestList_.itemCount();
    if (count == 0) return "The best list is empty: run adapt mode first";
    if (place < 0 || place >= count) {
        char text[80];
        std::snprintf(text, sizeof text, "No member %d: the best list holds members 0 to %d", place, count - 1);
        return text;
    }
    return {};
}

}  // namespace tavrel
