/*
 * Builds the ordered lists of paths where the settings file and the help file are looked for. The
 * user's directory comes from an environment reader passed in (processEnvironment reads the real
 * environment with getenv), taking the XDG variable when it is absolute and otherwise a fixed
 * place below an absolute $HOME. places() then lists the bare file name, the user directory's
 * tavrel/ folder, the program directory and the installed data directory, in that order. A
 * directory that could not be found is an empty path and is left out of the list.
 */
#include "core/ProgramFilePlaces.h"

#include <cstdlib>

namespace tavrel {

namespace {

constexpr std::string_view PROGRAM_FOLDER = "tavrel";

// An absolute directory from the variable, else the fallback below $HOME.
std::filesystem::path xdgDirectory(const EnvironmentReader& environment, const char* variable,
                                   std::string_view belowHome) {
    // Only a value starting with '/' counts, so an empty or relative value falls through to $HOME.
    if (const char* value = environment(variable); value != nullptr && value[0] == '/')
        return std::filesystem::path(value);
    if (const char* home = environment("HOME"); home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / belowHome;
    // An empty path means no user directory; places() skips it.
    return {};
}

std::vector<std::filesystem::path> places(std::string_view fileName, const std::filesystem::path& userDirectory,
                                          const std::filesystem::path& programDirectory) {
    // The bare name comes first and resolves against the current working directory when it is
    // opened.
    std::vector<std::filesystem::path> result{std::filesystem::path(fileName)};
    if (!userDirectory.empty()) result.push_back(userDirectory / PROGRAM_FOLDER / fileName);
    if (!programDirectory.empty()) {
        result.push_back(programDirectory / fileName);
        // Both program places come from the one program directory, so an unknown program directory
        // drops the two of them together.
        result.push_back(installedDataDirectory(programDirectory) / fileName);
    }
    return result;
}

}  // namespace

const char* processEnvironment(const char* name) { return std::getenv(name); }

std::filesystem::path userConfigDirectory(const EnvironmentReader& environment) {
    return xdgDirectory(environment, "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path userDataDirectory(const EnvironmentReader& environment) {
    return xdgDirectory(environment, "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path installedDataDirectory(const std::filesystem::path& programDirectory) {
    if (programDirectory.empty()) return {};
    // Normalised lexically, with no links followed: /usr/local/bin becomes
    // /usr/local/share/tavrel.
    return (programDirectory / "..").lexically_normal() / "share" / PROGRAM_FOLDER;
}

std::vector<std::filesystem::path> settingsFilePlaces(std::string_view fileName,
                                                      const std::filesystem::path& programDirectory,
                                                      const EnvironmentReader& environment) {
    return places(fileName, userConfigDirectory(environment), programDirectory);
}

std::vector<std::filesystem::path> helpFilePlaces(std::string_view fileName,
                                                  const std::filesystem::path& programDirectory,
                                                  const EnvironmentReader& environment) {
    return places(fileName, userDataDirectory(environment), programDirectory);
}

}  // namespace tavrel
