/*
 * Sizes an image's pixel storage; a zero or negative side empties both sides.
 */
#include "ui/raster/Image.h"

namespace tavrel {

void Image::resize(int width, int height) {
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * height);
}

}  // namespace tavrel
