/*
 * Tests the command-line parser. It covers how option words match, how file names join the default
 * directory, how help and bad options print the usage, how version requests are detected, the
 * diagnostic log switches, the coded data-table switch, seed parsing, the segment-file limit and
 * very long values. Each parse writes to a captured file, so a test can compare exactly what was
 * printed.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/ProgramTexts.h"
#include "tests/support/CapturedFile.h"

namespace tavrel {
namespace {

using testing::CapturedFile;

// Captures the real usage text, so tests compare what parse printed against printUsage itself
// rather than against a copy.
std::string usageText() {
    CapturedFile out;
    printUsage(out.file());
    return out.text();
}

// Parses the words after the program name; the printed text lands in printed.
CommandLineOptions parseWords(std::initializer_list<const char*> words, std::string* printed = nullptr,
                              const std::string& accessCode = "kvq") {
    CapturedFile out;
    const CommandLine commandLine(out.file(), accessCode);
    const std::vector<const char*> arguments(words);
    // The program path is passed apart from the words; its directory is what
    // ProgramDirectoryComesFromTheProgramFile checks.
    CommandLineOptions options = commandLine.parse("/opt/tvr/bin/tvr", arguments);
    if (printed != nullptr) *printed = out.text();
    return options;
}

// Builds a trace label in which each word is followed by a space, so empty words still show as
// gaps.
std::string joinedWords(std::initializer_list<const char*> words) {
    std::string text;
    for (const char* word : words) text += std::string(word) + " ";
    return text;
}

TEST(CommandLineTest, OptionsMatchByTheirFirstLettersInTableOrder) {
    struct Case {
        const char* text;
        CommandOption option;
    };
    // Flag options match any text that begins with their name, in any case. Value options match
    // only when '=' follows the name directly, even with nothing after it, so CFG alone, CFGX= and
    // "cfg x" match nothing.
    constexpr Case CASES[] = {
        {"DBG", CommandOption::DBG},         {"dbg", CommandOption::DBG},
        {"DBGANYTHING", CommandOption::DBG}, {"DbX", CommandOption::DBX},
        {"PAO", CommandOption::PAO},         {"paoxyz", CommandOption::PAO},
        {"CFG=a.cfg", CommandOption::CFG},   {"cfg=", CommandOption::CFG},
        {"KEY=k.key", CommandOption::KEY},   {"dir=/w", CommandOption::DIR},
        {"SEED=7", CommandOption::SEED},     {"CFG", CommandOption::None},
        {"CFGX=a.cfg", CommandOption::None}, {"cfg x", CommandOption::None},
        {"DIR", CommandOption::None},        {"SEED", CommandOption::None},
        {"SEE=1", CommandOption::None},      {"DB", CommandOption::None},
        {"", CommandOption::None},           {"XYZ", CommandOption::None},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string("option text \"") + c.text + "\"");
        EXPECT_EQ(matchOption(c.text), c.option);
    }
}

TEST(CommandLineTest, FileNamesJoinTheDefaultDirectoryAsItStoodWhenTheyWereRead) {
    struct Case {
        std::initializer_list<const char*> words;
        std::vector<std::string> segmentFiles;
        std::optional<std::string> settingsFile;
        std::optional<std::string> keyFile;
    };
    // A relative name joins the directory set before it: in the second case a.seg stays bare and
    // b.seg becomes /work/b.seg. A trailing space in the value is dropped, a later /CFG= wins, and
    // an empty /DIR= clears the directory. The first bare -- makes every later word a file name, a
    // second -- included.
    const Case CASES[] = {
        {{}, {}, std::nullopt, std::nullopt},
        {{"a.seg", "/DIR=/work", "b.seg"}, {"a.seg", "/work/b.seg"}, std::nullopt, std::nullopt},
        {{"/dir=/work ", "b.seg"}, {"/work/b.seg"}, std::nullopt, std::nullopt},
        {{"/DIR=/w", "sub/a.seg", "../b.seg", "/abs/c.seg", "/home/x=y/h.seg"},
         {"sub/a.seg", "../b.seg", "/abs/c.seg", "/home/x=y/h.seg"}, std::nullopt, std::nullopt},
        {{"/CFG=/etc/tvr.cfg", "/KEY=/k/run.key"}, {}, "/etc/tvr.cfg", "/k/run.key"},
        {{"/CFG=s.cfg", "/DIR=/w", "/KEY=k.key"}, {}, "s.cfg", "/w/k.key"},
        {{"/DIR=/w", "/cfg=My.Cfg", "/key=Run.Key"}, {}, "/w/My.Cfg", "/w/Run.Key"},
        {{"/CFG=first.cfg", "/CFG=second.cfg"}, {}, "second.cfg", std::nullopt},
        {{"/DIR=/w", "/DIR=", "a.seg"}, {"a.seg"}, std::nullopt, std::nullopt},
        {{"", "a.seg", ""}, {"a.seg"}, std::nullopt, std::nullopt},
        {{"-", "--", "--help", "-h", "/H", "--"}, {"-", "--help", "-h", "/H", "--"}, std::nullopt, std::nullopt},
        {{"--version", "a.seg"}, {"a.seg"}, std::nullopt, std::nullopt},  // answered before parsing
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(joinedWords(c.words));
        std::string printed;
        const CommandLineOptions options = parseWords(c.words, &printed);
        EXPECT_EQ(options.segmentFiles, c.segmentFiles);
        EXPECT_EQ(options.settingsFile, c.settingsFile);
        EXPECT_EQ(options.keyFile, c.keyFile);
        EXPECT_FALSE(options.usagePrinted());
        EXPECT_EQ(printed, "");
    }
}

TEST(CommandLineTest, HelpAndBadOptionsPrintTheUsageOnceAndLaterOptionsStillCount) {
    struct Case {
        std::initializer_list<const char*> words;
        bool help;
        bool invalid;
    };
    // Any word starting with /h counts as help, as does /?. --help and -h must be exact, so --HELP
    // is invalid. A bare slash, a value option without '=', a bad seed, or /a.seg as an unknown
    // option are all invalid. The usage is printed once however many words call for it.
    const Case CASES[] = {
        {{"/H"}, true, false},          {{"/help"}, true, false},
        {{"/hx"}, true, false},         {{"/?"}, true, false},
        {{"/"}, false, true},           {{"/cfg", "x"}, false, true},
        {{"/CFGX=a.cfg"}, false, true}, {{"/nonsense", "/alsobad"}, false, true},
        {{"/SEED=x"}, false, true},     {{"/H", "/bad"}, true, true},
        {{"/a.seg"}, false, true},
        {{"--help"}, true, false},      {{"-h"}, true, false},
        {{"--bogus"}, false, true},     {{"-x", "a.seg"}, false, true},
        {{"--HELP"}, false, true},      {{"/X", "/H", "--help", "-h"}, true, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(joinedWords(c.words));
        std::string printed;
        const CommandLineOptions options = parseWords(c.words, &printed);
        EXPECT_EQ(options.helpRequested, c.help);
        EXPECT_EQ(options.invalidOption, c.invalid);
        EXPECT_TRUE(options.usagePrinted());
        EXPECT_EQ(printed, usageText());
    }

    // Parsing goes on after a bad option, so the later directory, file and /DBG still take effect.
    const CommandLineOptions options = parseWords({"/bad", "/DIR=/w", "a.seg", "/DBG"});
    EXPECT_EQ(options.segmentFiles, std::vector<std::string>{"/w/a.seg"});
    EXPECT_TRUE(options.diagnosticLogOn);
}

TEST(CommandLineTest, VersionIsAskedForByItsGnuOptionBeforeTheEndOfOptions) {
    struct Case {
        std::vector<const char*> words;
        bool asks;
    };
    // --version counts anywhere before a bare --, even after file names or help. Single-dash,
    // slash and uppercase forms do not count.
    const Case CASES[] = {
        {{"--version"}, true},         {{"a.seg", "/H", "--version"}, true},
        {{"--", "--version"}, false},  {{"-version"}, false},
        {{"/version"}, false},         {{"--VERSION"}, false},
        {{}, false},
    };
    for (const Case& c : CASES) {
        // The trace uses the last word, falling back to a fixed label because back() on an empty
        // vector is undefined.
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words.back());
        EXPECT_EQ(asksForVersion(c.words), c.asks);
    }
}

TEST(CommandLineTest, UsageListsTheDocumentedOptions) {
    EXPECT_EQ(usageText(),
              "Command syntax: TVR [options] [segment file names]\n"
              "Available options:\n"
              "  /H or /?        print this help info (also --help or -h)\n"
              "  /DIR=dir_path   specify default directory\n"
              "  /CFG=file_name  specify configure file name\n"
              "  /SEED=number    repeat the random choices of an earlier run\n"
              "  /KEY=file_name  replay a key file as if typed\n"
              "  --version       print the version and end\n"
              "The window needs a display; TAVREL_BACKEND=headless runs without one\n"
              "(keys only from /KEY=; the program ends cleanly when its key file ends).\n");
}

TEST(CommandLineTest, DiagnosticSwitchesChooseRestartOrAppendAndTheLastOneWins) {
    const CommandLineOptions none = parseWords({});
    EXPECT_FALSE(none.diagnosticLogOn);

    const CommandLineOptions restart = parseWords({"/DBG"});
    EXPECT_TRUE(restart.diagnosticLogOn);
    EXPECT_TRUE(restart.diagnosticLogRestart);

    const CommandLineOptions append = parseWords({"/dbx"});
    EXPECT_TRUE(append.diagnosticLogOn);
    EXPECT_FALSE(append.diagnosticLogRestart);

    // When both switches appear, the later one decides; /DBGANYTHING matches DBG by prefix and so
    // restarts the log.
    const CommandLineOptions last = parseWords({"/DBX", "/DBGANYTHING"});
    EXPECT_TRUE(last.diagnosticLogRestart);
}

TEST(CommandLineTest, DataTablesShowOnlyForTheExactAccessCode) {
    struct Case {
        const char* word;
        const char* accessCode;
        bool hidden;
    };
    // The PAO letters match in any case, but the text after them must equal the access code
    // exactly and case-sensitively, so /paokvq shows while /PAOKVQ, extra letters or a space keep
    // the contents hidden.
    constexpr Case CASES[] = {
        {"/PAOkvq", "kvq", false},     {"/paokvq", "kvq", false},
        {"/PAOKVQ", "kvq", true},      {"/PAOkvqx", "kvq", true},
        {"/PAO", "kvq", true},         {"/PAO kvq", "kvq", true},
        {"/PAOs3cret", "s3cret", false}, {"/PAOkvq", "s3cret", true},
        {"/PAO", "", true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.word) + " with code \"" + c.accessCode + "\"");
        std::string printed;
        const CommandLineOptions options = parseWords({c.word}, &printed, c.accessCode);
        EXPECT_EQ(options.hideDataTableContents, c.hidden);
        EXPECT_EQ(printed, "");  // a wrong code is ignored without a word
    }
}

TEST(CommandLineTest, SeedRepeatsARunOnlyWhenGivenAsAWholeNumber) {
    struct Case {
        const char* word;
        std::optional<uint32_t> seed;
    };
    // Only plain digits within the unsigned 32-bit range are accepted: 4294967295 passes and
    // 4294967296 overflows. An empty value, a sign, a leading space or trailing letters make the
    // option invalid and leave no seed.
    const Case CASES[] = {
        {"/SEED=123", 123u},        {"/seed=0", 0u},           {"/SEED=4294967295", 4294967295u},
        {"/SEED=4294967296", std::nullopt}, {"/SEED=", std::nullopt}, {"/SEED=12a", std::nullopt},
        {"/SEED=-1", std::nullopt}, {"/SEED= 5", std::nullopt},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.word);
        const CommandLineOptions options = parseWords({c.word});
        EXPECT_EQ(options.seed, c.seed);
        EXPECT_EQ(options.invalidOption, !c.seed.has_value());
    }
    // randomSeed gives the parsed seed when there is one, and otherwise the fallback passed in.
    EXPECT_EQ(parseWords({"/SEED=9"}).randomSeed(1234), 9u);
    EXPECT_EQ(parseWords({}).randomSeed(1234), 1234u);
}

TEST(CommandLineTest, SegmentNamesBeyondTenAreRefusedWithOneLimitMessage) {
    std::string printed;
    // With twelve names against a limit of ten, the first ten are kept in order, two are counted
    // as ignored, and the limit message replaces the usage.
    const CommandLineOptions options = parseWords(
        {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12"}, &printed);
    ASSERT_EQ(options.segmentFiles.size(), CommandLine::MAX_SEGMENT_FILES);
    EXPECT_EQ(options.segmentFiles.back(), "s10");
    EXPECT_EQ(options.ignoredSegmentFiles, 2u);
    EXPECT_EQ(printed, "Exceeded maximum number of segment files 10\n");
    EXPECT_FALSE(options.usagePrinted());
}

TEST(CommandLineTest, ProgramDirectoryComesFromTheProgramFile) {
    const CommandLineOptions options = parseWords({});
    // The directory is the program path up to its last slash, slash included, so joining appends
    // the name directly.
    EXPECT_EQ(options.paths.programDirectory(), "/opt/tvr/bin/");
    EXPECT_EQ(options.paths.join("tvr.cfg", ProgramPaths::Base::ProgramDirectory),
              "/opt/tvr/bin/tvr.cfg");
}

TEST(CommandLineTest, VeryLongValuesAreKeptWhole) {
    // The directory of 300 characters and the name of 1000 come back joined whole, with one slash
    // between them.
    const std::string directory = "/" + std::string(299, 'x');
    const std::string option = "/DIR=" + directory;
    const std::string name(1000, 'n');
    const CommandLineOptions options = parseWords({option.c_str(), name.c_str()});
    EXPECT_EQ(options.segmentFiles, std::vector<std::string>{directory + "/" + name});
}

}  // namespace
}  // namespace tavrel
