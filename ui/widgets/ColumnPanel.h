#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "ui/widgets/Menu.h"

namespace tavrel {

class WindowSystem;

// Side-by-side list columns that scroll together (the rules table of the
// monitor). Columns 0 and 1 are always shown; of the others, those from the
// window system's first scrolled column on that fit between left and right.
// Positions are in percent of the screen.
class ColumnPanel {
public:
    static constexpr int MAX_COLUMNS = 42;

    explicit ColumnPanel(WindowSystem& windows);
    ~ColumnPanel();
    ColumnPanel(const ColumnPanel&) = delete;
    ColumnPanel& operator=(const ColumnPanel&) = delete;

    // Font and size of the columns' text (also of those already added).
    void setFont(int font, int size);
    // An index outside the columns in use appends one; returns the column
    // set up, or -1 when the panel is full.
    int addColumn(int index, std::string_view title, int textColor);
    void addCell(int column, std::string_view text);
    void setCell(int column, int row, char character);
    // Column 0 is titled "E" while firing is shown, else "X".
    void setMarkTitle(bool firing);

    // Lays the shown columns out from left; the last one placed is stretched
    // to right when that widens it, never narrowed.
    void place(float left, float top, float right, float bottom);
    // Where the placed columns end: right, or further when columns 0 and 1
    // need more room than it leaves.
    float placedRight() const { return placedRight_; }
    // Columns 0 and 1 unframed; the shown scrolling columns framed when asked.
    void drawColumns(bool withScrolling);
    // The user picks a row in column 1, shown as a menu in the menu colours.
    MenuChoice chooseRow(bool saveUnder, bool filled);

    // Applied to every shown column.
    void scrollTop();
    void scrollEnd();
    void pageUp();
    void pageDown();
    void scrollUp(int count);
    void scrollDown(int count);
    // Shift the scrolling columns by one, then place and draw again.
    void scrollLeft();
    void scrollRight();

    int count() const { return count_; }
    int lastPlaced() const { return lastPlaced_; }
    float charWidth() const { return charWidth_; }
    // Null for a column not in use.
    Menu* column(int index);
    bool shown(int index) const;

private:
    template <typename Step>
    void forShown(Step step);
    void setUpColumn(Menu& column, std::string_view title, int textColor);
    void syncTo(const ListWindow& leader);
    void placeAgain();

    WindowSystem& windows_;
    int count_ = 0;
    int lastPlaced_ = -1;
    float charWidth_ = 0;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    float placedRight_ = 0;
    int font_ = 0;
    int fontSize_ = 1;
    bool drawScrolling_ = true;
    std::array<std::unique_ptr<Menu>, MAX_COLUMNS> columns_;
};

}  // namespace tavrel
