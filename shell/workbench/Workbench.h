#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/ProgramFilePlaces.h"
#include "shell/workbench/KeyFileService.h"
#include "shell/workbench/ShellContext.h"

namespace tavrel {

class DialogServices;
class Graphics;
class HelpViewer;
class KeyReader;
class KeySource;
class MainMenu;
class MessageSink;
class RunControlSystem;
class SettingsReader;
class TextWindow;
struct Settings;

// What start-up is given besides the segment files.
struct WorkbenchStart {
    std::string programDirectory;              // ends in '/' or is empty
    std::optional<std::string> keyFile;        // /KEY=
    std::optional<std::string> settingsFile;   // /CFG=
    // Where the settings and help files are looked for (XDG directories).
    EnvironmentReader environment = processEnvironment;
    // Told when a segment file or the /CFG= settings file fails to load or
    // holds an error, before the start-up box waits for its key.
    std::function<void()> onLoadFailure;
};

// The parts of the program the workbench runs on; none is owned.
struct WorkbenchParts {
    Graphics& graphics;
    DialogServices& dialogs;
    KeyReader& keys;
    KeySource& keySource;  // the reader, or a source passing its keys on
    Settings& settings;
    SettingsReader& settingsReader;
    RunControlSystem& system;
    MessageSink& console;  // the text console (before graphics start)
};

// The interactive workbench: start-up (graphics, title screen, start-up
// box, key file, settings, loading) and the main menu until quit.
class Workbench {
public:
    static constexpr std::string_view STARTUP_TITLE = "Tavrel Initialization";
    static constexpr std::string_view GRAPHICS_FAILED = "Error initialize graphic, program aborted";

    explicit Workbench(const WorkbenchParts& parts);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // False when graphics cannot be started (the message is on the console).
    bool startWorkbench(std::span<const std::string> segmentFiles, const WorkbenchStart& start);
    // The main menu until quit, then graphics closed.
    void runWorkbench();

    // Both exist from start-up on.
    MainMenu& mainMenu() { return *mainMenu_; }
    ShellContext& shell() { return shell_; }
    HelpViewer* helpViewer() { return helpViewer_.get(); }

private:
    void drawTitleScreen();
    bool readSettings(const WorkbenchStart& start);

    WorkbenchParts parts_;
    KeyFileService keyFiles_;
    ShellContext shell_;
    std::unique_ptr<TextWindow> titleWindow_;
    std::unique_ptr<TextWindow> menuBar_;
    std::unique_ptr<HelpViewer> helpViewer_;
    std::unique_ptr<MainMenu> mainMenu_;
};

}  // namespace tavrel
