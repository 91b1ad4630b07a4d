/*
 * Exercises the trace pipeline: collectTraceColumns turns a loaded system's variables into
 * labelled columns, CsvTraceWriter writes those columns through an OutputFile as a header and
 * rows, and TraceRecorder keeps samples in memory within a capacity. The CSV numbers must match
 * "%.6g", and the step number must print in full even at its int64 limit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/CsvTraceWriter.h"
#include "batch/TraceColumn.h"
#include "batch/TraceRecorder.h"
#include "core/OutputFile.h"
#include "engine/ScaledValue.h"
#include "tests/run/SystemFixture.h"

namespace tavrel {
namespace {

// Reads from the start without closing the file; the caller closes it.
std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
    return text;
}

// First has an input, an input-output and a local variable; Second's post-processing sets its
// SPEED to 12.5 on every step.
constexpr std::string_view TWO_SEGMENTS = R"(
SEGMENT First
IN SPEED (0, 100)
INOUT LEVEL (0, 32)
LOCAL NOTE (0, 1)
END First
SEGMENT Second
OUT SPEED (0, 100)
INITIALIZATION
POST_PROCESSING
  SPEED = 12.5 ;
END
END Second
)";

TEST(TraceColumnsTest, OneColumnPerVariableAndTwoForInOut) {
    testing::SystemFixture fixture;
    ASSERT_TRUE(fixture.load(TWO_SEGMENTS));
    const TraceColumns columns = collectTraceColumns(fixture.system);
    std::vector<std::string> labels;
    for (const TraceColumn& column : columns) labels.push_back(column.label);
    // Columns follow declaration order across segments, and the INOUT LEVEL gets a second column
    // with ".out" appended.
    EXPECT_EQ(labels, (std::vector<std::string>{"First.SPEED", "First.LEVEL", "First.LEVEL.out", "First.NOTE",
                                                "Second.SPEED"}));
    const Segment& first = fixture.segment(0);
    // The plain LEVEL column reads the variable's value and the ".out" column reads the segment's
    // output slot, so the two are different objects.
    EXPECT_EQ(columns[1].value, first.variable(1).value.get());
    EXPECT_EQ(columns[2].value, first.output(first.variable(1).outputIndex));
    EXPECT_NE(columns[1].value, columns[2].value);
}

TEST(CsvTraceWriterTest, WritesHeaderAndRowsOfDecodedValues) {
    testing::SystemFixture fixture;
    ASSERT_TRUE(fixture.load(TWO_SEGMENTS));
    // Simulated time with an increment of 0.06 makes the two rows carry times 0.06 and 0.12.
    fixture.system.setSimulatedTime(true);
    fixture.system.setTimeIncrement(0.06f);
    // One third stored in LEVEL's 0 to 32 range reads back as 0.333008, not 0.333333.
    fixture.setValue(0, "LEVEL", 1.0f / 3.0f);
    const TraceColumns columns = collectTraceColumns(fixture.system);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    OutputFile out;
    out.attach(file, "trace");
    CsvTraceWriter writer(out, columns);
    EXPECT_TRUE(writer.writeHeader());
    for (int32_t step = 1; step <= 2; ++step) {
        fixture.system.step();
        EXPECT_TRUE(writer.writeRow(step, fixture.system.time()));
    }
    // The file is read only after finish has succeeded, so whatever the writer still held is in
    // it.
    EXPECT_TRUE(out.finish()) << out.error();
    EXPECT_EQ(contents(file),
              "step,time,First.SPEED,First.LEVEL,First.LEVEL.out,First.NOTE,Second.SPEED\n"
              "1,0.06,0,0.333008,0,0,12.5\n"
              "2,0.12,0,0.333008,0,0,12.5\n");
    std::fclose(file);
}

TEST(CsvTraceWriterTest, NumbersAreWrittenExactlyAsPercentPointSixG) {
    const double values[] = {0.0,     -0.0,         1.0,         -1.5,       0.1,          1.0 / 3.0,    123456.0,
                             1234567, 999999.5,     9999995.0,   1e-4,       1e-5,         -1.5e-7,      0.333008,
                             1e100,   -3.4028235e38, 1.17549e-38, 4.9e-324,   86400.06,     2147483647.0, 0.000123456789};
    // formatRow only builds text, so no columns and an unattached OutputFile are enough; each row
    // is "7," followed by one number.
    const TraceColumns none;
    OutputFile unused;
    CsvTraceWriter writer(unused, none);
    std::string row;
    for (double x : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "7,%.6g\n", x);
        writer.formatRow(7, x, row);
        EXPECT_EQ(row, expected) << x;
    }
    // The step is written in full even at INT64_MAX.
    writer.formatRow(INT64_MAX, 0.5, row);
    EXPECT_EQ(row, "9223372036854775807,0.5\n");
}

TEST(TraceRecorderTest, ThinsOutInsteadOfGrowingPastItsCapacity) {
    ScaledValue value(0.0f, 32768.0f);
    const TraceColumns columns = {{"X", &value}};
    // Capacity four. After ten samples it holds times 0, 4 and 8, never more than four at any
    // point, and the values kept match the times kept.
    TraceRecorder recorder(columns, 4);
    for (int t = 0; t < 10; ++t) {
        value.set(static_cast<uint16_t>(t));
        recorder.record(t);
        EXPECT_LE(recorder.sampleCount(), 4u);
    }
    EXPECT_EQ(recorder.times(), (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(recorder.values(0), (std::vector<double>{0, 4, 8}));
}

}  // namespace
}  // namespace tavrel
