/*
 * Checks the ordered list of places where settingsFilePlaces and helpFilePlaces look for a file.
 * The bare name comes first, then a per-user directory taken from an XDG variable or from HOME,
 * then the program directory, then a share directory under that directory's parent. Most cases
 * pass the environment as a reader built from a map, so they never touch the process environment.
 * One test sets real variables, reads them through processEnvironment and puts them back
 * afterwards.
 */
#include "core/ProgramFilePlaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavrel {
namespace {

using Paths = std::vector<std::filesystem::path>;
using Variables = std::map<std::string, std::string>;

// The lambda captures the map by reference, so the map must outlive every call; here each reader
// is built and used within one EXPECT. A name missing from the map reads as nullptr, the same as
// an unset variable.
EnvironmentReader environmentOf(const Variables& variables) {
    return [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

// With program directory /opt/tavrel/bin/, the share place is /opt/tavrel/share/tavrel/tvr.cfg,
// taken from the parent of bin. "/usr/bin" without a trailing slash gives the same places as
// "/usr/bin/". An empty program directory adds no program places, and HOME or XDG_CONFIG_HOME
// counts only when it is absolute.
TEST(ProgramFilePlacesTest, SettingsAreLookedForHereThenInTheUsersConfigurationThenBesideTheProgram) {
    struct Case {
        const char* name;
        Variables variables;
        std::filesystem::path programDirectory;
        Paths expected;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}}, "/opt/tavrel/bin/",
         {"tvr.cfg", "/cfg/tavrel/tvr.cfg", "/opt/tavrel/bin/tvr.cfg", "/opt/tavrel/share/tavrel/tvr.cfg"}},
        {"only HOME: ~/.config", {{"HOME", "/home/ann"}}, "/usr/bin/",
         {"tvr.cfg", "/home/ann/.config/tavrel/tvr.cfg", "/usr/bin/tvr.cfg", "/usr/share/tavrel/tvr.cfg"}},
        {"an empty XDG_CONFIG_HOME counts as unset", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}}, "/usr/bin",
         {"tvr.cfg", "/home/ann/.config/tavrel/tvr.cfg", "/usr/bin/tvr.cfg", "/usr/share/tavrel/tvr.cfg"}},
        {"a relative XDG_CONFIG_HOME is ignored", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "cfg"}}, "",
         {"tvr.cfg", "/home/ann/.config/tavrel/tvr.cfg"}},
        {"no home, no program directory", {}, "", {"tvr.cfg"}},
        {"a relative HOME is no home", {{"HOME", "ann"}}, "", {"tvr.cfg"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output, since every case runs through the same
        // EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settingsFilePlaces("tvr.cfg", c.programDirectory, environmentOf(c.variables)), c.expected);
    }
}

// XDG_CONFIG_HOME is set here too, but help files use XDG_DATA_HOME; without it they fall back to
// HOME/.local/share.
TEST(ProgramFilePlacesTest, HelpIsLookedForInTheUsersDataDirectoryInstead) {
    const Variables withData{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/cfg"}};
    EXPECT_EQ(helpFilePlaces("tvr.hlp", "/usr/bin/", environmentOf(withData)),
              (Paths{"tvr.hlp", "/data/tavrel/tvr.hlp", "/usr/bin/tvr.hlp", "/usr/share/tavrel/tvr.hlp"}));
    const Variables homeOnly{{"HOME", "/home/ann"}};
    EXPECT_EQ(helpFilePlaces("tvr.hlp", "", environmentOf(homeOnly)),
              (Paths{"tvr.hlp", "/home/ann/.local/share/tavrel/tvr.hlp"}));
}

// The process's own environment, as the program reads it.
TEST(ProgramFilePlacesTest, TheProcessEnvironmentIsRead) {
    // Each value is copied into a std::string because the pointer from getenv may be overwritten
    // by the setenv calls that follow.
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string config = savedConfig != nullptr ? savedConfig : "";
    setenv("HOME", "/tmp/someone", 1);
    unsetenv("XDG_CONFIG_HOME");
    // userConfigDirectory returns the base directory only, without the tavrel subdirectory that
    // the place lists add.
    EXPECT_EQ(userConfigDirectory(processEnvironment), "/tmp/someone/.config");
    setenv("XDG_CONFIG_HOME", "/tmp/elsewhere", 1);
    EXPECT_EQ(userConfigDirectory(processEnvironment), "/tmp/elsewhere");
    // An EXPECT failure does not stop the test, so these lines always run. A variable that was
    // absent at the start is unset again rather than set to an empty string.
    if (savedHome != nullptr) setenv("HOME", home.c_str(), 1); else unsetenv("HOME");
    if (savedConfig != nullptr) setenv("XDG_CONFIG_HOME", config.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tavrel
