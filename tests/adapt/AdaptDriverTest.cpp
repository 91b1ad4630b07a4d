/*
 * Tests adapt mode's driver by loading the heating example, or small systems written into
 * temporary directories, and running it for a number of iterations. The tests check the log, plot,
 * report and statistics files, the stopping rules, the pause keys and the delay arithmetic. The
 * fixture builds the settings, settings reader, offscreen shell and seeded random generator before
 * the driver, in member order, and sends every output file into a temporary directory.
 * ScriptedDriver replaces key polling, the memory reading and the pause keys, so runs need no
 * keyboard and can fake low memory. A manual clock and simulated time keep every run off real
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "adapt/AdaptDriver.h"
#include "adapt/AdaptSegment.h"
#include "core/Clock.h"
#include "core/KeyCodes.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/runcontrol/OffscreenShell.h"
#include "tests/adapt/AdaptTestSegments.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace tavrel {
namespace {

// TAVREL_EXAMPLES is a macro naming the examples directory; in the heating system the adapt
// segment is at 1 and the evaluation segment at 2, as the first test checks.
const std::string HEATING = std::string(TAVREL_EXAMPLES) + "/heating/heating.sys";

// A driver whose pauses read keys from a list. With a key clock, a key is
// pressed once that clock has slept keyAtSecond seconds, and waits until a
// pause takes it.
class ScriptedDriver : public AdaptDriver {
public:
    using AdaptDriver::AdaptDriver;
    // Keys handed out by readPauseKey, front first; once the list is empty each pause gets 0.
    std::vector<int> keys;
    std::vector<std::string> pauseLines;
    // 1 GiB by default; the low-memory test lowers it to 1000 bytes to bring on the warning.
    uint64_t freeMemory = uint64_t{1} << 30;
    // mutable because freeMemoryBytes is const; counts how often the driver asks.
    mutable int memoryReads = 0;
    // When this is null, keyWaiting falls back to the driver's own check.
    const ManualClock* keyClock = nullptr;
    unsigned keyAtSecond = 0;
    // Set by the first pause, so the scripted key counts as pressed only once.
    bool keyTaken = false;

protected:
    bool keyWaiting() override {
        if (keyClock == nullptr) return AdaptDriver::keyWaiting();
        // With keyAtSecond 7, a clock that has slept 5 seconds gives no key; from 7 seconds on, a
        // key waits until a pause takes it.
        return !keyTaken && keyClock->secondsSlept() >= keyAtSecond;
    }
    uint64_t freeMemoryBytes() const override {
        ++memoryReads;
        return freeMemory;
    }
    // Records the prompt line of each pause so that tests can compare it.
    int readPauseKey(const std::string& line) override {
        keyTaken = true;
        pauseLines.push_back(line);
        if (keys.empty()) return 0;
        const int key = keys.front();
        keys.erase(keys.begin());
        return key;
    }
};

// A plant, a controller and a score of 0.75, without presets.
constexpr const char* NO_PRESETS = R"(SIM_SEGMENT PLANT
IN Y (0, 10)
OUT X (0, 10)
CYCLE_TIME 0.06
INITIALIZATION
  X = 5 ;
END
END PLANT
SEGMENT CTL
IN X (0, 10)
OUT Y (0, 10)
SYMBOL LOW OF X (0, 0, 2, 6)
SYMBOL SMALL OF Y (0, 0, 1, 3)
IF X IS LOW THEN Y IS SMALL
CYCLE_TIME 0.06
END CTL
EVAL_SEGMENT SCORE
IN X (0, 10)
OUT EVAL_RESULT (0, 1)
INITIALIZATION
POST_PROCESSING
  EVAL_RESULT = 0.75 ;
END
END SCORE
)";

// The heating example in a driver, writing its files into a temporary directory.
struct AdaptDriverTest : ::testing::Test {
    // The adapt log and plot data are on, so every iteration writes to them; a simulated time
    // increment of 0.06 s matches the cycle time in NO_PRESETS.
    explicit AdaptDriverTest(uint32_t seed = 99) : random(seed) {
        settings.testTime = 1.0f;
        settings.adaptLogFile = file("adapt.log");
        settings.plotDataFile = file("adapt.dat");
        settings.adaptReportFile = file("adapt.rpt");
        settings.statisticReportFile = file("adapt.sta");
        settings.enableAdaptLog = true;
        settings.enablePlotDataLog = true;
        driver.setConsole(nullptr);
        driver.setSimulatedTime(true);
        driver.setTimeIncrement(0.06f);
    }

    // Every output file goes into the temporary directory of this test.
    std::string file(const char* name) const { return (directory.path() / name).string(); }

    bool loadHeating() {
        const std::vector<std::string> files{HEATING};
        if (!driver.loadSegments(files)) return false;
        return true;
    }

    // maxIteration is a total, not a count per run: a second run goes on from the current
    // iteration, as the batch and stall tests show.
    int run(int16_t iterations) {
        driver.maxIteration = iterations;
        return driver.runAdaptMode();
    }

    testing::TempDirectory directory;
    ManualClock clock;
    testing::CollectingMessageSink messages;
    Settings settings;
    SettingsReader settingsReader{settings, nullptr, &messages, nullptr, nullptr};
    OffscreenShell screen{messages, settings};
    RandomGenerator random;
    // Declared last, so every reference it takes is already constructed.
    ScriptedDriver driver{clock, screen.dialogs(), messages, settingsReader, settings, screen.monitor(), random};
};

TEST_F(AdaptDriverTest, FindsTheAdaptAndEvaluationSegments) {
    ASSERT_TRUE(loadHeating());
    EXPECT_EQ(driver.adaptIndex(), 1);
    EXPECT_EQ(driver.evaluationIndex(), 2);
    EXPECT_EQ(driver.evaluationResultIndex(), 0);
}

TEST_F(AdaptDriverTest, EveryIterationAppendsSixLinesToTheLog) {
    ASSERT_TRUE(loadHeating());
    run(5);
    EXPECT_EQ(driver.iteration(), 5);
    const std::vector<std::string> lines = testing::textLines(testing::fileText(settings.adaptLogFile));
    // Five iterations of six lines each make 30 lines.
    ASSERT_EQ(lines.size(), 30u);
    for (std::size_t entry = 0; entry < 5; ++entry) {
        const std::string* at = &lines[entry * 6];
        char first[16];
        // The number is right-aligned in four places, as in "Iteration=   1": 14 characters plus
        // the terminator fit into first[16].
        std::snprintf(first, sizeof first, "Iteration=%4zu", entry + 1);
        // rfind(prefix, 0) == 0 holds exactly when the line starts with the prefix.
        EXPECT_EQ(at[0].rfind(first, 0), 0u) << at[0];
        EXPECT_EQ(at[1].rfind("  Generation=", 0), 0u) << at[1];
        EXPECT_EQ(at[2].rfind("    ", 0), 0u) << at[2];
        EXPECT_EQ(at[3].rfind("  Average=", 0), 0u) << at[3];
        EXPECT_EQ(at[4].rfind("  ", 0), 0u) << at[4];
        EXPECT_EQ(at[5], "");
    }
    // The first iteration is the initial clone of generation 0, inserted at position 0.
    EXPECT_EQ(lines[1], "  Generation=  0  From=0  Method=INITIAL_CLONE.  ");
    EXPECT_EQ(lines[2], "    INITIAL_CLONE.");
    EXPECT_EQ(lines[4], "  Inserted in 0  ");
    // The plot data gets one line per iteration.
    EXPECT_EQ(testing::textLines(testing::fileText(settings.plotDataFile)).size(), 5u);
}

// After the first candidate, batches of four: each candidate is an
// iteration of its own in the log, and the last batch ends with the run.
TEST_F(AdaptDriverTest, ABatchInsertsItsCandidatesAsIterationsOfTheirOwn) {
    ASSERT_TRUE(loadHeating());
    // Runs to 7 and then to 10 each stop exactly at their limit, although batches of four after
    // the first candidate would pass 7 (1 + 4 + 4 = 9).
    settings.adaptBatch = 4;
    for (const int16_t iterations : {int16_t{7}, int16_t{10}}) {
        run(iterations);
        EXPECT_EQ(driver.iteration(), iterations);
    }
    const std::vector<std::string> lines = testing::textLines(testing::fileText(settings.adaptLogFile));
    // Ten iterations of six lines make 60.
    ASSERT_EQ(lines.size(), 60u);
    for (std::size_t entry = 0; entry < 10; ++entry) {
        char first[16];
        std::snprintf(first, sizeof first, "Iteration=%4zu", entry + 1);
        EXPECT_EQ(lines[entry * 6].rfind(first, 0), 0u) << lines[entry * 6];
    }
    EXPECT_EQ(testing::textLines(testing::fileText(settings.plotDataFile)).size(), 10u);
}

TEST_F(AdaptDriverTest, TheStatusLineOfTheIterationShowsTheListBeforeInsertion) {
    ASSERT_TRUE(loadHeating());
    run(1);
    // The status line is taken before the first candidate is inserted, so it shows 0 items,
    // although itemCount is 1 afterwards.
    EXPECT_EQ(driver.statusLines()[0],
              "Iteration=   1 Items= 0 Best=0.0000 Last=0.0000 Worst=0.0000 Good=  0 Bad=  0");
    EXPECT_EQ(driver.bestList().itemCount(), 1);
}

TEST_F(AdaptDriverTest, WithoutAnEvaluationSegmentNothingRuns) {
    testing::TempDirectory other;
    // A single plain segment has no evaluation segment, so the run refuses before its first
    // iteration.
    const std::string single = other.writeFile("one.sys", std::string("SEGMENT ") + testing::ONE_RULE_SEGMENT);
    const std::vector<std::string> files{single};
    ASSERT_TRUE(driver.loadSegments(files));
    run(3);
    EXPECT_EQ(driver.iteration(), 0);
    ASSERT_GE(messages.lines.size(), 2u);
    // The refusal is posted as two lines, and they are the last two messages.
    EXPECT_EQ(messages.lines[messages.lines.size() - 2], "Specify Adapt and Evaluate segment");
    EXPECT_EQ(messages.lines.back(), "and evaluation result variable");
}

TEST_F(AdaptDriverTest, ASystemWithoutPresetsIsSampledOnce) {
    testing::TempDirectory other;
    const std::string system = other.writeFile("nopresets.sys", NO_PRESETS);
    const std::vector<std::string> files{system};
    ASSERT_TRUE(driver.loadSegments(files)) << ::testing::PrintToString(messages.lines);
    run(2);
    EXPECT_EQ(driver.iteration(), 2);
    EXPECT_FLOAT_EQ(driver.bestList().best(), 0.75f);
    // statusLines()[3] holds the average and the last result; when every score is 0.75, both are
    // 0.75.
    EXPECT_EQ(driver.statusLines()[3].rfind("Average=0.75   Result=0.75", 0), 0u) << driver.statusLines()[3];
}

// Every candidate of NO_PRESETS scores 0.75: only the first raises the best.
TEST_F(AdaptDriverTest, StoppingRulesEndARunThatStallsOrSpendsItsTimeBudget) {
    testing::TempDirectory other;
    const std::vector<std::string> files{other.writeFile("nopresets.sys", NO_PRESETS)};
    ASSERT_TRUE(driver.loadSegments(files));
    // The first iteration raises the best to 0.75 and the next four do not, so with a stall limit
    // of 4 the run stops at iteration 5.
    driver.stoppingRules().stallLimit = 4;
    run(100);
    EXPECT_EQ(driver.iteration(), 5);
    EXPECT_EQ(driver.stoppingRules().reached(), StoppingRules::Reason::STALLED);

    // A second run starts from the list's best: four more iterations.
    run(100);
    // Iterations 6 to 9 stall in the same way and end the second run at 9.
    EXPECT_EQ(driver.iteration(), 9);

    // Three seconds of budget; 1.25 s pass after each iteration is measured,
    // so the fourth is measured at 3.75 s and is the last.
    driver.stoppingRules().stallLimit = 0;
    driver.stoppingRules().timeBudget = 3.0f;
    // Each call advances the manual clock by 125 hundredths: the iterations are measured at 0,
    // 1.25, 2.5 and 3.75 s.
    driver.setIterationListener([this](const AdaptDriver&) { clock.advanceHundredths(125); });
    run(100);
    // iterations() counts only this run; the fourth iteration passes the 3.0 s budget.
    EXPECT_EQ(driver.stoppingRules().iterations(), 4);
    EXPECT_EQ(driver.stoppingRules().reached(), StoppingRules::Reason::TIME_BUDGET);
    // pace is iterations per second: 4 / 3.75 is about 1.07.
    EXPECT_FLOAT_EQ(driver.stoppingRules().pace(), 4 / 3.75f);
}

// Only gain changes, on a controller with an output that no rule drives: a
// change of that gain computes what the parent does. With SKIP_UNCHANGED it
// is bred again and counted apart; without, it is scored.
TEST_F(AdaptDriverTest, CandidatesComputingAsTheirParentAreSkippedWhenAsked) {
    std::string system = NO_PRESETS;
    // Inserting OUT Z before the first symbol gives the controller a second output that no rule
    // drives.
    system.insert(system.find("SYMBOL LOW OF X"), "OUT Z (0, 10)\n");
    testing::TempDirectory other;
    const std::vector<std::string> files{other.writeFile("z.sys", system)};
    ASSERT_TRUE(driver.loadSegments(files)) << ::testing::PrintToString(messages.lines);
    // Only the last weight is set, the one for the gain-change method.
    settings.actionWeights = {0, 0, 0, 0, 0, 1};
    std::vector<std::string> changes;
    driver.setIterationListener([&](const AdaptDriver& d) { changes.push_back(d.currentCandidate()->changeText()); });
    const auto changesOf = [&](const char* output) {
        // Counts the change texts that name the given output.
        return std::ranges::count_if(changes, [&](const std::string& c) { return c.find(output) != std::string::npos; });
    };

    run(20);
    // Without skipping, some gain changes on Z are scored.
    EXPECT_GT(changesOf("For output Z"), 0);
    EXPECT_EQ(driver.statistics().methodTable().find("Not scored"), std::string::npos);

    // From here unchanged candidates are bred again, so every one of the 20 iterations of the next
    // run changes Y.
    settings.skipUnchanged = true;
    changes.clear();
    run(40);  // iterations 21 to 40
    EXPECT_EQ(changesOf("For output Z"), 0);
    EXPECT_EQ(changesOf("For output Y"), 20);
    const std::string table = driver.statistics().methodTable();
    // In the not-scored line CHANGE_RULES shows 0, and ALTER_OUTPUT_GAIN is never followed by a
    // count of 0.
    EXPECT_NE(table.find("Not scored, computing as their parent: CHANGE_RULES. 0,"), std::string::npos) << table;
    EXPECT_EQ(table.find("ALTER_OUTPUT_GAIN. 0"), std::string::npos) << table;
}

// Without a cycle time the clock would not move: adapt mode says so.
TEST_F(AdaptDriverTest, AnAdaptSegmentWithoutACycleTimeIsRefused) {
    std::string system = NO_PRESETS;
    // Erases the 16 characters "CYCLE_TIME 0.06\n" of the controller only, found through the END
    // CTL that follows; the plant keeps its own cycle time.
    system.erase(system.find("CYCLE_TIME 0.06\nEND CTL"), 16);
    testing::TempDirectory other;
    const std::vector<std::string> files{other.writeFile("a.sys", system)};
    ASSERT_TRUE(driver.loadSegments(files));
    run(3);
    EXPECT_EQ(driver.iteration(), 0);
    // The refusal comes before any iteration runs.
    EXPECT_EQ(messages.lines.back(), "give it a CYCLE_TIME to let time run");
}

// A segment loaded without a cycle time gets its 0 back after adapt mode.
TEST_F(AdaptDriverTest, EverySegmentGetsItsOwnCycleTimeBackAlsoZero) {
    std::string system = NO_PRESETS;
    // find returns the first CYCLE_TIME, the plant's, so segment 0 loses its cycle time while the
    // controller keeps 0.06.
    system.erase(system.find("CYCLE_TIME 0.06"), 16);
    testing::TempDirectory other;
    const std::vector<std::string> files{other.writeFile("b.sys", system)};
    ASSERT_TRUE(driver.loadSegments(files));
    run(3);
    EXPECT_EQ(driver.iteration(), 3);
    // After the run the plant's cycle time is 0 again and the controller's is 0.06.
    EXPECT_EQ(driver.segment(0)->cycleTime(), 0.0f);
    EXPECT_FLOAT_EQ(driver.segment(1)->cycleTime(), 0.06f);
}

TEST_F(AdaptDriverTest, AllActionWeightsZeroRefusesToStart) {
    ASSERT_TRUE(loadHeating());
    // With every weight at 0 no method can be drawn, so the run refuses to start.
    settings.actionWeights.fill(0);
    run(3);
    EXPECT_EQ(driver.iteration(), 0);
    EXPECT_EQ(messages.lines.back(), "give one a weight in the Method menu");
}

TEST_F(AdaptDriverTest, OnlyTheCycleTimeWeightMakesOnlyCycleTimeCandidates) {
    ASSERT_TRUE(loadHeating());
    // Only the fifth weight, the one for the cycle-time method, is set.
    settings.actionWeights = {0, 0, 0, 0, 1, 0};
    std::vector<std::string> methods;
    driver.setIterationListener([&](const AdaptDriver& d) { methods.push_back(d.currentCandidate()->methodName()); });
    run(6);
    ASSERT_EQ(methods.size(), 6u);
    // The first candidate is the initial clone, whatever the weights are.
    EXPECT_EQ(methods[0], "INITIAL_CLONE.");
    for (std::size_t i = 1; i < methods.size(); ++i) EXPECT_EQ(methods[i], "ALTER_CYCLE_TIME.");
    // The segments get their own cycle times back afterwards.
    EXPECT_FLOAT_EQ(driver.segment(0)->cycleTime(), 0.06f);
}

TEST_F(AdaptDriverTest, IterationPauseReadsKeys) {
    ASSERT_TRUE(loadHeating());
    // -1 asks for a pause after every iteration.
    driver.iterationDelay = -1;
    // Two pauses read keys, first 'x' and then Alt-C; Alt-C sets both delays to 0, so iteration 3
    // ends without a pause.
    driver.keys = {'x', KEY_ALT_C};
    run(3);
    EXPECT_EQ(driver.iteration(), 3);
    ASSERT_EQ(driver.pauseLines.size(), 2u);
    EXPECT_EQ(driver.pauseLines[0], "Iteration done: C,AltC-Continue F1-Help F10-Menu AltQ-Quit ");
    EXPECT_EQ(driver.iterationDelay, 0.0f);
    EXPECT_EQ(driver.cycleDelay, 0.0f);
}

TEST_F(AdaptDriverTest, PauseKeys) {
    ASSERT_TRUE(loadHeating());
    // 'C' continues with the delays as they were. Alt-A also asks for a pause after every cycle
    // (cycleDelay -1). Alt-X ends the run after the first iteration.
    const struct {
        int key;
        float iterationDelay, cycleDelay;
        int16_t iterations;
    } cases[] = {
        {'C', -1, 0, 4},
        {KEY_ALT_A, -1, -1, 4},
        {KEY_ALT_X, -1, 0, 1},
    };
    for (const auto& c : cases) {
        // Resetting starts each case again from iteration 0.
        driver.resetAdaptList();
        driver.iterationDelay = -1;
        driver.cycleDelay = 0;
        driver.keys = {c.key};
        run(4);
        EXPECT_EQ(driver.iteration(), c.iterations) << c.key;
        EXPECT_EQ(driver.iterationDelay, c.iterationDelay) << c.key;
        EXPECT_EQ(driver.cycleDelay, c.cycleDelay) << c.key;
    }
}

// Delays and warm-ups far beyond their counts are held within them, as the
// clock and the step counter can take them.
TEST(AdaptDriverCountsTest, DelaysAndWarmUpsAreHeldWithinTheirCounts) {
    // delaySeconds truncates to whole seconds and clamps. Negative values and NaN give 0, 2.9
    // gives 2, and anything from 2^32 up, infinity included, gives 4294967295. MAX_DELAY_SECONDS
    // maps to 4294967040, the largest float below 2^32.
    const struct {
        float seconds;
        unsigned whole;
    } delays[] = {
        {0.0f, 0}, {-1.0f, 0}, {2.9f, 2}, {3e9f, 3000000000u},
        {AdaptDriver::MAX_DELAY_SECONDS, 4294967040u}, {4294967296.0f, 4294967295u}, {1e30f, 4294967295u},
        {std::numeric_limits<float>::infinity(), 4294967295u}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& d : delays) EXPECT_EQ(AdaptDriver::delaySeconds(d.seconds), d.whole) << d.seconds;

    // warmUpSteps is testTime divided by cycleTime, truncated: 2.0 / 0.3 is 6.67 and gives 6. A
    // zero or negative cycle time gives 0, and quotients beyond the int32 range are held at
    // 2147483647.
    const struct {
        float testTime, cycleTime;
        int32_t steps;
    } warmUps[] = {
        {2.0f, 0.3f, 6},  // 6.67 steps, truncated
        {0.0f, 0.06f, 0},
        {1.0f, 0.0f, 0},
        {1.0f, -0.5f, 0},
        {Settings::MAX_TEST_TIME, 0.0009765625f, 1024000000},
        {1e12f, 0.06f, 2147483647},
        {1.0f, 1e-30f, 2147483647},
        {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 2147483647},
    };
    for (const auto& w : warmUps)
        EXPECT_EQ(AdaptDriver::warmUpSteps(w.testTime, w.cycleTime), w.steps) << w.testTime << " / " << w.cycleTime;
}

// A key ends a delay of any length as it would end a pause; the pause that
// follows takes it.
TEST_F(AdaptDriverTest, AKeyEndsAWaitAndThePauseTakesIt) {
    ASSERT_TRUE(loadHeating());
    const struct {
        const char* name;
        float iterationDelay, cycleDelay;
    } cases[] = {
        {"cycle delay", 0.0f, 3e9f},
        {"iteration delay", 3e9f, 0.0f},
    };
    // From here keyWaiting follows the manual clock in both cases.
    driver.keyClock = &clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDriver& d = driver;
        d.resetAdaptList();
        d.pauseLines.clear();
        d.iterationDelay = c.iterationDelay;
        d.cycleDelay = c.cycleDelay;
        // The key arrives 7 slept seconds after the case starts; a delay of 3e9 s would sleep far
        // longer, so the key has to cut the delay short.
        d.keyAtSecond = clock.secondsSlept() + 7;
        d.keyTaken = false;
        // The single pause reads Alt-C, so the second iteration runs without waiting again.
        d.keys = {KEY_ALT_C};  // both delays 0
        run(2);
        // The clock slept exactly up to the key's second, so the delay ended as soon as the key
        // was waiting.
        EXPECT_EQ(clock.secondsSlept(), d.keyAtSecond);
        ASSERT_EQ(d.pauseLines.size(), 1u);
        // In both cases the pause comes at the end of a cycle, even when the iteration delay was
        // the one waiting.
        EXPECT_EQ(d.pauseLines[0], "Cycle done: C,AltC-Continue F1-Help F10-Menu AltQ-Quit ");
        EXPECT_EQ(d.iteration(), 2);
        EXPECT_EQ(d.cycleDelay, 0.0f);
    }
}

TEST_F(AdaptDriverTest, ASecondRunAfterAResetStartsWithTheInitialClone) {
    ASSERT_TRUE(loadHeating());
    run(3);
    // Resetting empties the best list, so the next run starts again at iteration 1 with the
    // initial clone.
    driver.resetAdaptList();
    EXPECT_EQ(driver.bestList().itemCount(), 0);
    run(1);
    EXPECT_EQ(driver.iteration(), 1);
    EXPECT_EQ(driver.currentCandidate()->methodName(), "INITIAL_CLONE.");
}

TEST_F(AdaptDriverTest, AFileThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
    ASSERT_TRUE(loadHeating());
    // A directory that does not exist makes the log impossible to write.
    settings.adaptLogFile = file("missing/adapt.log");
    run(4);
    EXPECT_EQ(driver.iteration(), 4);
    // Each report starts with the file's path; four iterations bring exactly one, and the plot
    // file still gets its four lines.
    const auto reports = std::count_if(messages.lines.begin(), messages.lines.end(), [&](const std::string& line) {
        return line.rfind(settings.adaptLogFile, 0) == 0;
    });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(testing::textLines(testing::fileText(settings.plotDataFile)).size(), 4u);
}

TEST_F(AdaptDriverTest, StatisticsBeforeAnyRunHaveTwelveMethodLinesOfZeros) {
    ASSERT_TRUE(loadHeating());
    // Each call appends a report to the file rather than replacing it.
    driver.writeStatistics();
    driver.writeStatistics();
    const std::vector<std::string> lines = testing::textLines(testing::fileText(settings.statisticReportFile));
    ASSERT_EQ(lines.size(), 34u);  // two reports of seventeen lines
    EXPECT_EQ(lines[0], "Iteration=   0 Items= 0 Best=0.0000 Last=0.0000 Worst=0.0000 Good=  0 Bad=  0");
    EXPECT_EQ(lines[4], "Method                Times   Good/   %    Bad    Max    Min    Avg  StdDev");
    EXPECT_EQ(lines[5], "CHANGE_RULES.             0      0/ 0.0      0  0.000  0.000  0.000  0.0000");
    EXPECT_EQ(lines[6].substr(0, 20), "ADJUST_INPUT_SET.   ");
    EXPECT_EQ(lines[7].substr(0, 20), "  MUTATE            ");
    EXPECT_EQ(lines[12].substr(0, 20), "  CHANGE_TRUTH      ");
    EXPECT_EQ(lines[16].substr(0, 20), "ALTER_OUTPUT_GAIN.  ");
    EXPECT_EQ(lines[17], lines[0]);
}

TEST_F(AdaptDriverTest, ReportsRestoredMembers) {
    ASSERT_TRUE(loadHeating());
    // -1 reports every member; an index past the members, such as 7 after three iterations, gives
    // false.
    EXPECT_FALSE(driver.reportMembers(-1));  // an empty list writes nothing
    run(3);
    EXPECT_FALSE(driver.reportMembers(7));
    EXPECT_TRUE(driver.reportMembers(0));
    EXPECT_EQ(testing::fileText(settings.adaptReportFile).rfind("Cycle=", 0), 0u);
    EXPECT_TRUE(driver.reportMembers(-1));
}

TEST_F(AdaptDriverTest, UsingABestMemberPutsItInThePlaceOfTheAdaptSegment) {
    ASSERT_TRUE(loadHeating());
    run(4);
    // 20 is beyond the members of a four-iteration list, so nothing is used.
    EXPECT_FALSE(driver.useBestItem(20));
    ASSERT_TRUE(driver.useBestItem(0));
    // The best member takes the place of segment 1, the adapt segment; useOriginalSegment puts the
    // source segment back.
    EXPECT_NE(driver.segment(1), driver.sourceSegment());
    driver.useOriginalSegment();
    EXPECT_EQ(driver.segment(1), driver.sourceSegment());
}

// Runs the example for some iterations with a seed; returns the four files.
std::vector<std::string> seededRun(uint32_t seed, const std::filesystem::path& directory) {
    // Builds its own clock, settings and driver, so two calls share nothing but the example file;
    // the detail log is on as well.
    ManualClock clock;
    testing::CollectingMessageSink messages;
    Settings settings;
    settings.testTime = 1.0f;
    settings.enableAdaptLog = settings.enableDetailAdaptLog = settings.enablePlotDataLog = true;
    settings.adaptLogFile = (directory / "a.log").string();
    settings.plotDataFile = (directory / "a.dat").string();
    settings.adaptReportFile = (directory / "a.rpt").string();
    settings.statisticReportFile = (directory / "a.sta").string();
    SettingsReader reader(settings, nullptr, &messages, nullptr, nullptr);
    RandomGenerator random(seed);
    OffscreenShell screen(messages, settings);
    AdaptDriver driver(clock, screen.dialogs(), messages, reader, settings, screen.monitor(), random);
    driver.setConsole(nullptr);
    driver.setSimulatedTime(true);
    driver.setTimeIncrement(0.06f);
    const std::vector<std::string> files{HEATING};
    driver.loadSegments(files);
    driver.maxIteration = 25;
    driver.runAdaptMode();
    // The files are closed after the members and statistics are written, before they are read
    // back.
    driver.reportMembers(-1);
    driver.writeStatistics();
    driver.closeAdaptFiles();
    return {testing::fileText(settings.adaptLogFile), testing::fileText(settings.plotDataFile),
            testing::fileText(settings.adaptReportFile), testing::fileText(settings.statisticReportFile)};
}

TEST(AdaptReproducibilityTest, TheSameSeedGivesTheSameFiles) {
    testing::TempDirectory first, second, third;
    const auto a = seededRun(7, first.path());
    const auto b = seededRun(7, second.path());
    const auto c = seededRun(8, third.path());
    for (std::size_t f = 0; f < a.size(); ++f) {
        // Each of the four files must hold something, so two empty files cannot pass as equal.
        EXPECT_FALSE(a[f].empty()) << f;
        EXPECT_EQ(a[f], b[f]) << "file " << f;
    }
    // A different seed changes the adapt log.
    EXPECT_NE(a[0], c[0]);
}

TEST_F(AdaptDriverTest, LowMemoryIsLookedForOnceASecondAtMost) {
    ASSERT_TRUE(loadHeating());
    // 1000 bytes of free memory makes the driver warn.
    driver.freeMemory = 1000;
    run(4);  // the clock stands still
    EXPECT_EQ(driver.memoryReads, 1);
    // After one second on the clock the next run reads memory once more; each of the two reads
    // warns.
    clock.advanceHundredths(100);
    run(8);  // four more
    EXPECT_EQ(driver.memoryReads, 2);
    EXPECT_EQ(std::count(messages.lines.begin(), messages.lines.end(), "Warning: Not enough memory left"), 2);
}

// The count of an unlimited run goes on past 32,767, and a limit set
// afterwards still ends the next run.
TEST_F(AdaptDriverTest, TheIterationCountGoesOnPast32767) {
    testing::TempDirectory other;
    const std::vector<std::string> files{other.writeFile("nopresets.sys", NO_PRESETS)};
    ASSERT_TRUE(driver.loadSegments(files));
    // The logs are off and each candidate takes one step, which keeps 32,767 iterations short.
    settings.enableAdaptLog = false;
    settings.enablePlotDataLog = false;
    settings.testTime = 0.0f;  // one step per candidate
    settings.evalSamples = 1;
    // run takes an int16_t, so 32767 is the largest limit it can pass.
    run(32767);
    run(32767);  // the limit is already reached: this run ends after one iteration
    // The 32767 iterations of the first run plus the single iteration of the second: the count
    // goes past the int16_t range.
    EXPECT_EQ(driver.iteration(), 32768);
}

}  // namespace
}  // namespace tavrel
