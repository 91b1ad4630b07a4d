/*
 * Parses the entries of a CONFIGURATION block into a Settings object. parse reads each key name
 * through the SourceReader, checks for '=' after it and hands the key to readValue. readValue
 * picks a reader for that key: a word from a fixed list, a range-checked integer or real, a file
 * name, or an adapt weight. Accepted values go into the settings, and for colour mode, window
 * scale, schedule rate and weights they also go to the listener when one is given. Every error
 * goes through fail, which reports it and clears the flag parse returns, and parsing goes on with
 * the next entry.
 */
#include "settings/SettingsEntryParser.h"

#include <array>
#include <cfloat>
#include <cstdlib>
#include <limits>

#include "language/SourceReader.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "settings/SettingsListener.h"
#include "settings/SettingsReader.h"
#include "ui/raster/GraphicsNames.h"

namespace tavrel {

namespace {

// In each word list the word's position is the value it stands for. The empty entry ends the list
// for namedCount.
constexpr const char* YES_NO[] = {"YES", "NO", ""};
constexpr const char* DISPLAY_MODES[] = {"NORMAL_DISPLAY", "DISPLAY_PLOT_ONLY", "DISPLAY_WHOLE",
                                         "DISPLAY_NO_PLOT", "DISPLAY_TEXT_ONLY", ""};
constexpr const char* TEXT_FONTS[] = {"NORMAL", "SMALL", ""};
constexpr const char* RUN_MODES[] = {"REAL_TIME", "SIM_CLOCK", "SIM_SCHEDULE", ""};
constexpr const char* SCALE_MODES[] = {"SHARP", "WHOLE", ""};
// These arrays are indexed by the position of the word in SCALE_MODES and TEXT_FONTS, so their
// orders must match those lists.
constexpr ScaleMode SCALE_MODE_VALUES[] = {ScaleMode::SHARP, ScaleMode::WHOLE};
constexpr int16_t TEXT_FONT_NUMBERS[] = {NORMAL_FONT, SMALL_FONT};

// The colour names of the graphics layer as a keyword list.
constexpr auto COLOR_KEYWORDS = [] {
    // The list is built at compile time. A word's position is the colour number that readColor
    // stores. There is no empty end entry, so namedCount stops at the array's size.
    std::array<const char*, COLOR_NAMES.size()> keywords{};
    for (std::size_t i = 0; i < COLOR_NAMES.size(); ++i) keywords[i] = COLOR_NAMES[i].data();
    return keywords;
}();

constexpr std::string_view INVALID_PARAMETER = "Invalid parameter";
constexpr std::string_view SEMICOLON_EXPECTED = "delimitor ; ";
// Integer upper bounds at or below this value let readInteger narrow its result to int16_t without
// loss.
constexpr int32_t INT16_HIGH = std::numeric_limits<int16_t>::max();
constexpr int32_t MAX_FONT_SIZE = 32;

// A whole token in C notation: decimal, 0x hexadecimal or leading-0 octal.
bool isWholeInteger(std::string_view token) {
    if (token.empty()) return false;
    const std::string text(token);
    char* end = nullptr;
    // Base 0 accepts "0x1A" and "017". The whole token must be used up, so "12abc" and "1.5" are
    // rejected.
    std::strtoll(text.c_str(), &end, 0);
    return end == text.c_str() + text.size();
}

// A whole token of the form [sign] digits [. digits] [e [sign] digits],
// with at least one digit before the exponent.
bool isWholeDecimal(std::string_view token) {
    // Accepts "1.", ".5" and "-2e3". Rejects ".", "e5", "1e", hex forms and words such as "inf".
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
        return i - start;
    };
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < token.size() && token[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == token.size();
}

// The entries of a keyword list before its empty end entry.
int16_t namedCount(std::span<const char* const> words) {
    // For YES_NO the count is 2. Counting also stops at a null entry or at the end of the span.
    int16_t count = 0;
    while (static_cast<std::size_t>(count) < words.size() && words[count] != nullptr &&
           words[count][0] != '\0')
        ++count;
    return count;
}

}  // namespace

bool SettingsEntryParser::RealRange::contains(double value) const {
    // The high end is always included. The low end is excluded when lowIncluded is false, so
    // POSITIVE rejects 0.
    return (lowIncluded ? value >= low : value > low) && value <= high;
}

SettingsEntryParser::SettingsEntryParser(SourceReader& reader, Settings& settings,
                                         SettingsListener* listener,
                                         const SourceErrorReporter& reporter)
    : reader_(reader), settings_(settings), listener_(listener), reporter_(reporter) {}

// entries: { KEY '=' value ';' } [ END_CONFIGURATION ]
bool SettingsEntryParser::parse() {
    while (!reader_.At_end()) {
        int16_t index = 0;
        // Failing at the end of input ends the block quietly. Any other failure is reported and
        // the loop tries the next item.
        if (!reader_.Get_item(index)) {
            if (reader_.At_end()) break;
            fail("Get_item", "valid name");
            continue;
        }
        const auto key = static_cast<SettingKey>(index);
        const bool equalsSign = reader_.lastDelimiter() == '=';
        if (key == SettingKey::END_CONFIGURATION) {
            // "END_CONFIGURATION =" is skipped without reading a value, and parsing continues.
            // Without the '=' the key ends the block.
            if (equalsSign) continue;
            break;
        }
        if (!equalsSign) {
            // A missing '=' is both printed and reported through fail, and the value is still
            // read.
            reader_.Print_error(reader_.tokenStart(), "Invalid delimiter", "");
            fail("Invalid delimiter");
        }
        readValue(key);
    }
    return clean_;
}

void SettingsEntryParser::readValue(SettingKey key) {
    constexpr RealRange ANY{-FLT_MAX, FLT_MAX};
    constexpr RealRange NOT_NEGATIVE{0.0, FLT_MAX};
    constexpr RealRange POSITIVE{0.0, FLT_MAX, false};
    ColorScheme& colors = settings_.colors;

    switch (key) {
    case SettingKey::COLOR_MODE: {
        const std::optional<bool> colour = readYesNo();
        // An unreadable word keeps the current flag but still reapplies the scheme, which resets
        // any colours set earlier in the file. YES means colour, so monochrome is false.
        const bool monochrome = colour ? !*colour : settings_.monochrome;
        settings_.applyColorScheme(monochrome);
        if (listener_ != nullptr) listener_->applyColorMode(monochrome);
        break;
    }
    case SettingKey::MENU_COLOR: readColor(colors.MENU_COLOR); break;
    case SettingKey::MENU_TEXT_COLOR: readColor(colors.MENU_TEXT_COLOR); break;
    case SettingKey::HIGHLIGHT_COLOR: readColor(colors.HIGHLIGHT_COLOR); break;
    case SettingKey::HIGHLIGHT_TEXT_COLOR: readColor(colors.HIGHLIGHT_TEXT_COLOR); break;
    case SettingKey::DISPLAY_MODE:
        if (const auto mode = readName(DISPLAY_MODES, INVALID_PARAMETER))
            settings_.displayMode = static_cast<DisplayMode>(*mode);
        break;
    case SettingKey::WINDOW_SPLIT: readReal(settings_.windowSplit, {0.0, 100.0}); break;
    case SettingKey::PLOT_DURATION: readReal(settings_.plotDuration, POSITIVE); break;
    case SettingKey::TEXT_FONT:
        if (const auto font = readName(TEXT_FONTS, INVALID_PARAMETER))
            settings_.textFont = TEXT_FONT_NUMBERS[*font];
        break;
    case SettingKey::FONT_SIZE: readInteger(settings_.fontSize, 1, MAX_FONT_SIZE); break;
    case SettingKey::DISPLAY_LOCAL_VARIABLE:
        if (const auto yes = readYesNo()) settings_.displayLocalVariables = *yes;
        break;
    case SettingKey::RUN_MODE: readName(RUN_MODES, INVALID_PARAMETER); break;
    case SettingKey::WINDOW_SCALE:
        if (const auto mode = readName(SCALE_MODES, INVALID_PARAMETER)) {
            settings_.windowScale = SCALE_MODE_VALUES[*mode];
            if (listener_ != nullptr) listener_->setScaleMode(settings_.windowScale);
        }
        break;
    case SettingKey::SIM_SCHEDULE_RATE:
        // The running system ignores rates of 0 or less.
        if (const auto rate = readReal(ANY); rate && *rate > 0.0f) {
            settings_.simScheduleRate = *rate;
            if (listener_ != nullptr) listener_->setScheduleRate(*rate);
        }
        break;
    case SettingKey::SIM_INC_RATE: readReal(settings_.simIncRate, NOT_NEGATIVE); break;
    case SettingKey::EVAL_SAMPLE: readInteger(settings_.evalSamples, 1, INT16_HIGH); break;
    case SettingKey::GENE_WEIGHT_INC: readInteger(settings_.geneWeightIncrement, 0, INT16_HIGH); break;
    case SettingKey::MAX_BEST_ITEM: readInteger(settings_.maxBestItems, 1, 100); break;
    case SettingKey::TEST_TIME: readReal(settings_.testTime, {0.0, Settings::MAX_TEST_TIME}); break;
    case SettingKey::MIN_SCORE: readReal(settings_.minScore, ANY); break;
    case SettingKey::ADJ_INPSET_SCALE: readReal(settings_.adjustInputSetScale, {0.0, 1.0}); break;
    case SettingKey::MAX_RULE: readInteger(settings_.maxRules, 0, INT16_HIGH); break;
    case SettingKey::MAX_CYCLE_RATE: readReal(settings_.maxCycleRate, POSITIVE); break;
    case SettingKey::MIN_CYCLE_RATE: readReal(settings_.minCycleRate, POSITIVE); break;
    case SettingKey::EVAL_NULL_BAND: readReal(settings_.evalNullBand, NOT_NEGATIVE); break;
    case SettingKey::ENABLE_ADAPT_LOG:
        if (const auto yes = readYesNo()) settings_.enableAdaptLog = *yes;
        break;
    case SettingKey::ENABLE_DETAIL_ADAPT_LOG:
        if (const auto yes = readYesNo()) settings_.enableDetailAdaptLog = *yes;
        break;
    case SettingKey::ENABLE_PLOT_DATA_LOG:
        if (const auto yes = readYesNo()) settings_.enablePlotDataLog = *yes;
        break;
    case SettingKey::ADAPT_LOG_FILE: readFileName(settings_.adaptLogFile); break;
    case SettingKey::PLOT_DATA_FILE: readFileName(settings_.plotDataFile); break;
    case SettingKey::ADAPT_REPORT_FILE: readFileName(settings_.adaptReportFile); break;
    case SettingKey::STATISTIC_REPORT_FILE: readFileName(settings_.statisticReportFile); break;
    case SettingKey::SKIP_UNCHANGED:
        if (const auto yes = readYesNo()) settings_.skipUnchanged = *yes;
        break;
    case SettingKey::ADAPT_BATCH: readInteger(settings_.adaptBatch, 1, Settings::MAX_ADAPT_BATCH); break;
    case SettingKey::ADAPT_JOBS: readInteger(settings_.adaptJobs, 0, Settings::MAX_ADAPT_JOBS); break;
    case SettingKey::END_CONFIGURATION: break;
    default: readWeight(key); break;  // the twelve weight keys
    }
}

// A word of the key's own list; the delimiter after it is not checked.
std::optional<int16_t> SettingsEntryParser::readName(std::span<const char* const> words,
                                                     std::string_view error) {
    int16_t index = 0;
    // Only the named words of the list are offered, and index receives the position of the matched
    // word.
    if (reader_.Get_item(index, words, namedCount(words))) return index;
    // No error is reported at the end of input.
    if (!reader_.At_end()) fail(error);
    return std::nullopt;
}

std::optional<bool> SettingsEntryParser::readYesNo() {
    const std::optional<int16_t> word = readName(YES_NO, INVALID_PARAMETER);
    if (!word) return std::nullopt;
    // YES is entry 0 of YES_NO, so it maps to true.
    return *word == 0;
}

void SettingsEntryParser::readColor(int16_t& target) {
    if (const auto colour = readName(COLOR_KEYWORDS, "Invalid color")) target = *colour;
}

// An integer ended by ';'. Without the ';' the error is reported and the
// number still taken; a number that is not whole or out of range is not.
std::optional<int16_t> SettingsEntryParser::readInteger(int32_t low, int32_t high) {
    int32_t value = 0;
    if (!reader_.Get_long(value, ';')) {
        if (reader_.At_end()) return std::nullopt;
        fail("Get_long", SEMICOLON_EXPECTED);
    }
    // The raw token is checked as well as the parsed value, so "3x" or "2.5" is refused. FONT_SIZE
    // = 40; is above 32, so fontSize keeps its old value.
    if (!isWholeInteger(reader_.rawToken()) || value < low || value > high) {
        fail(INVALID_PARAMETER);
        return std::nullopt;
    }
    return static_cast<int16_t>(value);
}

void SettingsEntryParser::readInteger(int16_t& target, int32_t low, int32_t high) {
    if (const auto value = readInteger(low, high)) target = *value;
}

// A real ended by ';'; without the ';' it is reported and not taken.
std::optional<float> SettingsEntryParser::readReal(RealRange range) {
    double value = 0.0;
    if (!reader_.Get_double(value, ';')) {
        if (!reader_.At_end()) fail("Get_double", SEMICOLON_EXPECTED);
        return std::nullopt;
    }
    // A value too small for a float would be stored as 0.
    const bool vanishes = value != 0.0 && static_cast<float>(value) == 0.0f;
    // The raw token must be decimal, so "0x10" is refused. WINDOW_SPLIT = 120; is outside 0 to 100
    // and is refused. "1e-50" parses to a nonzero double but vanishes as a float, so it is refused
    // too.
    if (!isWholeDecimal(reader_.rawToken()) || !range.contains(value) || vanishes) {
        fail(INVALID_PARAMETER);
        return std::nullopt;
    }
    return static_cast<float>(value);
}

void SettingsEntryParser::readReal(float& target, RealRange range) {
    if (const auto value = readReal(range)) target = *value;
}

// Text up to the next delimiter, quotes and trailing blanks removed.
void SettingsEntryParser::readFileName(std::string& target) {
    std::string name;
    // A failed read returns without reporting an error and leaves the target as it was.
    if (!reader_.Get_string(name, ';')) return;
    if (name.empty()) {
        fail(INVALID_PARAMETER);
    } else if (name.size() > SettingsReader::MAX_FILE_NAME) {
        fail("File name longer than 63 characters");
    } else {
        target = std::move(name);
    }
}

void SettingsEntryParser::readWeight(SettingKey key) {
    const auto keyIndex = static_cast<int>(key);
    // Keys from CHG_RULE_WEIGHT through CHG_GAIN_WEIGHT are action weights, and the six keys after
    // them are input-set weights. The index is the offset from the first key of the group:
    // CHG_CYCLE_WEIGHT gives 23 - 19 = 4, and ADJ_INPSET_SHIFT_WEIGHT gives 29 - 25 = 4.
    const bool action = key <= SettingKey::CHG_GAIN_WEIGHT;
    const int index = keyIndex - static_cast<int>(action ? SettingKey::CHG_RULE_WEIGHT
                                                         : SettingKey::ADJ_INPSET_MUTATE_WEIGHT);
    const std::optional<int16_t> weight = readInteger(0, SettingsReader::MAX_WEIGHT);
    if (!weight) return;
    // The low bound of 0 makes the value non-negative, so the conversion to uint16_t keeps it.
    const auto value = static_cast<uint16_t>(*weight);
    if (action) {
        settings_.actionWeights[static_cast<std::size_t>(index)] = value;
    } else {
        settings_.inputSetWeights[static_cast<std::size_t>(index)] = value;
    }
    if (listener_ != nullptr) {
        listener_->setWeight(action ? WeightVectorId::AdaptAction : WeightVectorId::InputSetAdjustment,
                             index, value);
    }
}

void SettingsEntryParser::fail(std::string_view message, std::string_view expected) {
    // Parsing still goes on after a failure. Only the result of parse records that something
    // failed.
    clean_ = false;
    reporter_.sourceError(reader_, message, expected);
}

}  // namespace tavrel
