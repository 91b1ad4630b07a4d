/*
 * Stores one byte per pixel with the colour masked to 0..15 (18 becomes 2); each in-screen
 * setPixel and each fill bumps the change count.
 */
#include "ui/raster/Framebuffer.h"

#include <algorithm>

namespace tavrel {

Framebuffer::Framebuffer() : pixels_(static_cast<std::size_t>(WIDTH) * HEIGHT, 0) {}

void Framebuffer::setPixel(int x, int y, int color) {
    if (!contains(x, y)) return;
    pixels_[index(x, y)] = static_cast<uint8_t>(color & 15);
    ++changes_;
}

void Framebuffer::fill(int color) {
    std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(color & 15));
    ++changes_;
}

}  // namespace tavrel
