/*
 * Drives the adapt menus through the AdaptShellTest fixture. Keys are queued in typed or passed to
 * open, which runs a menu until those keys are used up, and line(n) reads the menu's n-th
 * displayed line. The tests check that the fields show the driver and settings and hold typed
 * numbers within their ranges. They also cover the best list being trimmed, reset and installed,
 * reports and segment files being written, files being opened once, evaluation segments being
 * chosen, and the menus being reached from the main menu.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "adapt/AdaptSegment.h"
#include "adapt/BestItem.h"
#include "adapt/menus/AdaptFileMenu.h"
#include "adapt/menus/AdaptMenu.h"
#include "adapt/menus/AdaptMenus.h"
#include "adapt/menus/AdaptOptionMenu.h"
#include "adapt/menus/AdaptRunMenu.h"
#include "adapt/menus/MethodMenu.h"
#include "AdaptShellFixture.h"
#include "core/KeyCodes.h"
#include "shell/workbench/MainMenu.h"
#include "tests/support/TextFile.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {
namespace {

using AdaptMenusTest = testing::AdaptShellTest;

TEST_F(AdaptMenusTest, AdaptMenuFieldsShowTheDriver) {
    ASSERT_TRUE(loadExample());
    AdaptMenu menu(shell, driver);
    driver.maxIteration = 250;
    driver.iterationDelay = -1;
    settings.testTime = 15;
    settings.minScore = 0.25f;
    driver.stoppingRules().stallLimit = 40;
    driver.stoppingRules().timeBudget = 90;
    // Esc closes the menu at once, so the lines show only the values set above.
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(1), "C: continuous mode [ ]");
    EXPECT_EQ(line(2), "P: iteration pause [X]");
    EXPECT_EQ(line(3), "Y: pause per cycle [ ]");
    EXPECT_EQ(line(4), "S: sample number   [3 ]");
    EXPECT_EQ(line(5), "W: weight increment[2 ]");
    EXPECT_EQ(line(6), "B: max best items  [10   ]");
    EXPECT_EQ(line(7), "I: max iteration   [250  ]");
    EXPECT_EQ(line(8), "N: stall iterations[40   ]");
    EXPECT_EQ(line(9), "H: time budget sec [90   ]");
    EXPECT_EQ(line(10), "T: test time       [15   ]");
    EXPECT_EQ(line(11), "D: itertaion delay [-1   ]");
    EXPECT_EQ(line(13), "O: minimum score   [0.25 ]");
    EXPECT_EQ(line(14), "A: adapt segment   [1 ]");
    // The line under the adapt segment number shows that segment's name.
    EXPECT_EQ(line(15).substr(0, 14), "   ==> HEATCTL");
    EXPECT_EQ(line(19), "K: batch size      [1    ]");
    // Iteration pause, then continuous mode: only the continuous mark is left.
    open(menu, {'P'});
    open(menu, {'C'});
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(1), "C: continuous mode [X]");
    EXPECT_EQ(line(2), "P: iteration pause [ ]");
}

TEST_F(AdaptMenusTest, AdaptMenuNumbersAreHeldWithinTheirFields) {
    ASSERT_TRUE(loadExample());
    AdaptMenu menu(shell, driver);
    // Values out of range are held at their limits. A sample number of 0 becomes 1, a best-list
    // size of 500 becomes 100, a stall count of -3 becomes 0, and a batch size of 0 becomes 1.
    open(menu, {'S', '0', KEY_ENTER});
    EXPECT_EQ(settings.evalSamples, 1);
    open(menu, {'W', '5', '0', '0', KEY_ENTER});
    EXPECT_EQ(settings.geneWeightIncrement, AdaptMenu::MAX_SMALL_FIELD);
    open(menu, {'B', '5', '0', '0', KEY_ENTER});
    EXPECT_EQ(settings.maxBestItems, 100);
    open(menu, {'T', '2', '.', '5', KEY_ENTER});
    EXPECT_FLOAT_EQ(settings.testTime, 2.5f);
    open(menu, {'L', '-', '1', KEY_ENTER});
    EXPECT_FLOAT_EQ(driver.cycleDelay, -1.0f);
    open(menu, {'N', '2', '5', KEY_ENTER});
    EXPECT_EQ(driver.stoppingRules().stallLimit, 25);
    open(menu, {'N', '-', '3', KEY_ENTER});
    EXPECT_EQ(driver.stoppingRules().stallLimit, 0);  // off
    open(menu, {'H', '6', '0', '0', KEY_ENTER});
    EXPECT_FLOAT_EQ(driver.stoppingRules().timeBudget, 600.0f);
    open(menu, {'K', '0', KEY_ENTER});
    EXPECT_EQ(settings.adaptBatch, 1);
    open(menu, {'K', '9', '9', '9', '9', KEY_ENTER});
    EXPECT_EQ(settings.adaptBatch, Settings::MAX_ADAPT_BATCH);
}

// Times that become counts are refused beyond what the counts hold: the
// field keeps its value.
TEST_F(AdaptMenusTest, AdaptMenuTimesBeyondTheirCountsAreRefused) {
    ASSERT_TRUE(loadExample());
    AdaptMenu menu(shell, driver);
    settings.testTime = 15;
    driver.cycleDelay = 2;
    driver.iterationDelay = 3;
    const struct {
        KeyCode item;
        const char* typed;
        float expected;
    } cases[] = {
        {'T', "1e12", 15},   {'T', "1000001", 15}, {'T', "1000000", 1e6f},
        {'L', "1e30", 2},    {'L', "4294967296", 2}, {'L', "4294967295", 2}, {'L', "3e9", 3e9f},
        {'D', "1e30", 3},    {'D', "4294967040", 4294967040.0f}, {'D', "-1e30", -1e30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.item)) + " " + c.typed);
        typed.add({c.item});
        // Each character is queued as its own key before the menu opens, and Enter ends the entry.
        for (const char* k = c.typed; *k != '\0'; ++k) typed.add({*k});
        open(menu, {KEY_ENTER});
        const float value = c.item == 'T' ? settings.testTime : c.item == 'L' ? driver.cycleDelay : driver.iterationDelay;
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(AdaptMenusTest, LoweringMaxBestItemsKeepsTheFirstMembers) {
    ASSERT_TRUE(loadExample());
    settings.actionWeights = {0, 0, 0, 0, 1, 0};  // cycle times: rarely duplicates
    runAdapt(9);
    ASSERT_GE(driver.bestList().itemCount(), 8);
    AdaptMenu menu(shell, driver);
    open(menu, {'B', '5', KEY_ENTER});
    EXPECT_EQ(driver.bestList().itemCount(), 5);
    // Lowering the limit to 5 keeps five members, whose rank weights fall by two from 9. The slot
    // past the last member weighs 0.
    const uint16_t expected[] = {9, 7, 5, 3, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(driver.bestList().rankWeights().weight(i), expected[i]) << i;
}

TEST_F(AdaptMenusTest, AnAdaptSegmentWithoutRulesIsRefused) {
    ASSERT_TRUE(loadExample());
    AdaptMenu menu(shell, driver);
    // Segment 0 is the plant (no rules); the box waits for a key.
    open(menu, {'A', KEY_HOME, KEY_ENTER, KEY_ESC});
    EXPECT_EQ(driver.adaptIndex(), 1);
    EXPECT_EQ(typed.left(), 0u);
}

TEST_F(AdaptMenusTest, UseBestListInstallsTheMemberOrSaysWhyNot) {
    ASSERT_TRUE(loadExample());
    AdaptMenu menu(shell, driver);
    EXPECT_EQ(driver.whyNoBestItem(0), "The best list is empty: run adapt mode first");
    open(menu, {'U', '0', KEY_ENTER, KEY_ESC});  // the box says so and waits
    EXPECT_EQ(typed.left(), 0u);
    EXPECT_EQ(driver.segment(1), driver.sourceSegment());

    runAdapt(3);
    driver.useOriginalSegment();
    // Member 7 lies beyond the list, and the message names the range that does exist.
    EXPECT_EQ(driver.whyNoBestItem(7).rfind("No member 7: the best list holds members 0 to ", 0), 0u);
    open(menu, {'U', '0', KEY_ENTER});
    // U installs a copy of member 0 as segment 1 with the member's cycle time. G puts the source
    // segment back.
    EXPECT_NE(driver.segment(1), driver.sourceSegment());
    EXPECT_EQ(driver.segment(1)->cycleTime(), driver.bestList().item(0).cycleTime);
    open(menu, {'G'});
    EXPECT_EQ(driver.segment(1), driver.sourceSegment());
}

TEST_F(AdaptMenusTest, ResetEmptiesTheList) {
    ASSERT_TRUE(loadExample());
    runAdapt(2);
    AdaptMenu menu(shell, driver);
    open(menu, {'R'});
    EXPECT_EQ(driver.bestList().itemCount(), 0);
    EXPECT_EQ(driver.iteration(), 0);
    // Reset also zeroes the iteration count and the first rank weight.
    EXPECT_EQ(driver.bestList().rankWeights().weight(0), 0);
}

TEST_F(AdaptMenusTest, MethodWeightsAndLimits) {
    MethodMenu menu(shell);
    open(menu, {'Z'});
    open(menu, {'T', '1', KEY_ENTER});
    // Z zeroes all six weights, then T sets the fifth one to 1. This shows T is index 4, C index 0
    // and G index 5.
    EXPECT_EQ(settings.actionWeights, (std::array<uint16_t, 6>{0, 0, 0, 0, 1, 0}));
    open(menu, {'C', '5', '0', '0', KEY_ENTER});  // held within the two-character field
    EXPECT_EQ(settings.actionWeights[0], MethodMenu::MAX_WEIGHT);
    open(menu, {'G', '-', '3', KEY_ENTER});
    EXPECT_EQ(settings.actionWeights[5], 0);
    open(menu, {'3', '1', '2', KEY_ENTER});
    EXPECT_EQ(settings.maxRules, 12);
    open(menu, {'2', '0', '.', '0', '4', KEY_ENTER});
    EXPECT_FLOAT_EQ(settings.minCycleRate, 0.04f);
    open(menu, {KEY_ESC});
    // The 500 typed for C is held at MethodMenu::MAX_WEIGHT and shown within the two-character
    // field.
    EXPECT_EQ(line(2), "C: change rules      [99]");
    EXPECT_EQ(line(6), "T: alter cycle time  [1 ]");
    EXPECT_EQ(line(10), "2: min cycle time [0.04 ]");
    EXPECT_EQ(line(11), "3: maximum rules  [12   ]");
}

TEST_F(AdaptMenusTest, InputSetSubMenu) {
    MethodMenu menu(shell);
    // "4" opens the sub-menu; End picks its last line, the scale.
    open(menu, {'4', KEY_END, KEY_ENTER, '0', '.', '2', '5', KEY_ENTER});
    EXPECT_FLOAT_EQ(settings.adjustInputSetScale, 0.25f);
    open(menu, {'4', 'S', '7', KEY_ENTER});
    EXPECT_EQ(settings.inputSetWeights[4], 7);
    const std::vector<std::string> lines = menu.inputSetLines();
    EXPECT_EQ(lines[4], "S: shift fuzzy set  [7 ]");
    EXPECT_EQ(lines[0], "M: mutate           [1 ]");
    // A scale of 0.25 shows as 0.2 in a field three characters wide.
    EXPECT_EQ(lines[6], "K: scale (0 - 1)   [0.2]");  // three characters wide
}

TEST_F(AdaptMenusTest, FileMenuSwitchesNamesAndReports) {
    ASSERT_TRUE(loadExample());
    AdaptFileMenu menu(shell, driver);
    // L and E turn on the adapt log and the plot data log. G takes the log file name typed after
    // it.
    open(menu, {'L'});
    open(menu, {'E'});
    open(menu, {'G', 'r', 'u', 'n', '.', 'l', 'o', 'g', KEY_ENTER});
    EXPECT_TRUE(settings.enableAdaptLog);
    EXPECT_TRUE(settings.enablePlotDataLog);
    EXPECT_EQ(settings.adaptLogFile, "run.log");
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(0), "O: open segment ...");
    EXPECT_EQ(line(3), "------ report and log -------");
    EXPECT_EQ(line(7), "W: write adapt segment ...");
    EXPECT_EQ(line(8), "L: enable adapt log   [X]");
    EXPECT_EQ(line(9), "D: enable detail log  [ ]");
    EXPECT_EQ(line(10), "E: enable plot data   [X]");
    EXPECT_EQ(line(12), "G: log file to  [run.log     ]");
    EXPECT_EQ(line(16), "------------------------------");
    EXPECT_EQ(line(17), "Q: quit");

    settings.adaptLogFile = file("adapt.log");
    runAdapt(2);
    // Member 9 does not exist, so the report file stays empty. Member 0's report begins with
    // "Cycle=", and S writes statistics that begin with the iteration count.
    open(menu, {'B', '9', KEY_ENTER});  // no such member: nothing written
    EXPECT_EQ(testing::fileText(settings.adaptReportFile), "");
    open(menu, {'B', '0', KEY_ENTER});
    EXPECT_EQ(testing::fileText(settings.adaptReportFile).rfind("Cycle=", 0), 0u);
    open(menu, {'S'});
    EXPECT_EQ(testing::fileText(settings.statisticReportFile).rfind("Iteration=   2 ", 0), 0u);
    // Q returns Alt-Q so the caller can end the workbench.
    EXPECT_EQ(open(menu, {'Q'}), KEY_ALT_Q);
}

TEST_F(AdaptMenusTest, AReportThatCannotBeWrittenIsShownInABox) {
    ASSERT_TRUE(loadExample());
    settings.statisticReportFile = file("missing/adapt.sta");
    AdaptFileMenu menu(shell, driver);
    // The directory does not exist, so opening the report fails. The box gives the path followed
    // by ": cannot open".
    open(menu, {'S', KEY_ESC});  // the box waits for the key
    EXPECT_EQ(typed.left(), 0u);
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages()[0].rfind(settings.statisticReportFile + ": cannot open", 0), 0u);
}

// Keys that type the text at a prompt, then Enter.
std::vector<int> typedLine(const std::string& text) {
    // Each character becomes its key code.
    std::vector<int> keys(text.begin(), text.end());
    keys.push_back(KEY_ENTER);
    return keys;
}

// W writes the adapt segment as simulation runs it: the loaded segment, or
// after U the member; each as tvrsim's --best-out writes that member.
TEST_F(AdaptMenusTest, FileWWritesTheAdaptSegmentAsItRuns) {
    ASSERT_TRUE(loadExample());
    AdaptFileMenu menu(shell, driver);
    AdaptMenu adapt(shell, driver);
    // W asks for a path. The typed path and Enter answer the prompt, and closing the pull-downs
    // afterwards leaves the dialogs ready for the next menu.
    const auto write = [&](const std::string& name) {
        typed.add({'W'});
        for (int key : typedLine(file(name.c_str()))) typed.add({key});
        menu.open();
        dialogs.closePullDowns();
    };
    write("loaded.sys");
    // The first candidate of a run is the loaded segment unchanged.
    runAdapt(1);
    std::string reason;
    // Comparing whole file texts shows that W and writeBestMember produce the same bytes for the
    // same segment.
    ASSERT_TRUE(driver.writeBestMember(0, file("first.sys"), reason)) << reason;
    EXPECT_EQ(testing::fileText(file("loaded.sys")), testing::fileText(file("first.sys")));

    runAdapt(4);
    ASSERT_GE(driver.bestList().itemCount(), 2);
    open(adapt, {'U', '1', KEY_ENTER});
    write("member.sys");
    ASSERT_TRUE(driver.writeBestMember(1, file("best1.sys"), reason)) << reason;
    EXPECT_EQ(testing::fileText(file("member.sys")), testing::fileText(file("best1.sys")));
    // After U, the member written differs from the loaded segment.
    EXPECT_NE(testing::fileText(file("member.sys")), testing::fileText(file("loaded.sys")));
    EXPECT_EQ(typed.left(), 0u);

    // The written member loads on its own and runs as the member does.
    AdaptDriver other{clock, dialogs, dialogs, settingsReader, settings, monitor, random};
    const std::string written[] = {file("member.sys")};
    ASSERT_TRUE(other.loadSegments(written));
    dialogs.closeMessageBox();
    ASSERT_EQ(other.segmentCount(), 1);
    EXPECT_EQ(other.segment(0)->name(), driver.sourceSegment()->name());
    EXPECT_EQ(other.segment(0)->visibleRuleCount(), driver.segment(1)->visibleRuleCount());
}

// A file that cannot be written is named in the box and nothing is left;
// without an adapt segment nothing is written either.
TEST_F(AdaptMenusTest, FileWReportsWhatItCannotWrite) {
    struct Case {
        const char* label;
        const char* loaded;  // null: the example
        const char* target;
        const char* message;
    };
    // PLAIN has no rules, so it cannot serve as the adapt segment.
    directory.writeFile("plain.sys", "SEGMENT PLAIN\nIN A (0, 1)\nOUT B (0, 1)\nINITIALIZATION\nEND\nEND PLAIN\n");
    const Case cases[] = {
        {"no directory", nullptr, "missing/out.sys", nullptr},
        {"no adapt segment", "plain.sys", "out.sys", "No adapt segment to write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdaptDriver system{clock, dialogs, dialogs, settingsReader, settings, monitor, random};
        ShellContext context{dialogs, system, settings, keyFiles};
        // A null loaded field means the heating example is loaded instead.
        const std::string files[] = {c.loaded != nullptr ? file(c.loaded) : TAVREL_EXAMPLES "/heating/heating.sys"};
        ASSERT_TRUE(system.loadSegments(files));
        dialogs.closeMessageBox();
        AdaptFileMenu menu(context, system);
        typed.add({'W'});
        for (int key : typedLine(file(c.target))) typed.add({key});
        typed.add({KEY_ESC});  // the box waits for the key
        menu.open();
        dialogs.closePullDowns();
        EXPECT_EQ(typed.left(), 0u);
        EXPECT_FALSE(std::filesystem::exists(file(c.target)));
        // The box names the file, then the reason.
        const StringList& box = dialogs.messages();
        // The box holds two lines: the target path, then the reason.
        ASSERT_EQ(box.count(), 2);
        EXPECT_EQ(box[0], file(c.target));
        if (c.message != nullptr) EXPECT_EQ(box[1], c.message);
        else EXPECT_NE(box[1].find("cannot"), std::string::npos) << box[1];
    }
}

// O with a file loaded already, by any spelling of its path, says so and
// loads nothing; another file still loads, and so does a file whose first
// load failed before it added a segment, once mended.
TEST_F(AdaptMenusTest, OpeningAFileLoadedAlreadyLoadsItNotAgain) {
    // The first version lacks a closing parenthesis, so loading fails before any segment is added.
    // After the file is rewritten, the same path must load.
    directory.writeFile("plain.sys", "SEGMENT PLAIN\nIN A (0, 1\nEND PLAIN\n");
    std::filesystem::create_directory(directory.path() / "sub");
    AdaptFileMenu menu(shell, driver);
    const auto openFile = [&](const std::string& name, std::initializer_list<int> after) {
        typed.add({'O'});
        for (int key : typedLine(name)) typed.add({key});
        typed.add(after);
        menu.open();
        dialogs.closePullDowns();
    };
    openFile(file("plain.sys"), {KEY_ESC});  // the error waits for a key
    ASSERT_EQ(driver.segmentCount(), 0);
    directory.writeFile("plain.sys", "SEGMENT PLAIN\nIN A (0, 1)\nOUT B (0, 1)\nINITIALIZATION\nEND\nEND PLAIN\n");
    openFile(file("plain.sys"), {});
    EXPECT_EQ(typed.left(), 0u);
    ASSERT_EQ(driver.segmentCount(), 1);
    const std::string spellings[] = {file("plain.sys"), file("sub/../plain.sys"), file("./plain.sys")};
    for (const std::string& name : spellings) {
        SCOPED_TRACE(name);
        openFile(name, {KEY_ESC});
        EXPECT_EQ(typed.left(), 0u);
        EXPECT_EQ(driver.segmentCount(), 1);
        ASSERT_FALSE(dialogs.messages().empty());
        // The message repeats the path as it was typed, even when it is spelled differently from
        // the one first loaded.
        EXPECT_EQ(dialogs.messages()[dialogs.messages().count() - 1], "File already loaded: " + name);
    }
    openFile(TAVREL_EXAMPLES "/heating/heating.sys", {});
    // The heating example adds its three segments to PLAIN's one.
    EXPECT_EQ(driver.segmentCount(), 4);
}

TEST_F(AdaptMenusTest, OptionMenuChoosesEmulationAndEvaluation) {
    ASSERT_TRUE(loadExample());
    AdaptOptionMenu menu(shell, driver);
    open(menu, {KEY_ESC});
    // With the example loaded, the emulation segment is 0 (ROOM), the evaluation segment is 2 with
    // result 0 (EVAL_RESULT), and the null band is 0.02.
    EXPECT_EQ(line(9), "E: emulation segment [0 ]");
    EXPECT_EQ(line(10).substr(0, 11), "   ==> ROOM");
    EXPECT_EQ(line(12), "V: eval segment      [2 ]");
    EXPECT_EQ(line(14), "A: eval result var   [0 ]");
    EXPECT_EQ(line(15).substr(0, 18), "   ==> EVAL_RESULT");
    EXPECT_EQ(line(16), "B: eval null band    [0.02 ]");
    // V: the same segment again keeps its result variable; the controller
    // (second in the list) has no output of that name, so its result
    // variable is chosen again.
    open(menu, {'V', KEY_HOME, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(driver.evaluationIndex(), 2);
    EXPECT_EQ(driver.evaluationResultIndex(), 0);
    open(menu, {'V', KEY_HOME, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(driver.evaluationIndex(), 1);
    EXPECT_EQ(driver.evaluationResultIndex(), -1);
    // A with Home and Down selects the evaluation segment's output at index 1.
    open(menu, {'A', KEY_HOME, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(driver.evaluationResultIndex(), 1);
    open(menu, {'B', '0', '.', '1', KEY_ENTER});
    EXPECT_FLOAT_EQ(settings.evalNullBand, 0.1f);
}

// The result variable follows its name (in any case) to the segment chosen,
// where it may be another output.
TEST_F(AdaptMenusTest, OptionVKeepsTheResultVariableByName) {
    // In OTHER, eval_result is output 1, so matching the name regardless of case moves the result
    // index from 0 to 1.
    directory.writeFile("second.sys",
                        "EVAL_SEGMENT OTHER\nIN TEMP (0, 32)\nOUT SPREAD (0, 1)\nOUT eval_result (0, 1)\n"
                        "INITIALIZATION\nPOST_PROCESSING\n  SPREAD = 0 ;\n  eval_result = 1 ;\nEND\nEND OTHER\n");
    const std::string files[] = {TAVREL_EXAMPLES "/heating/heating.sys", file("second.sys")};
    ASSERT_TRUE(driver.loadSegments(files)) << (dialogs.messages().empty() ? "" : dialogs.messages()[0]);
    dialogs.closeMessageBox();
    ASSERT_EQ(driver.segmentCount(), 4);
    AdaptOptionMenu menu(shell, driver);
    driver.setEvaluationSegment(2);
    driver.setEvaluationResultIndex(0);
    // End selects the last segment, OTHER at index 3.
    open(menu, {'V', KEY_END, KEY_ENTER});
    EXPECT_EQ(driver.evaluationIndex(), 3);
    EXPECT_EQ(driver.evaluationResultIndex(), 1);
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(14), "A: eval result var   [1 ]");
    EXPECT_EQ(line(15).substr(0, 18), "   ==> EVAL_RESULT");
    // SPREAD has no namesake in the example's score.
    driver.setEvaluationResultIndex(0);
    open(menu, {'V', KEY_HOME, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(driver.evaluationIndex(), 2);
    EXPECT_EQ(driver.evaluationResultIndex(), -1);
}

// After U the member runs in simulation mode, captioned in the monitor's
// header, until G puts the loaded segment back; adapt mode forgets it.
TEST_F(AdaptMenusTest, TheChosenMemberRunsInSimulationUntilG) {
    ASSERT_TRUE(loadExample());
    runAdapt(3);
    AdaptMenu adapt(shell, driver);
    AdaptRunMenu run(shell, driver);
    open(adapt, {'U', '1', KEY_ENTER});
    char caption[40];
    // The caption shows the member's score to four decimals in a field six characters wide.
    std::snprintf(caption, sizeof caption, "best 1, score %6.4f",
                  static_cast<double>(driver.bestList().item(1).score));
    open(run, {'S', KEY_ESC});
    ASSERT_NE(driver.segment(1), driver.sourceSegment());
    EXPECT_EQ(driver.displaySegment(1)->caption(), caption);
    // What runs is the member: its shapes, rules, switches, gains and cycle time.
    auto* running = dynamic_cast<AdaptSegment*>(driver.segment(1));
    ASSERT_NE(running, nullptr);
    // A best item built from the running segment must equal member 1 in every field sameItem
    // compares.
    EXPECT_TRUE(sameItem(makeBestItem(*running), driver.bestList().item(1)));

    open(adapt, {'G'});
    EXPECT_EQ(driver.segment(1), driver.sourceSegment());
    EXPECT_FALSE(driver.bestMemberInUse());
    EXPECT_EQ(driver.displaySegment(1)->caption(), "");

    // A member installed before adapt mode runs is dropped by that run. Every caption is cleared,
    // and a simulation afterwards runs the source segment.
    open(adapt, {'U', '0', KEY_ENTER});
    runAdapt(1);
    EXPECT_FALSE(driver.bestMemberInUse());
    for (int16_t i = 0; i < driver.segmentCount(); ++i) EXPECT_EQ(driver.displaySegment(i)->caption(), "");
    open(run, {'S', KEY_ESC});
    EXPECT_EQ(driver.segment(1), driver.sourceSegment());

    // Choosing the adapt segment (the controller again) leaves no member behind.
    open(adapt, {'U', '0', KEY_ENTER});
    // Choosing segment 1 again as the adapt segment removes the installed member.
    open(adapt, {'A', KEY_HOME, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(driver.adaptIndex(), 1);
    EXPECT_EQ(driver.segment(1), driver.sourceSegment());
    EXPECT_FALSE(driver.bestMemberInUse());
}

TEST_F(AdaptMenusTest, RunMenuRunsAdaptMode) {
    ASSERT_TRUE(loadExample());
    AdaptRunMenu menu(shell, driver);
    // With a limit of 2, A runs two iterations and returns 'A'. The run menu records it as its
    // last mode.
    driver.maxIteration = 2;
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(5), "A: adapt mode");
    EXPECT_EQ(line(6), "Q: quit ALT-Q");
    EXPECT_EQ(open(menu, {'A'}), 'A');
    EXPECT_EQ(driver.iteration(), 2);
    EXPECT_TRUE(menu.hasLastMode());
    EXPECT_EQ(menu.lastMode(), 'A');
    // The simulation first puts the loaded segment back.
    EXPECT_NE(driver.segment(1), driver.sourceSegment());
    open(menu, {'S', KEY_ESC});
    EXPECT_EQ(driver.segment(1), driver.sourceSegment());
}

TEST_F(AdaptMenusTest, TheMainMenuOpensTheInstalledMenus) {
    TextWindow menuBar(windows, ScreenArea{0, 96, 100, 100}, true, false);
    MainMenu mainMenu(shell, menuBar);
    // The menus must be installed before run so that the Adapt entry and its neighbour, Method,
    // exist.
    installAdaptMenus(mainMenu, shell, driver);
    // Adapt, then Right to Method, whose "Z" zeroes the weights.
    typed.add({'A', KEY_RIGHT, 'Z', KEY_ALT_Q});
    mainMenu.run();
    EXPECT_EQ(dialogs.currentMenu(), MENU_METHOD);
    EXPECT_EQ(settings.actionWeights, (std::array<uint16_t, 6>{}));
    EXPECT_EQ(typed.left(), 0u);
}

}  // namespace
}  // namespace tavrel
