#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "adapt/AdaptDriver.h"
#include "core/RandomGenerator.h"
#include "shell/workbench/PullDownMenu.h"
#include "shell/workbench/ShellContext.h"
#include "tests/shell/runcontrol/RunControlFixture.h"
#include "tests/shell/workbench/ShellFixture.h"
#include "tests/support/TempDirectory.h"

namespace tavrel::testing {

// The workbench's adapt driver over running graphics, keys from a script
// (typed when asked for), the adapt files in a temporary directory.
class AdaptShellTest : public ShellPartsTest {
protected:
    AdaptShellTest() {
        graphics.setKeySource(&typed);
        driver.setConsole(nullptr);
        driver.setInteractive(true);
        settings.testTime = 1.0f;
        settings.adaptLogFile = file("adapt.log");
        settings.plotDataFile = file("adapt.dat");
        settings.adaptReportFile = file("adapt.rpt");
        settings.statisticReportFile = file("adapt.sta");
    }

    std::string file(const char* name) const { return (directory.path() / name).string(); }
    bool loadExample() {
        const std::string files[] = {TAVREL_EXAMPLES "/heating/heating.sys"};
        const bool loaded = driver.loadSegments(files);
        dialogs.closeMessageBox();
        return loaded;
    }
    // Runs adapt mode for that many iterations.
    void runAdapt(int16_t iterations) {
        driver.maxIteration = iterations;
        driver.runAdaptMode();
    }
    KeyCode open(PullDownMenu& menu, std::initializer_list<int> script) {
        typed.add(script);
        const KeyCode key = menu.open();
        dialogs.closePullDowns();
        return key;
    }
    // A line of the pull-down last shown.
    const std::string& line(int index) { return dialogs.pullDown().lines()[index]; }

    TempDirectory directory;
    PacedKeys typed;
    RandomGenerator random{11};
    AdaptDriver driver{clock, dialogs, dialogs, settingsReader, settings, monitor, random};
    ShellContext shell{dialogs, driver, settings, keyFiles};
};

}  // namespace tavrel::testing
