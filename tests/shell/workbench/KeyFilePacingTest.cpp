// Step counts of the run loop driven by key files: every step checks for a
// key, and in a key file the next key is always waiting, so a count runs
// only as far as %WAIT holds that key back.
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/runcontrol/RunControlFixture.h"
#include "input/KeyReader.h"
#include "tests/input/FakeKeyboard.h"

namespace tavrel::testing {
namespace {

class KeyFilePacingTest : public RunControlTest {
protected:
    // Steps the run loop makes with keys from a key file of this text.
    long stepsOf(const std::string& keys) {
        RunControlSystem fresh(clock, dialogs, settingsReader, settings, monitor);
        fresh.setConsole(nullptr);
        EXPECT_TRUE(fresh.loadFile(TAVREL_EXAMPLES "/heating/heating.sys"));
        dialogs.closeMessageBox();
        FakeKeyboard keyboard;
        KeyReader reader(keyboard, clock);
        EXPECT_TRUE(reader.setKeyFile(KeyMode::KeyFile, directory.writeFile("steps.key", keys)));
        graphics.setKeySource(&reader);
        fresh.runLoop(RunMode::SIM);
        graphics.setKeySource(&typed);
        EXPECT_EQ(keyboard.blockedReads, 0) << "the key file ran out";
        return std::lround(fresh.time() / fresh.timeIncrement());
    }
};

TEST_F(KeyFilePacingTest, AWaitingKeyEndsACountAndWaitLetsItRun) {
    settings.plotDuration = 3.0f;  // F: 3 / 0.06 = 50 steps
    struct Case {
        const char* keys;
        long steps;  // Esc's pass still steps once
    };
    const Case cases[] = {
        {"0 0 0 0 0 %ESC", 5 + 1},
        {"9 %ESC", 1 + 1},
        {"0 %WAIT 9 %ESC", 10 + 1},
        {"0 %WAIT 9 0 %WAIT 9 0 %WAIT 9 0 %WAIT 9 0 %WAIT 9 %ESC", 50 + 1},
        {"0 %WAIT 100 %ESC", 10 + 1},  // the rest of a longer wait is not kept
        {"5 %WAIT 4 %ESC", 5 + 1},
        {"F %ESC", 1 + 1},
        {"F %WAIT 100 %ESC", 50 + 1},
        {"C %WAIT 199 C %ESC", 200 + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepsOf(c.keys), c.steps) << c.keys;
    }
}

}  // namespace
}  // namespace tavrel::testing
