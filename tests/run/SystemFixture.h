#pragma once

#include <string>
#include <string_view>

#include "core/Clock.h"
#include "engine/ScaledValue.h"
#include "language/Segment.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"

namespace tavrel::testing {

// A configured system over a manual clock, loading texts written to a
// temporary directory.
class SystemFixture {
public:
    SystemFixture() : settingsReader(settings, nullptr, &messages, nullptr, nullptr),
                      system(clock, messages, settingsReader) {
        system.setConsole(nullptr);
    }

    // Writes the text to a file of that name and loads it.
    bool load(std::string_view text, std::string_view fileName = "system.tvr") {
        return system.loadFile(directory.writeFile(fileName, text));
    }

    Segment& segment(int16_t index) { return *system.segment(index); }

    // Decoded value of a variable (its input side for INOUT) by declared name.
    float value(int16_t index, const std::string& name) {
        Segment& s = segment(index);
        const int16_t v = s.findVariable(name + " ");
        const ScaledValue& scaled = *s.variable(v).value;
        return scaled.decode(scaled.current());
    }

    void setValue(int16_t index, const std::string& name, float x) {
        Segment& s = segment(index);
        ScaledValue& scaled = *s.variable(s.findVariable(name + " ")).value;
        scaled.set(scaled.encode(x));
    }

    void runSteps(int count) {
        for (int i = 0; i < count; ++i) system.step();
    }

    bool posted(std::string_view line) const {
        for (const std::string& posted : messages.lines) {
            if (posted == line) return true;
        }
        return false;
    }

    ManualClock clock;
    CollectingMessageSink messages;
    Settings settings;
    SettingsReader settingsReader;
    ConfiguredSystem system;
    TempDirectory directory;
};

}  // namespace tavrel::testing
