#pragma once

#include <memory>
#include <string>

#include "ui/raster/BitmapFont.h"
#include "ui/raster/StrokeFont.h"

namespace tavrel {

class FontSearchPath;

// The three fonts text is drawn in: 0 the 8x8 bitmap font, 1 the stroked
// triplex font, 2 the stroked small font.
class FontSet {
public:
    static constexpr const char* BITMAP_FILE = "Lat15-VGA8.psf.gz";
    // Looked for when BITMAP_FILE is not found: the same font uncompressed,
    // as the browser build packs it.
    static constexpr const char* BITMAP_PLAIN_FILE = "Lat15-VGA8.psf";
    static constexpr const char* BITMAP_PACKAGE = "console-setup-linux";
    static constexpr const char* TRIPLEX_FILE = "rowmant.jhf";
    static constexpr const char* SMALL_FILE = "futural.jhf";
    static constexpr const char* STROKE_PACKAGE = "hershey-fonts-data";

    FontSet(std::unique_ptr<BitmapFont> bitmap, std::unique_ptr<StrokeFont> triplex,
            std::unique_ptr<StrokeFont> small);

    // Finds and reads the three font files; null with the reason (naming the
    // package that provides a missing file) in error.
    static std::unique_ptr<FontSet> load(const FontSearchPath& searchPath, std::string& error);

    const BitmapFont& bitmap() const { return *bitmap_; }
    // Font 1 or 2; null for any other number.
    const StrokeFont* stroke(int font) const;
    // Height of the capitals in pixels at character size 4 (the size at
    // which a stroked font has its natural size).
    static double capPixels(int font);
    // Horizontal scale relative to the vertical one (the small font is condensed).
    static double widthRatio(int font);

private:
    std::unique_ptr<BitmapFont> bitmap_;
    std::unique_ptr<StrokeFont> triplex_;
    std::unique_ptr<StrokeFont> small_;
};

}  // namespace tavrel
