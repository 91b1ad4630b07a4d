/*
 * Owns the five shared dialog windows and the per-menu state that stacks boxes under a pull-down.
 * runPullDown records where the pull-down was drawn and resets that menu's stack bottom to the
 * pull-down's lower edge. Prompts and choice lists then place themselves from that bottom, and
 * each choice list lowers it further for the current menu. Each window saves the screen under it
 * when shown and restores it on close; open flags make sure each restore happens only once. As a
 * MessageSink, it opens a message box on demand for posted lines.
 */
#include "shell/dialogs/DialogServices.h"

#include <algorithm>

#include "core/KeyCodes.h"
#include "ui/raster/Graphics.h"
#include "ui/raster/Painter.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

constexpr int BLACK = 0, GREEN = 2, LIGHTGRAY = 7, WHITE = 15;

constexpr ScreenArea FUNCTION_KEY_BAR_AREA{0, 0, 100, 3};
// Choice lists never reach into the function-key line.
constexpr float LOWEST_BOX_BOTTOM = 3;
// Height in percent of the screen of one line of a choice list.
constexpr float LINE_PERCENT = 2.5f;

constexpr std::array<std::string_view, 3> NO_SEGMENT_LINES = {
    "No segment has been specified", "Use File::Open segment to open", "a segment by its file name"};

// A negative index means no item was chosen, so ok is false and only the key matters.
DialogChoice toDialogChoice(const MenuChoice& choice) { return {choice.index >= 0, choice.key, choice.index}; }

}  // namespace

DialogServices::DialogServices(WindowSystem& windows)
    : windows_(windows),
      promptBox_(windows, ScreenArea{0, 0, 100, 5}, true, false),
      functionKeyBar_(windows, FUNCTION_KEY_BAR_AREA, true, false),
      pullDown_(windows, MENU_LAYOUTS[0].pullDown, true, false),
      subMenu_(windows, MENU_LAYOUTS[0].pullDown, true, false),
      messageBox_(windows, ScreenArea{12.5f, 12.5f, 87.5f, 87.5f}, true, false) {
    functionKeyBar_.setTextStyle(WHITE, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    // Until a pull-down is shown, each menu's stack bottom is its layout's lower edge.
    for (std::size_t i = 0; i < MENU_COUNT; ++i) {
        pullDownArea_[i] = MENU_LAYOUTS[i].pullDown;
        boxBottom_[i] = MENU_LAYOUTS[i].pullDown.bottom;
    }
}

DialogServices::~DialogServices() = default;

// Out-of-range menu numbers fall to the nearest valid one, so the per-menu arrays are never
// indexed outside. For example, -3 gives 0 and 12 gives 7.
int DialogServices::clampMenu(int menu) { return std::clamp(menu, 0, MENU_COUNT - 1); }

void DialogServices::setCurrentMenu(int menu) { currentMenu_ = clampMenu(menu); }

float DialogServices::boxBottom(int menu) const { return boxBottom_[static_cast<std::size_t>(clampMenu(menu))]; }

const ScreenArea& DialogServices::pullDownArea(int menu) const {
    return pullDownArea_[static_cast<std::size_t>(clampMenu(menu))];
}

void DialogServices::setHelpTopic(std::string_view topic) {
    helpTopic_ = std::string(topic.substr(0, HELP_TOPIC_LIMIT));
}

void DialogServices::openBox(TextWindow& box, const ScreenArea& area, bool menuColored) {
    const ColorScheme& scheme = windows_.graphics().colorScheme();
    const int fill = menuColored ? scheme.MENU_COLOR : LIGHTGRAY;
    box.setTextStyle(scheme.MENU_TEXT_COLOR, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    box.setFrame(LINE_SOLID, THICKNESS_NORMAL, fill);
    box.setFill(FILL_SOLID, fill);
    box.place(area, true);
    // The screen is saved after placing and before clearing, so restoreUnder brings back what was
    // there before the box.
    box.saveUnder();
    box.clear(false);
    box.drawFrame(true);
}

void DialogServices::styleMenu(Menu& menu) {
    const ColorScheme& scheme = windows_.graphics().colorScheme();
    menu.setTextStyle(scheme.MENU_TEXT_COLOR, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    menu.setFill(FILL_SOLID, scheme.MENU_COLOR);
    menu.setHighlight(-1, scheme.HIGHLIGHT_TEXT_COLOR, scheme.HIGHLIGHT_COLOR);
}

void DialogServices::styleMessageBox() {
    messageBox_.setTextStyle(BLACK, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    messageBox_.setFrame(LINE_SOLID, 4, WHITE);
    messageBox_.setFill(FILL_SOLID, LIGHTGRAY);
    messageBox_.setAllLines(false);
    messageBox_.setTitle({});
    messageBox_.setHighlight(-1, WHITE, GREEN);
}

DialogChoice DialogServices::runPullDown(std::span<const std::string> items, int menu, bool withTitle) {
    menu = clampMenu(menu);
    const MenuLayout& layout = MENU_LAYOUTS[static_cast<std::size_t>(menu)];
    styleMenu(pullDown_);
    pullDown_.setTitle(withTitle ? PRODUCT_NAME : std::string_view{});
    pullDown_.setAllLines(false);
    pullDown_.setLines(items, static_cast<int>(items.size()));
    // Grown where its items or the prompt would not show whole.
    pullDown_.placeToShowAll(layout.pullDown, Menu::PROMPT_SELECT);
    pullDown_.saveUnder();
    pullDownOpen_ = true;
    // The grown area becomes the base for this menu's prompts and choice lists. The stack bottom
    // restarts at the pull-down's lower edge, dropping lists stacked by an earlier run.
    pullDownArea_[static_cast<std::size_t>(menu)] = pullDown_.area();
    boxBottom_[static_cast<std::size_t>(menu)] = pullDown_.area().bottom;
    currentMenu_ = menu;
    windows_.setHelpTopic(layout.title);
    return runMenuLoop(pullDown_, withTitle, true);
}

DialogChoice DialogServices::runMenuLoop(Menu& menu, bool withTitle, bool draw) {
    menu.setTitle(withTitle ? PRODUCT_NAME : std::string_view{});
    for (;;) {
        const MenuChoice choice = menu.run(false, true, draw, false);
        // Any other key keeps the loop going; after the first pass draw is false, so the menu is
        // not redrawn each time.
        if (choice.index >= 0 || choice.key == KEY_ESC || choice.key == KEY_LEFT || choice.key == KEY_RIGHT)
            return toDialogChoice(choice);
        draw = false;
    }
}

void DialogServices::closePullDowns() {
    // The choice list was saved after the pull-down, on top of it, so it is restored first to
    // bring the screen back in reverse order.
    if (subMenuOpen_) subMenu_.restoreUnder();
    if (pullDownOpen_) pullDown_.restoreUnder();
    subMenuOpen_ = pullDownOpen_ = false;
}

ScreenArea DialogServices::promptArea(int menu) const {
    const ScreenArea& pull = pullDownArea(menu);
    const float bottom = boxBottom(menu);
    // The prompt box spans 5 percent, from 4 below the stack bottom to 1 above it. For example,
    // bottom 47 gives 43 to 48.
    return {pull.left, bottom - 4, pull.right, bottom + 1};
}

double DialogServices::askNumber(int menu, std::string_view prompt) {
    openBox(promptBox_, promptArea(menu), true);
    const double value = promptBox_.readReal(prompt, 5, 20);
    promptBox_.restoreUnder();
    return value;
}

std::string DialogServices::askText(int menu, std::string_view prompt, int limit) {
    openBox(promptBox_, promptArea(menu), true);
    std::string text = promptBox_.prompt(prompt, 5, 20, limit);
    promptBox_.restoreUnder();
    return text;
}

ScreenArea DialogServices::choiceListArea(const ScreenArea& pullDown, float bottom, int lineCount) {
    const float top = bottom + 1;
    // Each line, plus three more, takes 2.5 percent; a negative count is treated as zero. Four
    // lines give 17.5, so with bottom 47 the list spans 29.5 to 48. With bottom 10 the lower edge
    // would be -7.5, so it is held at 3 and the list gets less room than its lines need.
    const float height = static_cast<float>(std::max(lineCount, 0) + 3) * LINE_PERCENT;
    return {pullDown.left, std::max(bottom - height, LOWEST_BOX_BOTTOM), pullDown.right, top};
}

DialogChoice DialogServices::chooseFromList(int menu, std::span<const std::string> lines, bool allLines) {
    // The vertical place comes from the current menu's stack bottom, the edges from the given
    // menu's pull-down. The new lower edge is stored for the current menu, so the next list goes
    // under this one.
    const ScreenArea area =
        choiceListArea(pullDownArea(menu), boxBottom(currentMenu_), static_cast<int>(lines.size()));
    boxBottom_[static_cast<std::size_t>(currentMenu_)] = area.bottom;
    // One list window: the previous list gives its screen back first.
    if (subMenuOpen_) subMenu_.restoreUnder();
    styleMenu(subMenu_);
    subMenu_.place(area, true);
    subMenu_.saveUnder();
    subMenuOpen_ = true;
    subMenu_.setAllLines(allLines);
    subMenu_.setLines(lines, static_cast<int>(lines.size()));
    return runMenuLoop(subMenu_, false, true);
}

void DialogServices::showFunctionKeys(std::string_view text) {
    openBox(functionKeyBar_, FUNCTION_KEY_BAR_AREA, false);
    functionKeyBar_.drawText(1, 10, text);
}

std::string DialogServices::askInFunctionKeyBar(std::string_view prompt, int limit) {
    openBox(functionKeyBar_, FUNCTION_KEY_BAR_AREA, false);
    return functionKeyBar_.prompt(prompt, 1, 10, limit);
}

void DialogServices::openMessageBox(std::string_view firstLine, float height, float width) {
    // A box still open gives its screen back before the new box saves the screen under itself.
    closeMessageBox();
    styleMessageBox();
    // Centred on 50,50: height 50 and width 90 give 5 to 95 across and 25 to 75 up.
    messageBox_.place(ScreenArea{50 - width / 2, 50 - height / 2, 50 + width / 2, 50 + height / 2}, true);
    messageBox_.appendLine(firstLine);
    messageBox_.saveUnder();
    messageBoxOpen_ = true;
    messageBox_.layout(true, true);
}

void DialogServices::addMessage(std::string_view line) { messageBox_.appendLine(line); }

void DialogServices::postMessage(std::string_view line) {
    // With no box open, old lines are dropped and a 50 by 90 box opens with this line. The box
    // stays open, so later posts are added to it until it is closed.
    if (!messageBoxOpen_) {
        // Loading outside start-up: a box of its own for the messages.
        clearMessages();
        openMessageBox(line, 50, 90);
        return;
    }
    messageBox_.postLine(line);
}

void DialogServices::clearMessages() { messageBox_.clearLines(); }

const StringList& DialogServices::messages() const { return messageBox_.lines(); }

KeyCode DialogServices::waitMessageBox() {
    // With no box open nothing waits, and Esc is returned as if the box had been dismissed.
    if (!messageBoxOpen_) return KEY_ESC;
    const MenuChoice choice = messageBox_.run(false, true, false, false);
    closeMessageBox();
    return choice.key;
}

void DialogServices::closeMessageBox() {
    if (messageBoxOpen_) messageBox_.restoreUnder();
    messageBoxOpen_ = false;
}

KeyCode DialogServices::showMessage(std::string_view line, float height, float width) {
    clearMessages();
    openMessageBox(line, height, width);
    return waitMessageBox();
}

ScreenArea DialogServices::linesBoxArea(int lineCount) {
    // Twelve lines or more get the fixed half-screen box; fewer lines shrink it. Three lines give
    // a half-height of 14, so the box spans 36 to 64.
    if (lineCount >= 12) return {25, 25, 75, 75};
    const float half = static_cast<float>(std::max(lineCount, 0) + 4) * 2;
    return {25, 50 - half, 75, 50 + half};
}

KeyCode DialogServices::showLines(std::span<const std::string> lines) {
    closeMessageBox();
    styleMessageBox();
    messageBox_.place(linesBoxArea(static_cast<int>(lines.size())), true);
    messageBox_.setLines(lines, static_cast<int>(lines.size()));
    return messageBox_.run(true, true, true, false).key;
}

KeyCode DialogServices::showNoSegment() {
    const std::array<std::string, 3> lines{std::string(NO_SEGMENT_LINES[0]), std::string(NO_SEGMENT_LINES[1]),
                                           std::string(NO_SEGMENT_LINES[2])};
    return showLines(lines);
}

KeyCode DialogServices::showHelp(std::string_view topic) {
    Menu* viewer = windows_.help().viewer;
    // Without a registered viewer the result is key 0.
    if (!viewer) return 0;
    return viewer->runTopic(topic, true);
}

bool DialogServices::keyWaiting() { return windows_.graphics().keys().keyPressed(); }

}  // namespace tavrel
