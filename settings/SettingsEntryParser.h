#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "language/SourceErrorReporter.h"

namespace tavrel {

struct Settings;
class SettingsListener;
class SourceReader;
enum class SettingKey : int16_t;

// One pass over the entries of a configured reader: each key, its '=' and
// a value of the key's kind, stored when valid.
class SettingsEntryParser {
public:
    SettingsEntryParser(SourceReader& reader, Settings& settings, SettingsListener* listener,
                        const SourceErrorReporter& reporter);

    // Reads up to END_CONFIGURATION or the end of the file; true when no
    // error was found.
    bool parse();

private:
    // Accepted values of a real-valued key.
    struct RealRange {
        double low;
        double high;
        bool lowIncluded = true;
        bool contains(double value) const;
    };

    void readValue(SettingKey key);
    std::optional<int16_t> readName(std::span<const char* const> words, std::string_view error);
    std::optional<bool> readYesNo();
    void readColor(int16_t& target);
    std::optional<int16_t> readInteger(int32_t low, int32_t high);
    void readInteger(int16_t& target, int32_t low, int32_t high);
    std::optional<float> readReal(RealRange range);
    void readReal(float& target, RealRange range);
    void readFileName(std::string& target);
    void readWeight(SettingKey key);
    void fail(std::string_view message, std::string_view expected = {});

    SourceReader& reader_;
    Settings& settings_;
    SettingsListener* listener_;
    SourceErrorReporter reporter_;
    bool clean_ = true;
};

}  // namespace tavrel
