/*
 * Starts the interactive program and then runs its main menu. The constructor wires the shell
 * context to the given parts and to its own key-file service. startWorkbench must run before
 * runWorkbench, because it makes the windows, the help viewer and the main menu that runWorkbench
 * uses. Start-up draws the title, opens the start-up box, opens the key file, reads the settings
 * and loads the segments. It closes the box at once only when all three succeeded; otherwise the
 * box waits for a key.
 */
#include "shell/workbench/Workbench.h"

#include <vector>

#include "core/KeyCodes.h"
#include "core/MessageSink.h"
#include "core/ProgramFilePlaces.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/dialogs/HelpViewer.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "shell/workbench/MainMenu.h"
#include "ui/raster/Graphics.h"
#include "ui/raster/Painter.h"
#include "ui/widgets/TextWindow.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

constexpr int LIGHTGREEN = 10;
constexpr std::string_view TITLE_LINE_1 = "Fuzzy controllers tuned by a genetic algorithm";
constexpr std::string_view TITLE_LINE_2 = "Enter opens the menus, F1 gives help, Alt-Q quits";

}  // namespace

Workbench::Workbench(const WorkbenchParts& parts)
    : parts_(parts),
      keyFiles_(parts.keys, parts.keySource, parts.graphics, parts.dialogs),
      shell_{parts.dialogs, parts.system, parts.settings, keyFiles_} {}

Workbench::~Workbench() = default;

bool Workbench::startWorkbench(std::span<const std::string> segmentFiles, const WorkbenchStart& start) {
    Graphics& graphics = parts_.graphics;
    DialogServices& dialogs = parts_.dialogs;
    // Graphics failure is the only false result; it goes to the text console because no window
    // exists yet.
    if (!graphics.locateGraphicsDriver(start.programDirectory)) {
        parts_.console.postMessage(GRAPHICS_FAILED);
        return false;
    }
    // A monochrome display chose the monochrome scheme (the settings' own).
    parts_.settings.monochrome = graphics.monochrome();
    graphics.setFillStyle(FILL_SOLID, graphics.colorScheme().MENU_COLOR);

    WindowSystem& windows = dialogs.windows();
    // The title window covers the whole 0 to 100 area; the menu bar takes only the band from 96 to
    // 100 on the second axis.
    titleWindow_ = std::make_unique<TextWindow>(windows, ScreenArea{0, 0, 100, 100}, true, false);
    menuBar_ = std::make_unique<TextWindow>(windows, ScreenArea{0, 96, 100, 100}, true, false);
    helpViewer_ = std::make_unique<HelpViewer>(windows, locateHelpFile(start.programDirectory, start.environment));
    windows.registerHelp(helpViewer_.get(), KEY_F1);
    // The main menu draws into the menu bar, so it is made after that window exists.
    mainMenu_ = std::make_unique<MainMenu>(shell_, *menuBar_);

    drawTitleScreen();
    dialogs.clearMessages();
    dialogs.openMessageBox(STARTUP_TITLE, 75, 100);
    // An absent /KEY= is passed on as an empty name.
    const bool keyFileOpened = keyFiles_.openKeyFile(start.keyFile.value_or(std::string()));
    // Settings are read while the start-up box is open, because readSettings judges success by
    // counting that box's messages.
    const bool settingsRead = readSettings(start);

    RunControlSystem& system = parts_.system;
    system.setTiming(true);
    system.setSimulationOnly(true);
    const bool loaded = system.loadSegments(segmentFiles);
    // The hook fires when loading failed, or when a /CFG= file was named and posted an error. With
    // no /CFG= and a faulty default file, settingsRead is false but namedFilesLoaded is true, so
    // the hook stays quiet.
    const bool namedFilesLoaded = loaded && (settingsRead || !start.settingsFile);
    if (!namedFilesLoaded && start.onLoadFailure) start.onLoadFailure();
    // Any failure, including a key file that did not open, leaves the box waiting for a key.
    if (loaded && keyFileOpened && settingsRead)
        dialogs.closeMessageBox();
    else
        dialogs.waitMessageBox();
    // Load and settings failures still return true; only a graphics failure stops start-up.
    return true;
}

// Errors of the settings file are posted to the start-up box; a missing
// default settings file is none.
bool Workbench::readSettings(const WorkbenchStart& start) {
    // Any message posted while reading, warnings included, makes the count differ and so counts as
    // failure.
    const int before = parts_.dialogs.messages().count();
    const std::vector<std::filesystem::path> places =
        settingsFilePlaces(SettingsReader::DEFAULT_FILE_NAME, start.programDirectory, start.environment);
    parts_.settingsReader.loadSettingsFileFromPlaces(start.settingsFile, places);
    return parts_.dialogs.messages().count() == before;
}

void Workbench::drawTitleScreen() {
    TextWindow& title = *titleWindow_;
    parts_.graphics.setColors(15, 0);
    title.clear(false);
    title.setTextStyle(LIGHTGREEN, TEXT_HORIZONTAL, FONT_TRIPLEX, 2);
    // Each line is centred on x 50 by subtracting half its world width: the product name at height
    // 60, then the two lines at 50 and 45.
    title.drawText(50 - title.textWidthWorld(DialogServices::PRODUCT_NAME) / 2, 60, DialogServices::PRODUCT_NAME);
    title.setTextStyle(LIGHTGREEN, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    title.drawText(50 - title.textWidthWorld(TITLE_LINE_1) / 2, 50, TITLE_LINE_1);
    title.drawText(50 - title.textWidthWorld(TITLE_LINE_2) / 2, 45, TITLE_LINE_2);
}

void Workbench::runWorkbench() {
    // Returns only when the main menu ends; graphics are closed afterwards, so no window may be
    // used after this call.
    mainMenu_->run();
    parts_.graphics.closeGraphics();
}

}  // namespace tavrel
