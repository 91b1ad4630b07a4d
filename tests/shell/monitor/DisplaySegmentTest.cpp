#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/KeyCodes.h"
#include "engine/FuzzySet.h"
#include "engine/ScaledValue.h"
#include "MonitorFixture.h"
#include "shell/monitor/Fzout.h"
#include "tests/support/CapturedFile.h"
#include "ui/raster/ColorScheme.h"
#include "ui/raster/Painter.h"
#include "ui/widgets/ColumnPanel.h"
#include "ui/widgets/TextWindow.h"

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
    // The controller in no-plot mode with its first three rules shown, and
    // room enough for their rows.
    DisplaySegment& roomyWithThreeRules() {
        DisplaySegment& shown = controller();
        settings.windowSplit = 2;
        shown.setDisplayMode(DisplayMode::DISPLAY_NO_PLOT);
        for (int16_t n = 0; n < 3; ++n) shown.setRuleShown(n, true);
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
    DisplaySegment& shown = roomyWithThreeRules();
    shown.layout(MONITOR);
    Fzout& view = *shown.fzout(0);
    view.draw();
    ASSERT_EQ(view.rowCount(), 3);
    EXPECT_EQ(view.resultsDrawn(), 3);  // after a layout: all
    view.draw();
    EXPECT_EQ(view.resultsDrawn(), 0);  // nothing ran in between
    system.initializeAll();
    for (int i = 0; i < 3; ++i) system.step();
    view.draw();
    int16_t changed = 0;
    for (int16_t n = 0; n < 3; ++n) changed += view.rule(n)->strength() != 0;
    EXPECT_LE(view.resultsDrawn(), 3);
    EXPECT_GE(view.resultsDrawn(), changed > 0 ? 1 : 0);
}

// The titles of a rule row ("IF", "AND", "THEN", "RESULT") stay inside its
// frame: every pixel of the frame's right and top edges keeps the frame's colour.
TEST_F(DisplaySegmentTest, RuleRowTitlesStayInsideTheirFrames) {
    DisplaySegment& shown = controller();
    shown.setDisplayMode(DisplayMode::DISPLAY_WHOLE);
    for (int16_t n = 0; n < 3; ++n) shown.setRuleShown(n, true);
    struct Font {
        int font, size;
    };
    for (const Font font : {Font{0, 1}, Font{2, 4}})
        for (float split : {2.0f, 20.0f, 55.0f}) {
            SCOPED_TRACE(::testing::Message() << "split " << split << " font " << font.font);
            settings.windowSplit = split;
            settings.textFont = font.font;
            settings.fontSize = font.size;
            windows.screenWindow().clear(false);
            shown.layout(MONITOR);
            runSteps(shown, 1);
            const Fzout& view = *shown.fzout(0);
            EXPECT_GT(view.rowCount(), 0);
            TextWindow& plot = monitor.plot();
            const int frameColor = monitor.colors().displayColors[0];
            for (int16_t k = 0; k < view.rowCount(); ++k) {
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
    DisplaySegment& shown = roomyWithThreeRules();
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

TEST_F(DisplaySegmentTest, NoRuleShownDrawsOnlyTheOutputChartTheCombinedPanelAndTheValue) {
    DisplaySegment& shown = controller();
    shown.setDisplayMode(DisplayMode::DISPLAY_NO_PLOT);
    windows.screenWindow().clear(false);
    shown.layout(MONITOR);
    Fzout& view = *shown.fzout(0);
    runSteps(shown, 2);
    EXPECT_EQ(view.resultsDrawn(), 0);
    EXPECT_GT(drawnIn(view.combinedPanel()), 0);
    // The rows' part shows the output chart, no row frame.
    const ScreenArea& chart = view.outputChartArea();
    TextWindow& plot = monitor.plot();
    EXPECT_EQ(count(monitor.colors().displayColors[0], plot.toPixelX(chart.left) + 1, plot.toPixelY(chart.top) + 1,
                    plot.toPixelX(chart.left + (chart.right - chart.left) * 0.5f), plot.toPixelY(chart.bottom) - 1),
              0);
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

// A text written on the screen and its box in pixels.
struct WrittenText {
    Painter::TextBox box;
    std::string text;
};

// A segment with the given number of outputs, three rules each.
std::string outputsSegment(int outputs) {
    std::string text = "SEGMENT OUTS\nIN A (0, 10)\nIN B (-5, 5)\n";
    for (int o = 0; o < outputs; ++o) text += "OUT O" + std::to_string(o) + " (0, 100)\n";
    text += "SYMBOL LO OF A (0, 0, 2, 6)\nSYMBOL HI OF A (4, 8, 10, 10)\nSYMBOL NEG OF B (-5, -5, -2, 1)\n"
            "SYMBOL SMALL (0, 10, 20, 40)\nSYMBOL BIG (60, 80, 90, 100)\n";
    for (int o = 0; o < outputs; ++o) {
        const std::string out = "O" + std::to_string(o);
        text += "IF A IS LO AND B IS NEG THEN " + out + " IS SMALL\nIF A IS HI THEN " + out + " IS BIG\n";
        text += "IF A IS LO OR B IS NEG THEN " + out + " IS BIG\n";
    }
    return text + "END OUTS\n";
}

// Pixels of the screen rectangle (percent) as drawn, less its edges, which
// neighbours share.
std::vector<uint8_t> pixelsIn(const std::vector<uint8_t>& screen, const TextWindow& plot, const ScreenArea& area) {
    std::vector<uint8_t> out;
    for (int y = plot.toPixelY(area.top) + 1; y < plot.toPixelY(area.bottom); ++y)
        for (int x = plot.toPixelX(area.left) + 1; x < plot.toPixelX(area.right); ++x)
            out.push_back(screen[static_cast<std::size_t>(y) * Framebuffer::WIDTH + static_cast<std::size_t>(x)]);
    return out;
}

// However many outputs have views, the views laid out do not meet: each
// shows inside its area just what it shows drawn alone there, the others
// draw nothing, and a line below them says how many are shown when not all.
TEST_F(DisplaySegmentTest, OutputViewsShowWhatFitsAndSayHowMany) {
    struct Case {
        int outputs;
        DisplayMode mode;
        float split;
    };
    const Case cases[] = {
        {1, DisplayMode::DISPLAY_NO_PLOT, 55}, {2, DisplayMode::DISPLAY_NO_PLOT, 55},
        {10, DisplayMode::DISPLAY_NO_PLOT, 55}, {10, DisplayMode::DISPLAY_WHOLE, 55},
        {10, DisplayMode::DISPLAY_NO_PLOT, 5}, {10, DisplayMode::DISPLAY_NO_PLOT, 80},
    };
    TextWindow& plot = monitor.plot();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.outputs << " outputs, mode " << static_cast<int>(c.mode) << ", split "
                                          << c.split);
        ASSERT_TRUE(load(outputsSegment(c.outputs), "outs.tvr"));
        DisplaySegment& shown = segment(system.segmentCount() - 1);
        settings.windowSplit = c.split;
        shown.setDisplayMode(c.mode);
        windows.screenWindow().clear(false);
        std::vector<WrittenText> texts;
        graphics.painter().watchText(
            [&](const Painter::TextBox& box, std::string_view text) { texts.push_back({box, std::string(text)}); });
        shown.layout(MONITOR);
        graphics.painter().watchText({});
        runSteps(shown, 2);
        const std::vector<uint8_t> together = pixels();
        std::vector<Fzout*> laidOut;
        for (int16_t o = 0; o < c.outputs; ++o)
            if (shown.fzout(o)->located()) laidOut.push_back(shown.fzout(o));
        ASSERT_GE(laidOut.size(), 1u);
        if (c.outputs == 1) {
            EXPECT_EQ(laidOut.size(), 1u);
        }
        if (c.outputs == 10) {
            EXPECT_LT(laidOut.size(), 10u);  // 10 views in at most 375 pixel rows
        }

        float lowest = 100;
        for (Fzout* view : laidOut) {
            lowest = std::min(lowest, view->area().bottom);
            const ScreenArea area = view->area();
            windows.screenWindow().clear(false);
            view->locate(area);
            view->draw();
            EXPECT_EQ(pixelsIn(pixels(), plot, area), pixelsIn(together, plot, area));
        }
        // The line under the views.
        const ScreenArea note{shown.fzout(0)->area().left, MONITOR.bottom, 100, lowest};
        const std::vector<uint8_t> noteLine = pixelsIn(together, plot, note);
        const auto written = std::count_if(noteLine.begin(), noteLine.end(), [](uint8_t color) { return color != 0; });
        if (laidOut.size() < static_cast<std::size_t>(c.outputs))
            EXPECT_GT(written, 0);
        else
            EXPECT_EQ(lowest, MONITOR.bottom);
        // Written whole, if shortened, inside the view column below the views.
        const std::string shownOf = std::to_string(laidOut.size()) + (c.outputs == 1 ? "/1" : "/10");
        const auto isNote = [&](const WrittenText& t) {
            return t.text == std::to_string(laidOut.size()) + " of " + std::to_string(c.outputs) + " outputs shown" ||
                   t.text == shownOf + " outputs" || t.text == shownOf;
        };
        const auto found = std::find_if(texts.begin(), texts.end(), isNote);
        ASSERT_EQ(found != texts.end(), laidOut.size() < static_cast<std::size_t>(c.outputs));
        if (found == texts.end()) continue;
        EXPECT_GE(found->box.left, plot.toPixelX(shown.fzout(0)->area().left));
        EXPECT_LE(found->box.right, Framebuffer::WIDTH - 1);
        EXPECT_GE(found->box.top, plot.toPixelY(lowest));
        EXPECT_LE(found->box.bottom, plot.toPixelY(MONITOR.bottom));
    }
}

// With room enough, every panel carries its grid labels: y labels left of
// each IF, THEN and result panel, x labels below each; the output chart
// covers the whole view with its labels left of and below it, and the
// value marker runs its full height where no rule row covers it.
TEST_F(DisplaySegmentTest, EveryPanelAndTheOutputChartCarryTheirLabels) {
    DisplaySegment& shown = controller();
    settings.windowSplit = 2;
    shown.setDisplayMode(DisplayMode::DISPLAY_NO_PLOT);
    for (int16_t n : {3, 7}) shown.setRuleShown(n, true);
    windows.screenWindow().clear(false);
    shown.layout(MONITOR);
    runSteps(shown, 3);
    const Fzout& view = *shown.fzout(0);
    ASSERT_EQ(view.rowCount(), 2);
    TextWindow& plot = monitor.plot();
    constexpr int LABEL = 7;
    const auto labelsLeftOf = [&](const ScreenArea& panel) {
        const int right = plot.toPixelX(panel.left) - 1;
        return count(LABEL, right - 24, plot.toPixelY(panel.top) - 4, right, plot.toPixelY(panel.bottom) + 4);
    };
    const auto labelsBelow = [&](const ScreenArea& panel) {
        const int bottom = plot.toPixelY(panel.bottom);
        return count(LABEL, plot.toPixelX(panel.left), bottom + 1, plot.toPixelX(panel.right), bottom + 12);
    };
    for (int16_t slot : {3, 7}) {
        const RuleRow& row = view.row(slot);
        SCOPED_TRACE(::testing::Message() << "rule " << slot);
        for (int s = 0; s < row.slots; ++s) {
            EXPECT_GT(labelsLeftOf(row.termPanels[static_cast<std::size_t>(s)]), 0) << "term " << s;
            EXPECT_GT(labelsBelow(row.termPanels[static_cast<std::size_t>(s)]), 0) << "term " << s;
        }
        for (const ScreenArea* panel : {&row.thenPanel, &row.resultPanel}) {
            EXPECT_GT(labelsLeftOf(*panel), 0);
            EXPECT_GT(labelsBelow(*panel), 0);
        }
    }
    const ScreenArea& chart = view.outputChartArea();
    EXPECT_NEAR(chart.left, view.area().left, 6);
    EXPECT_NEAR(chart.right, view.area().right, 1);
    EXPECT_NEAR(chart.top, view.area().top, 2);
    EXPECT_GT(labelsLeftOf(chart), 0);
    EXPECT_GT(labelsBelow(chart), 0);
    EXPECT_GT(labelsLeftOf(view.combinedPanel()), 0);

    // Without rule rows the marker runs from the chart's bottom to its top.
    shown.showResultOnly(0);
    windows.screenWindow().clear(false);
    shown.layout(MONITOR);
    auto& out = const_cast<ScaledValue&>(*shown.output(0));
    out.assign(-20.0f);  // on -32 to 32: 3/16 of the way, where rows would be
    shown.fzout(0)->draw();
    const float x = chart.left + (chart.right - chart.left) * 12.0f / 64.0f;
    const int px = plot.toPixelX(x);
    const int top = plot.toPixelY(chart.top), bottom = plot.toPixelY(chart.bottom);
    const int marker = monitor.colors().displayColors[4];
    EXPECT_GE(count(marker, px - 2, top, px + 2, bottom), bottom - top - 1);
}

bool overlap(const Painter::TextBox& a, const Painter::TextBox& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// At the default window split in whole mode the heating controller's view
// shows its shown rules as rows with two IF slots each; no text of the view
// (titles, grid labels of every panel and of the output chart, the value,
// the line of rules shown) meets another or leaves the view, the line of
// rules shown is written whole, and each IF panel keeps y labels at least
// 0 and 1 to its left.
TEST_F(DisplaySegmentTest, HeatingRowsAtTheDefaultSplitWithTextsApart) {
    struct Case {
        float split;
        std::vector<int16_t> rules;
        int16_t rows;  // -1: as many as fit, at least one
    };
    const Case cases[] = {
        {Settings{}.windowSplit, {7, 8}, 2},
        {Settings{}.windowSplit, {0, 1, 2, 3, 4, 5, 6, 7, 8}, -1},
        {70, {7, 8}, -1},
        {20, {0, 1, 2, 3, 4, 5, 6, 7, 8}, -1},
    };
    TextWindow& plot = monitor.plot();
    const std::regex note(R"((\d+) of 9 rules shown|(\d+)/9 rules|(\d+)/9)");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "split " << c.split << ", " << c.rules.size() << " rules");
        DisplaySegment& shown = controller();
        settings.windowSplit = c.split;
        shown.setDisplayMode(DisplayMode::DISPLAY_WHOLE);
        for (int16_t n = 0; n < 9; ++n) shown.setRuleShown(n, false);
        for (int16_t n : c.rules) shown.setRuleShown(n, true);
        windows.screenWindow().clear(false);
        shown.layout(MONITOR);
        runSteps(shown, 1);
        Fzout& view = *shown.fzout(0);
        ASSERT_TRUE(view.located());
        if (c.rows >= 0)
            ASSERT_EQ(view.rowCount(), c.rows);
        else
            ASSERT_GT(view.rowCount(), 0);

        std::vector<WrittenText> texts;
        graphics.painter().watchText(
            [&](const Painter::TextBox& box, std::string_view text) { texts.push_back({box, std::string(text)}); });
        windows.screenWindow().clear(false);
        view.locate(view.area());
        view.draw();
        graphics.painter().watchText({});

        const ScreenArea& area = view.area();
        const Painter::TextBox inside{plot.toPixelX(area.left), plot.toPixelY(area.top), plot.toPixelX(area.right),
                                      plot.toPixelY(area.bottom)};
        bool noteWritten = false;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const WrittenText& t = texts[i];
            EXPECT_TRUE(t.box.left >= inside.left && t.box.right <= inside.right && t.box.top >= inside.top &&
                        t.box.bottom <= inside.bottom)
                << '"' << t.text << "\" leaves the view";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(t.box, texts[j].box)) << '"' << t.text << "\" meets \"" << texts[j].text << '"';
            std::smatch m;
            if (std::regex_match(t.text, m, note)) {
                noteWritten = true;
                EXPECT_EQ(std::stoi(m[1].matched ? m[1] : m[2].matched ? m[2] : m[3]), view.rowCount());
            }
        }
        EXPECT_EQ(noteWritten, view.rowCount() < view.shownCount());

        const auto labelLeftOf = [&](const ScreenArea& panel, const char* label) {
            const int left = plot.toPixelX(panel.left);
            return std::any_of(texts.begin(), texts.end(), [&](const WrittenText& t) {
                return t.text == label && t.box.right < left && t.box.right > left - 8 &&
                       t.box.bottom >= plot.toPixelY(panel.top) - 8 && t.box.top <= plot.toPixelY(panel.bottom) + 8;
            });
        };
        if (c.rows < 0) continue;
        for (int16_t slot : c.rules) {
            const RuleRow& row = view.row(slot);
            EXPECT_EQ(row.slots, 2);
            for (int s = 0; s < row.slots; ++s) {
                const ScreenArea& panel = row.termPanels[static_cast<std::size_t>(s)];
                EXPECT_TRUE(labelLeftOf(panel, "0") && labelLeftOf(panel, "1")) << "rule " << slot << " term " << s;
            }
        }
    }
}

}  // namespace
}  // namespace tavrel::testing
