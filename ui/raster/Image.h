#pragma once

#include <cstdint>
#include <vector>

namespace tavrel {

// A rectangle of screen pixels saved by Painter::getImage, put back by
// Painter::putImage. Storage is reused when the same image is filled again.
class Image {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    uint8_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Sizes the image (contents unspecified); negative sizes make it empty.
    void resize(int width, int height);
    uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    void clear() { resize(0, 0); pixels_.shrink_to_fit(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace tavrel
