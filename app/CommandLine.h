#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ProgramPaths.h"

namespace tavrel {

// The options of the command line in matching order; None is no option.
enum class CommandOption { DBG, DBX, PAO, CFG, KEY, DIR, SEED, None };

// The option named by the text after the '/': the first table entry equal
// to its upper-cased start. Options with a value need '=' right after
// their name, else the result is None.
CommandOption matchOption(std::string_view text);

// What the command line asks for.
struct CommandLineOptions {
    ProgramPaths paths;
    std::vector<std::string> segmentFiles;  // joined with the default directory
    std::size_t ignoredSegmentFiles = 0;    // names beyond the limit
    std::optional<std::string> settingsFile;
    std::optional<std::string> keyFile;
    bool diagnosticLogOn = false;
    bool diagnosticLogRestart = true;  // a new block empties the log
    bool hideDataTableContents = true;
    std::optional<uint32_t> seed;
    bool helpRequested = false;  // /H, /?, --help or -h
    bool invalidOption = false;  // an option that matched nothing

    // The usage text was printed: nothing is to be started.
    bool usagePrinted() const { return helpRequested || invalidOption; }
    // The seed given with /SEED=, else one taken from the time.
    uint32_t randomSeed(std::time_t now) const {
        return seed.value_or(static_cast<uint32_t>(now));
    }
};

// The GNU option that prints the version line and nothing else.
inline constexpr std::string_view VERSION_OPTION = "--version";
// Whether --version is among the options ("--" ends them).
bool asksForVersion(std::span<const char* const> arguments);

// Reads the words of the command line: options start with '/', every other
// word names a segment file. An absolute file name is told from an option
// by a second '/' before any '='. Beside them the GNU options --help and -h
// (the usage text, as /H) and --version (answered before parsing, see
// asksForVersion); any other word starting with '-' is a bad option, and
// every word after "--" names a file. Usage text and limit errors go to
// output.
class CommandLine {
public:
    static constexpr std::size_t MAX_SEGMENT_FILES = 10;

    // accessCode: the text that must follow PAO exactly to show data tables.
    CommandLine(std::FILE* output, std::string accessCode);

    // programFile: the file the program was started from; arguments: the
    // words after it.
    CommandLineOptions parse(std::string_view programFile,
                             std::span<const char* const> arguments) const;

private:
    void readOption(std::string_view text, CommandLineOptions& options) const;
    void readGnuOption(std::string_view word, CommandLineOptions& options) const;
    void addSegmentFile(std::string_view name, CommandLineOptions& options) const;
    void showUsage(CommandLineOptions& options, bool help) const;

    std::FILE* output_;
    std::string accessCode_;
};

}  // namespace tavrel
