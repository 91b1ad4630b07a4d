// A settings file read into the settings, with a listener that hears of
// every entry that acts at once.
#include <cstddef>
#include <cstdint>

#include "fuzz/DiscardingMessageSink.h"
#include "fuzz/FuzzInputFile.h"
#include "settings/Settings.h"
#include "settings/SettingsListener.h"
#include "settings/SettingsReader.h"

namespace {

class CountingListener final : public tavrel::SettingsListener {
public:
    void applyColorMode(bool) override { ++calls; }
    void setScheduleRate(float) override { ++calls; }
    void setWeight(tavrel::WeightVectorId, int, uint16_t) override { ++calls; }
    void setScaleMode(tavrel::ScaleMode) override { ++calls; }
    int calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tavrel::fuzz::FuzzInputFile input;

    tavrel::fuzz::DiscardingMessageSink sink;
    CountingListener listener;
    tavrel::Settings settings;
    tavrel::SettingsReader reader(settings, &listener, &sink, nullptr, nullptr);
    reader.readSettings(input.write(data, size));
    return 0;
}
