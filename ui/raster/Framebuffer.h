#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel {

struct PaletteColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The 16 colours of the EGA/VGA default palette, indexed by colour number.
inline constexpr std::array<PaletteColor, 16> EGA_PALETTE = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The screen: 640x480 pixels, one colour number (0..15) per pixel, rows top
// to bottom. Every change bumps a counter so that a presentation backend
// knows when to show the picture again.
class Framebuffer {
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;
    static constexpr int COLORS = 16;

    Framebuffer();  // all black

    static bool contains(int x, int y) { return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT; }

    // 0 outside the screen.
    uint8_t pixel(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : 0; }
    // Ignored outside the screen; the colour is taken modulo 16.
    void setPixel(int x, int y, int color);
    void fill(int color);

    // Unchecked row access for bulk drawing; callers call markChanged().
    uint8_t* row(int y) { return pixels_.data() + index(0, y); }
    const uint8_t* row(int y) const { return pixels_.data() + index(0, y); }
    const uint8_t* data() const { return pixels_.data(); }

    uint64_t changeCount() const { return changes_; }
    void markChanged() { ++changes_; }

private:
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * WIDTH + x; }

    std::vector<uint8_t> pixels_;
    uint64_t changes_ = 0;
};

}  // namespace tavrel
