#pragma once

#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/monitor/DisplaySegment.h"
#include "shell/monitor/MonitorScreen.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "tests/support/TempDirectory.h"
#include "tests/ui/WindowFixture.h"

namespace tavrel::testing {

// Keys of a user who types each key when the program waits for one, or
// (with a delay) presses it while the program runs: such a key counts as
// waiting after the program has polled that many times. Esc once they run out.
class PacedKeys final : public KeySource {
public:
    static constexpr int WHEN_ASKED = -1;

    void add(std::initializer_list<int> keys, int pollsBefore = WHEN_ASKED) {
        for (int key : keys) keys_.push_back({static_cast<KeyCode>(key), pollsBefore});
    }
    bool keyPressed() override {
        if (keys_.empty() || keys_.front().pollsBefore < 0) return false;
        ++polls_;
        return polls_ > keys_.front().pollsBefore;
    }
    KeyCode getKey() override {
        polls_ = 0;
        if (keys_.empty()) return 27;
        const KeyCode key = keys_.front().key;
        keys_.pop_front();
        return key;
    }
    std::size_t left() const { return keys_.size(); }

private:
    struct Paced {
        KeyCode key;
        int pollsBefore;
    };
    std::deque<Paced> keys_;
    int polls_ = 0;
};

// Run control over running graphics, with keys from a script.
class RunControlTest : public WindowTest {
protected:
    RunControlTest() {
        system.setConsole(nullptr);
        graphics.setKeySource(&typed);
    }

    // Loading posts to a message box of its own; the shell closes it as these do.
    bool load(std::string_view text, std::string_view fileName = "system.tvr") {
        const bool loaded = system.loadFile(directory.writeFile(fileName, text));
        dialogs.closeMessageBox();
        return loaded;
    }
    bool loadExample() {
        const bool loaded = system.loadFile(TAVREL_EXAMPLES "/heating/heating.sys");
        dialogs.closeMessageBox();
        return loaded;
    }
    DisplaySegment& segment(int16_t index) { return *system.displaySegment(index); }
    // Steps made so far, from the simulated clock.
    long stepsTaken(float increment = RunControlSystem::INITIAL_TIME_INCREMENT) const {
        return std::lround(system.time() / increment);
    }

    PacedKeys typed;
    ManualClock clock;
    Settings settings;
    DialogServices dialogs{windows};
    SettingsReader settingsReader{settings, nullptr, &dialogs, nullptr, nullptr};
    MonitorScreen monitor{windows, settings};
    RunControlSystem system{clock, dialogs, settingsReader, settings, monitor};
    TempDirectory directory;
};

}  // namespace tavrel::testing
