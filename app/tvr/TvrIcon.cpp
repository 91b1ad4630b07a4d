// tvr_icon: draws the workbench's icon into the framebuffer with the
// toolkit's painter and writes it as square PNGs for the desktop's menus:
//   tvr_icon DIRECTORY     writes tavrel-64.png, tavrel-128.png, tavrel-256.png
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"
#include "ui/raster/PngWriter.h"

namespace {

using tavrel::Framebuffer;
using tavrel::Painter;

constexpr int SIZE = 64;
enum Color { BLACK = 0, BLUE = 1, CYAN = 3, RED = 4, LIGHTBLUE = 9, LIGHTGREEN = 10, YELLOW = 14, WHITE = 15 };

// A pull-down in the menu colours over the screen's black, with three fuzzy
// sets (a ramp, a triangle, a ramp) in place of its lines.
void drawIcon(Painter& painter) {
    painter.setFillStyle(tavrel::FILL_SOLID, BLACK);
    painter.bar(0, 0, SIZE - 1, SIZE - 1);
    painter.setFillStyle(tavrel::FILL_SOLID, CYAN);
    painter.bar(0, 0, SIZE - 1, 8);  // the menu bar
    painter.setFillStyle(tavrel::FILL_SOLID, RED);
    painter.bar(3, 3, 12, 5);  // its highlighted title
    painter.setFillStyle(tavrel::FILL_SOLID, BLUE);
    painter.bar(17, 3, 26, 5);
    painter.bar(31, 3, 40, 5);
    painter.setFillStyle(tavrel::FILL_SOLID, CYAN);
    painter.bar(4, 12, SIZE - 5, SIZE - 5);
    painter.setColor(LIGHTBLUE);
    painter.setLineStyle(tavrel::LINE_SOLID, 0xFFFF, tavrel::THICKNESS_NORMAL);
    painter.rectangle(4, 12, SIZE - 5, SIZE - 5);
    painter.rectangle(6, 14, SIZE - 7, SIZE - 7);
    const int top = 20, bottom = SIZE - 12, left = 10, right = SIZE - 11;
    painter.setColor(WHITE);
    painter.line(left, bottom + 1, right, bottom + 1);  // the axis
    painter.setLineStyle(tavrel::LINE_SOLID, 0xFFFF, tavrel::THICKNESS_THICK);
    painter.setColor(YELLOW);
    painter.line(left, top, left + 8, top);
    painter.line(left + 8, top, left + 20, bottom);
    painter.setColor(RED);
    painter.line(left + 10, bottom, left + 22, top);
    painter.line(left + 22, top, left + 34, bottom);
    painter.setColor(LIGHTGREEN);
    painter.line(left + 24, bottom, right - 8, top);
    painter.line(right - 8, top, right, top);
}

// The icon's corner of the framebuffer, each pixel repeated scale times both ways.
std::vector<uint8_t> iconPixels(const Framebuffer& screen, int scale) {
    const int size = SIZE * scale;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<std::size_t>(y) * size + x] = screen.pixel(x / scale, y / scale);
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tvr_icon DIRECTORY\n");
        return 2;
    }
    Framebuffer screen;
    Painter painter(screen);
    drawIcon(painter);
    for (int scale : {1, 2, 4}) {
        const int size = SIZE * scale;
        const std::filesystem::path file =
            std::filesystem::path(argv[1]) / ("tavrel-" + std::to_string(size) + ".png");
        const std::vector<uint8_t> pixels = iconPixels(screen, scale);
        std::string error;
        if (!tavrel::writePalettePng(file, pixels.data(), size, size, error)) {
            std::fprintf(stderr, "tvr_icon: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
