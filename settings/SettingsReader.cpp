/*
 * Opens settings sources and hands each one to a single SettingsEntryParser, after configuring the
 * reader's delimiters and comment sign. readFile builds a quiet SourceReader, treats a reader
 * already at its end as unopened, and combines the parse result with any file error left on the
 * reader. loadSettingsFileFromPlaces tries an explicitly named file first and posts a message when
 * it does not open. Otherwise it stops at the first place that opens, so later places are never
 * read.
 */
#include "settings/SettingsReader.h"

#include <array>
#include <string>

#include "core/MessageSink.h"
#include "language/SourceErrorReporter.h"
#include "language/SourceReader.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsEntryParser.h"

namespace tavrel {

namespace {

constexpr std::string_view SETTINGS_DELIMITERS = "=,;()";
constexpr char SETTINGS_COMMENT = '!';

}  // namespace

SettingsReader::SettingsReader(Settings& settings, SettingsListener* listener, MessageSink* messages,
                               SourceErrorListener* errorListener, std::FILE* console)
    : settings_(settings),
      listener_(listener),
      messages_(messages),
      errorListener_(errorListener),
      console_(console) {}

bool SettingsReader::readSettings(std::string_view fileName) {
    // An unopened file and a file with errors both give false here, through value_or on the empty
    // result.
    return readFile(fileName).value_or(false);
}

bool SettingsReader::readSettings(SourceReader& parent) {
    // The child reader uses the setting keys as its keywords while reading from the parent's file
    // at the parent's position.
    SourceReader reader(parent, settingKeyNames(), SETTING_KEY_COUNT);
    return readEntries(reader);
}

bool SettingsReader::loadSettingsFileFromPlaces(const std::optional<std::string>& namedFile,
                                                std::span<const std::filesystem::path> places) {
    if (namedFile) {
        const std::optional<bool> clean = readFile(*namedFile);
        // Only the named file gets the "Can not open" message; the search over places stays
        // silent.
        if (!clean) reportUnopened(*namedFile);
        return clean.value_or(false);
    }
    // Places that do not open are skipped. The first one that opens decides the result, even when
    // it held errors.
    for (const std::filesystem::path& place : places)
        if (const std::optional<bool> clean = readFile(place.string())) return *clean;
    return false;
}

bool SettingsReader::loadSettingsFile(const std::optional<std::string>& namedFile,
                                      std::string_view programDirectoryFile) {
    // The current-directory name comes first, so it wins over the program-directory file when both
    // exist.
    const std::array<std::filesystem::path, 2> places{DEFAULT_FILE_NAME, programDirectoryFile};
    return loadSettingsFileFromPlaces(namedFile, places);
}

void SettingsReader::reportUnopened(const std::string& fileName) const {
    SourceErrorReporter(messages_, errorListener_)
        .fileError(fileName, "Can not open config file", "Error: Can not open config file " + fileName);
}

std::optional<bool> SettingsReader::readFile(std::string_view fileName) {
    // Quiet while opening: a missing settings file is no error by itself.
    SourceReader reader(fileName, settingKeyNames(), SETTING_KEY_COUNT, false, console_);
    // A reader already at its end counts as unopened; any file error it holds is still posted
    // before returning empty.
    if (reader.At_end()) {
        reportFileError(reader);
        return std::nullopt;
    }
    const bool clean = readEntries(reader);
    // reportFileError runs even after a failed parse, so a read that stopped early is still named;
    // either failure gives false.
    return reportFileError(reader) && clean;
}

// A file refused or not read to its end is named with the reason.
bool SettingsReader::reportFileError(const SourceReader& reader) {
    if (reader.fileError().empty()) return true;
    SourceErrorReporter(messages_, errorListener_).fileError(reader.fileName(), reader.fileError());
    return false;
}

bool SettingsReader::readEntries(SourceReader& reader) {
    // The reader must be configured before the parser is built, because the parser tokenizes with
    // these delimiters and this comment sign.
    reader.Configure(false, SETTINGS_DELIMITERS, SETTINGS_COMMENT, true);
    const SourceErrorReporter reporter(messages_, errorListener_);
    SettingsEntryParser parser(reader, settings_, listener_, reporter);
    return parser.parse();
}

}  // namespace tavrel
