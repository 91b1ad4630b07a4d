/*
 * Runs adapt mode headless for tvrsim. runAdaptBatch seeds a random generator, builds an
 * AdaptDriver over an offscreen shell, loads the files, sets simulated time, the iteration count
 * and the stopping rules, and hooks one progress line per iteration to err. startScoring then
 * attaches either a cluster scorer or worker threads before runAdaptMode runs. Afterwards it
 * prints why the run stopped and the best-list scores, writes the reports, closes the adapt files,
 * and on request writes the best member and a plot. Each output is tried even after an earlier one
 * failed, and any failure makes the result FAILED.
 */
#include "batch/AdaptBatchRun.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "adapt/AdaptDriver.h"
#include "adapt/AdaptSegment.h"
#include "adapt/CandidateScorer.h"
#include "adapt/EvaluationWorker.h"
#include "adapt/ScoringCluster.h"
#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "batch/ScorePlot.h"
#include "core/Clock.h"
#include "core/RandomGenerator.h"
#include "settings/Settings.h"
#include "shell/runcontrol/OffscreenShell.h"

namespace tavrel {

namespace {

// The best, last and worst scores come from the best list and the pace from the stopping rules;
// the method name is left blank when the driver has no current candidate.
void printProgress(std::FILE* err, const AdaptDriver& driver) {
    const BestList& list = driver.bestList();
    const AdaptSegment* candidate = driver.currentCandidate();
    std::fprintf(err, "iteration %4d  best %6.4f  last %6.4f  worst %6.4f  %6.1f it/s  %s\n", driver.iteration(),
                 list.best(), list.last(), list.worst(), driver.stoppingRules().pace(),
                 candidate != nullptr ? candidate->methodName().c_str() : "");
}

// Prints nothing for NONE, so a run that used up its iterations ends without a stop line.
void printStopReason(std::FILE* err, const StoppingRules& rules) {
    switch (rules.reached()) {
        case StoppingRules::Reason::STALLED:
            std::fprintf(err, "tvrsim: stopped: %d iterations without a better best score\n",
                         rules.iterationsWithoutGain());
            break;
        case StoppingRules::Reason::TIME_BUDGET:
            std::fprintf(err, "tvrsim: stopped: the time budget of %g s is spent\n",
                         static_cast<double>(rules.timeBudget));
            break;
        case StoppingRules::Reason::NONE: break;
    }
}

bool writeBestMember(AdaptDriver& driver, const std::string& fileName, std::FILE* err) {
    std::string reason;
    // Index 0 is the best member of the list; on failure the driver's reason goes to err with the
    // tool's prefix.
    if (!driver.writeBestMember(0, fileName, reason)) {
        std::fprintf(err, "tvrsim: %s\n", reason.c_str());
        return false;
    }
    return true;
}

// The report of every member and the statistics report, as the workbench's
// File menu writes them; false when one could not be written (the driver
// names the file on the message sink).
bool writeReports(AdaptDriver& driver) {
    // The member report goes into its own variable, so writeStatistics in the next line is still
    // called when this one fails; a single && chain would skip it.
    const bool reported = driver.reportMembers(-1);
    return driver.writeStatistics() && reported;
}

// The length of the file, 0 when there is none: where a run's appended lines begin.
std::uintmax_t fileLength(const std::string& file) {
    std::error_code error;
    // The error_code overload does not throw; a missing file sets the error and yields 0, so
    // plotting then reads the file from its start.
    const std::uintmax_t length = std::filesystem::file_size(file, error);
    return error ? 0 : length;
}

// The plot data this run appended, drawn into the PNG file.
bool plotThisRun(const Settings& settings, std::uintmax_t plotDataStart, const std::string& pngFile,
                 std::FILE* err) {
    // With the plot data log off the run appended nothing to draw, so this fails before plotting.
    if (!settings.enablePlotDataLog) {
        std::fprintf(err, "tvrsim: --plot with --adapt draws the plot data: ENABLE_PLOT_DATA_LOG is off\n");
        return false;
    }
    std::string reason;
    // plotAdaptScores reads only from plotDataStart onward, so earlier runs' lines in the same
    // file are left out.
    if (!plotAdaptScores(settings.plotDataFile, plotDataStart, pngFile, reason)) {
        std::fprintf(err, "tvrsim: cannot draw the scores: %s\n", reason.c_str());
        return false;
    }
    return true;
}

// --jobs, else ADAPT_JOBS, else one per core.
int jobCount(const BatchOptions& options, const Settings& settings) {
    if (options.adaptJobs) return *options.adaptJobs;
    // ADAPT_JOBS counts only when positive; hardware_concurrency may return 0, hence the floor of
    // 1.
    if (settings.adaptJobs > 0) return settings.adaptJobs;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Workers in the cluster's other processes, else on threads; candidates
// are scored side by side only within a batch.
bool startScoring(AdaptDriver& driver, const BatchOptions& options, const Settings& settings,
                  ScoringCluster* cluster, std::FILE* err) {
    // Adapt mode itself says what a system without them lacks.
    if (driver.adaptIndex() < 0 || driver.evaluationSegment() == nullptr || driver.evaluationResultIndex() < 0) {
        // Returning true with no scorer set up lets runAdaptMode report what the system lacks.
        return true;
    }
    std::string reason;
    if (cluster != nullptr) {
        // A null scorer means the cluster could not connect, and reason says why.
        std::unique_ptr<CandidateScorer> scorer = cluster->connect(driver.evaluationSetup(), settings.minScore, reason);
        if (scorer == nullptr) {
            std::fprintf(err, "tvrsim: %s\n", reason.c_str());
            return false;
        }
        // Only a warning: the run goes on with the worker processes idle.
        if (settings.adaptBatch < 2) std::fprintf(err, "tvrsim: with a batch of 1 the worker processes stay idle\n");
        driver.useScorer(std::move(scorer));
        return true;
    }
    // More threads than candidates per batch would sit idle, so jobs is capped by the batch size;
    // e.g. 8 cores with ADAPT_BATCH 4 gives 4. With a single job no workers are started.
    const int jobs = std::min<int>(jobCount(options, settings), settings.adaptBatch);
    if (jobs > 1 && !driver.startWorkers(jobs, reason)) {
        std::fprintf(err, "tvrsim: %s\n", reason.c_str());
        return false;
    }
    return true;
}

}  // namespace

int runAdaptBatch(const BatchOptions& options, Settings& settings, SettingsReader& settingsReader,
                  MessageSink& messages, SourceErrorListener& locations, std::FILE* err, ScoringCluster* cluster) {
    SystemClock clock;
    // Without --seed the current time seeds the generator; the seed is printed below so the run
    // can be repeated with --seed.
    const uint32_t seed = options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr));
    RandomGenerator random(seed);
    OffscreenShell screen(messages, settings);
    AdaptDriver driver(clock, screen.dialogs(), messages, settingsReader, settings, screen.monitor(), random);
    driver.setConsole(err);
    driver.setSimulationOnly(true);
    // Load errors reach locations, which reports them with their file positions.
    driver.loadOptions().errorListener = &locations;
    // A file that fails to load ends the run before anything is written.
    if (!driver.loadSegments(options.files)) return BatchRun::FAILED;

    // A non-positive SIM_SCHEDULE_RATE falls back to the default increment, and --increment
    // overrides both.
    const float rate = settings.simScheduleRate > 0.0f ? settings.simScheduleRate
                                                       : static_cast<float>(BatchOptions::DEFAULT_INCREMENT);
    driver.setSimulatedTime(true);
    driver.setTimeIncrement(options.increment ? static_cast<float>(*options.increment) : rate);
    // Without an --adapt count one iteration runs; the cast fits because option parsing caps
    // --adapt at the int16_t maximum.
    driver.maxIteration = static_cast<int16_t>(options.adaptIterations.value_or(1));
    driver.stoppingRules().stallLimit = options.stallLimit.value_or(0);
    driver.stoppingRules().timeBudget = static_cast<float>(options.timeBudget.value_or(0.0));
    driver.setIterationListener([err](const AdaptDriver& d) { printProgress(err, d); });
    // Set before startScoring, which caps the thread count by this batch size.
    if (options.adaptBatch) settings.adaptBatch = *options.adaptBatch;
    if (!startScoring(driver, options, settings, cluster, err)) return BatchRun::FAILED;

    std::fprintf(err, "tvrsim: adapt mode, seed %u, batch %d, %d worker%s\n", seed, settings.adaptBatch,
                 std::max(driver.workerCount(), 1), driver.workerCount() > 1 ? "s" : "");
    // Measured before the run, so plotThisRun draws only the lines appended after this point.
    const std::uintmax_t plotDataStart = fileLength(settings.plotDataFile);
    driver.runAdaptMode();
    // No completed iteration leaves no members to report, so the run counts as failed.
    if (driver.iteration() == 0) return BatchRun::FAILED;
    if (driver.evaluationFailed()) std::fprintf(err, "tvrsim: stopped: a candidate could not be scored\n");
    printStopReason(err, driver.stoppingRules());

    const BestList& list = driver.bestList();
    std::fprintf(err, "best list:");
    for (int16_t m = 0; m < list.itemCount(); ++m) std::fprintf(err, " %6.4f", list.item(m).score);
    std::fprintf(err, "\n");
    // Read before closeAdaptFiles is called below.
    const bool logged = !driver.adaptFilesFailed();
    // writeReports comes first in the chain, so the reports are written even when logging or
    // scoring failed.
    bool written = writeReports(driver) && logged && !driver.evaluationFailed();  // a run of one iteration or more has members
    driver.closeAdaptFiles();
    // The write is called before "&& written", so it is tried even after an earlier output failed.
    if (options.bestOut) written = writeBestMember(driver, *options.bestOut, err) && written;
    if (options.plotFile) written = plotThisRun(settings, plotDataStart, *options.plotFile, err) && written;
    return written ? BatchRun::SUCCESS : BatchRun::FAILED;
}

}  // namespace tavrel
