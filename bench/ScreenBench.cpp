/*
 * Measures two drawing workloads on a Framebuffer through a Painter: a full monitor-screen redraw
 * with frames, filled boxes and text, and a save and restore of the whole screen as three image
 * strips. Fonts are loaded once per process and shared by every run. A redraw run that finds no
 * fonts is reported as skipped.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "ui/raster/FontSearchPath.h"
#include "ui/raster/FontSet.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Image.h"
#include "ui/raster/Painter.h"

namespace tavrel {
namespace {

const FontSet* benchFonts() {
    // The lambda runs only on the first call. Any load error text is dropped, and a null result
    // stays null for every later call.
    static std::unique_ptr<FontSet> fonts = [] {
        std::string error;
        return FontSet::load(FontSearchPath::fromEnvironment(), error);
    }();
    return fonts.get();
}

// A whole screen as the monitor draws it: cleared, framed, 40 lines of 8x8
// text and 10 filled, framed boxes standing in for list windows.
void BM_FullScreenRedraw(benchmark::State& state) {
    Framebuffer screen;
    Painter painter(screen, benchFonts());
    // The Painter is built before this check. Calling SkipWithError before the loop keeps the
    // timed loop from running at all.
    if (benchFonts() == nullptr) state.SkipWithError("fonts missing");
    std::array<std::string, 40> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char text[96];
        // For i = 4 this gives "04 ERROR   NB NM ZE PM PB     5.00   -2.00  rule  12 fired".
        std::snprintf(text, sizeof text, "%02zu ERROR   NB NM ZE PM PB   %6.2f  %6.2f  rule %3zu fired", i, i * 1.25,
                      i * -0.5, i * 3);
        lines[i] = text;
    }
    for (auto _ : state) {
        painter.setViewport(0, 0, 639, 479, true);
        painter.setBackgroundColor(0);
        painter.clearViewport();
        painter.setColor(15);
        painter.rectangle(0, 0, 639, 479);
        painter.rectangle(3, 3, 636, 476);
        for (int box = 0; box < 10; ++box) {
            // Boxes sit in two columns at x 320 and 478, in five rows 92 pixels apart from y 10.
            // Box 9 spans 478..628 by 378..464, which is inside the inner frame at 636/476.
            int left = 320 + (box % 2) * 158, top = 10 + (box / 2) * 92;
            painter.setFillStyle(FILL_SOLID, 3);
            painter.setColor(9);
            const Point corners[] = {{left, top + 86}, {left, top}, {left + 150, top}, {left + 150, top + 86}};
            painter.fillPoly(corners);
            painter.rectangle(left + 3, top + 3, left + 147, top + 83);
        }
        painter.setColor(14);
        for (std::size_t i = 0; i < lines.size(); ++i) painter.outTextXY(8, 8 + static_cast<int>(i) * 11, lines[i]);
        // Keeps the pixel writes observable, so the loop body is not optimized away.
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_FullScreenRedraw)->Unit(benchmark::kMicrosecond);

// A full-screen pop-up's save and restore: three strips out and back.
void BM_SaveRestoreFullScreen(benchmark::State& state) {
    Framebuffer screen;
    // The x ^ y pattern makes the strips hold varied pixels rather than one colour.
    for (int y = 0; y < Framebuffer::HEIGHT; ++y)
        for (int x = 0; x < Framebuffer::WIDTH; ++x) screen.setPixel(x, y, x ^ y);
    Painter painter(screen);
    std::array<Image, 3> strips;
    for (auto _ : state) {
        // Three strips of 160 rows each (0–159, 160–319 and 320–479) at full width, read out and
        // then written back to the same places.
        for (int i = 0; i < 3; ++i) painter.getImage(0, i * 160, 639, i * 160 + 159, strips[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 3; ++i) painter.putImage(0, i * 160, strips[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_SaveRestoreFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrel
