/*
 * Fits the framebuffer's WIDTH by HEIGHT picture into an output and maps window points back to
 * framebuffer pixels. pictureRect sizes the picture through largestPictureSize in sharp mode, and
 * framebufferPoint locates the picture through pictureRect. Products are formed in 64 bits so
 * large sizes cannot overflow int.
 */
#include "ui/backends/WindowScaling.h"

#include <algorithm>
#include <cstdint>

#include "ui/raster/Framebuffer.h"

namespace tavrel {

namespace {

constexpr int64_t WIDTH = Framebuffer::WIDTH;
constexpr int64_t HEIGHT = Framebuffer::HEIGHT;

// Halves are floored, so an odd leftover pixel goes to the right or the bottom: a 1441-wide output
// around a 1440-wide picture gives x 0.
PixelRect centred(PixelSize output, int64_t width, int64_t height) {
    return {static_cast<int>((output.width - width) / 2), static_cast<int>((output.height - height) / 2),
            static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

PixelSize largestPictureSize(PixelSize area) {
    const int64_t width = std::max<int64_t>(area.width, 0);
    const int64_t height = std::max<int64_t>(area.height, 0);
    // Width-limited when width / height <= 4 / 3.
    if (width * HEIGHT <= height * WIDTH)
        return {static_cast<int>(std::max<int64_t>(width, 1)),
                static_cast<int>(std::max<int64_t>(width * HEIGHT / WIDTH, 1))};
    return {static_cast<int>(std::max<int64_t>(height * WIDTH / HEIGHT, 1)),
            static_cast<int>(std::max<int64_t>(height, 1))};
}

PixelRect pictureRect(PixelSize output, ScaleMode mode) {
    if (mode == ScaleMode::SHARP) {
        const PixelSize size = largestPictureSize(output);
        return centred(output, size.width, size.height);
    }
    // 1920x1080 takes min(3, 2) = 2, giving 1280x960 at (320, 60). An output under 640x480 still
    // gets 1, and centred then yields negative offsets.
    const int64_t scale = std::max<int64_t>(std::min(output.width / WIDTH, output.height / HEIGHT), 1);
    return centred(output, WIDTH * scale, HEIGHT * scale);
}

int sharpUpscale(PixelSize picture) {
    // Both divisions round up: 1440x1080 needs 3 across (2.25) and 3 down, while 1280x960 needs
    // exactly 2.
    const int64_t across = (std::max<int64_t>(picture.width, 1) + WIDTH - 1) / WIDTH;
    const int64_t down = (std::max<int64_t>(picture.height, 1) + HEIGHT - 1) / HEIGHT;
    return static_cast<int>(std::max(across, down));
}

std::optional<FramebufferPoint> framebufferPoint(int pointX, int pointY, PixelSize window, PixelSize output,
                                                 ScaleMode mode) {
    if (window.width <= 0 || window.height <= 0) return std::nullopt;
    // Points become output pixels first. In an 800x600 window on a 1600x1200 output, point (400,
    // 300) is pixel (800, 600), which in sharp mode is framebuffer pixel (320, 240).
    const int64_t x = int64_t{pointX} * output.width / window.width;
    const int64_t y = int64_t{pointY} * output.height / window.height;
    const PixelRect picture = pictureRect(output, mode);
    if (x < picture.x || y < picture.y || x >= int64_t{picture.x} + picture.width ||
        y >= int64_t{picture.y} + picture.height)
        return std::nullopt;
    return FramebufferPoint{static_cast<int>((x - picture.x) * WIDTH / picture.width),
                            static_cast<int>((y - picture.y) * HEIGHT / picture.height)};
}

}  // namespace tavrel
