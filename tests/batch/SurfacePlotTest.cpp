#include "batch/SurfacePlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "batch/SurfaceSampler.h"
#include "engine/ScaledValue.h"
#include "language/Segment.h"
#include "language/SourceReader.h"
#include "tests/support/TempDirectory.h"
#include "ui/raster/FontSearchPath.h"
#include "ui/raster/FontSet.h"
#include "ui/raster/Framebuffer.h"

namespace tavrel {
namespace {

constexpr int BLACK = 0;
constexpr int BLUE = 1;        // the lowest band
constexpr int LIGHTBLUE = 9;   // the next one
constexpr int LIGHTGRAY = 7;   // where no rule fires, hatched
constexpr int DARKGRAY = 8;
constexpr int LEGEND_LEFT = 470;
constexpr int PLOT_LEFT = 72;  // where the map starts on the screen
constexpr int PLOT_TOP = 44;
constexpr int PLOT_SIZE = 360;

// Y is 0 where A is low and 100 where A is high; B changes nothing but
// where it is high and A low, where no rule fires.
constexpr const char* RAMP = R"(RAMP
IN  A (0, 10)
IN  B (0, 10)
OUT Y (0, 100)
SYMBOL LO OF A (0, 0, 4, 6)
SYMBOL HI OF A (4, 6, 10, 10)
SYMBOL LOWB OF B (0, 0, 8, 8)
SYMBOL NONE OF Y (0, 0, 0, 0, 1, 0)
SYMBOL ALL OF Y (100, 100, 100, 100, 1, 100)
IF A IS LO AND B IS LOWB THEN Y IS NONE
IF A IS HI THEN Y IS ALL
END RAMP
)";

std::unique_ptr<Segment> loadRamp(const testing::TempDirectory& directory) {
    static const char* const NONE[] = {""};
    SourceReader reader(directory.writeFile("ramp.seg", RAMP), KeywordList(NONE), 0, false);
    auto segment = std::make_unique<Segment>(0);
    EXPECT_TRUE(segment->load(reader));
    return segment;
}

TEST(SurfaceSamplerTest, SweepsTwoInputsAndRestoresEverything) {
    testing::TempDirectory directory;
    std::unique_ptr<Segment> ramp = loadRamp(directory);
    ScaledValue& y = *ramp->output(0);
    y.set(y.encode(40.0f));  // what Y holds where no rule fires
    ramp->input(0)->set(ramp->input(0)->encode(3.0f));
    const SurfaceSamples samples = SurfaceSampler(*ramp, 0, 0, 1).sample(3);

    ASSERT_EQ(samples.values.size(), 9u);
    // Columns A = 0, 5, 10; rows B = 0, 5, 10. At A = 5 both rules fire about
    // equally; at B = 10 only HI can fire, and at A = 0 nothing does.
    const double expected[3][3] = {{0.0, 50.0, 100.0}, {0.0, 50.0, 100.0}, {40.0, 100.0, 100.0}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double tolerance = column == 1 && row < 2 ? 10.0 : 0.01;
            EXPECT_NEAR(samples.at(column, row), expected[row][column], tolerance) << column << ", " << row;
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) EXPECT_EQ(samples.heldAt(column, row), column == 0 && row == 2);
    }
    EXPECT_NEAR(samples.minimum, 0.0, 0.01);
    EXPECT_NEAR(samples.maximum, 100.0, 0.01);
    EXPECT_EQ(ramp->input(0)->current(), ramp->input(0)->encode(3.0f));
    EXPECT_EQ(y.current(), y.encode(40.0f));
}

TEST(SurfacePlotTest, BandsBetweenRoundValuesWithContoursAtTheirEdges) {
    std::string error;
    const std::unique_ptr<FontSet> fonts = FontSet::load(FontSearchPath::fromEnvironment(), error);
    ASSERT_TRUE(fonts) << error;
    // Two samples a side: 0 along the bottom row, 11 along the top one.
    SurfaceSamples samples;
    samples.grid = 2;
    samples.values = {0.0, 0.0, 11.0, 11.0};
    samples.minimum = 0.0;
    samples.maximum = 11.0;
    SurfaceLabels labels{"title", "S.Y", "A", "B", 0.0, 1.0, 0.0, 1.0};
    Framebuffer screen;
    SurfacePlot(*fonts).render(screen, samples, labels);

    const int bottom = PLOT_TOP + PLOT_SIZE - 1;
    EXPECT_EQ(screen.pixel(PLOT_LEFT + 10, bottom - 10), BLUE);  // the lowest band: 0 to 1
    const int topColor = screen.pixel(PLOT_LEFT + 10, PLOT_TOP + 10);
    EXPECT_NE(topColor, BLUE);
    EXPECT_NE(topColor, LIGHTBLUE);  // 11 is many bands up
    int contours = 0;
    for (int y = PLOT_TOP; y <= bottom; ++y) contours += screen.pixel(PLOT_LEFT + 100, y) == BLACK;
    EXPECT_EQ(contours, 1);  // one jump from the bottom row's value to the top row's
}

// Samples where no rule fired are hatched gray, fenced by a contour, and the
// legend names them; the bands span the other samples only.
TEST(SurfacePlotTest, WhereNoRuleFiresIsHatchedWithItsOwnLegendEntry) {
    std::string error;
    const std::unique_ptr<FontSet> fonts = FontSet::load(FontSearchPath::fromEnvironment(), error);
    ASSERT_TRUE(fonts) << error;
    // The left column held at 40, the right one fired at 0 and 11.
    SurfaceSamples samples;
    samples.grid = 2;
    samples.values = {40.0, 0.0, 40.0, 11.0};
    samples.held = {true, false, true, false};
    samples.minimum = 0.0;
    samples.maximum = 11.0;
    SurfaceLabels labels{"title", "S.Y", "A", "B", 0.0, 1.0, 0.0, 1.0};
    Framebuffer screen;
    SurfacePlot(*fonts).render(screen, samples, labels);

    const int bottom = PLOT_TOP + PLOT_SIZE - 1;
    std::set<int> leftColors;
    for (int x = PLOT_LEFT + 10; x < PLOT_LEFT + 22; ++x) leftColors.insert(screen.pixel(x, bottom - 10));
    EXPECT_EQ(leftColors, (std::set<int>{LIGHTGRAY, DARKGRAY}));
    EXPECT_EQ(screen.pixel(PLOT_LEFT + PLOT_SIZE - 10, bottom - 10), BLUE);  // 0 is the lowest band, not 40's
    int contours = 0;
    for (int x = PLOT_LEFT; x < PLOT_LEFT + PLOT_SIZE; ++x) contours += screen.pixel(x, bottom - 10) == BLACK;
    EXPECT_EQ(contours, 1);  // between the held half and the fired one
    bool legendHatch = false;
    for (int y = PLOT_TOP + 32; y < 470 && !legendHatch; ++y) legendHatch = screen.pixel(LEGEND_LEFT + 6, y) == LIGHTGRAY;
    EXPECT_TRUE(legendHatch);
}

}  // namespace
}  // namespace tavrel
