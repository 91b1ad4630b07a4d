/*
 * Sets up the monitor tests: a configured system whose loaded segments are display segments
 * drawing to one shared monitor screen. DisplayingSystem overrides segment loading so each segment
 * it loads is created as a DisplaySegment and stored in the system before its text is read.
 * MonitorTest builds the clock, messages, settings, reader, screen and system as members. It loads
 * sources by writing them into a temporary directory and passing that path to the system.
 */
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "language/SourceReader.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/monitor/DisplaySegment.h"
#include "shell/monitor/MonitorScreen.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"
#include "tests/ui/WindowFixture.h"

namespace tavrel::testing {

// A configured system whose segments are display segments.
class DisplayingSystem final : public ConfiguredSystem {
public:
    DisplayingSystem(const Clock& clock, MessageSink& messages, SettingsReader& reader, MonitorScreen& screen)
        : ConfiguredSystem(clock, messages, reader), screen_(screen) {}

    // The cast relies on loadSegment having stored a DisplaySegment at this index.
    DisplaySegment& displaySegment(int16_t index) { return static_cast<DisplaySegment&>(*segment(index)); }

protected:
    bool loadSegment(int16_t index, SourceReader& reader) override {
        auto created = std::make_unique<DisplaySegment>(index, &messages(), screen_);
        // The reference is taken first because created is empty once moved into the system.
        DisplaySegment& loaded = *created;
        setSegment(index, std::move(created));
        return loaded.load(reader, loadOptions());
    }

private:
    MonitorScreen& screen_;
};

// Running graphics, settings and a system of display segments loaded from
// texts written to a temporary directory.
class MonitorTest : public WindowTest {
protected:
    MonitorTest() { system.setConsole(nullptr); }

    bool load(std::string_view text, std::string_view fileName = "system.tvr") {
        return system.loadFile(directory.writeFile(fileName, text));
    }
    bool loadExample() { return system.loadFile(TAVREL_EXAMPLES "/heating/heating.sys"); }
    DisplaySegment& segment(int16_t index) { return system.displaySegment(index); }

    // Members initialise in declaration order, so each one used by a later initialiser is declared
    // above it.
    ManualClock clock;
    CollectingMessageSink messages;
    Settings settings;
    SettingsReader settingsReader{settings, nullptr, &messages, nullptr, nullptr};
    MonitorScreen monitor{windows, settings};
    DisplayingSystem system{clock, messages, settingsReader, monitor};
    TempDirectory directory;
};

}  // namespace tavrel::testing
