/*
 * Extends the shell's File menu with adapt mode's report, log and file-name items, spliced in
 * before the base menu's last two lines. Each chosen letter does one of three things: it calls the
 * driver (reports, statistics, writing the segment file), flips a log switch in the settings, or
 * asks for a new file name. Letters this menu does not handle go on to the base menu. Marks and
 * names are read from the settings each time lines is built, so they show the current values.
 */
#include "adapt/menus/AdaptFileMenu.h"

#include "adapt/AdaptDriver.h"
#include "settings/Settings.h"
#include "shell/dialogs/DialogServices.h"
#include "adapt/menus/MenuFields.h"

namespace tavrel {

namespace {

// In "L: enable adapt log   [ ]" the bracket sits at column 22, so 23 is the blank inside it that
// takes the mark.
constexpr std::size_t MARK_COLUMN = 23;
// In "G: log file to  [" the bracket sits at column 16, so the name field starts at 17.
constexpr std::size_t NAME_COLUMN = 17;
constexpr std::string_view FILE_NAME_PROMPT = "File Name: ";
constexpr std::string_view MEMBER_PROMPT = "Enter best list id: ";

}  // namespace

AdaptFileMenu::AdaptFileMenu(ShellContext& shell, AdaptDriver& driver) : FileMenu(shell), driver_(driver) {}

std::vector<std::string> AdaptFileMenu::lines() {
    const Settings& settings = shell().settings;
    std::vector<std::string> adaptLines = {
        "------ report and log -------",   "B: report selected best list",    "A: report all items in best",
        "S: generate statistic log",       "W: write adapt segment ...",      "L: enable adapt log   [ ]",
        "D: enable detail log  [ ]",       "E: enable plot data   [ ]",       "-------- file names ----------",
        "G: log file to  [            ]",  "R: report file  [            ]",  "P: plot data to [            ]",
        "T: statistic to [            ]"};
    // Indexes 5 to 7 and 9 to 12 refer to the list above, so reordering that list means changing
    // them.
    formatTextField(menu_fields::mark(settings.enableAdaptLog), adaptLines[5], MARK_COLUMN, 1);
    formatTextField(menu_fields::mark(settings.enableDetailAdaptLog), adaptLines[6], MARK_COLUMN, 1);
    formatTextField(menu_fields::mark(settings.enablePlotDataLog), adaptLines[7], MARK_COLUMN, 1);
    formatTextField(settings.adaptLogFile, adaptLines[9], NAME_COLUMN, FILE_NAME_LIMIT);
    formatTextField(settings.adaptReportFile, adaptLines[10], NAME_COLUMN, FILE_NAME_LIMIT);
    formatTextField(settings.plotDataFile, adaptLines[11], NAME_COLUMN, FILE_NAME_LIMIT);
    formatTextField(settings.statisticReportFile, adaptLines[12], NAME_COLUMN, FILE_NAME_LIMIT);

    // The adapt lines go before the closing separator and the quit item.
    std::vector<std::string> items = FileMenu::lines();
    // Needs the base menu to end with at least two lines; with N base lines, the adapt lines take
    // places N-2 onward.
    const auto closing = items.end() - 2;
    items.insert(closing, adaptLines.begin(), adaptLines.end());
    return items;
}

KeyCode AdaptFileMenu::choose(KeyCode letter) {
    Settings& settings = shell().settings;
    switch (letter) {
    case 'B':
        reportSelectedMember();
        break;
    case 'A':
        // -1 stands for every member, as the "A" line offers, rather than one place.
        driver_.reportMembers(-1);
        break;
    case 'S':
        driver_.writeStatistics();
        break;
    case 'W':
        writeAdaptSegment();
        break;
    case 'L':
        settings.enableAdaptLog = !settings.enableAdaptLog;
        break;
    case 'D':
        settings.enableDetailAdaptLog = !settings.enableDetailAdaptLog;
        break;
    case 'E':
        settings.enablePlotDataLog = !settings.enablePlotDataLog;
        break;
    case 'G':
        askFileName(settings.adaptLogFile);
        break;
    case 'R':
        askFileName(settings.adaptReportFile);
        break;
    case 'P':
        askFileName(settings.plotDataFile);
        break;
    case 'T':
        askFileName(settings.statisticReportFile);
        break;
    default:
        // Letters not handled here go to the File menu's own items, and the base menu's return
        // value is passed on unchanged.
        return FileMenu::choose(letter);
    }
    return letter;
}

// A place outside the list writes nothing.
void AdaptFileMenu::reportSelectedMember() {
    // askNumber gives a double, so a fraction such as 2.5 passes the range check and the cast
    // truncates it to place 2.
    const double place = shell().dialogs.askNumber(menuIndex(), MEMBER_PROMPT);
    if (place >= 0 && place < driver_.bestList().itemCount()) driver_.reportMembers(static_cast<int16_t>(place));
}

// A file that cannot be written is named in the message box with the reason.
void AdaptFileMenu::writeAdaptSegment() {
    const std::string name = askPathName();
    // An empty name means nothing was given, and no file is attempted.
    if (name.empty()) return;
    std::string reason;
    if (driver_.writeAdaptSegment(name, reason)) return;
    DialogServices& dialogs = shell().dialogs;
    // The box is titled with the file name, and the writer's reason is its only message.
    dialogs.openMessageBox(name, 50, 90);
    dialogs.postMessage(reason);
    dialogs.waitMessageBox();
}

// An empty answer keeps the name.
void AdaptFileMenu::askFileName(std::string& name) {
    // Input is capped at FILE_NAME_LIMIT characters, the same width as the name fields.
    const std::string typed = shell().dialogs.askText(menuIndex(), FILE_NAME_PROMPT, FILE_NAME_LIMIT);
    if (!typed.empty()) name = typed;
}

}  // namespace tavrel
