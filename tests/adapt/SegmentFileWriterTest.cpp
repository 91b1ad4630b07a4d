/*
 * Tests writeSegmentFile, which writes a tuned AdaptSegment back into a copy of the system file it
 * came from. The fixture writes a plant-then-controller system file to a temporary directory,
 * loads the CTL block on its own and wraps it in an AdaptSegment. reload takes the CTL block back
 * out of the written file so it can be loaded again. The tests cover matching behaviour, the exact
 * text written, rules left out, a missing block, and write failures injected one call at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "adapt/AdaptContext.h"
#include "adapt/AdaptSegment.h"
#include "adapt/SegmentFileWriter.h"
#include "engine/ScaledValue.h"
#include "settings/Settings.h"
#include "shell/runcontrol/OffscreenShell.h"
#include "tests/language/SegmentTestSupport.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TextFile.h"
#include "tests/support/WriteFaultSweep.h"

namespace tavrel {
namespace {

// The controller's block as its system file holds it, after "SEGMENT ".
constexpr const char* CONTROLLER = R"(CTL	! the controller
IN A (0, 10)
IN B (0, 10)
OUT Y (0, 10)
OUT Z (-5, 5)
CYCLE_TIME 0.1
SYMBOL LOW OF A (0, 0, 2, 5)
SYMBOL HIGH OF A (5, 8, 10, 10)
SYMBOL MID OF B (2, 4, 6, 8)
SYMBOL SMALL OF Y (0, 0, 1, 3)
SYMBOL BIG OF Y (7, 9, 10, 10, 1, 9.5)
SYMBOL UPZ OF Z (0, 2, 2, 4)
IF A IS LOW AND B IS MID THEN Y IS SMALL
IF A IS HIGH THEN Y IS BIG
IF B > 5 THEN Z IS UPZ
IF A < 3 THEN Z + 1
INITIALIZATION
  Y = 0 ;   ! an END inside a section is not the block's
END
PRESET
  Y = 5 ;
END
END CTL
)";

// A system file: the plant first, then the controller.
std::string systemText() {
    // The plant comes first, so the writer has to find the CTL block after another segment's
    // block.
    return std::string(R"(! heating plant and its controller
SIM_SEGMENT PLANT
IN Y (0, 10)
OUT A (0, 10)
SYMBOL LOW OF A (0, 0, 2, 5)
CYCLE_TIME 0.5
END PLANT

SEGMENT )") + CONTROLLER;
}

struct SegmentFileWriterTest : ::testing::Test {
    // The source path must be in sources before a test calls writeSegmentFile, because the writer
    // looks for the block in those files.
    SegmentFileWriterTest() {
        sources.push_back(directory.writeFile("ctl.sys", systemText()));
        // The tuned segment is built from the loaded CTL block, and its rules are decoded before
        // any test changes them.
        tuned = std::make_unique<AdaptSegment>(*loaded, context);
        tuned->decodeRules(true);
    }

    std::string path(const char* name) const { return (directory.path() / name).string(); }

    // The block the written file holds, loaded on its own.
    testing::LoadedSegment reload(const std::string& file) const {
        const std::string text = testing::fileText(file);
        // The written file starts with a comment line, so the block is found by its header text.
        const auto at = text.find("SEGMENT CTL");
        EXPECT_NE(at, std::string::npos) << text;
        // Dropping "SEGMENT " gives the same form as CONTROLLER, which loadSegment accepts.
        return testing::loadSegment(text.substr(at + std::strlen("SEGMENT ")));
    }

    testing::TempDirectory directory;
    std::vector<std::string> sources;
    testing::LoadedSegment loaded = testing::loadSegment(CONTROLLER);
    RandomGenerator random{5};
    testing::CollectingMessageSink console;
    Settings settings;
    OffscreenShell screen{console, settings};
    AdaptContext context{random, screen.monitor()};
    std::unique_ptr<AdaptSegment> tuned;
    std::string reason;
};

// Changed cycle time, gain, truth and a disabled rule: the written segment
// loads and computes what the tuned one does.
TEST_F(SegmentFileWriterTest, TheWrittenSegmentComputesWhatTheTunedOneDoes) {
    ASSERT_TRUE(loaded.loaded) << ::testing::PrintToString(loaded.lines());
    tuned->setCycleTime(0.25f);
    tuned->setOutputGain(0, 0.5f);
    tuned->ruleRecordAt(1)->enabled = false;
    const FuzzySet& low = tuned->antecedentSet(0);
    // Only the truth value changes to 30000; the corners and the center are passed back as they
    // were.
    tuned->reshapeSet(0, low.below(), low.low(), low.high(), low.above(), 30000, low.center());
    ASSERT_TRUE(tuned->decodeRules(true));

    const std::string file = path("tuned.sys");
    ASSERT_TRUE(writeSegmentFile(*tuned, sources, file, reason)) << reason;
    testing::LoadedSegment written = reload(file);
    ASSERT_TRUE(written.loaded) << ::testing::PrintToString(written.lines()) << testing::fileText(file);
    Segment& copy = *written;
    EXPECT_FLOAT_EQ(copy.cycleTime(), 0.25f);
    // CONTROLLER has four rules. Rule 1 is disabled and written as a comment, which leaves 3.
    EXPECT_EQ(copy.ruleCount(), 3);  // the disabled rule is a comment
    EXPECT_FLOAT_EQ(copy.declaredGain(0), 0.5f);
    EXPECT_NE(testing::fileText(file).find("\nGAIN Y 0.5\n"), std::string::npos);

    // A runs over 0.5, 2, 3.5 up to 9.5 (seven values) and B over 0.25, 2, 3.75 up to 9 (six
    // values). At each point both segments run one cycle, and their outputs must match exactly.
    for (float a = 0.5f; a < 10; a += 1.5f) {
        for (float b = 0.25f; b < 10; b += 1.75f) {
            for (Segment* s : {static_cast<Segment*>(tuned.get()), &copy}) {
                s->input(0)->assign(a);
                s->input(1)->assign(b);
                s->runCycle(0.1f);
            }
            for (int16_t k = 0; k < 2; ++k) {
                EXPECT_EQ(copy.output(k)->current(), tuned->output(k)->current())
                    << "output " << k << " at A=" << a << " B=" << b;
            }
        }
    }
}

TEST_F(SegmentFileWriterTest, OnlyTheBlocksRulesSetsAndCycleTimeAreWrittenAnew) {
    tuned->ruleRecordAt(1)->enabled = false;
    const std::string file = path("tuned.sys");
    ASSERT_TRUE(writeSegmentFile(*tuned, sources, file, reason)) << reason;
    const std::vector<std::string> lines = testing::textLines(testing::fileText(file));
    // The sections are written before CYCLE_TIME, and the END inside INITIALIZATION is kept. Every
    // symbol gets an explicit fifth value of 1, while BIG keeps its six values. The disabled rule
    // is written as a "! disabled:" comment.
    const std::vector<std::string> expected = {
        "! Segment CTL as tuned by adapt mode: score 0.0000, generation 0",
        "SEGMENT CTL\t! the controller",
        "IN A (0, 10)",
        "IN B (0, 10)",
        "OUT Y (0, 10)",
        "OUT Z (-5, 5)",
        "INITIALIZATION",
        "  Y = 0 ;   ! an END inside a section is not the block's",
        "END",
        "PRESET",
        "  Y = 5 ;",
        "END",
        "CYCLE_TIME 0.1",
        "SYMBOL LOW OF A (0, 0, 2, 5, 1)",
        "SYMBOL HIGH OF A (5, 8, 10, 10, 1)",
        "SYMBOL MID OF B (2, 4, 6, 8, 1)",
        "SYMBOL SMALL OF Y (0, 0, 1, 3, 1)",
        "SYMBOL BIG OF Y (7, 9, 10, 10, 1, 9.5)",
        "SYMBOL UPZ OF Z (0, 2, 2, 4, 1)",
        "IF A IS LOW AND B IS MID THEN Y IS SMALL",
        "! disabled: IF A IS HIGH THEN Y IS BIG",
        "IF B > 5 THEN Z IS UPZ",
        "IF A < 3 THEN Z + 1",
        "END CTL",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(SegmentFileWriterTest, ARuleNamingNoSymbolIsLeftOut) {
    // Symbol index 99 and output symbol -1 name nothing. Both rules are left out and the remaining
    // file still loads.
    tuned->ruleRecordAt(2)->symbol[1] = 99;  // B of "IF B > 5 THEN Z IS UPZ"
    tuned->ruleRecordAt(3)->outputSymbol = -1;
    const std::string file = path("tuned.sys");
    ASSERT_TRUE(writeSegmentFile(*tuned, sources, file, reason)) << reason;
    const std::string text = testing::fileText(file);
    EXPECT_NE(text.find("IF A IS HIGH THEN Y IS BIG\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("IF B"), std::string::npos) << text;
    EXPECT_EQ(text.find("Z + 1"), std::string::npos) << text;
    EXPECT_TRUE(reload(file).loaded);
}

TEST_F(SegmentFileWriterTest, ABlockNotInTheFilesIsReportedAndNothingWritten) {
    // One file holds only the plant and the other does not exist, so no CTL block can be found.
    const std::vector<std::string> others{directory.writeFile("plant.sys", "SIM_SEGMENT PLANT\nEND PLANT\n"),
                                          path("missing.sys")};
    const std::string file = path("tuned.sys");
    EXPECT_FALSE(writeSegmentFile(*tuned, others, file, reason));
    EXPECT_EQ(reason, "the block of segment CTL was not found in the files loaded");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Each call of writing failing in turn: the file is the old one or the new
// one, whole, and every failure gives its reason.
TEST_F(SegmentFileWriterTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    const std::string file = path("tuned.sys");
    std::string written;
    // The callback runs once per injected fault. Each run first resets the target to "old\n" so it
    // can tell whether the write changed the file. The run with error 0 records the full new text.
    testing::sweepWriteFaults([&](testing::FailingFileOperations& files, const testing::WriteFault& fault) {
        directory.writeFile("tuned.sys", "old\n");
        reason.clear();
        const bool ok = writeSegmentFile(*tuned, sources, file, reason, files);
        const std::string now = testing::fileText(file);
        if (fault.error == 0) written = now;
        if (ok) {
            EXPECT_EQ(now, written);
        } else {
            EXPECT_EQ(now, "old\n");
            // The reason carries the system's text for the injected error number.
            EXPECT_NE(reason.find(std::strerror(fault.error)), std::string::npos) << reason;
        }
    });
}

}  // namespace
}  // namespace tavrel
