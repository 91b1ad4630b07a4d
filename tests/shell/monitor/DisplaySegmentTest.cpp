#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MonitorFixture.h"
#include "core/KeyCodes.h"
#include "engine/FuzzySet.h"
#include "shell/monitor/Fzout.h"
#include "tests/support/CapturedFile.h"
#include "ui/ColorScheme.h"
#include "ui/ColumnPanel.h"
#include "ui/TextWindow.h"

namespace tavrel::testing {
namespace {

constexpr ScreenArea MONITOR{0, 6, 100, 95};

class DisplaySegmentTest : public MonitorTest {
protected:
    DisplaySegmentTest() {
        EXPECT_TRUE(loadExample());
        system.setSimulatedTime(true);
        system.setTimeIncrement(0.06f);
    }
    DisplaySegment& controller() { return segment(1); }
    // The controller in whole mode with its first four rules shown.
    DisplaySegment& wholeWithFourRules() {
        DisplaySegment& shown = controller();
        shown.setDisplayMode(DisplayMode::DISPLAY_WHOLE);
        for (int16_t n = 0; n < 4; ++n) shown.setRuleShown(n, true);
        return shown;
    }
    void runSteps(DisplaySegment& shown, int steps) {
        for (int i = 0; i < steps; ++i) {
            system.step();
            shown.update(system.time());
        }
    }
    // Pixels that are not background in the screen rectangle given in percent.
    int drawnIn(const ScreenArea& area) {
        const int left = static_cast<int>(area.left * 6.39f), right = static_cast<int>(area.right * 6.39f);
        const int top = static_cast<int>(479 - area.top * 4.79f), bottom = static_cast<int>(479 - area.bottom * 4.79f);
        return (right - left + 1) * (bottom - top + 1) - count(0, left, top, right, bottom);
    }
};

TEST_F(DisplaySegmentTest, EveryModeLaysOutAndUpdates) {
    for (int mode = 0; mode < 5; ++mode) {
        windows.screenWindow().clear(false);
        controller().setDisplayMode(static_cast<DisplayMode>(mode));
        controller().setShowFiring(true);
        controller().layout(MONITOR);
        EXPECT_TRUE(controller().laidOut());
        runSteps(controller(), 10);
        EXPECT_GT(drawnIn(MONITOR), 1000) << mode;
    }
}

TEST_F(DisplaySegmentTest, PlotsFollowTheLocalVariableSetting) {
    controller().layout(MONITOR);
    EXPECT_EQ(controller().plots().count(), 4 + 2);
    EXPECT_EQ(controller().columnVariable(2 + 6).kind, -1);  // no local column
    settings.displayLocalVariables = true;
    controller().layout(MONITOR);
    EXPECT_EQ(controller().plots().count(), 4 + 2 + 2);
    EXPECT_EQ(controller().columnVariable(2 + 6).kind, 2);
    EXPECT_EQ(controller().rulesTable()->count(), 2 + 8);
}

TEST_F(DisplaySegmentTest, ANewLayoutTakesTheFontAndColoursOfNow) {
    controller().layout(MONITOR);
    graphics.applyColorScheme(true);
    settings.textFont = SMALL_FONT;
    settings.fontSize = 4;
    controller().layout(MONITOR);
    const Menu& firstVariable = *controller().rulesTable()->column(2);
    EXPECT_EQ(firstVariable.textColor(), graphics.colorScheme().variableColors[0]);
    EXPECT_EQ(firstVariable.font(), SMALL_FONT);
    EXPECT_EQ(firstVariable.charSize(), 4);
    EXPECT_EQ(firstVariable.title(), "TEMP ");
}

TEST_F(DisplaySegmentTest, PlotOnlyModeDrawsNoVariableColumns) {
    controller().setDisplayMode(DisplayMode::DISPLAY_PLOT_ONLY);
    settings.windowSplit = 7;
    controller().layout(MONITOR);
    EXPECT_EQ(drawnIn({controller().charWidth() * 4, 10, 7, 80}), 0);  // variable columns not drawn
    runSteps(controller(), 3);
    EXPECT_TRUE(controller().plots().sweepStarted());
}

TEST_F(DisplaySegmentTest, ASplitAtTheLeftEdgeKeepsTheHeaderMarksAndNumbers) {
    // The header and the mark and number columns are drawn whatever the split:
    // at a split of 0 or 1 they show what they show at the usual split.
    TextWindow& plot = monitor.plot();
    const auto fixedPart = [&](DisplaySegment& shown) {
        ColumnPanel& table = *shown.rulesTable();
        const int headerBottom = plot.toPixelY(MONITOR.top - 3 * shown.lineHeight());
        const int numbersRight = plot.toPixelX(table.column(1)->area().right) - 2;
        std::vector<uint8_t> part;
        for (int y = plot.toPixelY(MONITOR.top); y < plot.toPixelY(MONITOR.bottom); ++y)
            for (int x = 0; x < Framebuffer::WIDTH; ++x)
                if (y < headerBottom || x <= numbersRight) part.push_back(screen.pixel(x, y));
        return part;
    };
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        DisplaySegment& shown = controller();
        shown.setDisplayMode(static_cast<DisplayMode>(mode));
        settings.windowSplit = 55;
        windows.screenWindow().clear(false);
        shown.layout(MONITOR);
        const std::vector<uint8_t> usual = fixedPart(shown);
        for (float split : {0.0f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << "split " << split);
            settings.windowSplit = split;
            windows.screenWindow().clear(false);
            shown.layout(MONITOR);
            EXPECT_TRUE(fixedPart(shown) == usual);
            EXPECT_EQ(shown.rulesTable()->lastPlaced(), 1);
        }
    }
}

TEST_F(DisplaySegmentTest, OnlyTheDisplayOnTheScreenRedrawsItsMarks) {
    // Laid out in another area before, a display that the screen no longer
    // shows must not draw its mark title or marks over the one it shows.
    constexpr ScreenArea UNDER_STATUS_LINES{0, 6, 100, 86};
    struct Case {
        const char* name;
        int16_t before, shown;
    };
    const Case cases[] = {{"the first segment laid out before", 0, 1}, {"the controller laid out before", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplaySegment& hidden = segment(c.before);
        DisplaySegment& shown = segment(c.shown);
        hidden.layout(MONITOR);
        EXPECT_TRUE(hidden.onScreen());
        windows.screenWindow().clear(false);
        shown.layout(UNDER_STATUS_LINES);
        EXPECT_FALSE(hidden.onScreen());
        EXPECT_TRUE(shown.onScreen());
        const auto before = pixels();
        hidden.setShowFiring(!hidden.showFiring());
        hidden.markRules(1);
        hidden.setShowFiring(!hidden.showFiring());
        EXPECT_TRUE(pixels() == before);
        shown.setShowFiring(!shown.showFiring());
        EXPECT_FALSE(pixels() == before);  // "E" and "X" differ
    }
}

TEST_F(DisplaySegmentTest, MarksShowDisabledAndFiredRules) {
    controller().setShowFiring(true);
    controller().layout(MONITOR);
    runSteps(controller(), 5);
    int fired = 0;
    for (int16_t n = 0; n < 9; ++n) fired += controller().mark(n) == '*';
    EXPECT_GT(fired, 0);
    controller().setRuleEnabled(4, false);
    controller().markRules(1);
    EXPECT_EQ(controller().mark(4), 'X');
    EXPECT_EQ(controller().rulesTable()->column(0)->lines()[4], "X");
    controller().setRuleEnabled(4, true);
    controller().markRules(0);  // marks disabled rules only: the X goes
    EXPECT_NE(controller().mark(4), 'X');
}

TEST_F(DisplaySegmentTest, OutputViewsOnlyForOutputsWithRules) {
    DisplaySegment& shown = controller();
    shown.setOutputView(1, true);  // HEATER has no rules
    EXPECT_EQ(shown.outputViewCount(), 0);
    shown.setOutputView(0, true);
    shown.setOutputView(0, true);
    EXPECT_EQ(shown.outputViewCount(), 1);
    shown.setOutputView(0, false);
    EXPECT_EQ(shown.outputViewCount(), 0);
    // Whole mode gives every output with rules a view when none has one.
    shown.setDisplayMode(DisplayMode::DISPLAY_WHOLE);
    shown.layout(MONITOR);
    EXPECT_EQ(shown.outputViewCount(), 1);
    EXPECT_TRUE(shown.fzout(0)->located());
}

TEST_F(DisplaySegmentTest, ShownRulesReachTheViewAndTheRecord) {
    DisplaySegment& shown = controller();
    for (int16_t n : {0, 2, 4, 6}) shown.setRuleShown(n, true);
    shown.setRuleShown(2, true);
    EXPECT_EQ(shown.fzout(0)->shownCount(), 4);
    EXPECT_TRUE(shown.ruleRecordAt(2)->shown);
    shown.setRuleShown(2, false);
    EXPECT_EQ(shown.fzout(0)->shownCount(), 3);
    EXPECT_FALSE(shown.ruleRecordAt(2)->shown);
    shown.showResultOnly(0);
    EXPECT_EQ(shown.fzout(0)->shownCount(), 0);
    EXPECT_TRUE(shown.outputView(0));
}

TEST_F(DisplaySegmentTest, ThenAndResultPanelsRedrawOnlyWhenTheStrengthChanges) {
    DisplaySegment& shown = wholeWithFourRules();
    shown.layout(MONITOR);
    Fzout& view = *shown.fzout(0);
    view.draw();
    EXPECT_EQ(view.resultsDrawn(), 4);  // after a layout: all
    view.draw();
    EXPECT_EQ(view.resultsDrawn(), 0);  // nothing ran in between
    system.initializeAll();
    for (int i = 0; i < 3; ++i) system.step();
    view.draw();
    int16_t changed = 0;
    for (int16_t n = 0; n < 4; ++n) changed += view.rule(n)->strength() != 0;
    EXPECT_LE(view.resultsDrawn(), 4);
    EXPECT_GE(view.resultsDrawn(), changed > 0 ? 1 : 0);
}

// The titles of a rule row ("IF", "AND", "THEN", "RESULT") stay inside its
// frame: every pixel of the frame's right and top edges keeps the frame's colour.
TEST_F(DisplaySegmentTest, RuleRowTitlesStayInsideTheirFrames) {
    DisplaySegment& shown = wholeWithFourRules();
    struct Font {
        int font, size;
    };
    for (const Font font : {Font{0, 1}, Font{2, 4}})
        for (float split : {20.0f, 55.0f, 70.0f}) {
            SCOPED_TRACE(::testing::Message() << "split " << split << " font " << font.font);
            settings.windowSplit = split;
            settings.textFont = font.font;
            settings.fontSize = font.size;
            windows.screenWindow().clear(false);
            shown.layout(MONITOR);
            runSteps(shown, 1);
            const Fzout& view = *shown.fzout(0);
            TextWindow& plot = monitor.plot();
            const int frameColor = monitor.colors().displayColors[0];
            for (int16_t k = 0; k < view.shownCount(); ++k) {
                const ScreenArea& frame = view.rowArea(k);
                const int left = plot.toPixelX(frame.left), right = plot.toPixelX(frame.right);
                const int top = plot.toPixelY(frame.top), bottom = plot.toPixelY(frame.bottom);
                EXPECT_EQ(count(frameColor, right, top, right, bottom), bottom - top + 1) << "row " << k;
                EXPECT_EQ(count(frameColor, left, top, right, top), right - left + 1) << "row " << k;
            }
        }
}

// The IF panels put their sets and grids back from what they saved; the
// screen must be what drawing everything afresh makes, also after a set
// changed its shape between cycles.
TEST_F(DisplaySegmentTest, SavedIfPanelsShowWhatAFreshDrawingShows) {
    DisplaySegment& shown = wholeWithFourRules();
    shown.layout(MONITOR);
    Fzout& view = *shown.fzout(0);
    system.initializeAll();
    const auto expectAsFresh = [&](const char* when) {
        const std::vector<uint8_t> kept = pixels();
        view.locate(view.area());
        view.draw();
        const std::vector<uint8_t> fresh = pixels();
        // Below the view's top edge, which the last plot's curve may share.
        const int top = monitor.plot().toPixelY(view.area().top) + 1;
        int differing = 0, first = -1;
        for (std::size_t i = static_cast<std::size_t>(top) * Framebuffer::WIDTH; i < fresh.size(); ++i)
            if (fresh[i] != kept[i] && differing++ == 0) first = static_cast<int>(i);
        EXPECT_EQ(differing, 0) << when << ": first at x " << first % Framebuffer::WIDTH << " y "
                                << first / Framebuffer::WIDTH;
    };
    for (int round = 0; round < 3; ++round) {
        runSteps(shown, 7);
        expectAsFresh("after steps");
    }
    // As adapt mode reshapes an input set in place.
    auto* term = const_cast<FuzzySet*>(view.rule(1)->term(0));
    ASSERT_NE(term, nullptr);
    term->setShape(term->below(), term->low(), term->high(), term->above(), static_cast<uint16_t>(term->truth() / 2),
                   term->center());
    runSteps(shown, 1);
    expectAsFresh("after a set changed its shape");
}

TEST_F(DisplaySegmentTest, NoRuleShownDrawsOnlyTheCombinedPanelAndTheValue) {
    DisplaySegment& shown = controller();
    shown.setDisplayMode(DisplayMode::DISPLAY_NO_PLOT);
    windows.screenWindow().clear(false);
    shown.layout(MONITOR);
    Fzout& view = *shown.fzout(0);
    runSteps(shown, 2);
    EXPECT_EQ(view.resultsDrawn(), 0);
    EXPECT_GT(drawnIn(view.combinedPanel()), 0);
    const ScreenArea& rows{MONITOR.left + 56, 10, 56 + 0.5f * 44 * Fzout::RULES_WIDTH, 80};
    EXPECT_EQ(drawnIn(rows), 0);
}

TEST_F(DisplaySegmentTest, PlotsStartANewSweepAfterThePlotDuration) {
    settings.plotDuration = 1.0f;
    controller().layout(MONITOR);
    runSteps(controller(), 1);
    const double first = controller().plots().sweepStart();
    runSteps(controller(), 16);  // 0.96 s later: same sweep
    EXPECT_DOUBLE_EQ(controller().plots().sweepStart(), first);
    runSteps(controller(), 2);   // past 1 s: a new sweep from the left edge
    EXPECT_GT(controller().plots().sweepStart(), first);
    EXPECT_LT(controller().plotTimeShown(), 0.1);
}

TEST_F(DisplaySegmentTest, TextReport) {
    CapturedFile captured;
    controller().writeReport(captured.file());
    const std::string text = captured.text();
    EXPECT_EQ(text.substr(0, 15 * 2), std::string(10, ' ') + "TEMP " + std::string(6, ' ') + "SETPOINT ");
    EXPECT_NE(text.find("  -- 1.00000 --"), std::string::npos);
    EXPECT_NE(text.find("  -- no rule --"), std::string::npos);  // HEATER
    EXPECT_NE(text.find("\n   0           "), std::string::npos);
    EXPECT_NE(text.find("\n  SYMBOL          BELOW"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

// Two inputs, ten outputs and 99 rules spread over them, all on the monitor.
std::string crowdedSegment() {
    std::string text = "SEGMENT CROWD\nIN A (0, 10)\nIN B (0, 10)\n";
    for (int o = 0; o < 10; ++o) text += "OUT O" + std::to_string(o) + " (0, 10)\n";
    for (int s = 0; s < 5; ++s) {
        const int at = s * 2;
        text += "SYMBOL S" + std::to_string(s) + " (" + std::to_string(at) + ", " + std::to_string(at + 1) +
                ", " + std::to_string(at + 1) + ", " + std::to_string(at + 2) + ")\n";
    }
    for (int r = 0; r < 99; ++r)
        text += "IF A IS S" + std::to_string(r % 5) + " AND B IS S" + std::to_string(r / 5 % 5) + " THEN O" +
                std::to_string(r % 10) + " IS S" + std::to_string(r % 3) + "\n";
    return text + "END CROWD\n";
}

TEST_F(DisplaySegmentTest, NinetyNineRulesAndTenOutputsOnTheMonitor) {
    ASSERT_TRUE(load(crowdedSegment(), "crowd.tvr"));
    DisplaySegment& crowd = segment(system.segmentCount() - 1);
    ASSERT_EQ(crowd.visibleRuleCount(), 99);
    for (int16_t n = 0; n < 99; ++n) crowd.setRuleShown(n, true);
    for (int mode = 0; mode < 5; ++mode) {
        crowd.setDisplayMode(static_cast<DisplayMode>(mode));
        crowd.setShowFiring(true);
        crowd.layout(MONITOR);
        for (int i = 0; i < 3; ++i) {
            system.step();
            crowd.update(system.time());
        }
        for (KeyCode key : {KEY_END, KEY_RIGHT, KEY_RIGHT, KEY_PGUP, KEY_LEFT, KEY_HOME}) EXPECT_TRUE(crowd.scroll(key));
    }
    EXPECT_EQ(crowd.outputViewCount(), 10);
}

}  // namespace
}  // namespace tavrel::testing
