// Compares what a screen shows with a screenshot, for the window test.
//   screen-check window WINDOW_ID SHOT.png   the X window shows the picture
//                                            (integer-scaled, centred)
//   screen-check same A.png B.png ROWS       the two pictures agree in their
//                                            first ROWS rows (and A is no
//                                            blank picture)
// Prints what differs and exits 1 when they do not agree, 2 on bad use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PngPixels.h"

namespace {

using tavrel::testing::PngPixels;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb pngAt(const PngPixels& png, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * png.width + x) * 3;
    return {png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]};
}

int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<int>(value * 255 / top);
}

int reportDifferences(int differing, int total, const char* what) {
    if (differing == 0) {
        std::printf("screen-check: %s agree in all %d pixels\n", what, total);
        return 0;
    }
    std::printf("screen-check: %s differ in %d of %d pixels\n", what, differing, total);
    return 1;
}

int checkWindow(const char* windowId, const char* shotFile) {
    const PngPixels shot = PngPixels::read(shotFile);
    if (shot.empty()) {
        std::printf("screen-check: cannot read %s\n", shotFile);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::printf("screen-check: cannot open the X display\n");
        return 1;
    }
    const Window window = std::strtoul(windowId, nullptr, 0);
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, window, &attributes) != 0)
        image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::printf("screen-check: cannot read window %s\n", windowId);
        XCloseDisplay(display);
        return 1;
    }
    const int scale = std::min(attributes.width / shot.width, attributes.height / shot.height);
    int differing = 0;
    if (scale < 1) {
        std::printf("screen-check: the window is only %dx%d\n", attributes.width, attributes.height);
        differing = 1;
    } else {
        const int left = (attributes.width - shot.width * scale) / 2;
        const int top = (attributes.height - shot.height * scale) / 2;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const unsigned long pixel = XGetPixel(image, left + x * scale + scale / 2, top + y * scale + scale / 2);
                const Rgb shown{channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                channel(pixel, image->blue_mask)};
                if (shown == pngAt(shot, x, y)) continue;
                if (differing++ == 0) std::printf("screen-check: first difference at %d,%d\n", x, y);
            }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return reportDifferences(differing, shot.width * shot.height, "the window and the screenshot");
}

int checkSame(const char* firstFile, const char* secondFile, int rows) {
    const PngPixels first = PngPixels::read(firstFile);
    const PngPixels second = PngPixels::read(secondFile);
    if (first.empty() || second.empty() || first.width != second.width || first.height != second.height) {
        std::printf("screen-check: %s and %s cannot be compared\n", firstFile, secondFile);
        return 1;
    }
    // A blank or nearly blank picture proves nothing.
    if (first.colorCount() < 4) {
        std::printf("screen-check: %s shows fewer than 4 colours\n", firstFile);
        return 1;
    }
    int differing = 0;
    rows = std::min(rows, first.height);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < first.width; ++x) {
            if (pngAt(first, x, y) == pngAt(second, x, y)) continue;
            if (differing++ == 0) std::printf("screen-check: first difference at %d,%d\n", x, y);
        }
    return reportDifferences(differing, rows * first.width, "the two screenshots");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "window" && argc == 4) return checkWindow(argv[2], argv[3]);
    if (mode == "same" && argc == 5) return checkSame(argv[2], argv[3], std::atoi(argv[4]));
    std::fprintf(stderr, "usage: screen-check window WINDOW_ID SHOT.png | same A.png B.png ROWS\n");
    return 2;
}
