#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Keyboard.h"
#include "core/ProgramFilePlaces.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/StringList.h"

namespace tavrel {

// The help file "tvr.hlp": a line starting with '@' begins a topic named by
// the rest of the line; the lines up to the next '@' line are its text. A
// text line whose second character is ':' (and whose first is not a blank)
// is a cross-reference: its first character chooses it and the text from
// its fourth character on names the topic it leads to.
//
// The viewer is a menu over the topic index or one topic's text; choosing a
// line follows it. It shows itself at AREA in the menu colours.
class HelpViewer final : public Menu {
public:
    static constexpr ScreenArea AREA{13, 15, 87, 85};
    static constexpr std::size_t LINE_LIMIT = 255;
    static constexpr std::string_view HELP_FILE_NAME = "tvr.hlp";

    // A file that cannot be read whole (see InputFile) leaves the viewer empty.
    HelpViewer(WindowSystem& windows, const std::filesystem::path& fileName);

    // Replaces the file and its index; whether a file could be read.
    bool openHelpFile(const std::filesystem::path& fileName);
    bool fileOpen() const { return fileOpen_; }
    const StringList& topics() const { return topics_; }

    // Shows the topic (the index for a prefix of "TOPICS", the empty topic
    // included) and follows the chosen lines until Esc; returns Esc.
    KeyCode runTopic(std::string_view topic, bool filled) override;
    // Fills the viewer's lines with the topic's text, each line ending in a
    // blank. A topic matches a name when all but its last character equal
    // the start of the name (upper-cased). False and no lines when none does.
    bool loadTopic(std::string_view topic);

    // The topic a chosen line leads to: the line itself in the index, else
    // the text from its fourth character on.
    static std::string followedTopic(std::string_view line, bool inIndex);
    static bool opensIndex(std::string_view upperTopic);

private:
    void applyMenuColors();

    std::vector<std::string> fileLines_;  // the whole file, lines cut to LINE_LIMIT
    StringList topics_;
    bool fileOpen_ = false;
};

// Where the help file is looked for (helpFilePlaces): the current directory,
// the user's data directory (tavrel/), the program's directory, then the data
// directory of an installed program (PROGRAM_DIRECTORY/../share/tavrel).
// Returns the first that exists, else the bare name.
std::filesystem::path locateHelpFile(const std::filesystem::path& programDirectory,
                                     const EnvironmentReader& environment);

}  // namespace tavrel
