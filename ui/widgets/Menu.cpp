/*
 * Adds a choice loop to ListWindow. run first collects the selectable lines into selectable_;
 * position_ indexes that list and selectableLine maps back to a line. It then prompts for a key
 * again and again and turns each one into a move, a scroll, a hot-key choice or an end. Pointer
 * input comes from pointerTargets as key sequences, built by keysChoosing and wheelKeys to follow
 * the same rules as typed keys.
 */
#include "ui/widgets/Menu.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "core/KeyCodes.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

KeyCode upperKey(KeyCode key) { return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 'a' + 'A') : key; }

}  // namespace

Menu::Menu(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved)
    : ListWindow(windows, area, clip, keepSaved) {
    setFrame(LINE_SOLID, 4, 9);
    setFooterLines(3.0f);
}

void Menu::setAllLines(bool allLines) {
    allLines_ = allLines;
    if (!allLines) setHighlight(-1, highlightText(), highlightBar());
}

KeyCode Menu::runTopic(std::string_view, bool) { return 0; }

void Menu::collectSelectable() {
    selectable_.clear();
    for (int i = 0; i < lineCount(); ++i) {
        const std::string& line = lines()[i];
        // Selection stops at the first empty line, and later lines are never selectable.
        if (line.empty()) break;
        // In hot-key mode a line such as "A: Add" counts, with key 'A', and at most MAX_SELECTABLE
        // lines are taken. All-lines mode takes every line before the empty one.
        if (allLines_)
            selectable_.push_back(i);
        else if (line.size() >= 2 && line[0] != ' ' && line[1] == ':' && selectable_.size() < MAX_SELECTABLE)
            selectable_.push_back(i);
    }
}

KeyCode Menu::hotKey(int n) const {
    // In all-lines mode every line is chosen with Enter; otherwise the key is the line's first
    // character, upper-cased.
    if (allLines_) return KEY_ENTER;
    return upperKey(static_cast<KeyCode>(lines()[selectableLine(n)][0]));
}

int Menu::findHotKey(KeyCode key) const {
    if (allLines_) return -1;
    // With duplicate keys, the first selectable line wins.
    for (int n = 0; n < selectableCount(); ++n)
        if (hotKey(n) == key) return n;
    return -1;
}

void Menu::drawSeparator() {
    activate();
    Graphics& g = graphics();
    // The separator sits 1.5 line heights up, above the prompt drawn at half a line.
    const int y = toPixelY(1.5f * lineHeight());
    g.setDrawColor(frameColor());
    g.setLineStyle(LINE_SOLID, THICKNESS_NORMAL, 0xFFFF);
    g.drawLine(0, y, width(), y);
}

// Scrolls just far enough to show the line.
bool Menu::revealLine(int line) {
    if (line < topIndex()) return scrollUp(topIndex() - line);
    if (line >= endIndex()) return scrollDown(line - endIndex() + 1);
    return false;
}

void Menu::showHighlight(int n) {
    // Unhighlights the old line on the plain background; a highlight of -1 or an unshown line
    // draws nothing.
    drawLine(highlight(), textColor(), background());
    position_ = n;
    const int line = selectableLine(n);
    setHighlight(line, highlightText(), highlightBar());
    bool scrolled = false;
    // The first and last choices scroll to the very top or end, so any lines before or after them
    // show too.
    if (n == 0 && topIndex() > 0)
        scrolled = scrollTop();
    else if (n == selectableCount() - 1 && endIndex() < lineCount())
        scrolled = scrollEnd();
    scrolled = revealLine(line) || scrolled;
    // Any scroll has already redrawn all lines with the new highlight set.
    if (!scrolled) drawLine(line, highlightText(), highlightBar());
}

// Refused when the list does not fit and the target lies outside the shown
// lines shifted by delta.
bool Menu::moveHighlight(int delta) {
    if (selectableCount() == 0) return false;
    int target = position_ + delta;
    if (target < 0) target = selectableCount() - 1;
    if (target >= selectableCount()) target = 0;
    const int line = selectableLine(target);
    if (lineCount() > visible() && (line < topIndex() + delta || line >= endIndex() + delta)) return false;
    showHighlight(target);
    return true;
}

KeySequence Menu::keysChoosing(int n) const {
    if (!allLines_) return {hotKey(n)};
    // Sends arrow presses from the current position, then Enter, so position 2 to 5 is Down three
    // times and Enter. It sends nothing when no highlighted line is shown.
    if (position_ < 0 || !lineBox(selectableLine(position_))) return {};
    const KeyCode move = n > position_ ? KEY_DOWN : KEY_UP;
    KeySequence keys(static_cast<std::size_t>(std::abs(n - position_)), move);
    keys.push_back(KEY_ENTER);
    return keys;
}

KeySequence Menu::wheelKeys(int delta) const {
    if (lineCount() <= visible()) return {};
    const KeyCode key = delta < 0 ? KEY_UP : KEY_DOWN;
    const bool scrolls = delta < 0 ? topIndex() > 0 : endIndex() < lineCount();
    if (selectableCount() == 0) return scrolls ? KeySequence{key} : KeySequence{};
    // As moveHighlight: a move to a line too far from the shown ones scrolls instead.
    int target = position_ + delta;
    const bool wraps = target < 0 || target >= selectableCount();
    if (wraps) target = delta < 0 ? selectableCount() - 1 : 0;
    const int line = selectableLine(target);
    const bool moves = line >= topIndex() + delta && line < endIndex() + delta;
    // A wrapping move sends nothing, so the wheel never jumps from one end to the other.
    if (moves) return wraps ? KeySequence{} : KeySequence{key};
    return scrolls ? KeySequence{key} : KeySequence{};
}

PointerTargets Menu::pointerTargets() const {
    PointerTargets targets;
    for (int n = 0; n < selectableCount(); ++n) {
        const std::optional<ScreenBox> box = lineBox(selectableLine(n));
        if (box) targets.addArea(box->left, box->top, box->right, box->bottom, keysChoosing(n));
    }
    // The whole window answers Enter only when nothing is selectable, and a click outside it is
    // Esc.
    const ScreenBox window = screenBox();
    targets.addArea(window.left, window.top, window.right, window.bottom,
                    selectableCount() == 0 ? KeySequence{KEY_ENTER} : KeySequence{});
    targets.setElsewhere({KEY_ESC});
    targets.setWheel(wheelKeys(-1), wheelKeys(1));
    return targets;
}

MenuChoice Menu::run(bool saveUnder, bool filled, bool draw, bool arrowsAsUpDown) {
    collectSelectable();
    position_ = selectableCount() > 0 ? 0 : -1;
    setHighlight(position_ >= 0 ? selectableLine(0) : -1, highlightText(), highlightBar());
    activate();
    if (draw) {
        // The screen under the menu is saved before layout draws over it.
        if (saveUnder) this->saveUnder();
        layout(true, filled);
    } else {
        drawLine(highlight(), highlightText(), highlightBar());
    }
    drawSeparator();

    const bool more = lineCount() > visible();
    // View mode applies when the screen is restored afterwards, or when there is nothing to choose
    // and nothing more to scroll.
    const bool viewMode = saveUnder || (selectableCount() == 0 && !more);
    const std::string_view promptText =
        viewMode ? (more ? PROMPT_VIEW_MORE : PROMPT_VIEW) : (more ? PROMPT_SELECT_MORE : PROMPT_SELECT);
    const float promptY = lineHeight() / 2;
    const float echoX = textX() + textWidthWorld(promptText);

    MenuChoice choice;
    bool done = false;
    const auto choose = [&](int n) {
        choice = {hotKey(n), n};
        done = true;
    };
    const auto end = [&](KeyCode key) {
        choice = {key, -1};
        done = true;
    };
    while (!done) {
        std::string typed;
        {
            // The scope limits the offered targets to this one prompt.
            const OfferedTargets offered(graphics().pointerTargets(), pointerTargets());
            typed = prompt(promptText, textX(), promptY, 1);
        }
        KeyCode key = upperKey(typed.empty() ? 0 : static_cast<KeyCode>(typed[0]));
        // Right and left then move the highlight instead of ending the loop.
        if (arrowsAsUpDown && key == KEY_RIGHT) key = KEY_DOWN;
        if (arrowsAsUpDown && key == KEY_LEFT) key = KEY_UP;
        const HelpHook& help = windows().help();
        // The help key opens another viewer's topic. The loop goes on unless the help ended on one
        // of this menu's hot keys.
        if (help.viewer && help.viewer != this && key == help.key) {
            // Only a hot key counts of what ended the help.
            const int n = findHotKey(upperKey(help.viewer->runTopic(help.topic, filled)));
            if (n >= 0) {
                showHighlight(n);
                choose(n);
            }
            continue;
        }
        switch (key) {
        case 0:  // Enter
            if (position_ >= 0)
                choose(position_);
            else
                end(KEY_ENTER);
            break;
        case KEY_ESC:
        case KEY_LEFT:
        case KEY_RIGHT:
            end(key);
            break;
        case KEY_UP:
            // Up ends the loop only when the move is refused and the list is already at its top.
            if (!moveHighlight(-1) && !scrollUp(1)) end(key);
            break;
        case KEY_DOWN:
            if (!moveHighlight(1) && !scrollDown(1)) end(key);
            break;
        case KEY_HOME:
            if (selectableCount() == 0) break;
            // With lines hidden above, showHighlight scrolls to the top; otherwise this is a plain
            // move back to the first choice.
            if (more && topIndex() > 0)
                showHighlight(0);
            else
                moveHighlight(-position_);
            break;
        case KEY_END:
            if (selectableCount() == 0) break;
            if (more && endIndex() < lineCount())
                showHighlight(selectableCount() - 1);
            else
                moveHighlight(selectableCount() - 1 - position_);
            break;
        case KEY_PGUP:
            // Page keys only scroll; the highlight stays on its line, even when that line is off
            // screen.
            pageUp();
            break;
        case KEY_PGDN:
            pageDown();
            break;
        default:
            if (const int n = findHotKey(key); n >= 0) {
                showHighlight(n);
                choose(n);
            }
            break;
        }
        // Wipe the echo of a key that did not end the loop.
        if (!done && !typed.empty() && typed[0] >= ' ' && typed[0] <= '~')
            drawStyledText(echoX, promptY, typed, background(), direction(), font(), charSize());
    }
    if (saveUnder) restoreUnder();
    return choice;
}

}  // namespace tavrel
