/*
 * Tests for loading segment files into a SegmentSystem through the shared SystemFixture. They
 * cover the role each block keyword gives and how every input is linked: to another segment's
 * output, the clock, its own output or nothing. Also covered are warnings for inputs not fed
 * without feedback, configuration blocks, the segment limit and failing files. LoaderTest adds
 * countPosted, which counts collected lines by prefix. RecordingListener captures the line, column
 * and message of each error passed to the load options' listener.
 */
#include "run/ConfiguredSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/SourceErrorReporter.h"
#include "tests/run/SystemFixture.h"

namespace tavrel {
namespace {

using testing::SystemFixture;

class LoaderTest : public ::testing::Test, public SystemFixture {
protected:
    // Counts every collected line that starts with the prefix, across all loads of the fixture so
    // far.
    int countPosted(std::string_view prefix) const {
        return static_cast<int>(std::count_if(messages.lines.begin(), messages.lines.end(),
                                              [&](const std::string& line) {
                                                  return line.starts_with(prefix);
                                              }));
    }
};

std::string namedSegment(const std::string& keyword, const std::string& name,
                         const std::string& body = "LOCAL X (0, 1)\n") {
    // Builds a three-line block, or longer with a longer body, closed by END and the block's name.
    return keyword + " " + name + "\n" + body + "END " + name + "\n";
}

class RecordingListener final : public SourceErrorListener {
public:
    void sourceError(const SourceError& error) override {
        // Records each error as "line:column message", the format the tests compare against.
        places.push_back(std::to_string(error.line) + ":" + std::to_string(error.column) + " " +
                         std::string(error.message));
    }
    std::vector<std::string> places;
};

constexpr std::string_view SOURCE_SEGMENT = R"(
SEGMENT A
OUT SPEED (0, 100)
OUT CLOCK (0, 24)
OUT DELTA_TIME (0, 1)
END A
)";

// Every way an input can be linked, one input each.
constexpr std::string_view LINKED_SEGMENT = R"(
SIM_SEGMENT B
IN SPEED (0, 100)
IN CLOCK (0, 24)
IN NOWHERE (0, 1)
INOUT LEVEL (0, 10)
IN DELTA_TIME (0, 1)
IN TIME (0, 86400)
IN DATE (0, 365)
END B
)";

TEST_F(LoaderTest, LinksInputsByNameAfterEachFile) {
    ASSERT_TRUE(load(SOURCE_SEGMENT, "a.seg"));
    EXPECT_EQ(system.segmentCount(), 1);
    EXPECT_EQ(system.runRecord(0).role, SegmentRole::NORMAL);
    EXPECT_FALSE(system.feedback());

    ASSERT_TRUE(load(LINKED_SEGMENT, "b.seg"));
    ASSERT_EQ(system.segmentCount(), 2);
    EXPECT_EQ(system.runRecord(1).role, SegmentRole::EMULATION);
    EXPECT_TRUE(system.feedback());
    EXPECT_EQ(system.emulationSegment(), system.segment(1));

    struct Case {
        const char* input;
        int8_t source;
        int16_t sourceIndex;
    };
    // source holds a segment index or SOURCE_CLOCK/SOURCE_NONE, and sourceIndex the output or
    // clock quantity within it. CLOCK goes to the clock although A has an output CLOCK. DELTA_TIME
    // links to A's output 2. The INOUT LEVEL reads segment 1, B itself.
    const Case cases[] = {
        {"SPEED", 0, 0},           // output 0 of segment A
        {"CLOCK", SOURCE_CLOCK, 1},  // the clock wins over A's output CLOCK
        {"NOWHERE", SOURCE_NONE, -1},
        {"LEVEL", 1, 0},           // its own output side
        {"DELTA_TIME", 0, 2},      // not a clock quantity
        {"TIME", SOURCE_CLOCK, 2},
        {"DATE", SOURCE_CLOCK, 3},
    };
    const Segment& b = segment(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Variables are looked up with a trailing blank appended, the form in which the names are
        // stored.
        const int16_t input = b.variable(b.findVariable(std::string(c.input) + " ")).inputIndex;
        ASSERT_GE(input, 0);
        EXPECT_EQ(system.runRecord(1).source[input], c.source);
        EXPECT_EQ(system.runRecord(1).sourceIndex[input], c.sourceIndex);
    }
}

TEST_F(LoaderTest, UnconnectedInputsKeepTheirValueInASimulationOnlySystem) {
    system.setSimulationOnly(true);
    ASSERT_TRUE(load(SOURCE_SEGMENT, "a.seg"));
    ASSERT_TRUE(load(LINKED_SEGMENT, "b.seg"));
    const Segment& b = segment(1);
    const int16_t input = b.variable(b.findVariable("NOWHERE ")).inputIndex;
    // In a simulation-only system an input with no matching output keeps its own value instead of
    // staying unlinked.
    EXPECT_EQ(system.runRecord(1).source[input], SOURCE_OWN);
    EXPECT_EQ(system.runRecord(1).sourceIndex[input], -1);
}

TEST_F(LoaderTest, OneSegmentSystemStartsUnconnected) {
    ASSERT_TRUE(load(LINKED_SEGMENT));
    // With one segment, every input stays unlinked, even CLOCK, TIME and DATE, which the first
    // test links to the clock once a second segment is loaded.
    for (int16_t j = 0; j < segment(0).inputCount(); ++j) {
        EXPECT_EQ(system.runRecord(0).source[j], SOURCE_NONE);
        EXPECT_EQ(system.runRecord(0).sourceIndex[j], -1);
    }
}

// An input linked to another segment's output reads it only while feedback
// is on: without a FEEDBACK or SIM_SEGMENT block the load says so, once per
// input. Clock inputs, own outputs (INOUT) and unmatched names are fed as
// they always are and go unmentioned.
TEST_F(LoaderTest, InputsNamedLikeAnotherSegmentsOutputButNotFedAreNamedOnce) {
    const std::string plain = namedSegment("SEGMENT", "A", "OUT SPEED (0, 100)\nOUT LEVEL (0, 10)\n");
    const std::string plant = namedSegment("FEEDBACK", "A", "OUT SPEED (0, 100)\n");
    const std::string reader = namedSegment(
        "SEGMENT", "B", "IN SPEED (0, 100)\nIN TIME (0, 86400)\nINOUT X (0, 1)\nIN NOWHERE (0, 1)\nIN LEVEL (0, 10)\n");
    const std::string later = namedSegment("SEGMENT", "C", "IN SPEED (0, 100)\n");
    const std::string speedToB = "Warning: A.SPEED does not feed B.SPEED (no FEEDBACK segment)";
    const std::string levelToB = "Warning: A.LEVEL does not feed B.LEVEL (no FEEDBACK segment)";
    const std::string speedToC = "Warning: A.SPEED does not feed C.SPEED (no FEEDBACK segment)";
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> warnings;
    };
    // Warnings name only outputs of another segment matched by plain inputs, whichever file loads
    // first. A third file adds only its own warning and repeats none. A FEEDBACK block, loaded
    // before or after, silences them all.
    const Case cases[] = {
        {"two plain segments", {plain, reader}, {speedToB, levelToB}},
        {"in one file", {plain + reader}, {speedToB, levelToB}},
        {"the reader first", {reader, plain}, {speedToB, levelToB}},
        {"a third file names only its own", {plain, reader, later}, {speedToB, levelToB, speedToC}},
        {"a plant feeds", {plant, reader}, {}},
        {"a plant loaded later feeds", {reader, plant}, {}},
        {"one segment is not linked", {reader}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture so segments and posted lines do not carry over between
        // cases.
        SystemFixture fixture;
        for (const std::string& file : c.files) ASSERT_TRUE(fixture.load(file));
        std::vector<std::string> warnings;
        for (const std::string& line : fixture.messages.lines) {
            if (line.starts_with("Warning")) warnings.push_back(line);
        }
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST_F(LoaderTest, OneFileMayHoldSeveralBlocksEachWithItsOwnRecord) {
    ASSERT_TRUE(load(namedSegment("SEGMENT", "CONTROL") + namedSegment("FEEDBACK", "PLANT") +
                     namedSegment("EVAL_SEGMENT", "SCORE")));
    ASSERT_EQ(system.segmentCount(), 3);
    EXPECT_EQ(system.runRecord(0).role, SegmentRole::NORMAL);
    // FEEDBACK gives the same EMULATION role as SIM_SEGMENT, and EVAL_SEGMENT gives EVALUATION.
    EXPECT_EQ(system.runRecord(1).role, SegmentRole::EMULATION);
    EXPECT_EQ(system.runRecord(2).role, SegmentRole::EVALUATION);
    EXPECT_EQ(segment(2).name(), "SCORE");
    EXPECT_EQ(system.emulationSegment(), system.segment(1));
    // Three blocks in one file still post a single "Parsing file: " line.
    EXPECT_EQ(countPosted("Parsing file: "), 1);
}

TEST_F(LoaderTest, BlocksClosedByABareEndFollowOneAnother) {
    ASSERT_TRUE(load("SEGMENT CONTROL\nLOCAL X (0, 1)\nEND\nSIM_SEGMENT PLANT\nLOCAL Y (0, 1)\nEND\n"));
    ASSERT_EQ(system.segmentCount(), 2);
    EXPECT_EQ(segment(1).name(), "PLANT");
    EXPECT_EQ(system.runRecord(1).role, SegmentRole::EMULATION);
}

TEST_F(LoaderTest, ConfigurationBlockIsAppliedAndLoadingGoesOn) {
    ASSERT_TRUE(load("! settings first\nCONFIGURATION\nTEST_TIME = 3.5;\nEND_CONFIGURATION\n" +
                     namedSegment("SEGMENT", "AFTER")));
    // The configuration block is applied to settings before the segment after it loads.
    EXPECT_EQ(settings.testTime, 3.5f);
    ASSERT_EQ(system.segmentCount(), 1);
    EXPECT_EQ(segment(0).name(), "AFTER");
}

TEST_F(LoaderTest, SettingsErrorsDoNotFailTheFile) {
    ASSERT_TRUE(load("CONFIGURATION\nNO_SUCH_KEY = 1;\nEND_CONFIGURATION\n" +
                     namedSegment("SEGMENT", "AFTER")));
    EXPECT_EQ(system.segmentCount(), 1);
}

TEST_F(LoaderTest, SecondOfThreeFilesFailingStopsTheLoad) {
    const std::vector<std::string> files = {
        directory.writeFile("one.seg", namedSegment("SEGMENT", "ONE")),
        directory.writeFile("two.seg", namedSegment("SEGMENT", "TWO", "LOCAL X (0, 1)\nBOGUS\n")),
        directory.writeFile("three.seg", namedSegment("SEGMENT", "THREE")),
    };
    // The second file fails on BOGUS, so loading stops before the third file, which is never
    // parsed.
    EXPECT_FALSE(system.loadSegments(files));
    EXPECT_EQ(system.segmentCount(), 1);
    EXPECT_EQ(system.segment(1), nullptr);  // the half-built segment was released
    EXPECT_EQ(countPosted("Parsing file: "), 2);
    EXPECT_TRUE(posted("    Error Invalid key name"));
}

TEST_F(LoaderTest, EleventhSegmentIsRefusedAndTheTenStay) {
    std::string text;
    for (int i = 0; i < 11; ++i) text += namedSegment("SEGMENT", "S" + std::to_string(i));
    RecordingListener listener;
    system.loadOptions().errorListener = &listener;
    EXPECT_FALSE(load(text));
    EXPECT_EQ(system.segmentCount(), SegmentSystem::MAX_SEGMENTS);
    EXPECT_TRUE(posted("Exceeded maximum number of segments 10"));
    ASSERT_EQ(listener.places.size(), 1u);
    EXPECT_EQ(listener.places[0], "31:1 Exceeded maximum number of segments 10");
    EXPECT_EQ(segment(9).name(), "S9");
    // The ten kept segments must still run after the refused one.
    system.step();  // the ten still run
}

TEST_F(LoaderTest, WordThatIsNoBlockKeywordFailsTheFile) {
    RecordingListener listener;
    system.loadOptions().errorListener = &listener;
    // A bare segment block: its name stands where a block keyword must.
    EXPECT_FALSE(load("\n  MIXER\nIN TEMP (0, 100)\nEND MIXER\n"));
    EXPECT_EQ(system.segmentCount(), 0);
    EXPECT_TRUE(posted("  MIXER"));
    EXPECT_TRUE(posted("  ^"));
    EXPECT_TRUE(posted("    Error Invalid key name"));
    ASSERT_EQ(listener.places.size(), 1u);
    EXPECT_EQ(listener.places[0], "2:3 Invalid key name");
}

TEST_F(LoaderTest, FilesThatCannotBeReadFail) {
    EXPECT_FALSE(system.loadFile((directory.path() / "missing.seg").string()));
    EXPECT_TRUE(posted("Error opening file"));
    // A directory fails like a missing file and adds no segment.
    EXPECT_FALSE(system.loadFile(directory.path().string()));  // a directory
    EXPECT_EQ(system.segmentCount(), 0);
}

TEST_F(LoaderTest, EmptyFileLoadsNothing) {
    EXPECT_TRUE(load(""));
    // Empty and comment-only files both count as loaded.
    EXPECT_TRUE(load("! only a comment\n\n"));
    EXPECT_EQ(system.segmentCount(), 0);
}

TEST_F(LoaderTest, MaxPresetCountIsTheLargestOfAllSegments) {
    const std::string presets = "LOCAL X (0, 1)\nPRESET X = 1 ; END\nPRESET X = 0 ; END\n";
    ASSERT_TRUE(load(namedSegment("SEGMENT", "TWO", presets) + namedSegment("SEGMENT", "NONE")));
    // TWO has two PRESET blocks and NONE has none, so the maximum is 2.
    EXPECT_EQ(system.maxPresetCount(), 2);
}

TEST_F(LoaderTest, SegmentsOfAFailedFileStayLinked) {
    const std::string text = std::string(SOURCE_SEGMENT) + std::string(LINKED_SEGMENT) + "JUNK\n";
    EXPECT_FALSE(load(text));
    ASSERT_EQ(system.segmentCount(), 2);
    // Both blocks loaded before JUNK are kept and linked: B's first input reads from segment 0.
    EXPECT_EQ(system.runRecord(1).source[0], 0);
}

}  // namespace
}  // namespace tavrel
