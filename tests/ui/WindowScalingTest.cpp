/*
 * Pins down, with cases worked by hand, how the window is sized, how the picture is placed in it,
 * how much sharp mode scales up, and how a window point maps back to a framebuffer pixel. Each
 * test runs a table of cases and tags any failure with the case's size or name.
 */
#include "ui/backends/WindowScaling.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrel {
namespace {

// The sizes worked out by hand: 4:3 is 640:480.
TEST(WindowScalingTest, TheWindowOpensAtTheLargestFourToThreeSizeThatFits) {
    struct Case {
        PixelSize area;
        PixelSize expected;
    };
    // The picture keeps 4:3 and shrinks to the tighter side: 1600 by 900 gives 900 * 4 / 3 = 1200
    // wide. Sizes of zero or below still give 1 by 1.
    const Case cases[] = {
        {{1600, 900}, {1200, 900}},    // wide: the height decides
        {{1024, 768}, {1024, 768}},    // exactly 4:3
        {{1280, 1024}, {1280, 960}},   // tall: the width decides
        {{2560, 1600}, {2133, 1600}},  // 1600 * 4 / 3 = 2133.3
        {{640, 480}, {640, 480}},
        {{320, 1000}, {320, 240}},     // smaller than the framebuffer
        {{0, 0}, {1, 1}},
        {{-5, 100}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.width << "x" << c.area.height);
        EXPECT_EQ(largestPictureSize(c.area), c.expected);
    }
}

TEST(WindowScalingTest, ThePictureIsCentredSharpFillingWholeInMultiples) {
    struct Case {
        PixelSize output;
        ScaleMode mode;
        PixelRect expected;
    };
    // Sharp mode fills the largest 4:3 rectangle and centres it, so a 1600-wide output leaves
    // (1600 - 1200) / 2 = 200 at the left. Whole mode takes the largest whole multiple of 640 by
    // 480. For example, 2133 by 1600 holds it 3 times, giving 1920 by 1440 centred at 106, 80.
    // Below one multiple the scale stays at 1 and the offsets go negative.
    const Case cases[] = {
        {{1200, 900}, ScaleMode::SHARP, {0, 0, 1200, 900}},
        {{1600, 900}, ScaleMode::SHARP, {200, 0, 1200, 900}},    // pillarboxed
        {{1200, 1000}, ScaleMode::SHARP, {0, 50, 1200, 900}},    // letterboxed
        {{1000, 700}, ScaleMode::SHARP, {33, 0, 933, 700}},      // 700 * 4 / 3 = 933.3
        {{2133, 1600}, ScaleMode::WHOLE, {106, 80, 1920, 1440}}, // 3 times
        {{1600, 900}, ScaleMode::WHOLE, {480, 210, 640, 480}},   // 900 holds 480 once
        {{1920, 1440}, ScaleMode::WHOLE, {0, 0, 1920, 1440}},
        {{1919, 1440}, ScaleMode::WHOLE, {319, 240, 1280, 960}}, // one pixel short of 3 times
        {{600, 400}, ScaleMode::WHOLE, {-20, -40, 640, 480}},    // never below 1: cut at the edges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output.width << "x" << c.output.height
                                        << (c.mode == ScaleMode::SHARP ? " sharp" : " whole"));
        EXPECT_EQ(pictureRect(c.output, c.mode), c.expected);
    }
}

TEST(WindowScalingTest, SharpScalesUpByTheNextWholeMultiple) {
    struct Case {
        PixelSize picture;
        int expected;
    };
    // The result is the smallest whole multiple of 640 by 480 that reaches the picture. 1920 by
    // 1440 is exactly 3, one more column needs 4, and anything at or under 640 by 480 gives 1.
    const Case cases[] = {
        {{640, 480}, 1}, {{300, 225}, 1}, {{641, 481}, 2}, {{1200, 900}, 2},
        {{1920, 1440}, 3}, {{1921, 1440}, 4}, {{2133, 1600}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height);
        EXPECT_EQ(sharpUpscale(c.picture), c.expected);
    }
}

TEST(WindowScalingTest, APointOfTheWindowFindsItsFramebufferPixel) {
    struct Case {
        const char* name;
        int x, y;
        PixelSize window, output;
        ScaleMode mode;
        std::optional<FramebufferPoint> expected;
    };
    const PixelSize wide{1600, 900};
    // In whole mode in a 1600 by 900 output the picture sits at 480, 210, so point 1119, 689 is
    // the last pixel 639, 479. When the window is 800 by 450 points over 1600 by 900 pixels, each
    // point counts twice, so 240, 105 lands on 480, 210, the first pixel.
    const Case cases[] = {
        {"top left of a filled window", 0, 0, {1200, 900}, {1200, 900}, ScaleMode::SHARP, FramebufferPoint{0, 0}},
        {"bottom right", 1199, 899, {1200, 900}, {1200, 900}, ScaleMode::SHARP, FramebufferPoint{639, 479}},
        {"middle", 600, 450, {1200, 900}, {1200, 900}, ScaleMode::SHARP, FramebufferPoint{320, 240}},
        {"left of a pillarboxed picture", 199, 450, wide, wide, ScaleMode::SHARP, std::nullopt},
        {"first column of it", 200, 0, wide, wide, ScaleMode::SHARP, FramebufferPoint{0, 0}},
        {"whole: the letterbox above", 700, 209, wide, wide, ScaleMode::WHOLE, std::nullopt},
        {"whole: first pixel", 480, 210, wide, wide, ScaleMode::WHOLE, FramebufferPoint{0, 0}},
        {"whole: last pixel", 1119, 689, wide, wide, ScaleMode::WHOLE, FramebufferPoint{639, 479}},
        {"whole: just past it", 1120, 689, wide, wide, ScaleMode::WHOLE, std::nullopt},
        {"three times: pixel 1 starts at 3", 106 + 3, 80 + 5, {2133, 1600}, {2133, 1600}, ScaleMode::WHOLE,
         FramebufferPoint{1, 1}},
        {"high DPI: points are half the pixels", 240, 105, {800, 450}, wide, ScaleMode::WHOLE,
         FramebufferPoint{0, 0}},
        {"above the window", 10, -1, {1200, 900}, {1200, 900}, ScaleMode::SHARP, std::nullopt},
        {"a window of no size", 0, 0, {0, 0}, {0, 0}, ScaleMode::SHARP, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FramebufferPoint> at = framebufferPoint(c.x, c.y, c.window, c.output, c.mode);
        // A point outside the picture must give no pixel; the pixels are compared only when both
        // sides give one.
        ASSERT_EQ(at.has_value(), c.expected.has_value());
        if (at) {
            EXPECT_EQ(*at, *c.expected);
        }
    }
}

}  // namespace
}  // namespace tavrel
