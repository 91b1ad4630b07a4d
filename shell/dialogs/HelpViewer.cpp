/*
 * Loads a help file into memory as its lines and an index of topic names, then runs a menu that
 * shows either that index or one topic's text and follows chosen lines until Esc. openHelpFile
 * fills fileLines_ and topics_, and the constructor calls it, so loadTopic and runTopic work only
 * from what it read. Each pass of runTopic chooses index or topic with opensIndex, sets the menu
 * colours and lines, runs the menu and turns the chosen line into the next topic with
 * followedTopic. locateHelpFile picks the path the file is read from.
 */
#include "shell/dialogs/HelpViewer.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/InputFile.h"
#include "core/KeyCodes.h"
#include "shell/dialogs/DialogServices.h"
#include "ui/raster/Graphics.h"
#include "ui/raster/Painter.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

constexpr std::string_view INDEX_NAME = "TOPICS";

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool isTopicLine(std::string_view line) { return !line.empty() && line[0] == '@'; }

}  // namespace

HelpViewer::HelpViewer(WindowSystem& windows, const std::filesystem::path& fileName)
    : Menu(windows, AREA, true, false) {
    setTitle(DialogServices::PRODUCT_NAME);
    openHelpFile(fileName);
}

bool HelpViewer::openHelpFile(const std::filesystem::path& fileName) {
    fileLines_.clear();
    topics_.clear();
    InputFile file;
    file.open(fileName.string());
    std::string line;
    while (file.readLine(line, std::string::npos)) {
        // Strips the newline and then a carriage return, so files with CRLF endings give the same
        // lines as LF files.
        if (line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The cut comes after stripping, so the limit counts only visible characters.
        if (line.size() > LINE_LIMIT) line.resize(LINE_LIMIT);
        // A lone "@" still starts a topic in fileLines_ but gives no index entry.
        if (isTopicLine(line) && line.size() > 1) topics_.add(std::string_view(line).substr(1));
        fileLines_.push_back(std::move(line));
        // The moved-from string is emptied before the next read reuses it.
        line.clear();
    }
    // A read that fails partway discards everything read so far, leaving no topics at all.
    fileOpen_ = !file.failed();
    if (!fileOpen_) {
        fileLines_.clear();
        topics_.clear();
    }
    return fileOpen_;
}

bool HelpViewer::opensIndex(std::string_view upperTopic) {
    // True when the topic is a prefix of "TOPICS": "" and "TOP" open the index, "TOPICSX" does
    // not.
    return upperTopic.size() <= INDEX_NAME.size() && INDEX_NAME.substr(0, upperTopic.size()) == upperTopic;
}

std::string HelpViewer::followedTopic(std::string_view line, bool inIndex) {
    if (inIndex) return std::string(line);
    // "A: Colours " gives "Colours ": the choosing character, ':' and blank are skipped. A line of
    // three characters or fewer gives "", which opensIndex takes as the index.
    return line.size() > 3 ? std::string(line.substr(3)) : std::string();
}

bool HelpViewer::loadTopic(std::string_view topic) {
    clearLines();
    const std::string wanted = upperCase(topic);
    // The last character is not compared because text lines carry an added trailing blank.
    // Following "Colours " gives "COLOURS " and compares 7 characters, "COLOURS". An empty topic
    // compares nothing and matches the first topic line.
    const std::size_t compared = wanted.empty() ? 0 : wanted.size() - 1;
    std::vector<std::string> text;
    bool found = false;
    for (const std::string& line : fileLines_) {
        if (found) {
            // Text runs only up to the next topic line; the first topic that matches wins.
            if (isTopicLine(line)) break;
            text.push_back(line + ' ');
            continue;
        }
        if (!isTopicLine(line)) continue;
        const std::string name = upperCase(std::string_view(line).substr(1));
        found = name.size() >= compared && name.compare(0, compared, wanted, 0, compared) == 0;
    }
    // Lines are set even when nothing matched, which clears the viewer.
    setLines(std::span<const std::string>(text), static_cast<int>(text.size()));
    return found;
}

void HelpViewer::applyMenuColors() {
    const ColorScheme& scheme = graphics().colorScheme();
    setTextStyle(scheme.MENU_TEXT_COLOR, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    setFill(FILL_SOLID, scheme.MENU_COLOR);
    setHighlight(-1, scheme.HIGHLIGHT_TEXT_COLOR, scheme.HIGHLIGHT_COLOR);
}

KeyCode HelpViewer::runTopic(std::string_view topic, bool filled) {
    std::string current(topic);
    for (;;) {
        const bool index = opensIndex(upperCase(current));
        applyMenuColors();
        setAllLines(index);
        if (index)
            setLines(std::span<const std::string>(topics_.items()), topics_.count());
        else
            loadTopic(current);
        const MenuChoice choice = run(true, filled, true, true);
        if (choice.key == KEY_ESC) return KEY_ESC;
        // A choice with no line index shows the same topic again; otherwise the chosen selectable
        // line's text names the next topic.
        if (choice.index >= 0) current = followedTopic(lines()[selectableLine(choice.index)], index);
    }
}

std::filesystem::path locateHelpFile(const std::filesystem::path& programDirectory,
                                     const EnvironmentReader& environment) {
    // The error_code overload stops a missing or unreadable place from throwing, so the search
    // moves on to the next place.
    std::error_code error;
    for (const std::filesystem::path& place : helpFilePlaces(HelpViewer::HELP_FILE_NAME, programDirectory, environment))
        if (std::filesystem::is_regular_file(place, error)) return place;
    return std::filesystem::path(HelpViewer::HELP_FILE_NAME);
}

}  // namespace tavrel
