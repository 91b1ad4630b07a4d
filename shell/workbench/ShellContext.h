#pragma once

namespace tavrel {

class DialogServices;
class KeyFileService;
class RunControlSystem;
struct Settings;

// What the pull-downs of the main menu work on; nothing is owned.
struct ShellContext {
    DialogServices& dialogs;
    RunControlSystem& system;
    Settings& settings;
    KeyFileService& keyFiles;
};

}  // namespace tavrel
