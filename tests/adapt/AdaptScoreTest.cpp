#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adapt/AdaptDriver.h"
#include "adapt/AdaptSegment.h"
#include "core/Clock.h"
#include "core/RandomGenerator.h"
#include "engine/ScaledValue.h"
#include "language/Segment.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/runcontrol/OffscreenShell.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

// A score belongs to the candidate alone, and the segment file written of a
// best-list member computes exactly what the member did.

namespace tavrel {
namespace {

const std::string DETUNED = std::string(TAVREL_EXAMPLES) + "/heating/detuned.sys";

// A second plant: a tank filled through a valve and drained through its
// floor. The controller's gain is declared, so that tuning starts from it.
constexpr const char* TANK = R"(SIM_SEGMENT TANK
IN    VALVE  (0, 100)     ! inflow valve opening in percent
OUT   LEVEL  (0, 4)       ! water level in metres
OUT   TARGET (0, 4)
LOCAL DRAIN  (0, 1)
CYCLE_TIME 0.1
INITIALIZATION
  LEVEL = 1 ;
  TARGET = 2 ;
  DRAIN = 0.3 ;
POST_PROCESSING
  LEVEL = LEVEL + DELTA_TIME * ( 0.02 * VALVE - DRAIN * LEVEL ) ;
END
PRESET
  LEVEL = 1 ;  TARGET = 2 ;  DRAIN = 0.3 ;
END
PRESET
  LEVEL = 3.5 ;  TARGET = 1.5 ;  DRAIN = 0.6 ;
END
END TANK
SEGMENT FILL
IN  LEVEL  (0, 4)
IN  TARGET (0, 4)
IN  GAP    (-4, 4)
OUT VALVE  (0, 100)
CYCLE_TIME 0.1
SYMBOL LOW  OF GAP (-4, -4, -1, 0)
SYMBOL OK   OF GAP (-1, 0, 0, 1)
SYMBOL HIGH OF GAP (0, 1, 4, 4)
SYMBOL SHUT OF VALVE (0, 0, 10, 20)
SYMBOL HALF OF VALVE (20, 40, 40, 60)
SYMBOL FULL OF VALVE (60, 90, 100, 100)
GAIN VALVE 0.8
IF GAP IS LOW  THEN VALVE IS SHUT
IF GAP IS OK   THEN VALVE IS HALF
IF GAP IS HIGH THEN VALVE IS FULL
INITIALIZATION
  GAP = 0 ;
PRE_PROCESSING
  GAP = TARGET - LEVEL ;
END
END FILL
EVAL_SEGMENT SCORE
IN    LEVEL       (0, 4)
IN    TARGET      (0, 4)
LOCAL MISS        (0, 4)
OUT   EVAL_RESULT (0, 1)
INITIALIZATION
  MISS = 0 ;
  EVAL_RESULT = 0 ;
POST_PROCESSING
  IF LEVEL > TARGET THEN
    MISS = LEVEL - TARGET ;
  ELSE
    MISS = TARGET - LEVEL ;
  ENDIF
  EVAL_RESULT = 1 - MISS / 2 ;
END
END SCORE
)";

// A system split into three files at the controller's block, so that a
// written controller can be loaded in its place, in the same order.
struct SplitSystem {
    std::string plant, controller, score;
};

SplitSystem splitAt(const std::string& text, const std::string& controller) {
    const std::size_t begin = text.find("SEGMENT " + controller + "\n");
    const std::string end = "END " + controller + "\n";
    const std::size_t after = text.find(end, begin) + end.size();
    return {text.substr(0, begin), text.substr(begin, after - begin), text.substr(after)};
}

// The heating example as a user's segment might be written: its
// INITIALIZATION leaves the values the cycles carry as they are.
std::string heatingWithoutResets() {
    std::string text = testing::fileText(DETUNED);
    for (const char* reset : {"  CHANGE = 0 ;\n", "  ERROR = 0 ;\n", "  TREND = 0 ;\n", "  LAST_TEMP = 0 ;\n"}) {
        const std::size_t at = text.find(reset);
        if (at != std::string::npos) text.erase(at, std::string(reset).size());
    }
    return text;
}

// The settings of the README's tuning run (examples/heating/adapt.cfg).
void useTuningSettings(Settings& settings) {
    settings.testTime = 15.0f;
    settings.evalSamples = 20;
    settings.minScore = 0.2f;
    settings.maxBestItems = 10;
}

// A batch driver of its own, as tvrsim makes one.
struct Tuner {
    explicit Tuner(uint32_t seed) : random(seed) {
        useTuningSettings(settings);
        driver.setConsole(nullptr);
        driver.setSimulationOnly(true);
        driver.setSimulatedTime(true);
        driver.setTimeIncrement(0.06f);
    }

    bool load(const std::vector<std::string>& files) { return driver.loadSegments(files); }

    ManualClock clock;
    testing::CollectingMessageSink messages;
    Settings settings;
    SettingsReader reader{settings, nullptr, &messages, nullptr, nullptr};
    RandomGenerator random;
    OffscreenShell screen{messages, settings};
    AdaptDriver driver{clock, screen.dialogs(), messages, reader, settings, screen.monitor(), random};
};

// The score a system gets as adapt mode's first candidate: the adapt segment as loaded.
float scoreAsLoaded(const std::vector<std::string>& files) {
    Tuner fresh(1);
    if (!fresh.load(files)) return -1.0f;
    fresh.driver.maxIteration = 1;
    fresh.driver.runAdaptMode();
    return fresh.driver.bestList().itemCount() == 1 ? fresh.driver.bestList().item(0).score : -1.0f;
}

// The outputs of the segment in the adapt place, cycle by cycle, over the
// first preset run from the state loading left.
std::vector<uint16_t> outputCodes(AdaptDriver& driver, int32_t steps) {
    driver.restoreLoadedState();
    for (int16_t i = 0; i < driver.segmentCount(); ++i) {
        driver.segment(i)->runInitialization();
        driver.segment(i)->runPreset(0);
    }
    const Segment& controller = *driver.segment(driver.adaptIndex());
    driver.setTimeIncrement(controller.cycleTime());
    std::vector<uint16_t> codes;
    for (int32_t n = 0; n < steps; ++n) {
        driver.step();
        for (int16_t k = 0; k < controller.outputCount(); ++k) codes.push_back(controller.output(k)->current());
    }
    return codes;
}

TEST(AdaptScoreTest, EqualControllersBredAtDifferentIterationsGetEqualScores) {
    testing::TempDirectory directory;
    const std::string system = directory.writeFile("heating.sys", heatingWithoutResets());
    Tuner tuner(3);
    ASSERT_TRUE(tuner.load({system}));
    // Only rule switching: equal switch patterns are the same controller.
    // Every candidate runs every preset (a failed one would stop early,
    // scored on the presets it ran, as soon as the list is full).
    tuner.settings.actionWeights = {0, 0, 0, 1, 0, 0};
    tuner.settings.minScore = 0.0f;
    std::map<std::vector<bool>, std::vector<float>> scoresByPattern;
    tuner.driver.setIterationListener([&](const AdaptDriver& driver) {
        const AdaptSegment& candidate = *driver.currentCandidate();
        std::vector<bool> pattern;
        for (int16_t r = 0; r < candidate.ruleCount(); ++r) pattern.push_back(candidate.ruleRecordAt(r)->enabled);
        scoresByPattern[pattern].push_back(candidate.score());
    });
    tuner.driver.maxIteration = 120;
    tuner.driver.runAdaptMode();

    int repeated = 0;
    for (const auto& [pattern, scores] : scoresByPattern) {
        if (scores.size() < 2) continue;
        ++repeated;
        for (const float score : scores) EXPECT_EQ(score, scores.front());
    }
    EXPECT_GT(repeated, 5);
}

struct PlantCase {
    const char* name;
    std::string text;
    const char* controller;
};

// For several seeds and two plants: every member of the best list, written
// as a segment file and loaded in the controller's place, scores what the
// list holds, and the best one computes the tuned outputs cycle by cycle.
TEST(AdaptScoreTest, WrittenMembersScoreWhatTheListHolds) {
    const std::vector<PlantCase> plants = {{"heating", testing::fileText(DETUNED), "HEATCTL"},
                                           {"tank", TANK, "FILL"}};
    for (const PlantCase& plant : plants) {
        testing::TempDirectory directory;
        const SplitSystem split = splitAt(plant.text, plant.controller);
        const std::string plantFile = directory.writeFile("plant.sys", split.plant);
        const std::string controllerFile = directory.writeFile("controller.sys", split.controller);
        const std::string scoreFile = directory.writeFile("score.sys", split.score);
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(plant.name) + ", seed " + std::to_string(seed));
            Tuner tuner(seed);
            ASSERT_TRUE(tuner.load({plantFile, controllerFile, scoreFile}));
            tuner.driver.maxIteration = 60;
            tuner.driver.runAdaptMode();
            const BestList& list = tuner.driver.bestList();
            ASSERT_GT(list.itemCount(), 1);
            for (int16_t m = 0; m < list.itemCount(); ++m) {
                const std::string member = (directory.path() / ("member" + std::to_string(m) + ".sys")).string();
                std::string reason;
                ASSERT_TRUE(tuner.driver.writeBestMember(m, member, reason)) << reason;
                EXPECT_EQ(scoreAsLoaded({plantFile, member, scoreFile}), list.item(m).score) << "member " << m;
            }

            const std::string best = (directory.path() / "member0.sys").string();
            Tuner written(seed);
            ASSERT_TRUE(written.load({plantFile, best, scoreFile}));
            ASSERT_TRUE(tuner.driver.useBestItem(0));
            EXPECT_EQ(outputCodes(written.driver, 400), outputCodes(tuner.driver, 400));
        }
    }
}

// Before each candidate the whole system is put back as loading left it:
// values, clock and run records, whatever ran in between.
TEST(AdaptScoreTest, AScoreDoesNotDependOnWhatRanBefore) {
    testing::TempDirectory directory;
    const std::string system = directory.writeFile("heating.sys", heatingWithoutResets());
    const float asLoaded = scoreAsLoaded({system});
    ASSERT_GT(asLoaded, 0.0f);

    Tuner tuner(5);
    ASSERT_TRUE(tuner.load({system}));
    tuner.driver.setTimeIncrement(0.5f);
    for (int n = 0; n < 333; ++n) tuner.driver.step();  // a simulation before adapt mode
    tuner.driver.maxIteration = 1;
    tuner.driver.runAdaptMode();
    EXPECT_EQ(tuner.driver.bestList().item(0).score, asLoaded);
}

}  // namespace
}  // namespace tavrel
