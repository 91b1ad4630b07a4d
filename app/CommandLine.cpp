/*
 * Turns the program's words into CommandLineOptions. parse sorts each word into a segment file, a
 * GNU option or a slash option. matchOption finds slash options in OPTION_TABLE by a
 * case-insensitive prefix, and their file values are joined through ProgramPaths. Help and errors
 * only set flags through showUsage, which prints the usage text at most once; the caller decides
 * what to start.
 */
#include "app/CommandLine.h"

#include <array>
#include <cctype>
#include <charconv>

#include "core/ProgramTexts.h"

namespace tavrel {

namespace {

struct OptionEntry {
    std::string_view name;
    bool takesValue;
};

// The entries follow the order of CommandOption, because matchOption casts the table index to the
// enum.
constexpr std::array<OptionEntry, 7> OPTION_TABLE{{
    {"DBG", false},
    {"DBX", false},
    {"PAO", false},
    {"CFG", true},
    {"KEY", true},
    {"DIR", true},
    {"SEED", true},
}};

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::optional<uint32_t> parseSeed(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // Base 10 over the whole text: "", "12a" and values above the uint32_t range all give nullopt.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A word starting with '/' is an option unless its name part (up to an
// '=') holds another '/': then it is an absolute file name.
bool isOptionWord(std::string_view word) {
    if (word.empty() || word.front() != '/') return false;
    // Takes the text between the '/' and the first '='. With no '=', npos - 1 is a huge count, so
    // the rest of the word is taken. "/CFG=/etc/a" gives "CFG", an option, while "/usr/a" gives
    // "usr/a", a file.
    const std::string_view name = word.substr(1, word.find('=') - 1);
    return name.find('/') == std::string_view::npos;
}

// A word in GNU style: "-h", "--help", "--version", "--" and the like. A
// lone "-" is a file name.
bool isGnuOptionWord(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

}  // namespace

bool asksForVersion(std::span<const char* const> arguments) {
    for (const char* argument : arguments) {
        const std::string_view word = argument != nullptr ? argument : "";
        // A "--version" after "--" is a file name, not the option.
        if (word == "--") return false;
        if (word == VERSION_OPTION) return true;
    }
    return false;
}

CommandOption matchOption(std::string_view text) {
    const std::string upper = upperCase(text);
    for (std::size_t index = 0; index < OPTION_TABLE.size(); ++index) {
        const OptionEntry& entry = OPTION_TABLE[index];
        // Only the first name.size() characters are compared, so for the flag options "/dbgxyz"
        // still matches DBG.
        if (upper.compare(0, entry.name.size(), entry.name) != 0) continue;
        if (entry.takesValue && (upper.size() <= entry.name.size() || upper[entry.name.size()] != '='))
            return CommandOption::None;
        return static_cast<CommandOption>(index);
    }
    return CommandOption::None;
}

CommandLine::CommandLine(std::FILE* output, std::string accessCode)
    : output_(output), accessCode_(std::move(accessCode)) {}

CommandLineOptions CommandLine::parse(std::string_view programFile,
                                      std::span<const char* const> arguments) const {
    CommandLineOptions options;
    // Bare names of program files are later joined with this directory.
    options.paths.setProgramDirectory(directoryOfFile(programFile));
    bool optionsEnded = false;  // after "--" every word names a file
    for (const char* argument : arguments) {
        const std::string_view word = argument != nullptr ? argument : "";
        // Empty words are skipped and name no file.
        if (word.empty()) continue;
        if (optionsEnded)
            addSegmentFile(word, options);
        else if (word == "--")
            optionsEnded = true;
        else if (isGnuOptionWord(word))
            readGnuOption(word, options);
        else if (isOptionWord(word))
            readOption(word.substr(1), options);
        else
            addSegmentFile(word, options);
    }
    return options;
}

// --version is answered before anything else (asksForVersion).
void CommandLine::readGnuOption(std::string_view word, CommandLineOptions& options) const {
    // --version needs nothing here because main has already answered it.
    if (word == "--help" || word == "-h")
        showUsage(options, true);
    else if (word != VERSION_OPTION)
        showUsage(options, false);
}

void CommandLine::readOption(std::string_view text, CommandLineOptions& options) const {
    // Any word whose first letter is H, in either case, or '?' asks for help, so "/HELP" does too.
    if (!text.empty() && (std::toupper(static_cast<unsigned char>(text.front())) == 'H' ||
                          text.front() == '?')) {
        showUsage(options, true);
        return;
    }
    const CommandOption option = matchOption(text);
    // What follows the option's name, and for the value options its '='.
    const std::size_t nameLength =
        option == CommandOption::None ? 0 : OPTION_TABLE[static_cast<std::size_t>(option)].name.size();
    const std::string_view afterName = text.substr(nameLength);
    // For "CFG=a.cfg", nameLength is 3, afterName is "=a.cfg" and value is "a.cfg". The leading
    // character is dropped unchecked because matchOption has already required the '='.
    const std::string_view value = afterName.substr(afterName.empty() ? 0 : 1);
    switch (option) {
    case CommandOption::DBG:
        options.diagnosticLogOn = true;
        options.diagnosticLogRestart = true;
        break;
    case CommandOption::DBX:
        options.diagnosticLogOn = true;
        options.diagnosticLogRestart = false;
        break;
    case CommandOption::PAO:
        // The text after PAO must equal the code with no '=' between them. An empty code unlocks
        // nothing.
        if (!accessCode_.empty() && afterName == accessCode_) options.hideDataTableContents = false;
        break;
    case CommandOption::CFG:
        // Joined with the default directory as set so far, so a /DIR given later does not apply to
        // this name.
        options.settingsFile = options.paths.join(value);
        break;
    case CommandOption::KEY:
        options.keyFile = options.paths.join(value);
        break;
    case CommandOption::DIR:
        options.paths.setDefaultDirectory(value);
        break;
    case CommandOption::SEED:
        options.seed = parseSeed(value);
        // A missing or bad number leaves seed empty and marks the option invalid.
        if (!options.seed) showUsage(options, false);
        break;
    case CommandOption::None:
        showUsage(options, false);
        break;
    }
}

void CommandLine::addSegmentFile(std::string_view name, CommandLineOptions& options) const {
    if (options.segmentFiles.size() < MAX_SEGMENT_FILES) {
        options.segmentFiles.push_back(options.paths.join(name));
        return;
    }
    // Names beyond the limit are counted, but the message is printed only for the first of them.
    if (options.ignoredSegmentFiles++ == 0) {
        std::fprintf(output_, "Exceeded maximum number of segment files %d\n",
                     static_cast<int>(MAX_SEGMENT_FILES));
    }
}

void CommandLine::showUsage(CommandLineOptions& options, bool help) const {
    // The usage text prints once however many bad options there are. Help and invalid can both end
    // up set.
    if (!options.usagePrinted()) printUsage(output_);
    if (help)
        options.helpRequested = true;
    else
        options.invalidOption = true;
}

}  // namespace tavrel
