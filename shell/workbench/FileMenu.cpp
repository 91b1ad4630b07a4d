/*
 * File pull-down: lines() lists open, close, key file and quit, and choose() runs the matching
 * action. Open and key file both read a path through askPathName(), which clears the message lines
 * once a name is typed; an empty name cancels. Q returns KEY_ALT_Q instead of its letter, and
 * MainMenu::run passes that on to run control.
 */
#include "shell/workbench/FileMenu.h"

#include <array>

#include "core/KeyCodes.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "shell/workbench/KeyFileService.h"

namespace tavrel {

namespace {

constexpr int FILE_NAME_LIMIT = 255;
constexpr std::string_view FILE_NAME_PROMPT = "File Name: ";

}  // namespace

FileMenu::FileMenu(ShellContext& shell) : ItemMenu(shell, MENU_FILE) {}

std::vector<std::string> FileMenu::lines() {
    return {"O: open segment ...", "C: close segment ...", "K: key file ...", "------------------------------",
            "Q: quit"};
}

KeyCode FileMenu::choose(KeyCode letter) {
    switch (letter) {
    case 'O':
        openSegmentFile();
        break;
    case 'C':
        closeSegment();
        break;
    case 'K':
        openKeyFile();
        break;
    case 'Q':
        return KEY_ALT_Q;
    default:
        break;
    }
    return letter;
}

std::string FileMenu::askPathName() {
    DialogServices& dialogs = shell().dialogs;
    std::string name = dialogs.askText(menuIndex(), FILE_NAME_PROMPT, FILE_NAME_LIMIT);
    if (!name.empty()) dialogs.clearMessages();
    return name;
}

// A file loaded already is not loaded again: its segments would be there twice.
void FileMenu::openSegmentFile() {
    const std::string name = askPathName();
    if (name.empty()) return;
    DialogServices& dialogs = shell().dialogs;
    dialogs.openMessageBox(name, 50, 90);
    RunControlSystem& system = shell().system;
    // A name already loaded is reported in the box and nothing is loaded.
    if (system.fileLoaded(name)) {
        dialogs.postMessage("File already loaded: " + name);
        dialogs.waitMessageBox();
        return;
    }
    // loadSegments takes a list of files; here it holds one.
    const std::array<std::string, 1> files{name};
    const bool loaded = system.loadSegments(files);
    system.requestRedraw();
    // On success the box closes; on failure it waits, so its errors can be read.
    if (loaded)
        dialogs.closeMessageBox();
    else
        dialogs.waitMessageBox();
}

void FileMenu::closeSegment() {
    if (!segmentLoaded()) return;
    RunControlSystem& system = shell().system;
    const int16_t chosen = system.chooseSegment();
    if (chosen < 0) return;
    // Closing only marks the segment's run record inactive; the segment stays loaded.
    system.runRecord(chosen).active = false;
}

void FileMenu::openKeyFile() {
    const std::string name = askPathName();
    if (name.empty()) return;
    // A failed open leaves its error lines in the box and waits on it.
    if (!shell().keyFiles.openKeyFile(name)) shell().dialogs.waitMessageBox();
}

}  // namespace tavrel
