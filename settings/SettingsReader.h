#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrel {

struct Settings;
class SettingsListener;
class MessageSink;
class SourceErrorListener;
class SourceReader;

// Reads entries "KEY = value;" into the settings, from a settings file or
// from the CONFIGURATION block of a system configuration file. Errors are
// posted as the three-line source error (line, marker, message); the
// reader's own reports are also printed on the console. Reading goes on
// after an error and stops at END_CONFIGURATION or at the end of the file.
class SettingsReader {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "tvr.cfg";
    static constexpr std::size_t MAX_FILE_NAME = 63;
    // Six weights of this size still sum below 32768.
    static constexpr uint16_t MAX_WEIGHT = 5461;

    // listener, messages and errorListener may be null; console may be null
    // for no printed reports.
    SettingsReader(Settings& settings, SettingsListener* listener, MessageSink* messages,
                   SourceErrorListener* errorListener = nullptr, std::FILE* console = stdout);

    // Reads the named file; false when it cannot be opened or held an error.
    bool readSettings(std::string_view fileName);
    // Reads from the parent's file at its position; the parent continues
    // behind END_CONFIGURATION with its own delimiters and keywords.
    bool readSettings(SourceReader& parent);

    // Start-up: the file named on the command line (a message when it
    // cannot be opened), else the first of the places that opens; without
    // any of them the defaults stay. True when a file was read without an
    // error.
    bool loadSettingsFileFromPlaces(const std::optional<std::string>& namedFile,
                                    std::span<const std::filesystem::path> places);
    // The same with the places DEFAULT_FILE_NAME in the current directory,
    // then programDirectoryFile.
    bool loadSettingsFile(const std::optional<std::string>& namedFile,
                          std::string_view programDirectoryFile);

private:
    // The message of a named file that cannot be opened, also to the listener.
    void reportUnopened(const std::string& fileName) const;
    // Empty when the file cannot be opened, else whether it read cleanly.
    std::optional<bool> readFile(std::string_view fileName);
    bool readEntries(SourceReader& reader);
    bool reportFileError(const SourceReader& reader);

    Settings& settings_;
    SettingsListener* listener_;
    MessageSink* messages_;
    SourceErrorListener* errorListener_;
    std::FILE* console_;
};

}  // namespace tavrel
