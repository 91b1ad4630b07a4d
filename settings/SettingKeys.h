#pragma once

#include <cstdint>
#include <span>

namespace tavrel {

// The keys of the settings file, in the order of the key list.
enum class SettingKey : int16_t {
    COLOR_MODE,
    MENU_COLOR,
    MENU_TEXT_COLOR,
    HIGHLIGHT_COLOR,
    HIGHLIGHT_TEXT_COLOR,
    DISPLAY_MODE,
    WINDOW_SPLIT,
    PLOT_DURATION,
    TEXT_FONT,
    FONT_SIZE,
    DISPLAY_LOCAL_VARIABLE,
    RUN_MODE,
    SIM_SCHEDULE_RATE,
    SIM_INC_RATE,
    EVAL_SAMPLE,
    GENE_WEIGHT_INC,
    MAX_BEST_ITEM,
    TEST_TIME,
    MIN_SCORE,
    CHG_RULE_WEIGHT,
    ADJ_INPSET_WEIGHT,
    ADD_RULE_WEIGHT,
    ABLE_RULE_WEIGHT,
    CHG_CYCLE_WEIGHT,
    CHG_GAIN_WEIGHT,
    ADJ_INPSET_MUTATE_WEIGHT,
    ADJ_INPSET_CROSSOVER_WEIGHT,
    ADJ_INPSET_INTENSIFY_WEIGHT,
    ADJ_INPSET_BROADEN_WEIGHT,
    ADJ_INPSET_SHIFT_WEIGHT,
    ADJ_INPSET_CHG_TRUTH_WEIGHT,
    ADJ_INPSET_SCALE,
    MAX_RULE,
    MAX_CYCLE_RATE,
    MIN_CYCLE_RATE,
    EVAL_NULL_BAND,
    ENABLE_ADAPT_LOG,
    ENABLE_DETAIL_ADAPT_LOG,
    ENABLE_PLOT_DATA_LOG,
    ADAPT_LOG_FILE,
    PLOT_DATA_FILE,
    ADAPT_REPORT_FILE,
    STATISTIC_REPORT_FILE,
    END_CONFIGURATION,
    // Keys added after the workbench's first settings files stand behind
    // them, so that the places in the list stay.
    SKIP_UNCHANGED,
    WINDOW_SCALE,
    ADAPT_BATCH,
    ADAPT_JOBS,
};

inline constexpr int16_t SETTING_KEY_COUNT = 48;

// The key names as a keyword list, ended by an empty entry.
std::span<const char* const> settingKeyNames();

}  // namespace tavrel
