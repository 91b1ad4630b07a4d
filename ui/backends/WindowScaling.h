#pragma once

#include <optional>

namespace tavrel {

// How the window shows the 640x480 framebuffer.
enum class ScaleMode {
    SHARP,  // fills the window (aspect kept): up by the next whole multiple
            // with nearest-neighbour, then down with linear filtering
    WHOLE,  // only whole multiples with nearest-neighbour: pixel-exact
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct FramebufferPoint {
    int x = 0;
    int y = 0;
    bool operator==(const FramebufferPoint&) const = default;
};

// The largest size of the framebuffer's 4:3 aspect that fits the area, at
// least one pixel each way.
PixelSize largestPictureSize(PixelSize area);

// Where the picture stands in an output of the size: centred, the rest
// letterboxed. Sharp fills the output with the aspect kept; whole takes the
// largest whole multiple that fits, at least 1.
PixelRect pictureRect(PixelSize output, ScaleMode mode);

// The whole multiple that sharp mode first scales the framebuffer up by: the
// smallest that is at least the picture's size.
int sharpUpscale(PixelSize picture);

// The framebuffer pixel under a point of the window. The window's size is in
// the points its events use, the output's in the pixels drawn (larger on a
// high-DPI display); none when the point lies outside the picture.
std::optional<FramebufferPoint> framebufferPoint(int pointX, int pointY, PixelSize window, PixelSize output,
                                                 ScaleMode mode);

}  // namespace tavrel
