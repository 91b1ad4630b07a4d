/*
 * Tests SettingsReader::readSettings on small settings texts: which values are stored, which are
 * refused with the field left as it was, what error text is posted, and what reaches the listener,
 * the console and a source-error listener. The fixture's read() writes the text to test.cfg and
 * runs a new reader over shared Settings, a recording listener, a collecting sink and a captured
 * console. Because that state outlives each call, tests reset settings or clear recorded lines
 * wherever they need a clean start. A posted error is three lines: the source line, a caret line
 * placing ^ under the failing column, and the message indented four spaces.
 */
#include "settings/SettingsReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "language/SourceErrorReporter.h"
#include "settings/Settings.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/support/CapturedFile.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

using Lines = std::vector<std::string>;

class SettingsReaderTest : public ::testing::Test {
protected:
    // Reads the text as a settings file; true when it read cleanly.
    bool read(const std::string& text) {
        // Every call overwrites the same test.cfg, so only the latest text is ever read.
        const std::string file = directory.writeFile("test.cfg", text);
        SettingsReader reader(settings, &listener, &messages, nullptr, console.file());
        return reader.readSettings(file);
    }

    testing::TempDirectory directory;
    Settings settings;
    testing::RecordingSettingsListener listener;
    testing::CollectingMessageSink messages;
    testing::CapturedFile console;
};

TEST_F(SettingsReaderTest, FilesWithoutEntriesLeaveEveryDefault) {
    // Empty, blank, comment-only texts and a lone END_CONFIGURATION all read successfully. The
    // sink is never cleared here, so a post from any case would fail this one and every case after
    // it.
    for (const char* text : {"", "\n\n", "! only a comment\n   ! and another\n", "END_CONFIGURATION\n"}) {
        SCOPED_TRACE(text);
        settings = Settings{};
        EXPECT_TRUE(read(text));
        EXPECT_EQ(settings.fontSize, 1);
        EXPECT_EQ(settings.colors.MENU_COLOR, 3);
        EXPECT_EQ(settings.adaptLogFile, "adaptlog.log");
        EXPECT_TRUE(messages.lines.empty());
    }
}

TEST_F(SettingsReaderTest, EveryKeyAtItsDefaultReadsCleanlyAndChangesNothing) {
    SettingsReader reader(settings, &listener, &messages, nullptr, console.file());
    // The example file names every key at its default value, so reading it posts and prints
    // nothing, and the spot-checked fields equal a default Settings. The listener still hears one
    // colour mode (false) and twelve weights, so entries equal to the default are passed on all
    // the same.
    EXPECT_TRUE(reader.readSettings(TAVREL_EXAMPLES "/heating/tvr.cfg"));
    EXPECT_EQ(messages.lines, Lines{});
    EXPECT_EQ(console.text(), "");
    const Settings defaults;
    EXPECT_EQ(settings.colors.MENU_COLOR, defaults.colors.MENU_COLOR);
    EXPECT_EQ(settings.colors.HIGHLIGHT_TEXT_COLOR, defaults.colors.HIGHLIGHT_TEXT_COLOR);
    EXPECT_EQ(settings.displayMode, defaults.displayMode);
    EXPECT_EQ(settings.windowSplit, defaults.windowSplit);
    EXPECT_EQ(settings.simScheduleRate, defaults.simScheduleRate);
    EXPECT_EQ(settings.minScore, defaults.minScore);
    EXPECT_EQ(settings.actionWeights, defaults.actionWeights);
    EXPECT_EQ(settings.inputSetWeights, defaults.inputSetWeights);
    EXPECT_EQ(settings.minCycleRate, defaults.minCycleRate);
    EXPECT_EQ(settings.statisticReportFile, defaults.statisticReportFile);
    EXPECT_EQ(listener.colorModes, std::vector<bool>{false});
    EXPECT_EQ(listener.weights.size(), 12u);
}

TEST_F(SettingsReaderTest, EveryKindOfValueIsStored) {
    struct Case {
        const char* text;
        std::function<bool(const Settings&)> holds;
    };
    // Rules the cases pin down: key and word case is ignored. Integers take hex (0x10 is 16) and a
    // leading 0 as octal (010 is 8). A value may continue on the next line. TEST_TIME = 1e6 lands
    // on Settings::MAX_TEST_TIME. File names keep inner spaces, drop trailing blanks and may be
    // quoted. A file name may end at a newline without ';'. Text after '!' is ignored. CRLF line
    // ends are accepted. RUN_MODE = SIM_CLOCK is accepted and leaves simScheduleRate at its
    // default of 0.06.
    const Case CASES[] = {
        {"menu_color=lightred;", [](const Settings& s) { return s.colors.MENU_COLOR == 12; }},
        {"MENU_TEXT_COLOR = WHITE ;", [](const Settings& s) { return s.colors.MENU_TEXT_COLOR == 15; }},
        {"HIGHLIGHT_COLOR = Black;", [](const Settings& s) { return s.colors.HIGHLIGHT_COLOR == 0; }},
        {"HIGHLIGHT_TEXT_COLOR = YELLOW;",
         [](const Settings& s) { return s.colors.HIGHLIGHT_TEXT_COLOR == 14; }},
        {"DISPLAY_MODE = display_text_only;",
         [](const Settings& s) { return s.displayMode == DisplayMode::DISPLAY_TEXT_ONLY; }},
        {"TEXT_FONT = SMALL;", [](const Settings& s) { return s.textFont == SMALL_FONT; }},
        {"DISPLAY_LOCAL_VARIABLE = YES;", [](const Settings& s) { return s.displayLocalVariables; }},
        {"ENABLE_ADAPT_LOG = YES; ENABLE_DETAIL_ADAPT_LOG = yes; ENABLE_PLOT_DATA_LOG = Yes;",
         [](const Settings& s) { return s.enableAdaptLog && s.enableDetailAdaptLog && s.enablePlotDataLog; }},
        {"FONT_SIZE = 0x10;", [](const Settings& s) { return s.fontSize == 16; }},
        {"FONT_SIZE = 010;", [](const Settings& s) { return s.fontSize == 8; }},
        {"EVAL_SAMPLE = 5; GENE_WEIGHT_INC = 0; MAX_BEST_ITEM = 100; MAX_RULE = 25;",
         [](const Settings& s) {
             return s.evalSamples == 5 && s.geneWeightIncrement == 0 && s.maxBestItems == 100 &&
                    s.maxRules == 25;
         }},
        {"WINDOW_SPLIT = 70.5;", [](const Settings& s) { return s.windowSplit == 70.5f; }},
        {"ADAPT_BATCH = 16; ADAPT_JOBS = 0;", [](const Settings& s) { return s.adaptBatch == 16 && s.adaptJobs == 0; }},
        {"ADAPT_JOBS = 7;", [](const Settings& s) { return s.adaptJobs == 7; }},
        {"PLOT_DURATION = 85536;", [](const Settings& s) { return s.plotDuration == 85536.0f; }},
        {"TEST_TIME =\n   3.5;", [](const Settings& s) { return s.testTime == 3.5f; }},
        {"TEST_TIME = 1e6;", [](const Settings& s) { return s.testTime == Settings::MAX_TEST_TIME; }},
        {"MIN_SCORE = -0.25;", [](const Settings& s) { return s.minScore == -0.25f; }},
        {"ADJ_INPSET_SCALE = 1;  SIM_INC_RATE = .01; EVAL_NULL_BAND = 0;",
         [](const Settings& s) {
             return s.adjustInputSetScale == 1.0f && s.simIncRate == 0.01f && s.evalNullBand == 0.0f;
         }},
        {"MAX_CYCLE_RATE = 1e0; MIN_CYCLE_RATE = 2.5E-2;",
         [](const Settings& s) { return s.maxCycleRate == 1.0f && s.minCycleRate == 0.025f; }},
        {"ADAPT_LOG_FILE = \"my run.log\" ;", [](const Settings& s) { return s.adaptLogFile == "my run.log"; }},
        {"PLOT_DATA_FILE = Trace.DAT;", [](const Settings& s) { return s.plotDataFile == "Trace.DAT"; }},
        {"ADAPT_REPORT_FILE = out dir/Best.rpt  ;",
         [](const Settings& s) { return s.adaptReportFile == "out dir/Best.rpt"; }},
        {"STATISTIC_REPORT_FILE = stats.sta\nFONT_SIZE = 2;",
         [](const Settings& s) { return s.statisticReportFile == "stats.sta" && s.fontSize == 2; }},
        {"FONT_SIZE = 2; ! FONT_SIZE = 3;\n!FONT_SIZE = 4;\n   ! FONT_SIZE = 5;\n",
         [](const Settings& s) { return s.fontSize == 2; }},
        {"RUN_MODE = SIM_CLOCK;", [](const Settings& s) { return s.simScheduleRate == 0.06f; }},
        {"FONT_SIZE = 2;\r\nMAX_RULE = 3;\r\n", [](const Settings& s) { return s.maxRules == 3; }},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        // Each case starts from defaults and an empty sink, so an earlier case cannot hide or
        // cause this one's result.
        settings = Settings{};
        messages.lines.clear();
        EXPECT_TRUE(read(c.text));
        EXPECT_TRUE(c.holds(settings));
        EXPECT_EQ(messages.lines, Lines{});
    }
}

TEST_F(SettingsReaderTest, ErrorsShowTheLineAMarkerAndTheMessage) {
    struct Case {
        const char* text;
        Lines posted;
    };
    // The caret sits under the first character of the offending value: in "MENU_COLOR = PINK;" 13
    // spaces put it under P. For the unknown FONT_SIZ, the name is reported at column 2. Reading
    // then resumes and the 3 at column 13 is reported again as an unknown name, so one bad key
    // yields two errors. A wrong delimiter is marked at column 0.
    const Case CASES[] = {
        {"ENABLE_ADAPT_LOG = MAYBE;",
         {"ENABLE_ADAPT_LOG = MAYBE;", "                   ^", "    Error Invalid parameter"}},
        {"MENU_COLOR = PINK;", {"MENU_COLOR = PINK;", "             ^", "    Error Invalid color"}},
        {"RUN_MODE = FAST;", {"RUN_MODE = FAST;", "           ^", "    Error Invalid parameter"}},
        {"  FONT_SIZ = 3;",
         {"  FONT_SIZ = 3;", "  ^", "    Error Get_item: valid name expected",
          "  FONT_SIZ = 3;", "             ^", "    Error Get_item: valid name expected"}},
        {"TEST_TIME = 3.5\nFONT_SIZE = 3;",
         {"TEST_TIME = 3.5", "            ^", "    Error Get_double: delimitor ;  expected"}},
        {"FONT_SIZE = 3 TEST_TIME = 3.5;",
         {"FONT_SIZE = 3 TEST_TIME = 3.5;", "            ^", "    Error Get_long: delimitor ;  expected"}},
        {"MENU_COLOR ; WHITE;", {"MENU_COLOR ; WHITE;", "^", "    Error Invalid delimiter"}},
        {"FONT_SIZE = 40;", {"FONT_SIZE = 40;", "            ^", "    Error Invalid parameter"}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        messages.lines.clear();
        EXPECT_FALSE(read(c.text));
        EXPECT_EQ(messages.lines, c.posted);
    }
}

TEST_F(SettingsReaderTest, AfterAnErrorTheSettingKeepsItsValueOrTakesWhatTheRulesSay) {
    // The refused MAYBE leaves the earlier YES in place instead of restoring the default false.
    EXPECT_FALSE(read("ENABLE_ADAPT_LOG = YES;\nENABLE_ADAPT_LOG = MAYBE;"));
    EXPECT_TRUE(settings.enableAdaptLog);

    EXPECT_FALSE(read("TEST_TIME = 3.5\nFONT_SIZE = 3;"));
    EXPECT_FLOAT_EQ(settings.testTime, 2.0f);  // a real without ';' is not taken
    EXPECT_EQ(settings.fontSize, 3);           // the next entry still is

    EXPECT_FALSE(read("FONT_SIZE = 4 TEST_TIME = 3.5;"));
    EXPECT_EQ(settings.fontSize, 4);  // an integer without ';' is taken
    EXPECT_FLOAT_EQ(settings.testTime, 3.5f);

    EXPECT_FALSE(read("MENU_COLOR ; WHITE;"));
    EXPECT_EQ(settings.colors.MENU_COLOR, 15);  // read despite the wrong delimiter
}

TEST_F(SettingsReaderTest, ValuesOutOfRangeOrMalformedAreRefused) {
    struct Case {
        const char* text;
        std::function<bool(const Settings&)> unchanged;
        const char* message = "    Error Invalid parameter";
    };
    const auto fontSize = [](const Settings& s) { return s.fontSize == 1; };
    const auto testTime = [](const Settings& s) { return s.testTime == 2.0f; };
    const auto firstWeight = [](const Settings& s) { return s.actionWeights[0] == 1; };
    // FONT_SIZE cases cover the ends of the range (0 and 65537), a 20-digit overflow, 08 as bad
    // octal, a real, a word and an empty value. CHG_RULE_WEIGHT = 5462 is one past the 5461 that a
    // later test shows is stored as MAX_WEIGHT. TEST_TIME refuses nan, inf, hex, 1e39 (beyond a
    // float), 1000001 and 1e12. The last file name is 26 + 26 + 12 = 64 characters long and gets
    // its own message.
    const Case CASES[] = {
        {"FONT_SIZE = 0;", fontSize},
        {"FONT_SIZE = 65537;", fontSize},
        {"FONT_SIZE = 99999999999999999999;", fontSize},
        {"FONT_SIZE = 08;", fontSize},
        {"FONT_SIZE = 2.5;", fontSize},
        {"FONT_SIZE = ten;", fontSize},
        {"FONT_SIZE = ;", fontSize},
        {"EVAL_SAMPLE = 0;", [](const Settings& s) { return s.evalSamples == 3; }},
        {"MAX_BEST_ITEM = 101;", [](const Settings& s) { return s.maxBestItems == 10; }},
        {"ADAPT_BATCH = 0;", [](const Settings& s) { return s.adaptBatch == 1; }},
        {"ADAPT_JOBS = -1;", [](const Settings& s) { return s.adaptJobs == 0; }},
        {"MAX_RULE = -1;", [](const Settings& s) { return s.maxRules == 0; }},
        {"GENE_WEIGHT_INC = -2;", [](const Settings& s) { return s.geneWeightIncrement == 2; }},
        {"CHG_RULE_WEIGHT = -1;", firstWeight},
        {"CHG_RULE_WEIGHT = 5462;", firstWeight},
        {"WINDOW_SPLIT = 120;", [](const Settings& s) { return s.windowSplit == 55.0f; }},
        {"PLOT_DURATION = 0;", [](const Settings& s) { return s.plotDuration == 5.0f; }},
        {"ADJ_INPSET_SCALE = 1.5;", [](const Settings& s) { return s.adjustInputSetScale == 0.5f; }},
        {"MIN_CYCLE_RATE = 0;", [](const Settings& s) { return s.minCycleRate == 0.03f; }},
        {"TEST_TIME = -1;", testTime},
        {"TEST_TIME = 2.5s;", testTime},
        {"TEST_TIME = nan;", testTime},
        {"TEST_TIME = inf;", testTime},
        {"TEST_TIME = 0x10;", testTime},
        {"TEST_TIME = 1e39;", testTime},
        {"TEST_TIME = 1000001;", testTime},  // its warm-up would not fit its count
        {"TEST_TIME = 1e12;", testTime},
        {"ADAPT_LOG_FILE = ;", [](const Settings& s) { return s.adaptLogFile == "adaptlog.log"; }},
        {"ADAPT_LOG_FILE = \"\";", [](const Settings& s) { return s.adaptLogFile == "adaptlog.log"; }},
        {"PLOT_DATA_FILE = abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl;",
         [](const Settings& s) { return s.plotDataFile == "adaptlog.dat"; },
         "    Error File name longer than 63 characters"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        settings = Settings{};
        messages.lines.clear();
        EXPECT_FALSE(read(c.text));
        EXPECT_TRUE(c.unchanged(settings));
        // ASSERT ends the case before back() could be called on an empty vector.
        ASSERT_FALSE(messages.lines.empty());
        EXPECT_EQ(messages.lines.back(), c.message);
    }
}

TEST_F(SettingsReaderTest, FileNamesUpToTheirLimitAreKept) {
    // A name of exactly MAX_FILE_NAME characters is accepted and stored whole.
    const std::string longest(SettingsReader::MAX_FILE_NAME, 'f');
    EXPECT_TRUE(read("PLOT_DATA_FILE = " + longest + ";"));
    EXPECT_EQ(settings.plotDataFile, longest);
}

TEST_F(SettingsReaderTest, ColourModeResetsTheMenuColoursSetBeforeIt) {
    // COLOR_MODE applies a whole scheme, so order matters. A colour set before it is overwritten
    // (3 is the colour scheme's menu colour), while one set after it is kept.
    EXPECT_TRUE(read("MENU_COLOR = WHITE;\nCOLOR_MODE = YES;"));
    EXPECT_EQ(settings.colors.MENU_COLOR, 3);

    settings = Settings{};
    EXPECT_TRUE(read("COLOR_MODE = YES;\nMENU_COLOR = WHITE;"));
    EXPECT_EQ(settings.colors.MENU_COLOR, 15);

    settings = Settings{};
    listener.colorModes.clear();
    // "no" selects the monochrome scheme, where MENU_COLOR is 7, and the listener hears true.
    EXPECT_TRUE(read("COLOR_MODE = no;"));
    EXPECT_TRUE(settings.monochrome);
    EXPECT_EQ(settings.colors.MENU_COLOR, 7);
    EXPECT_EQ(listener.colorModes, std::vector<bool>{true});

    // An invalid word keeps the flag but the scheme is applied all the same.
    settings.colors.MENU_COLOR = 15;
    listener.colorModes.clear();
    // BLUE posts an error, yet monochrome stays true from the previous read. The scheme is still
    // applied, turning the 15 set above back into 7, and the listener hears true once more.
    EXPECT_FALSE(read("COLOR_MODE = BLUE;"));
    EXPECT_TRUE(settings.monochrome);
    EXPECT_EQ(settings.colors.MENU_COLOR, 7);
    EXPECT_EQ(listener.colorModes, std::vector<bool>{true});
}

TEST_F(SettingsReaderTest, ScheduleRatesAboveZeroArePassedOn) {
    EXPECT_TRUE(read("SIM_SCHEDULE_RATE = 0.1;"));
    EXPECT_EQ(listener.scheduleRates, std::vector<float>{0.1f});
    EXPECT_FLOAT_EQ(settings.simScheduleRate, 0.1f);

    // Rates of 0 and -3 are dropped without any error, so read still succeeds. The listener gets
    // nothing new and the earlier 0.1 stays.
    EXPECT_TRUE(read("SIM_SCHEDULE_RATE = 0; SIM_SCHEDULE_RATE = -3;"));
    EXPECT_EQ(listener.scheduleRates, std::vector<float>{0.1f});
    EXPECT_FLOAT_EQ(settings.simScheduleRate, 0.1f);
}

TEST_F(SettingsReaderTest, TheWindowsScaleModeIsPassedOnAtOnce) {
    EXPECT_EQ(settings.windowScale, ScaleMode::SHARP);
    EXPECT_TRUE(read("window_scale = whole;"));
    EXPECT_EQ(settings.windowScale, ScaleMode::WHOLE);
    EXPECT_TRUE(read("WINDOW_SCALE = SHARP; WINDOW_SCALE = WHOLE;"));
    // Each entry reaches the listener as it is read, even one a later entry overrides: WHOLE from
    // the first read, then SHARP and WHOLE from the second.
    EXPECT_EQ(listener.scaleModes, (std::vector<ScaleMode>{ScaleMode::WHOLE, ScaleMode::SHARP, ScaleMode::WHOLE}));

    // The invalid word posts an error, leaves WHOLE stored and adds nothing for the listener, so
    // it still holds three entries.
    EXPECT_FALSE(read("WINDOW_SCALE = BLURRY;"));
    EXPECT_EQ(messages.lines.back(), "    Error Invalid parameter");
    EXPECT_EQ(settings.windowScale, ScaleMode::WHOLE);
    EXPECT_EQ(listener.scaleModes.size(), 3u);
}

TEST_F(SettingsReaderTest, ARealTooSmallForAFloatIsRefusedInsteadOfBecomingZero) {
    // Each value is nonzero but below the smallest positive float, so storing it would give 0. All
    // three are refused and leave the fields as they were.
    for (const char* entry : {"SIM_SCHEDULE_RATE = 1e-50;", "SIM_INC_RATE = 1e-50;", "PLOT_DURATION = 1e-300;"}) {
        SCOPED_TRACE(entry);
        // Settings are not reset between entries, so the comparison is against a snapshot taken
        // just before each read.
        const Settings before = settings;
        EXPECT_FALSE(read(entry));
        EXPECT_EQ(settings.simScheduleRate, before.simScheduleRate);
        EXPECT_EQ(settings.simIncRate, before.simIncRate);
        EXPECT_EQ(settings.plotDuration, before.plotDuration);
    }
    // 1e-30 lies within float range and is kept.
    EXPECT_TRUE(read("SIM_INC_RATE = 1e-30;"));
    EXPECT_FLOAT_EQ(settings.simIncRate, 1e-30f);
    EXPECT_TRUE(read("SIM_INC_RATE = 0;"));  // 0 itself stays a value
    EXPECT_EQ(settings.simIncRate, 0.0f);
}

TEST_F(SettingsReaderTest, WeightKeysSetTheirPlaceInTheirVector) {
    using Weight = testing::RecordingSettingsListener::Weight;
    struct Case {
        const char* key;
        WeightVectorId vector;
        int index;
    };
    // Each weight key owns one slot of one of two six-slot vectors, and the listener receives the
    // vector, the index and the value.
    constexpr Case CASES[] = {
        {"CHG_RULE_WEIGHT", WeightVectorId::AdaptAction, 0},
        {"ADJ_INPSET_WEIGHT", WeightVectorId::AdaptAction, 1},
        {"ADD_RULE_WEIGHT", WeightVectorId::AdaptAction, 2},
        {"ABLE_RULE_WEIGHT", WeightVectorId::AdaptAction, 3},
        {"CHG_CYCLE_WEIGHT", WeightVectorId::AdaptAction, 4},
        {"CHG_GAIN_WEIGHT", WeightVectorId::AdaptAction, 5},
        {"ADJ_INPSET_MUTATE_WEIGHT", WeightVectorId::InputSetAdjustment, 0},
        {"ADJ_INPSET_CROSSOVER_WEIGHT", WeightVectorId::InputSetAdjustment, 1},
        {"ADJ_INPSET_INTENSIFY_WEIGHT", WeightVectorId::InputSetAdjustment, 2},
        {"ADJ_INPSET_BROADEN_WEIGHT", WeightVectorId::InputSetAdjustment, 3},
        {"ADJ_INPSET_SHIFT_WEIGHT", WeightVectorId::InputSetAdjustment, 4},
        {"ADJ_INPSET_CHG_TRUTH_WEIGHT", WeightVectorId::InputSetAdjustment, 5},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.key);
        settings = Settings{};
        listener.weights.clear();
        EXPECT_TRUE(read(std::string(c.key) + " = 0;"));
        const std::vector<Weight> expected{Weight{c.vector, c.index, 0}};
        EXPECT_EQ(listener.weights, expected);
        const auto& weights =
            c.vector == WeightVectorId::AdaptAction ? settings.actionWeights : settings.inputSetWeights;
        // Writing 0 into one slot leaves the other five at their default of 1.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(weights[i], i == c.index ? 0 : 1) << i;
    }
    // 5461 is accepted and stored as MAX_WEIGHT, whereas 5462 is refused in the range test above.
    EXPECT_TRUE(read("CHG_GAIN_WEIGHT = 5461;"));
    EXPECT_EQ(settings.actionWeights[5], SettingsReader::MAX_WEIGHT);
}

TEST_F(SettingsReaderTest, EndConfigurationStopsUnlessAnEqualsSignFollows) {
    // END_CONFIGURATION ends reading, so the later FONT_SIZE = 3 is never applied.
    EXPECT_TRUE(read("FONT_SIZE = 2;\nEND_CONFIGURATION\nFONT_SIZE = 3;\n"));
    EXPECT_EQ(settings.fontSize, 2);

    // Followed by '=', END_CONFIGURATION is read as an ordinary entry, and the FONT_SIZE on the
    // next line is still taken.
    EXPECT_TRUE(read("END_CONFIGURATION =\nFONT_SIZE = 4;\n"));
    EXPECT_EQ(settings.fontSize, 4);

    // With ';' after it, reading stops again. The 4 comes from the previous read, since settings
    // are not reset here.
    EXPECT_TRUE(read("end_configuration; FONT_SIZE = 5;"));
    EXPECT_EQ(settings.fontSize, 4);
}

TEST_F(SettingsReaderTest, TheReadersOwnReportsArePrintedOnTheConsole) {
    // Both lines are errors, but only the unknown key's report is printed to the console. It is
    // printed as a header naming the file, the source line, an empty line and the caret. The
    // invalid colour is only posted to the sink.
    const std::string file = directory.writeFile("test.cfg", "NO_SUCH_KEY = 1;\nMENU_COLOR = PINK;\n");
    SettingsReader reader(settings, &listener, &messages, nullptr, console.file());
    EXPECT_FALSE(reader.readSettings(file));
    const std::string printed = console.text();
    EXPECT_NE(printed.find("\n*****Error on file " + file + "\nNO_SUCH_KEY = 1;\n\n^"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("    Error Get_item: valid name expected\n"), std::string::npos);
    EXPECT_EQ(printed.find("Invalid color"), std::string::npos);  // posted only
}

TEST_F(SettingsReaderTest, ErrorListenerLearnsWhereTheErrorIs) {
    struct Recorder final : SourceErrorListener {
        void sourceError(const SourceError& error) override {
            places.push_back(std::to_string(error.line) + ":" + std::to_string(error.column));
        }
        std::vector<std::string> places;
    } recorder;
    const std::string file = directory.writeFile("test.cfg", "FONT_SIZE = 2;\n  TEST_TIME = x1;\n");
    // With no listener, sink or console, the source-error listener alone receives the position.
    // Lines count from 1, and the x of "x1" sits at 0-based column 14, reported as 15.
    SettingsReader reader(settings, nullptr, nullptr, &recorder, nullptr);
    EXPECT_FALSE(reader.readSettings(file));
    EXPECT_EQ(recorder.places, std::vector<std::string>{"2:15"});
}

TEST_F(SettingsReaderTest, MalformedFilesNeverHangOrOverrun) {
    std::string binary;
    for (int c = 0; c < 256; ++c) binary.push_back(static_cast<char>(c));
    // These inputs check only that reading returns; its result is ignored. They cover every byte
    // value twice, over-long names and numbers, an unterminated quote, stray delimiters, entries
    // cut off at the end of the file, and an embedded NUL. That NUL string is built with an
    // explicit length of 15 so it is not cut short at the NUL.
    const std::string nasty[] = {
        binary + binary,
        std::string(1000, 'A') + " = 1;",
        "FONT_SIZE = " + std::string(600, '9') + ";",
        "ADAPT_LOG_FILE = \"" + std::string(400, 'q'),
        "ADAPT_LOG_FILE = \"unterminated ;\nFONT_SIZE = 2;",
        "= = = ; ; ; , , ( ) (",
        ";;;;;;;;;;;;;;;;;;;;;;",
        "FONT_SIZE",
        "FONT_SIZE =",
        "COLOR_MODE =",
        "MENU_COLOR",
        "ADAPT_LOG_FILE =",
        std::string("FONT_SIZE = 2\0;", 15),
    };
    for (const std::string& text : nasty) {
        SCOPED_TRACE(text.substr(0, 40));
        settings = Settings{};
        read(text);
    }
}

TEST_F(SettingsReaderTest, ADirectoryIsNoSettingsFile) {
    SettingsReader reader(settings, &listener, &messages, nullptr, console.file());
    // A directory path given as the file fails to read and leaves the defaults untouched.
    EXPECT_FALSE(reader.readSettings(directory.path().string()));
    EXPECT_EQ(settings.fontSize, 1);
}

}  // namespace
}  // namespace tavrel
