/*
 * Gives each test an in-memory framebuffer with graphics started on it, scripted keys, a console
 * that collects messages, and a window system, all built fresh for every test. The constructor
 * starts graphics and reports the first console line if that fails. pixels and paintPattern let a
 * test compare the whole screen before and after a change.
 */
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/CollectingMessageSink.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/WindowSystem.h"
#include "UiTestSupport.h"

namespace tavrel::testing {

// Running graphics on a fresh screen, keys from a script.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        EXPECT_TRUE(graphics.initGraphics()) << (console.lines.empty() ? "" : console.lines.front());
        graphics.setKeySource(&keys);
    }

    std::vector<uint8_t> pixels() const { return {screen.data(), screen.data() + Framebuffer::WIDTH * Framebuffer::HEIGHT}; }
    int count(int color, int left, int top, int right, int bottom) const {
        return countColor(screen, color, left, top, right, bottom);
    }
    // A busy picture to save and restore.
    void paintPattern() {
        // The colour (x / 7 + y / 5) % 16 changes every 7 columns and every 5 rows; x 14, y 10
        // gives 4.
        for (int y = 0; y < Framebuffer::HEIGHT; ++y)
            for (int x = 0; x < Framebuffer::WIDTH; ++x) screen.setPixel(x, y, (x / 7 + y / 5) % 16);
    }

    Framebuffer screen;
    ScriptedKeys keys;
    CollectingMessageSink console;
    // These members are declared after screen, keys and console because members are built in
    // declaration order, and graphics and windows are given those objects.
    Graphics graphics{screen, keys, console};
    WindowSystem windows{graphics, console};
};

}  // namespace tavrel::testing
