/*
 * Tests parseBatchOptions and batchUsage. parseBatchOptions turns the batch tool's arguments into
 * a BatchOptions value, or refuses them with a one-line reason. batchUsage prints the option list.
 * The parse helper checks the success flag against expectOk and shows the reason on a mismatch, so
 * each test reads only the resulting fields. The tests cover defaults, the four spellings of each
 * valued option, repeatable --set, the '--' terminator, help and version, and a table of refused
 * command lines with their exact messages.
 */
#include "batch/BatchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel {
namespace {

BatchOptions parse(std::vector<std::string> arguments, bool expectOk = true) {
    BatchOptions options;
    std::string error;
    // The reason is printed only when the expectation fails. The options are returned even after a
    // failed parse, so callers expecting failure must not rely on them.
    EXPECT_EQ(parseBatchOptions(arguments, options, error), expectOk) << error;
    return options;
}

TEST(BatchOptionsTest, DefaultsHoldWithoutOptions) {
    // Plain arguments are collected as files in their given order. Everything else keeps its
    // default, and the optional fields stay empty.
    const BatchOptions options = parse({"a.sys", "b.seg"});
    EXPECT_EQ(options.steps, 100);
    EXPECT_FALSE(options.increment);
    EXPECT_FALSE(options.configFile);
    EXPECT_FALSE(options.preset);
    EXPECT_EQ(options.csvFile, "-");
    EXPECT_FALSE(options.plotFile);
    EXPECT_FALSE(options.checkOnly);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.sys", "b.seg"}));
}

TEST(BatchOptionsTest, ShortLongAttachedAndSeparateFormsAgree) {
    // Each row spells the same five settings in one form: short with a separate value, short with
    // the value attached, long with a separate value, and long with '='.
    const std::vector<std::vector<std::string>> forms = {
        {"-n", "7", "-i", "0.5", "-p", "2", "-o", "t.csv", "-c", "my.cfg", "f"},
        {"-n7", "-i0.5", "-p2", "-ot.csv", "-cmy.cfg", "f"},
        {"--steps", "7", "--increment", "0.5", "--preset", "2", "--csv", "t.csv", "--config", "my.cfg", "f"},
        {"--steps=7", "--increment=0.5", "--preset=2", "--csv=t.csv", "--config=my.cfg", "f"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.front());
        const BatchOptions options = parse(form);
        EXPECT_EQ(options.steps, 7);
        EXPECT_EQ(options.increment, 0.5);
        EXPECT_EQ(options.preset, 2);
        EXPECT_EQ(options.csvFile, "t.csv");
        EXPECT_EQ(options.configFile, "my.cfg");
        EXPECT_EQ(options.files, std::vector<std::string>{"f"});
    }
}

TEST(BatchOptionsTest, SetIsRepeatableAndSplitsSegmentVariableAndValue) {
    // --set takes SEGMENT.VARIABLE=VALUE. The segment may be given by number, as with 0, and the
    // value is read as a floating number, so "-3e1" gives -30. The split is at the '.' before the
    // '=', so the dot in 21.5 stays in the value.
    const BatchOptions options =
        parse({"-s", "ROOM.TEMP=21.5", "--set=0.heater=-3e1", "--seed", "42", "--plot", "p.png", "--check", "f"});
    ASSERT_EQ(options.settings.size(), 2u);
    EXPECT_EQ(options.settings[0].segment, "ROOM");
    EXPECT_EQ(options.settings[0].variable, "TEMP");
    EXPECT_EQ(options.settings[0].value, 21.5);
    EXPECT_EQ(options.settings[1].segment, "0");
    EXPECT_EQ(options.settings[1].variable, "heater");
    EXPECT_EQ(options.settings[1].value, -30.0);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.plotFile, "p.png");
    EXPECT_TRUE(options.checkOnly);
}

TEST(BatchOptionsTest, DoubleDashEndsOptionsAndDashIsAFile) {
    // After "--", every argument is a file, even "-n". A lone "-" is taken as a file as well.
    const BatchOptions options = parse({"--", "-n", "-"});
    EXPECT_EQ(options.steps, 100);
    EXPECT_EQ(options.files, (std::vector<std::string>{"-n", "-"}));
}

TEST(BatchOptionsTest, HelpAndVersionNeedNoFile) {
    // Help and version parse successfully without any file, although a run without a file is
    // otherwise refused with "no file given".
    EXPECT_TRUE(parse({"--help"}).helpRequested);
    EXPECT_TRUE(parse({"-h"}).helpRequested);
    EXPECT_TRUE(parse({"--version"}).versionRequested);
    EXPECT_FALSE(parse({"--help"}).versionRequested);
}

TEST(BatchOptionsTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // Step counts must be whole, non-negative and fit in range, so "-1", "3000000000" and "5x" are
    // refused. The increment must be positive and finite and is refused above a limit, as 86401
    // is. Values that become 0 as a float, such as 1e-300 and 1e-46, are refused like 0. --block
    // needs --import-fcl even when --import-fis is given. --mpi needs --adapt and excludes --jobs.
    const Case cases[] = {
        {{}, "no file given"},
        {{"-x", "f"}, "unknown option '-x'"},
        {{"--stepz=3", "f"}, "unknown option '--stepz=3'"},
        {{"f", "-n"}, "option -n/--steps needs a value"},
        {{"-n", "ten", "f"}, "invalid value 'ten' for -n/--steps"},
        {{"-n", "-1", "f"}, "invalid value '-1' for -n/--steps"},
        {{"-n", "3000000000", "f"}, "invalid value '3000000000' for -n/--steps"},
        {{"-n", "5x", "f"}, "invalid value '5x' for -n/--steps"},
        {{"-i", "0", "f"}, "invalid value '0' for -i/--increment"},
        {{"-i", "nan", "f"}, "invalid value 'nan' for -i/--increment"},
        {{"-i", "1e-300", "f"}, "invalid value '1e-300' for -i/--increment"},  // 0 as a float
        {{"-i", "1e-46", "f"}, "invalid value '1e-46' for -i/--increment"},
        {{"-i", "86401", "f"}, "invalid value '86401' for -i/--increment"},
        {{"-i", "", "f"}, "invalid value '' for -i/--increment"},
        {{"-p", "40000", "f"}, "invalid value '40000' for -p/--preset"},
        {{"--seed", "-5", "f"}, "invalid value '-5' for --seed"},
        {{"-s", "TEMP=3", "f"}, "invalid value 'TEMP=3' for -s/--set"},
        {{"-s", ".TEMP=3", "f"}, "invalid value '.TEMP=3' for -s/--set"},
        {{"-s", "ROOM.=3", "f"}, "invalid value 'ROOM.=3' for -s/--set"},
        {{"-s", "ROOM.TEMP=", "f"}, "invalid value 'ROOM.TEMP=' for -s/--set"},
        {{"-s", "ROOM.TEMP", "f"}, "invalid value 'ROOM.TEMP' for -s/--set"},
        {{"--check=yes", "f"}, "option --check takes no value"},
        {{"--plot=", "f"}, "invalid value '' for --plot"},
        {{"--block", "B", "f"}, "--block goes with --import-fcl"},
        {{"--block", "B", "--import-fis", "in.fis", "out.seg"}, "--block goes with --import-fcl"},
        {{"--mpi", "f"}, "--mpi works with --adapt"},
        {{"--mpi=2", "--adapt", "3", "f"}, "option --mpi takes no value"},
        {{"--adapt", "3", "--mpi", "-j", "2", "f"}, "--mpi and --jobs exclude each other: with --mpi the other processes score"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets around each argument make empty arguments visible in the trace.
        for (const std::string& argument : c.arguments) shown += "[" + argument + "]";
        SCOPED_TRACE(shown);
        BatchOptions options;
        std::string error;
        EXPECT_FALSE(parseBatchOptions(c.arguments, options, error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(BatchOptionsTest, UsageDocumentsEveryOption) {
    const std::string usage = batchUsage("tvrsim");
    for (const char* option : {"--steps", "--increment", "--config", "--seed", "--preset", "--set", "--csv",
                               "--plot", "--check", "--help", "--batch", "--jobs", "--mpi", "-n,", "-i,", "-c,", "-p,", "-s,", "-o,"}) {
        // Short options are searched with a trailing comma, as in "-n,", so a stray "-n" elsewhere
        // in the text does not satisfy the check.
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace tavrel
