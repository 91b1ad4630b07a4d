// Compares what a screen shows with a screenshot, for the window tests.
//   screen-check scaled WINDOW_ID SHOT.png whole|sharp
//                                            the X window shows the picture as
//                                            that scale mode fills it: whole,
//                                            pixel for pixel; sharp, scaled back
//                                            down within a small tolerance;
//                                            black around it either way
//   screen-check same A.png B.png ROWS       the two pictures agree in their
//                                            first ROWS rows (and A is no
//                                            blank picture)
//   screen-check close WINDOW_ID             asks the window to close, as a
//                                            window manager's close button does
//   screen-check grab WINDOW_ID|root OUT.png writes what the window (or the
//                                            whole screen) shows, for pictures
//                                            of the window in the documents
// Prints what differs and exits 1 when they do not agree, 2 on bad use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

// What an X window shows, read back once.
class WindowImage {
public:
    static std::unique_ptr<WindowImage> read(const char* windowId) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::printf("screen-check: cannot open the X display\n");
            return nullptr;
        }
        const Window window =
            std::string(windowId) == "root" ? DefaultRootWindow(display) : std::strtoul(windowId, nullptr, 0);
        XWindowAttributes attributes;
        XImage* image = nullptr;
        if (XGetWindowAttributes(display, window, &attributes) != 0)
            image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            std::printf("screen-check: cannot read window %s\n", windowId);
            XCloseDisplay(display);
            return nullptr;
        }
        return std::unique_ptr<WindowImage>(new WindowImage(display, image, attributes.width, attributes.height));
    }
    ~WindowImage() {
        XDestroyImage(image_);
        XCloseDisplay(display_);
    }
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const {
        const unsigned long pixel = XGetPixel(image_, x, y);
        return {channel(pixel, image_->red_mask), channel(pixel, image_->green_mask), channel(pixel, image_->blue_mask)};
    }

private:
    WindowImage(Display* display, XImage* image, int width, int height)
        : display_(display), image_(image), width_(width), height_(height) {}
    Display* display_;
    XImage* image_;
    int width_, height_;
};

struct Rect {
    int x, y, width, height;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Where the picture should stand in the window, worked out here on its own.
Rect expectedPicture(int width, int height, bool whole, int shotWidth, int shotHeight) {
    int pictureWidth, pictureHeight;
    if (whole) {
        const int scale = std::max(1, std::min(width / shotWidth, height / shotHeight));
        pictureWidth = shotWidth * scale;
        pictureHeight = shotHeight * scale;
    } else if (static_cast<long>(width) * shotHeight <= static_cast<long>(height) * shotWidth) {
        pictureWidth = width;
        pictureHeight = static_cast<int>(static_cast<long>(width) * shotHeight / shotWidth);
    } else {
        pictureHeight = height;
        pictureWidth = static_cast<int>(static_cast<long>(height) * shotWidth / shotHeight);
    }
    return {(width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth, pictureHeight};
}

// Every window pixel outside the picture is black.
int countLetterbox(const WindowImage& window, const Rect& picture) {
    int differing = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            if (!picture.contains(x, y) && !(window.at(x, y) == Rgb{0, 0, 0})) ++differing;
    return differing;
}

// Whole: window pixel (x, y) of the picture is screenshot pixel (x, y) / scale.
int countWhole(const WindowImage& window, const Rect& picture, const PngPixels& shot) {
    const int scale = picture.width / shot.width;
    int differing = 0;
    for (int y = std::max(picture.y, 0); y < std::min(picture.y + picture.height, window.height()); ++y)
        for (int x = std::max(picture.x, 0); x < std::min(picture.x + picture.width, window.width()); ++x) {
            if (window.at(x, y) == pngAt(shot, (x - picture.x) / scale, (y - picture.y) / scale)) continue;
            if (differing++ == 0) std::printf("screen-check: first difference at window pixel %d,%d\n", x, y);
        }
    return differing;
}

// Sharp: the picture averaged back down over the window pixels each
// screenshot pixel covers; a pixel differs when a channel is more than a
// quarter of its range off. Returns those pixels, with the mean error.
int countSharp(const WindowImage& window, const Rect& picture, const PngPixels& shot, double& meanError) {
    int differing = 0;
    double errorSum = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const int left = picture.x + x * picture.width / shot.width;
            const int right = std::max(left + 1, picture.x + (x + 1) * picture.width / shot.width);
            const int top = picture.y + y * picture.height / shot.height;
            const int bottom = std::max(top + 1, picture.y + (y + 1) * picture.height / shot.height);
            long r = 0, g = 0, b = 0, n = 0;
            for (int wy = top; wy < bottom; ++wy)
                for (int wx = left; wx < right; ++wx) {
                    const Rgb c = window.at(wx, wy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++n;
                }
            const Rgb want = pngAt(shot, x, y);
            const int error = std::max({std::abs(static_cast<int>(r / n) - want.r), std::abs(static_cast<int>(g / n) - want.g),
                                        std::abs(static_cast<int>(b / n) - want.b)});
            errorSum += error;
            if (error > 64 && differing++ == 0) std::printf("screen-check: first difference at %d,%d\n", x, y);
        }
    meanError = errorSum / (shot.width * shot.height);
    return differing;
}

int checkScaled(const char* windowId, const char* shotFile, const std::string& mode) {
    const PngPixels shot = PngPixels::read(shotFile);
    if (shot.empty()) {
        std::printf("screen-check: cannot read %s\n", shotFile);
        return 1;
    }
    const std::unique_ptr<WindowImage> window = WindowImage::read(windowId);
    if (!window) return 1;
    const bool whole = mode == "whole";
    const Rect picture = expectedPicture(window->width(), window->height(), whole, shot.width, shot.height);
    std::printf("screen-check: window %dx%d, picture %dx%d at %d,%d\n", window->width(), window->height(),
                picture.width, picture.height, picture.x, picture.y);
    const int outside = countLetterbox(*window, picture);
    if (outside > 0) std::printf("screen-check: %d pixels around the picture are not black\n", outside);
    if (whole) return (reportDifferences(countWhole(*window, picture, shot), picture.width * picture.height,
                                         "the window and the screenshot") != 0 || outside > 0) ? 1 : 0;
    double meanError = 0;
    const int differing = countSharp(*window, picture, shot, meanError);
    std::printf("screen-check: scaled back down, %d of %d pixels differ, mean error %.2f\n", differing,
                shot.width * shot.height, meanError);
    // The filter softens the edges between pixels, most of all on one-pixel
    // lines; it moves no pixel and changes no colour, which would raise the
    // mean error several times over (a picture drawn for another size: 14).
    const bool close = differing <= shot.width * shot.height * 3 / 100 && meanError < 4.0;
    return close && outside == 0 ? 0 : 1;
}

int closeWindow(const char* windowId) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::printf("screen-check: cannot open the X display\n");
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(windowId, nullptr, 0);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}

int grab(const char* windowId, const char* outFile) {
    const std::unique_ptr<WindowImage> window = WindowImage::read(windowId);
    if (!window) return 1;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(window->width()) * window->height() * 3);
    for (int y = 0; y < window->height(); ++y)
        for (int x = 0; x < window->width(); ++x) {
            const Rgb c = window->at(x, y);
            rgb.insert(rgb.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(window->width());
    image.height = static_cast<png_uint_32>(window->height());
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, outFile, 0, rgb.data(), 0, nullptr) == 0) {
        std::printf("screen-check: cannot write %s: %s\n", outFile, image.message);
        return 1;
    }
    return 0;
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
    if (mode == "scaled" && argc == 5 && (std::string(argv[4]) == "whole" || std::string(argv[4]) == "sharp"))
        return checkScaled(argv[2], argv[3], argv[4]);
    if (mode == "same" && argc == 5) return checkSame(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "close" && argc == 3) return closeWindow(argv[2]);
    if (mode == "grab" && argc == 4) return grab(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: screen-check scaled WINDOW_ID SHOT.png whole|sharp"
                 " | same A.png B.png ROWS | close WINDOW_ID | grab WINDOW_ID|root OUT.png\n");
    return 2;
}
