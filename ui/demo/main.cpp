// Developer demonstration of the window toolkit: a pull-down menu, a
// scrolling choice list, a message box, a number prompt and a rules table,
// driven by a key file. Screens are saved as tvrNNNN.png by the key
// %CTRLPRTSC in the key file, and once directly before the rules table
// takes keys.
//
//   ui_demo KEYFILE [SCREENSHOT_DIRECTORY] [--backend=sdl|headless]

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/ProgramEnd.h"
#include "input/KeyReader.h"
#include "ui/backends/Backend.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/ColumnPanel.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/TextWindow.h"
#include "ui/widgets/ValueFields.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {
namespace {

// %.*s prints exactly the view's length, since a string_view need not end in a null.
class StderrSink final : public MessageSink {
public:
    void postMessage(std::string_view line) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

constexpr int BLACK = 0, LIGHTGRAY = 7, WHITE = 15;

// Shows the widgets one after another on one WindowSystem, in the order run fixes, sharing one
// colour scheme.
class Demo {
public:
    // scheme_ refers to the scheme that the window system's graphics hold, for the whole life of
    // the Demo.
    explicit Demo(WindowSystem& windows)
        : windows_(windows), scheme_(windows.graphics().colorScheme()) {}

    void run() {
        drawDesktop();
        const MenuChoice item = pullDownMenu();
        // Only the menu line with key 'K' opens the key-file list. The pull-down is restored
        // afterwards either way.
        if (item.key == 'K') chooseKeyFile();
        pullDown_.restoreUnder();
        messageBox();
        numberPrompt();
        rulesTable();
    }

private:
    // The box style of prompts and bars: menu-coloured or light gray.
    void openBox(TextWindow& box, ScreenArea area, bool menuColored) {
        // Menu-coloured boxes use the scheme's menu colour for both frame and fill; other boxes
        // use light gray for both.
        const int fill = menuColored ? scheme_.MENU_COLOR : LIGHTGRAY;
        box.setTextStyle(scheme_.MENU_TEXT_COLOR, TEXT_HORIZONTAL, FONT_BITMAP, 1);
        box.setFrame(LINE_SOLID, 1, fill);
        box.setFill(FILL_SOLID, fill);
        box.place(area, true);
        // Runs after place and before clear and drawFrame, so the area still shows what lies
        // beneath the box.
        box.saveUnder();
        box.clear(false);
        box.drawFrame(true);
    }

    void drawDesktop() {
        Graphics& g = windows_.graphics();
        g.setColors(WHITE, BLACK);
        windows_.screenWindow().clear(false);
        // The bar's area runs from 96 to 100, the value where the pull-down's area ends. The
        // function keys take 0 to 3 on the same axis.
        openBox(menuBar_, {0, 96, 100, 100}, true);
        menuBar_.drawText(1, 25, "File   Run   Display   Option   Adapt   Method   Segment   Help");
        openBox(functionKeys_, {0, 0, 100, 3}, false);
        functionKeys_.drawText(1, 10, "F1 Help  F2 Info  F3 Run  F4 Adapt  F10 Menu  Alt-X Exit");
        // A style is set before each drawText because the two title lines differ in colour and
        // font.
        title_.setTextStyle(scheme_.displayColors[5], TEXT_HORIZONTAL, FONT_TRIPLEX, 4);
        title_.drawFrame(LINE_SOLID, 1, scheme_.displayColors[0], false);
        title_.drawText(36, 60, "Tavrel");
        title_.setTextStyle(scheme_.displayColors[1], TEXT_HORIZONTAL, FONT_SMALL, 4);
        title_.drawText(18, 35, "fuzzy controllers tuned by a genetic algorithm");
    }

    void styleMenu(Menu& menu) {
        menu.setTextStyle(scheme_.MENU_TEXT_COLOR, TEXT_HORIZONTAL, FONT_BITMAP, 1);
        menu.setFill(FILL_SOLID, scheme_.MENU_COLOR);
        menu.setHighlight(-1, scheme_.HIGHLIGHT_TEXT_COLOR, scheme_.HIGHLIGHT_COLOR);
    }

    MenuChoice pullDownMenu() {
        static constexpr std::string_view ITEMS[] = {
            "-- Files ------------------", "O: Open segment file",  "C: Open system configuration",
            "R: Reload all segments",           "K: Choose a key file",  "W: Write segment report",
            "P: Print screen",                  " ",                     "Q: Quit",
        };
        styleMenu(pullDown_);
        pullDown_.place(0, 47, 41, 96, true);
        pullDown_.saveUnder();
        pullDown_.setTitle("Tavrel");
        pullDown_.setLines(ITEMS, static_cast<int>(std::size(ITEMS)));
        windows_.setHelpTopic("File");
        MenuChoice choice;
        // Runs the menu again until it returns a line (index 0 or more) or the key 27.
        do choice = pullDown_.run(false, true, true, false);
        while (choice.index < 0 && choice.key != 27);
        return choice;
    }

    void chooseKeyFile() {
        std::vector<std::string> files;
        // Thirty made-up entries sized 180 + 37 × i bytes: demo01.key shows 217 and demo30.key
        // shows 1290.
        for (int i = 1; i <= 30; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "demo%02d.key   %5d bytes", i, 180 + 37 * i);
            files.emplace_back(name);
        }
        styleMenu(subMenu_);
        subMenu_.place(2, 8, 50, 48, true);
        subMenu_.saveUnder();
        subMenu_.setTitle("Key files");
        // The span views files, a local that lives until run and restoreUnder have returned.
        subMenu_.setLines(std::span<const std::string>(files));
        subMenu_.setAllLines(true);
        subMenu_.run(false, true, true, false);
        subMenu_.restoreUnder();
    }

    void messageBox() {
        static constexpr std::string_view LINES[] = {
            "Loading heater.fzs",
            "Segment HEATER: 2 inputs, 1 output, 15 rules",
            "Segment PLANT: 1 input, 1 output, 9 rules",
            "IF TEMP IS WARM AND RATE IS FAST THEN POWR IS LOW",
            "                                      ^",
            "    Error Unknown variable: variable name expected",
            "Variable POWER used as output of rules, OUT assumed",
        };
        messages_.setTextStyle(BLACK, TEXT_HORIZONTAL, FONT_BITMAP, 1);
        messages_.setFrame(LINE_SOLID, 4, WHITE);
        messages_.setFill(FILL_SOLID, LIGHTGRAY);
        messages_.setHighlight(-1, WHITE, scheme_.HIGHLIGHT_COLOR);
        messages_.place(15, 30, 85, 70, true);
        // Only the first line is appended before saveUnder and layout. The other six follow
        // through postLine once the box is laid out.
        messages_.appendLine(LINES[0]);
        messages_.saveUnder();
        messages_.layout(true, true);
        for (std::size_t i = 1; i < std::size(LINES); ++i) messages_.postLine(LINES[i]);
        messages_.run(false, true, false, false);
        messages_.restoreUnder();
    }

    void numberPrompt() {
        openBox(promptBox_, {20, 66, 80, 71}, true);  // room for the prompt and 20 digits
        const int generations = promptBox_.readInt("Number of generations: ", 3, 25);
        promptBox_.restoreUnder();
        std::string line = "Generations          [     ]";
        // In the template the brackets stand at offsets 21 and 27, so the five characters from
        // offset 22 are the spaces between them.
        formatIntField(generations, line, 22, 5);
        // The function-key bar is cleared and reframed, then shows the chosen number instead of
        // the key list.
        functionKeys_.clear(false);
        functionKeys_.drawFrame(true);
        functionKeys_.drawText(1, 10, line);
    }

    void rulesTable() {
        struct Rule {
            const char* error;
            const char* delta;
            const char* power;
        };
        static constexpr Rule RULES[] = {
            {"NEG_BIG", "NEG", "FULL"},  {"NEG_BIG", "ZERO", "FULL"}, {"NEG_BIG", "POS", "HIGH"},
            {"NEG", "NEG", "HIGH"},      {"NEG", "ZERO", "HIGH"},     {"NEG", "POS", "MEDIUM"},
            {"ZERO", "NEG", "MEDIUM"},   {"ZERO", "ZERO", "LOW"},     {"ZERO", "POS", "LOW"},
            {"POS", "NEG", "LOW"},       {"POS", "ZERO", "OFF"},      {"POS", "POS", "OFF"},
            {"POS_BIG", "NEG", "OFF"},   {"POS_BIG", "ZERO", "OFF"},  {"POS_BIG", "POS", "OFF"},
            {"", "FAST_UP", "LOW"},      {"", "FAST_DOWN", "HIGH"},   {"NEG_BIG", "", "FULL"},
            {"POS_BIG", "", "OFF"},      {"ZERO", "", "LOW"},
        };
        // The table takes the whole screen: the screen window is activated and cleared before any
        // column is added.
        windows_.screenWindow().activate();
        windows_.graphics().setColors(WHITE, BLACK);
        windows_.screenWindow().clear(false);
        // The first two columns have blank titles and hold a mark and the rule number.
        panel_.addColumn(-1, " ", WHITE);
        panel_.addColumn(-1, " ", WHITE);
        panel_.addColumn(-1, "ERROR", scheme_.variableColors[0]);
        panel_.addColumn(-1, "DELTA", scheme_.variableColors[1]);
        panel_.addColumn(-1, "POWER", scheme_.variableColors[2]);
        panel_.setMarkTitle(true);
        int number = 0;
        for (const Rule& rule : RULES) {
            std::string label;
            appendIntField(++number, label, 3);
            // Every fourth rule from the first gets a mark, so rules 1, 5, 9, 13 and 17 do. label
            // holds the number written by appendIntField.
            panel_.addCell(0, number % 4 == 1 ? "*" : " ");
            panel_.addCell(1, label);
            panel_.addCell(2, rule.error);
            panel_.addCell(3, rule.delta);
            panel_.addCell(4, rule.power);
        }
        panel_.place(0.6f, 92, 60, 8);
        panel_.drawColumns(true);
        header_.setTextStyle(scheme_.displayColors[5], TEXT_HORIZONTAL, FONT_BITMAP, 1);
        header_.drawText(1, 30, "Segment 1 HEATER  cycle 0.50 s  rules 20");
        windows_.graphics().saveScreenshot();  // the table as the monitor shows it
        panel_.chooseRow(false, true);
    }

    // windows_ must stay declared before every widget member, because they are built from it in
    // declaration order.
    WindowSystem& windows_;
    const ColorScheme& scheme_;
    // Each area here matches the one later given to openBox or place, for the windows that are
    // placed again.
    TextWindow menuBar_{windows_, {0, 96, 100, 100}, true, true};
    TextWindow functionKeys_{windows_, {0, 0, 100, 3}, true, true};
    TextWindow title_{windows_, {10, 20, 90, 80}, true, false};
    TextWindow promptBox_{windows_, {20, 66, 80, 71}, true, false};
    TextWindow header_{windows_, {0, 92, 60, 96}, true, false};
    Menu pullDown_{windows_, {0, 47, 41, 96}, true, true};
    Menu subMenu_{windows_, {2, 8, 50, 48}, true, false};
    Menu messages_{windows_, {15, 30, 85, 70}, true, false};
    ColumnPanel panel_{windows_};
};

}  // namespace
}  // namespace tavrel

namespace {

// Arguments other than --backend=NAME fill the key file first and then the screenshot directory,
// and any later one replaces the directory. A missing key file or an unknown backend name prints
// usage and returns 2. Setup failures return 1.
int runDemo(int argc, char** argv) {
    using namespace tavrel;
    std::string keyFile, directory = ".", backendName = "headless";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--backend="))
            backendName = std::string(arg.substr(10));
        else if (keyFile.empty())
            keyFile = std::string(arg);
        else
            directory = std::string(arg);
    }
    const auto kind = backendKindByName(backendName);
    if (keyFile.empty() || !kind) {
        std::fprintf(stderr, "usage: ui_demo KEYFILE [SCREENSHOT_DIRECTORY] [--backend=sdl|headless]\n");
        return 2;
    }
    // Locals are destroyed in reverse order, so screen outlives the backend, graphics and windows
    // built from it.
    Framebuffer screen;
    std::string error;
    std::unique_ptr<Backend> backend = createBackend(*kind, screen, error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    StderrSink console;
    Graphics graphics(screen, *backend, console);
    // A failed initGraphics returns 1 without a message here.
    if (!graphics.initGraphics()) return 1;
    graphics.setScreenshotDirectory(directory);
    SystemClock clock;
    KeyReader reader(*backend, clock);
    // The reader draws keys from the file and is given the backend and the clock.
    if (!reader.setKeyFile(KeyMode::KeyFile, keyFile)) {
        std::fprintf(stderr, "cannot open key file %s\n", keyFile.c_str());
        return 1;
    }
    // Graphics gets the address of the reader, a local of this function.
    graphics.setKeySource(&reader);
    WindowSystem windows(graphics, console);
    Demo demo(windows);
    demo.run();
    // Runs only when the demo returns normally. A ProgramEnd thrown inside skips it and reaches
    // main.
    graphics.closeGraphics();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return runDemo(argc, argv);
    } catch (const tavrel::ProgramEnd& end) {
        end.report(stderr);
        return end.status();
    }
}
