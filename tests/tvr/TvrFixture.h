#pragma once

// Runs the built tvr program in a fresh directory with a key file and reads
// back what it left there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ProgramTexts.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDirectory.h"

namespace tavrel::testing {

inline std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const std::size_t start = trimmed.rfind('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

inline bool isFarewell(const std::string& line) {
    return std::find(FAREWELL_LINES.begin(), FAREWELL_LINES.end(), line) != FAREWELL_LINES.end();
}

class TvrTest : public ::testing::Test {
protected:
    // Runs tvr in the test's directory with the keys as its key file.
    CommandOutcome tvr(const std::string& keys, const std::string& arguments, const std::string& backend = "headless") {
        directory.writeFile("keys.key", keys);
        return run("TAVREL_BACKEND=" + backend, "/KEY=keys.key " + arguments);
    }
    // tvr in the test's directory, stopped after two minutes (or the seconds
    // given) at the latest: status 124 then.
    CommandOutcome run(const std::string& environment, const std::string& arguments, int seconds = 120) {
        return runCommand("cd " + shellQuoted(directory.path().string()) + " && " + environment + " timeout " +
                              std::to_string(seconds) + " " + shellQuoted(TVR_PATH) + " " + arguments,
                          (directory.path() / "stderr.txt").string());
    }

    static std::string example(const char* name) { return shellQuoted(std::string(TAVREL_EXAMPLES "/") + name); }
    static std::string heating() { return example("heating/heating.sys"); }

    std::vector<std::filesystem::path> screenshots() const {
        std::vector<std::filesystem::path> files;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(directory.path()))
            if (entry.path().extension() == ".png") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Ended by Alt-Q: status 0, the banner and a closing line, no complaint.
    static void expectQuitCleanly(const CommandOutcome& outcome) {
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.out.find(" Tavrel 1.0"), std::string::npos) << outcome.out;
        EXPECT_TRUE(isFarewell(lastLine(outcome.out))) << outcome.out;
        EXPECT_TRUE(outcome.out.ends_with("\n")) << "the closing line has no newline";
        EXPECT_EQ(outcome.err.find("no more keys"), std::string::npos) << "the key file ran out early\n" << outcome.err;
    }

    TempDirectory directory;
};

}  // namespace tavrel::testing
