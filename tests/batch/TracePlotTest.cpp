/*
 * Renders recorded traces with TracePlot and checks the image by counting palette indices inside
 * pixel rectangles. The fixture loads fonts, then record builds ScaledValues, wraps them as trace
 * columns and feeds 51 samples to a TraceRecorder, and render or write turns the recorder into an
 * image or a PNG file. The fixture's pointers must outlive the recorder, which refers to them.
 */
#include "batch/TracePlot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "batch/TraceRecorder.h"
#include "engine/ScaledValue.h"
#include "tests/support/TempDirectory.h"
#include "ui/raster/FontSearchPath.h"
#include "ui/raster/FontSet.h"

namespace tavrel {
namespace {

// Palette indices, compared directly with image pixels.
constexpr int BLUE = 1;   // colour of the first trace
constexpr int RED = 4;    // of the second
constexpr int WHITE = 15;

class TracePlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        fonts = FontSet::load(FontSearchPath::fromEnvironment(), error);
        // A fatal failure here keeps the test body from running when no font can be found.
        ASSERT_TRUE(fonts) << error;
    }

    // count columns whose value ramps from 0 to 10 over 50 samples; column 0 stays at 5.
    void record(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // Each value is held by a unique_ptr, so the raw pointers stored in columns stay valid
            // when the vector grows.
            values.push_back(std::make_unique<ScaledValue>(0.0f, 10.0f));
            columns.push_back({"S.V" + std::to_string(i), values.back().get()});
        }
        recorder = std::make_unique<TraceRecorder>(columns);
        // Steps 0 through 50 give values step/5, from 0 to 10, at times step*0.1, from 0 to 5.
        for (int step = 0; step <= 50; ++step) {
            for (std::size_t i = 0; i < count; ++i) {
                values[i]->set(values[i]->encode(i == 0 ? 5.0f : step / 5.0f));
            }
            recorder->record(step * 0.1);
        }
    }

    // Bounds are inclusive, and pixels are stored row by row with a stride of image.width.
    static int countColor(const PaletteImage& image, int left, int top, int right, int bottom, int color) {
        int count = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) count += image.pixels[y * image.width + x] == color;
        }
        return count;
    }

    std::unique_ptr<FontSet> fonts;
    std::vector<std::unique_ptr<ScaledValue>> values;
    TraceColumns columns;
    std::unique_ptr<TraceRecorder> recorder;
};

TEST_F(TracePlotTest, DrawsOneChartPerColumnInOneColumn) {
    record(3);
    const PaletteImage image = TracePlot(*fonts).render(*recorder, "title");
    ASSERT_EQ(image.width, 640);
    // Three charts are stacked in one column under the title.
    ASSERT_EQ(image.height, TracePlot::TITLE_HEIGHT + 3 * TracePlot::CHART_HEIGHT);
    EXPECT_GT(countColor(image, 0, 0, 639, TracePlot::TITLE_HEIGHT - 1, 0), 20);  // the title
    // The constant 5 sits in the middle of its 4..6 axis: a straight blue line.
    const int top = TracePlot::TITLE_HEIGHT;
    // The plot area sits 14 pixels below the chart's top and 16 above its bottom, leaving room for
    // text.
    const int plotTop = top + 14, plotBottom = top + TracePlot::CHART_HEIGHT - 1 - 16;
    const int middle = (plotTop + plotBottom) / 2;
    // Across x from 100 to 600, the three rows around the middle must hold more than 450 blue
    // pixels.
    EXPECT_GT(countColor(image, 100, middle - 1, 600, middle + 1, BLUE), 450);
    // The ramp of the second chart climbs: red near the bottom on the left, near the top on the right.
    const int second = top + TracePlot::CHART_HEIGHT;
    // On the left, red appears low in the chart and never high; the next check finds it high on
    // the right.
    EXPECT_GT(countColor(image, 65, second + 60, 120, second + 93, RED), 0);
    EXPECT_EQ(countColor(image, 65, second + 15, 120, second + 40, RED), 0);
    EXPECT_GT(countColor(image, 560, second + 15, 629, second + 40, RED), 0);
    // Names and tick labels are drawn left of and above each plot.
    EXPECT_GT(countColor(image, 0, second, 60, second + TracePlot::CHART_HEIGHT - 1, 0), 30);
    // More than ten red pixels appear in the strip just above the second plot.
    EXPECT_GT(countColor(image, 64, second, 200, second + 12, RED), 10);
}

TEST_F(TracePlotTest, ManyChartsGoIntoTwoColumns) {
    record(7);
    const PaletteImage image = TracePlot(*fonts).render(*recorder, "title");
    // Seven charts in two columns take four rows.
    ASSERT_EQ(image.height, TracePlot::TITLE_HEIGHT + 4 * TracePlot::CHART_HEIGHT);
    // Chart 4 (the fifth) heads the right column.
    const int top = TracePlot::TITLE_HEIGHT;
    const int colorOfFifth = 6;  // brown
    // The fifth trace's colour appears only in the right half of the first row.
    EXPECT_GT(countColor(image, 320, top, 639, top + TracePlot::CHART_HEIGHT - 1, colorOfFifth), 50);
    EXPECT_EQ(countColor(image, 0, top, 319, top + TracePlot::CHART_HEIGHT - 1, colorOfFifth), 0);
    // Most of the image is white background.
    EXPECT_GT(countColor(image, 0, 0, 639, image.height - 1, WHITE), image.width * image.height / 2);
}

TEST_F(TracePlotTest, EmptyTraceStillDrawsAxes) {
    record(1);
    // Shares the columns but has no samples; one chart is still laid out.
    TraceRecorder empty(columns);
    const PaletteImage image = TracePlot(*fonts).render(empty, "nothing ran");
    EXPECT_EQ(image.height, TracePlot::TITLE_HEIGHT + TracePlot::CHART_HEIGHT);
}

TEST_F(TracePlotTest, WritesAPngFileOrSaysWhyNot) {
    record(2);
    testing::TempDirectory directory;
    std::string error;
    const auto file = directory.path() / "trace.png";
    ASSERT_TRUE(TracePlot(*fonts).write(file, *recorder, "title", error)) << error;
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // The missing directory makes the write fail, and the reason must be filled in.
    EXPECT_FALSE(TracePlot(*fonts).write(directory.path() / "missing" / "t.png", *recorder, "t", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tavrel
