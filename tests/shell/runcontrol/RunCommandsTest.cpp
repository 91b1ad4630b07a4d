/*
 * Tests run-control commands on a two-segment system: preset, reset and zero-input keys, rate
 * keys, report keys, pick lists, the setters for rate and time mode, prompt and status text, and
 * the Segment menu. Each test starts from the fixture's freshly loaded TWO_SEGMENTS. Scripted keys
 * are queued in typed before runLoop, handleKey or a menu reads them. Values are read back by
 * variable name and decoded to scaled units. The expected values show B's TALLY input tied to A's
 * TALLY output and B's TIME input fed from the clock.
 */
#include <string>

#include <gtest/gtest.h>

#include "RunControlFixture.h"
#include "core/KeyCodes.h"
#include "shell/monitor/SegmentReports.h"
#include "shell/runcontrol/SegmentMenu.h"

namespace tavrel::testing {
namespace {

// A has two presets, B three; preset k sets LAST to k + 1 and counts
// itself in COUNT.
constexpr std::string_view TWO_SEGMENTS = R"(
SEGMENT A
IN    X     (0, 10)
OUT   TALLY (0, 1000)
LOCAL L     (0, 10)
LOCAL LAST  (0, 10)
LOCAL COUNT (0, 10)
CYCLE_TIME 0.06
INITIALIZATION
  L = 5 ;
END
PRESET
  TALLY = 1 ;  LAST = 1 ;  COUNT = COUNT + 1 ;
END
PRESET
  TALLY = 2 ;  LAST = 2 ;  COUNT = COUNT + 1 ;
END
END A
SEGMENT B
IN    TALLY (0, 1000)
IN    TIME  (0, 86400)
OUT   SUM   (0, 10000)
LOCAL L     (0, 10)
LOCAL LAST  (0, 10)
LOCAL COUNT (0, 10)
CYCLE_TIME 0.1
INITIALIZATION
  L = 5 ;
END
PRESET
  LAST = 1 ;  COUNT = COUNT + 1 ;
END
PRESET
  LAST = 2 ;  COUNT = COUNT + 1 ;
END
PRESET
  LAST = 3 ;  COUNT = COUNT + 1 ;
END
END B
)";

class RunCommandsTest : public RunControlTest {
protected:
    // If loading fails, every posted message line is joined into the failure text.
    RunCommandsTest() {
        const bool loaded = load(TWO_SEGMENTS);
        std::string posted;
        for (const std::string& line : dialogs.messages().items()) posted += line + "\n";
        EXPECT_TRUE(loaded) << posted;
    }

    // Looks the variable up by its name followed by one blank, then returns its scaled value by
    // reference so that tests can set it directly.
    ScaledValue& value(int16_t s, const char* name) {
        Segment& seg = segment(s);
        return *seg.variable(seg.findVariable(std::string(name) + " ")).value;
    }
    float decoded(int16_t s, const char* name) {
        const ScaledValue& v = value(s, name);
        return v.decode(v.current());
    }
};

TEST_F(RunCommandsTest, F8CyclesThroughThePresetsOfTheLargestCount) {
    struct Case {
        int presses;
        float lastA, countA, lastB, countB;
    };
    // A: presets 0, 1, (none), 0. B: 0, 1, 2, 0.
    const Case cases[] = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 2, 2, 3, 3}, {4, 1, 3, 1, 4}};
    for (const Case& c : cases) {
        // A new system for each case, so COUNT starts from its loaded value; it shares the
        // fixture's clock, dialogs and monitor.
        RunControlSystem fresh(clock, dialogs, settingsReader, settings, monitor);
        fresh.setConsole(nullptr);
        ASSERT_TRUE(fresh.loadFile(directory.writeFile("presets.tvr", TWO_SEGMENTS)));
        for (int i = 0; i < c.presses; ++i) typed.add({KEY_F8});
        // Esc after the F8 presses ends runLoop.
        typed.add({27});
        fresh.runLoop(RunMode::SIM);
        const auto decodedIn = [&fresh](int16_t s, const char* name) {
            const Segment& seg = *fresh.segment(s);
            const ScaledValue& v = *seg.variable(seg.findVariable(std::string(name) + " ")).value;
            return v.decode(v.current());
        };
        EXPECT_NEAR(decodedIn(0, "LAST"), c.lastA, 0.01) << c.presses;
        EXPECT_NEAR(decodedIn(0, "COUNT"), c.countA, 0.01) << c.presses;
        EXPECT_NEAR(decodedIn(1, "LAST"), c.lastB, 0.01) << c.presses;
        EXPECT_NEAR(decodedIn(1, "COUNT"), c.countB, 0.01) << c.presses;
    }
}

// With B current in CHECK mode, F8 runs only B's preset 0. F7 brings B's L back to the 5 its
// initialization sets, and F9 zeroes only B's inputs, so all of A's values stay as set here.
TEST_F(RunCommandsTest, CheckModeAddressesOnlyTheCurrentSegment) {
    system.setCurrentSegment(1);
    value(0, "L").set(value(0, "L").encode(1));
    value(1, "L").set(value(1, "L").encode(1));
    value(0, "X").set(value(0, "X").encode(7));
    typed.add({KEY_F8, KEY_F7, KEY_F9, 27});
    system.runLoop(RunMode::CHECK);
    EXPECT_NEAR(decoded(0, "COUNT"), 0, 0.01);
    EXPECT_NEAR(decoded(1, "COUNT"), 1, 0.01);
    EXPECT_NEAR(decoded(0, "L"), 1, 0.01);  // no F7 for A
    EXPECT_NEAR(decoded(1, "L"), 5, 0.01);
    EXPECT_NEAR(decoded(0, "X"), 7, 0.01);  // no F9 for A
}

TEST_F(RunCommandsTest, F9SetsEveryInputToZeroButThoseOfTheClock) {
    // X is A's own input and not fed by the clock, so F9 takes it from 7 to 0.
    value(0, "X").set(value(0, "X").encode(7));
    typed.add({KEY_F9, 27});
    system.runLoop(RunMode::SIM);
    EXPECT_NEAR(decoded(0, "X"), 0, 0.01);
}

TEST_F(RunCommandsTest, SetInputValue) {
    // Fed from A's output: the output takes the value too.
    system.setInputValue(1, 0, 42);
    EXPECT_NEAR(decoded(1, "TALLY"), 42, 0.1);
    EXPECT_NEAR(value(0, "TALLY").decode(value(0, "TALLY").current()), 42, 0.1);
    // Fed from the clock: left alone.
    const uint16_t before = value(1, "TIME").current();
    system.setInputValue(1, 1, 500);
    EXPECT_EQ(value(1, "TIME").current(), before);
    // Own input; out of range indexes are ignored.
    system.setInputValue(0, 0, 3);
    EXPECT_NEAR(decoded(0, "X"), 3, 0.01);
    // Input 5 of A and segment 7 do not exist; these calls are only required to return.
    system.setInputValue(0, 5, 3);
    system.setInputValue(7, 0, 3);
}

// In the loaded time mode, setIncrement changes only the run rate and puts any cycle time changed
// in the menu back to its loaded value. Under SIM_SCHEDULE it also sets every segment's cycle time
// to the new increment.
TEST_F(RunCommandsTest, SetIncrementFollowsTheTimeMode) {
    segment(0).setCycleTime(0.5f);  // as the Segment menu does
    system.setIncrement(0.08f);
    EXPECT_FLOAT_EQ(system.timeIncrement(), 0.08f);
    EXPECT_FLOAT_EQ(segment(0).cycleTime(), 0.06f);  // back to the loaded cycle time
    EXPECT_FLOAT_EQ(segment(1).cycleTime(), 0.1f);
    system.setTimeMode(TimeMode::SIM_SCHEDULE);
    system.setIncrement(0.02f);
    EXPECT_FLOAT_EQ(segment(0).cycleTime(), 0.02f);
    EXPECT_FLOAT_EQ(segment(1).cycleTime(), 0.02f);
    // Zero, negative and very small increments are refused and the previous rate is kept.
    for (float refused : {0.0f, -1.0f, 1e-9f}) {
        system.setIncrement(refused);
        EXPECT_FLOAT_EQ(system.timeIncrement(), 0.02f) << refused;
    }
    system.setTimeMode(TimeMode::REAL_TIME);
    EXPECT_FALSE(system.simulatedTime());
}

TEST_F(RunCommandsTest, PlusRestoresACycleTimeChangedInTheMenu) {
    // Changes only B's cycle time, as the Segment menu would.
    segment(1).setCycleTime(2.0f);
    typed.add({'+', 27});
    system.runLoop(RunMode::SIM);
    EXPECT_FLOAT_EQ(segment(1).cycleTime(), 0.1f);
    // '+' also raises the rate by one step: 0.06 + 0.005 = 0.065.
    EXPECT_FLOAT_EQ(system.timeIncrement(), 0.065f);
}

TEST_F(RunCommandsTest, PickListsReturnTheChosenLineOrMinusOne) {
    // KEY_DOWN moves from the first line to the second, so index 1 is chosen; Esc yields -1.
    typed.add({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(system.chooseSegment(), 1);
    typed.add({27});
    EXPECT_EQ(system.chooseSegment(), -1);
    typed.add({KEY_DOWN, KEY_ENTER});
    // Arguments are segment and variable kind; kind 0 lists B's inputs, and the second one is
    // TIME.
    EXPECT_EQ(system.chooseVariable(1, 0), 1);  // TIME
    EXPECT_EQ(system.chooseVariable(0, 7), -1);  // no such kind: no list
    // Neither the unknown kind nor the unknown segment opens a list, so no key is used up.
    EXPECT_EQ(system.chooseVariable(9, 0), -1);
    EXPECT_EQ(typed.left(), 0u);
}

TEST_F(RunCommandsTest, StatusShowsTheRate) {
    // The increment with four decimals; real-time mode shows 0.0000 after a different label.
    EXPECT_EQ(system.statusText(), "Inc. Rate 0.0600");
    system.setTimeMode(TimeMode::REAL_TIME);
    EXPECT_EQ(system.statusText(), "Real time 0.0000");
}

TEST_F(RunCommandsTest, PromptNamesTheMode) {
    EXPECT_EQ(system.prompt(RunMode::CHECK), "Check :F5-Seginfo F6-Symbol F7-Reset Cont 0~9F-Steps -+Rate: ");
    EXPECT_EQ(system.prompt(RunMode::RUN).substr(0, 5), "Run :");
    // Simulation-only mode labels RUN and MON prompts as "Sim :".
    system.setSimulationOnly(true);
    EXPECT_EQ(system.prompt(RunMode::RUN).substr(0, 5), "Sim :");
    EXPECT_EQ(system.prompt(RunMode::MON).substr(0, 5), "Sim :");
}

TEST_F(RunCommandsTest, NextSegmentWrapsAround) {
    // F3 moves from segment 0 to 1 and then wraps back to 0; keys it does not handle return false.
    EXPECT_TRUE(system.handleKey(KEY_F3));
    EXPECT_EQ(system.currentSegment(), 1);
    EXPECT_TRUE(system.handleKey(KEY_F3));
    EXPECT_EQ(system.currentSegment(), 0);
    EXPECT_FALSE(system.handleKey('Z'));
}

TEST_F(RunCommandsTest, ReportKeysShowTheReportsOfTheCurrentSegmentAndRestoreTheScreen) {
    system.setCurrentSegment(1);
    // Snapshot of the drawn monitor, compared after each report box closes.
    system.refreshMonitor();
    const std::vector<uint8_t> before = pixels();
    struct Case {
        KeyCode key;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {KEY_F4, segment_reports::segmentInfoLines(segment(1))},
        {KEY_F5, segment_reports::symbolLines(segment(1))},
        {KEY_F6, segment_reports::presetLines(segment(1))},
    };
    for (const Case& c : cases) {
        // Esc is queued first so that it closes the report box opened by the key.
        typed.add({27});
        EXPECT_TRUE(system.handleKey(c.key));
        EXPECT_EQ(dialogs.messages().items(), c.lines) << int{c.key};
        EXPECT_EQ(pixels(), before) << int{c.key};
    }
    EXPECT_EQ(typed.left(), 0u);
}

TEST_F(RunCommandsTest, SegmentMenuItemsCarryTheSegment) {
    // Arguments are segment number, name, enabled flag and cycle time; the name is padded into the
    // fixed-width second line.
    const auto items = SegmentMenu::filledItems(3, "HEATCTL ", false, 0.06f);
    EXPECT_EQ(items[0], "S: segment number   [3 ]");
    EXPECT_EQ(items[1], "   ==> HEATCTL          ");
    EXPECT_EQ(items[2], "E: segment enabled   [ ]");
    EXPECT_EQ(items[3], "C: cycle time    [0.06 ]");
    EXPECT_EQ(SegmentMenu::filledItems(0, "X", true, 12.5f)[2], "E: segment enabled   [x]");
    // Item 3 from its fourth character, cut to 15 characters, then ": ".
    EXPECT_EQ(SegmentMenu::itemPrompt(SegmentMenu::ITEMS[3], 15), "cycle time    [: ");
}

TEST_F(RunCommandsTest, SegmentMenuCommands) {
    // E: switch the current segment off.
    system.setCurrentSegment(0);
    SegmentMenu menu(system);
    // The menu acts on the current segment, here A.
    menu.perform(SegmentMenu::TOGGLE_ENABLED);
    EXPECT_FALSE(system.runRecord(0).active);
    // C: a cycle time typed.
    typed.add({'0', '.', '5', KEY_ENTER});
    menu.perform(SegmentMenu::CYCLE_TIME);
    EXPECT_FLOAT_EQ(segment(0).cycleTime(), 0.5f);
    // L: a local of the chosen index.
    typed.add({KEY_ENTER, '9', KEY_ENTER});
    menu.perform(SegmentMenu::LOCAL_VALUE);
    EXPECT_NEAR(decoded(0, "L"), 9, 0.01);
    // P: preset 1.
    typed.add({'1', KEY_ENTER});
    menu.perform(SegmentMenu::PRESET);
    // Preset 1 sets TALLY to 2.
    EXPECT_NEAR(decoded(0, "TALLY"), 2, 0.1);
    // G on an output without rules, N on a segment without rules: errors, nothing else.
    typed.add({KEY_ENTER, 27});
    menu.perform(SegmentMenu::OUTPUT_GAIN);
    EXPECT_EQ(dialogs.messages()[0], SegmentMenu::NOT_FUZZY_OUTPUT);
    typed.add({27});
    menu.perform(SegmentMenu::ENABLE_RULE);
    EXPECT_EQ(dialogs.messages()[0], SegmentMenu::NO_RULE);
    EXPECT_EQ(typed.left(), 0u);
}

class RunControlWithoutSegments : public RunControlTest {};

TEST_F(RunControlWithoutSegments, SegmentKeysShowTheNoSegmentBox) {
    typed.add({27});
    // Without segments, F4 shows a box that the queued Esc closes, and the key still counts as
    // handled.
    EXPECT_TRUE(system.handleKey(KEY_F4));
    EXPECT_EQ(typed.left(), 0u);
    typed.add({27});
    system.segmentMenu();
    EXPECT_EQ(typed.left(), 0u);
    EXPECT_TRUE(system.handleKey(KEY_ESC));  // stopping keys need no segment
}

}  // namespace
}  // namespace tavrel::testing
