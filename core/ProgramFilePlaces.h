#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace tavrel {

// Reads an environment variable: its value, or null when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;
// The process's own environment.
const char* processEnvironment(const char* name);

// The user's directories as the XDG base directory rules name them:
// $XDG_CONFIG_HOME, else $HOME/.config; $XDG_DATA_HOME, else
// $HOME/.local/share. A relative value counts as not set, as the rules say;
// empty when there is no directory.
std::filesystem::path userConfigDirectory(const EnvironmentReader& environment);
std::filesystem::path userDataDirectory(const EnvironmentReader& environment);

// Where an installed program keeps its data: share/tavrel beside the
// directory of the program (bin). Empty when the program directory is.
std::filesystem::path installedDataDirectory(const std::filesystem::path& programDirectory);

// Where the workbench looks for its settings file, in order: the current
// directory, the user's configuration directory (tavrel/), beside the
// program, the installed data directory. Places that are not known (no
// home, no program directory) are left out.
std::vector<std::filesystem::path> settingsFilePlaces(std::string_view fileName,
                                                      const std::filesystem::path& programDirectory,
                                                      const EnvironmentReader& environment);
// Where it looks for its help file: the same order with the user's data
// directory in place of the configuration directory.
std::vector<std::filesystem::path> helpFilePlaces(std::string_view fileName,
                                                  const std::filesystem::path& programDirectory,
                                                  const EnvironmentReader& environment);

}  // namespace tavrel
