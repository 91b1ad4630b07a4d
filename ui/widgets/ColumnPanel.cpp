/*
 * Owns up to 42 Menu columns and moves them as one table. place sets the column rectangles and
 * lastPlaced_, which shown and forShown depend on, so it must run before any drawing or scrolling.
 * Which scrolling columns take part also depends on the window system's first scrolled column;
 * scrollLeft and scrollRight shift it and then place again. Scroll calls fan out to every shown
 * column, and chooseRow runs column 1 as a menu whose scroll listener keeps the other columns
 * level with it.
 */
#include "ui/widgets/ColumnPanel.h"

#include <string>

#include "ui/raster/Graphics.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

ColumnPanel::ColumnPanel(WindowSystem& windows) : windows_(windows) {}

ColumnPanel::~ColumnPanel() = default;

Menu* ColumnPanel::column(int index) {
    return index >= 0 && index < count_ ? columns_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Columns from 2 up to one before the first scrolled column are never shown. For example, with
// first scrolled column 5 and lastPlaced_ 7, columns 0, 1, 5, 6 and 7 are shown.
bool ColumnPanel::shown(int index) const {
    if (index < 0 || index > lastPlaced_) return false;
    return index < 2 || index >= windows_.firstScrolledColumn();
}

// Scrolling columns are skipped after drawColumns(false), because that call did not redraw them.
template <typename Step>
void ColumnPanel::forShown(Step step) {
    for (int c = 0; c < count_; ++c)
        if (shown(c) && (c < 2 || drawScrolling_)) step(*columns_[static_cast<std::size_t>(c)]);
}

void ColumnPanel::setFont(int font, int size) {
    font_ = font;
    fontSize_ = size;
    for (int c = 0; c < count_; ++c) {
        Menu& m = *columns_[static_cast<std::size_t>(c)];
        m.setTextStyle(m.textColor(), TEXT_HORIZONTAL, font_, fontSize_);
    }
}

void ColumnPanel::setUpColumn(Menu& column, std::string_view title, int textColor) {
    column.setTitle(title);
    column.setLineSpacing(1.5f);
    column.setHeaderLines(2.0f);
    column.setFooterLines(2.0f);
    column.setMargins(0.3f, 0.3f);
    column.setTextStyle(textColor, TEXT_HORIZONTAL, font_, fontSize_);
    // A thin frame: the narrow margins leave no room for a double one.
    column.setFrame(LINE_SOLID, THICKNESS_NORMAL, windows_.graphics().colorScheme().displayColors[0]);
}

// For example, with count_ 3, addColumn(7) appends as 3 and a following addColumn(-1) appends as
// 4. addColumn(1) keeps column 1's Menu and only resets its title and style. Indexes from
// MAX_COLUMNS up are refused even when they would append.
int ColumnPanel::addColumn(int index, std::string_view title, int textColor) {
    if (index > MAX_COLUMNS - 1) return -1;
    if (index < 0 || index >= count_) {
        if (count_ == MAX_COLUMNS) return -1;
        index = count_++;
    }
    auto& slot = columns_[static_cast<std::size_t>(index)];
    if (!slot) slot = std::make_unique<Menu>(windows_, ScreenArea{}, true, false);
    setUpColumn(*slot, title, textColor);
    return index;
}

void ColumnPanel::addCell(int column, std::string_view text) {
    if (Menu* m = this->column(column)) m->appendLine(text);
}

void ColumnPanel::setCell(int column, int row, char character) {
    if (Menu* m = this->column(column)) m->replaceLine(row, std::string(1, character));
}

// setTitle resets the header to 3 lines, so the panel's 2 lines are set again.
void ColumnPanel::setMarkTitle(bool firing) {
    if (Menu* m = column(0)) {
        m->setTitle(firing ? "E" : "X");
        m->setHeaderLines(2.0f);
    }
}

void ColumnPanel::place(float left, float top, float right, float bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    Graphics& g = windows_.graphics();
    Viewport& screen = windows_.screenWindow();
    if (!screen.placed()) screen.activate();
    g.setTextStyle(font_, TEXT_HORIZONTAL, fontSize_, JUSTIFY_LEFT, JUSTIFY_BOTTOM);
    // This is the width of "M" in screen percent. It is 0 when the screen's scale is 0, which
    // makes every column zero wide.
    charWidth_ = screen.scaleX() == 0 ? 0 : static_cast<float>(g.textWidth("M")) / screen.scaleX();

    // Columns 0 and 1 take their room even where right leaves none.
    lastPlaced_ = -1;
    float x = left;
    for (int c = 0; c < count_; ++c) {
        if (c >= 2 && c < windows_.firstScrolledColumn()) continue;
        Menu& m = *columns_[static_cast<std::size_t>(c)];
        // For example, charWidth_ 1.2 and a longest entry of 9 give 1.2 × 9.5 = 11.4 percent.
        const float width = charWidth_ * (static_cast<float>(m.maxLength()) + 0.5f);
        // The first scrolling column that would pass right ends the loop, so narrower columns
        // after it are not placed either.
        if (x + width > right && c >= 2) break;
        m.place(x, bottom, x + width, top, true);
        lastPlaced_ = c;
        x += width;
    }
    placedRight_ = x;
    // This only widens: when the columns already reach past right, the last one keeps its width.
    if (lastPlaced_ >= 0 && right > x) {
        Menu& last = *columns_[static_cast<std::size_t>(lastPlaced_)];
        last.place(last.area().left, bottom, right, top, true);
        placedRight_ = right;
    }
}

void ColumnPanel::drawColumns(bool withScrolling) {
    drawScrolling_ = withScrolling;
    // Each layout redraws its column from the first line, so drawing resets the scroll of every
    // column it lays out.
    for (int c = 0; c <= lastPlaced_; ++c) {
        if (!shown(c)) continue;
        Menu& m = *columns_[static_cast<std::size_t>(c)];
        if (c < 2)
            m.layout(false, false);
        else if (withScrolling)
            m.layout(true, false);
    }
}

// Serves as column 1's scroll listener during chooseRow: every other shown column takes the
// leader's top line.
void ColumnPanel::syncTo(const ListWindow& leader) {
    forShown([&leader](Menu& m) {
        if (&m != &leader) m.scrollTo(leader.topIndex());
    });
}

MenuChoice ColumnPanel::chooseRow(bool saveUnder, bool filled) {
    Menu* rows = column(1);
    if (!rows || !shown(1)) return {};
    // Redraws first, so all columns start level from the top before the menu draws itself over
    // column 1.
    drawColumns(drawScrolling_);
    const ColorScheme& scheme = windows_.graphics().colorScheme();
    const int textColor = rows->textColor();
    const int fillColor = rows->fillColor();
    const int16_t background = rows->background();
    rows->setTextStyle(scheme.MENU_TEXT_COLOR, TEXT_HORIZONTAL, font_, fontSize_);
    rows->setFill(FILL_SOLID, scheme.MENU_COLOR);
    rows->setHighlight(-1, scheme.HIGHLIGHT_TEXT_COLOR, scheme.HIGHLIGHT_COLOR);
    // Every line of column 1 becomes selectable; the later setAllLines(false) also removes the
    // highlight.
    rows->setAllLines(true);
    rows->setScrollListener([this](ListWindow& leader) { syncTo(leader); });
    const MenuChoice choice = rows->run(saveUnder, filled, true, false);
    rows->setScrollListener(nullptr);
    rows->setAllLines(false);
    rows->setTextStyle(textColor, TEXT_HORIZONTAL, font_, fontSize_);
    rows->setFill(FILL_SOLID, fillColor);
    rows->setBackground(background);  // the menu's filled frame changed it
    if (!saveUnder) {
        // The menu's frame covered the edge of the next column: draw them all again.
        const int top = rows->topIndex();
        // drawColumns puts every column back at its first line, so top is read before it and
        // applied afterwards.
        drawColumns(drawScrolling_);
        forShown([top](Menu& m) { m.scrollTo(top); });
    }
    return choice;
}

void ColumnPanel::scrollTop() { forShown([](Menu& m) { m.scrollTop(); }); }
void ColumnPanel::scrollEnd() { forShown([](Menu& m) { m.scrollEnd(); }); }
void ColumnPanel::pageUp() { forShown([](Menu& m) { m.pageUp(); }); }
void ColumnPanel::pageDown() { forShown([](Menu& m) { m.pageDown(); }); }
void ColumnPanel::scrollUp(int count) { forShown([count](Menu& m) { m.scrollUp(count); }); }
void ColumnPanel::scrollDown(int count) { forShown([count](Menu& m) { m.scrollDown(count); }); }

void ColumnPanel::placeAgain() {
    place(left_, top_, right_, bottom_);
    drawColumns(drawScrolling_);
}

void ColumnPanel::scrollRight() {
    const int first = windows_.firstScrolledColumn();
    // For example, with 6 columns the first scrolled column stops at 5; scrollLeft keeps it at 2
    // or more.
    if (first >= count_ - 1) return;
    windows_.setFirstScrolledColumn(static_cast<int16_t>(first + 1));
    placeAgain();
}

void ColumnPanel::scrollLeft() {
    const int first = windows_.firstScrolledColumn();
    if (first < 3) return;
    windows_.setFirstScrolledColumn(static_cast<int16_t>(first - 1));
    placeAgain();
}

}  // namespace tavrel
