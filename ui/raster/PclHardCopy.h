#pragma once

#include <cstdint>
#include <vector>

namespace tavrel {

class Framebuffer;

// The bytes of a PCL raster hard copy of the area x1..x2, y1..y2 (screen
// pixels, whatever viewport is being drawn in): set-up commands, one raster
// row per screen row (or, rotated, per screen column read from y2 up to y1),
// the end of raster graphics and a form feed. Pixels of the colour at (0, 0)
// are paper, every other colour prints black (pixels off the screen count as
// colour 0). A row carries at most 80 data bytes (640 pixels); longer rows
// are cut.
std::vector<uint8_t> pclHardCopy(const Framebuffer& screen, int x1, int y1, int x2, int y2, bool rotated);

}  // namespace tavrel
