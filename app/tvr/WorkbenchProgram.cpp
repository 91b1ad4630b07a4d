/*
 * Builds and runs the interactive workbench. It picks a backend, then constructs graphics,
 * windows, dialogs, keys, settings, diagnostics and the adapt driver in an order where each object
 * is built after those it is given. Next it starts the workbench with the command line's files,
 * installs the adapt menus, runs until the workbench returns and closes the adapt files. A
 * headless run differs in three ways: load errors also go to the error stream, keys that can never
 * come end the program, and load failures mark the outcome.
 */
#include "app/tvr/WorkbenchProgram.h"

#include <memory>

#include "adapt/AdaptDriver.h"
#include "adapt/DiagnosticLogChannel.h"
#include "adapt/menus/AdaptMenus.h"
#include "app/CommandLine.h"
#include "app/tvr/HeadlessKeys.h"
#include "batch/ConsoleReporting.h"
#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/ProgramTexts.h"
#include "input/KeyReader.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/DiagnosticLog.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/monitor/MonitorScreen.h"
#include "shell/workbench/ScreenSettings.h"
#include "shell/workbench/Workbench.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

// The text console: one line per message.
class ConsoleSink final : public MessageSink {
public:
    explicit ConsoleSink(std::FILE* out) : out_(out) {}
    void postMessage(std::string_view line) override {
        std::fprintf(out_, "%.*s\n", static_cast<int>(line.size()), line.data());
        // Flushed per line, so messages show at once even when the console is a pipe.
        std::fflush(out_);
    }

private:
    std::FILE* out_;
};

// The chosen backend; without a choice the window, else headless with a
// line that says why. A backend that was asked for and cannot start says
// why on the diagnostic stream and that graphics failed on the console.
std::unique_ptr<Backend> startBackend(const BackendChoice& choice, const Framebuffer& screen,
                                      const ProgramStreams& streams, bool& headless) {
    std::string error;
    // A backend that was asked for has no fallback: failure returns null.
    if (choice.kind) {
        headless = *choice.kind == BackendKind::HEADLESS;
        std::unique_ptr<Backend> backend = createBackend(*choice.kind, screen, error);
        if (!backend) {
            std::fprintf(streams.errors, "tvr: %s\n", error.c_str());
            ConsoleSink(streams.console).postMessage(Workbench::GRAPHICS_FAILED);
        }
        return backend;
    }
    headless = false;
    // Without a choice, the SDL window is tried first and headless is the fallback.
    if (std::unique_ptr<Backend> window = createBackend(BackendKind::SDL, screen, error)) return window;
    std::fprintf(streams.console, "tvr: no display (%s); running headless\n", error.c_str());
    headless = true;
    return createBackend(BackendKind::HEADLESS, screen, error);
}

}  // namespace

BackendChoice backendFromEnvironment(const char* value) {
    // Unset or empty leaves the choice open, so startBackend tries the window first.
    if (value == nullptr || *value == '\0') return {};
    if (const std::optional<BackendKind> kind = backendKindByName(value)) return {kind, {}};
    return {std::nullopt, std::string("TAVREL_BACKEND must be sdl, headless or canvas, not \"") + value + "\""};
}

int runWorkbenchProgram(const CommandLineOptions& options, const BackendChoice& backendChoice,
                        const ProgramStreams& streams, RandomGenerator& random, WorkbenchOutcome& outcome) {
    Framebuffer screen;
    bool headless = false;
    std::unique_ptr<Backend> backend = startBackend(backendChoice, screen, streams, headless);
    // Status 1 when no backend starts; startBackend has already said why.
    if (!backend) return 1;

    // Headless, no one sees the message boxes: load errors also go to the
    // diagnostic stream, where editors find their places.
    ErrorLocationPrinter loadErrorPrinter(streams.errors);
    SourceErrorListener* loadErrors = headless ? &loadErrorPrinter : nullptr;
    ConsoleSink consoleSink(streams.console);
    SystemClock clock;
    Settings settings;
    Graphics graphics(screen, *backend, consoleSink);
    // The screen reads the colours from settings, so colour changes in settings reach it.
    graphics.shareColorScheme(settings.colors);
    // Clicks become keys by what the waiting widget offers; the backend
    // only looks while a key is read, which ends before graphics does.
    backend->setPointerTargets(&graphics.pointerTargets());
    WindowSystem windows(graphics, consoleSink);
    DialogServices dialogs(windows);
    KeyReader keys(*backend, clock);
    HeadlessKeys headlessKeys(keys);
    // Headless runs read through HeadlessKeys so that a polling loop ends instead of waiting for
    // ever.
    KeySource& keySource = headless ? static_cast<KeySource&>(headlessKeys) : keys;
    ScreenSettings screenSettings;
    SettingsReader settingsReader(settings, &screenSettings, &dialogs, loadErrors, nullptr);
    DiagnosticLog diagnostics;
    diagnostics.reportFailuresTo(&consoleSink);
    // DBX turns the log on without restarting it; DBG does both.
    diagnostics.setDiagLog(options.diagnosticLogOn, options.diagnosticLogRestart);
    MonitorScreen monitor(windows, settings, &diagnostics);
    DiagnosticLogChannel adaptTrace(diagnostics);
    AdaptDriver system(clock, dialogs, dialogs, settingsReader, settings, monitor, random, &adaptTrace);
    system.setInteractive(true);
    system.loadOptions().hideDataTableContents = options.hideDataTableContents;
    system.loadOptions().errorListener = loadErrors;
    system.setConsole(nullptr);
    screenSettings.attach(system);
    screenSettings.attachWindow(*backend);
    // The window title follows each load of files.
    system.setLoadListener([&system, &backend] { backend->setTitle(windowTitle(system.loadedFiles())); });

    Workbench workbench({graphics, dialogs, keys, keySource, settings, settingsReader, system, consoleSink});
    WorkbenchStart start;
    start.programDirectory = options.paths.programDirectory();
    start.keyFile = options.keyFile;
    start.settingsFile = options.settingsFile;
    // Only headless runs record a load failure, which turns the exit status into 1.
    if (headless) start.onLoadFailure = [&outcome] { outcome.namedFileFailed = true; };
    // Status 1 when the workbench cannot start with the given files.
    if (!workbench.startWorkbench(options.segmentFiles, start)) return 1;
    // The adapt menus are added after the start, once the main menu exists.
    installAdaptMenus(workbench.mainMenu(), workbench.shell(), system);
    workbench.runWorkbench();
    // Runs after the workbench loop returns, while the driver still exists.
    system.closeAdaptFiles();
    return 0;
}

}  // namespace tavrel
