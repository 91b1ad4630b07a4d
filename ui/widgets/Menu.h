#pragma once

#include <string_view>
#include <vector>

#include "core/Keyboard.h"
#include "ui/raster/PointerTargets.h"
#include "ui/widgets/ListWindow.h"

namespace tavrel {

// How a menu run ended: the key (upper-cased) and the chosen selectable
// line, counted among the selectable lines (-1 when none was chosen).
struct MenuChoice {
    KeyCode key = 0;
    int index = -1;
};

// A list window whose lines the user picks by hot letter ("C: ..." lines) or
// with the cursor keys and Enter; in all-lines mode every line is selectable
// by cursor and Enter only. F1 (the registered help key) opens help.
class Menu : public ListWindow {
public:
    // Hot-letter lines that can be chosen; in all-lines mode every line can.
    static constexpr int MAX_SELECTABLE = 26;

    // Double frame in light blue.
    Menu(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved);

    // Clearing it also drops the highlight.
    void setAllLines(bool allLines);
    bool allLines() const { return allLines_; }

    // The key loop. saveUnder: save the screen before drawing and restore it
    // at the end (view mode); draw: lay the menu out (framed, filled as
    // asked) first; arrowsAsUpDown: Right acts as Down and Left as Up.
    MenuChoice run(bool saveUnder, bool filled, bool draw, bool arrowsAsUpDown);

    // Help on a topic; returns the key that ended it. A plain menu has no
    // help and returns 0.
    virtual KeyCode runTopic(std::string_view topic, bool filled);

    int selectableCount() const { return static_cast<int>(selectable_.size()); }
    // Line index of the n-th selectable line.
    int selectableLine(int n) const { return selectable_[static_cast<std::size_t>(n)]; }

    static constexpr std::string_view PROMPT_VIEW = "Hit Esc key to exit ";
    static constexpr std::string_view PROMPT_VIEW_MORE = "PgUp PgDn Up Dn or Esc key to exit ";
    static constexpr std::string_view PROMPT_SELECT = "Enter your selection: ";
    static constexpr std::string_view PROMPT_SELECT_MORE = "PgUp PgDn Up Dn or your selection: ";

private:
    void collectSelectable();
    // The hot letter of the n-th selectable line; Enter for a line chosen by
    // cursor only (all-lines mode).
    KeyCode hotKey(int n) const;
    int findHotKey(KeyCode key) const;
    void drawSeparator();
    bool moveHighlight(int delta);
    void showHighlight(int n);
    bool revealLine(int line);
    // A click on a line chooses it, a click outside the menu is Esc, a
    // click inside a menu without choices Enter; the wheel scrolls.
    PointerTargets pointerTargets() const;
    // The keys that choose the n-th selectable line from where the highlight
    // stands; none when that is not on the screen.
    KeySequence keysChoosing(int n) const;
    // Up (delta -1) or Down (1), where that key scrolls or moves the
    // highlight without wrapping round or leaving the menu.
    KeySequence wheelKeys(int delta) const;

    bool allLines_ = false;
    std::vector<int> selectable_;  // line indices, as wide as the list's
    int position_ = -1;  // highlighted selectable line
};

}  // namespace tavrel
