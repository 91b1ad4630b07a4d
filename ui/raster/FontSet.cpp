/*
 * Finds and loads the bitmap font and the two stroked fonts through a search path, and answers
 * size questions about them. Each file is looked up by name in the path's directories. A missing
 * file yields an error naming the package that provides it, while a file found but unreadable
 * keeps the loader's own error.
 */
#include "ui/raster/FontSet.h"

#include "ui/raster/FontSearchPath.h"
#include "ui/raster/Painter.h"

namespace tavrel {
namespace {

std::string missing(const char* file, const char* package) {
    return std::string("font file ") + file + " not found (install the package " + package + ")";
}

template <typename Font>
std::unique_ptr<Font> loadFont(const FontSearchPath& searchPath, const char* file, const char* package,
                               std::string& error, const char* alternative = nullptr) {
    std::filesystem::path found = searchPath.find(file);
    // The alternative name is tried only when the first is found nowhere.
    if (found.empty() && alternative != nullptr) found = searchPath.find(alternative);
    if (found.empty()) {
        error = missing(file, package);
        return nullptr;
    }
    return Font::load(found, error);
}

}  // namespace

FontSet::FontSet(std::unique_ptr<BitmapFont> bitmap, std::unique_ptr<StrokeFont> triplex,
                 std::unique_ptr<StrokeFont> small)
    : bitmap_(std::move(bitmap)), triplex_(std::move(triplex)), small_(std::move(small)) {}

// Loads in a fixed order and stops at the first failure, so error holds that one reason and no
// partial set is returned.
std::unique_ptr<FontSet> FontSet::load(const FontSearchPath& searchPath, std::string& error) {
    auto bitmap = loadFont<BitmapFont>(searchPath, BITMAP_FILE, BITMAP_PACKAGE, error, BITMAP_PLAIN_FILE);
    if (!bitmap) return nullptr;
    auto triplex = loadFont<StrokeFont>(searchPath, TRIPLEX_FILE, STROKE_PACKAGE, error);
    if (!triplex) return nullptr;
    auto small = loadFont<StrokeFont>(searchPath, SMALL_FILE, STROKE_PACKAGE, error);
    if (!small) return nullptr;
    return std::make_unique<FontSet>(std::move(bitmap), std::move(triplex), std::move(small));
}

// Only FONT_TRIPLEX and FONT_SMALL map to stroked fonts; the bitmap font number also gives null.
const StrokeFont* FontSet::stroke(int font) const {
    if (font == FONT_TRIPLEX) return triplex_.get();
    if (font == FONT_SMALL) return small_.get();
    return nullptr;
}

// Every number other than FONT_TRIPLEX, including the bitmap font, gets the small font's values.
double FontSet::capPixels(int font) { return font == FONT_TRIPLEX ? 24.0 : 7.0; }

double FontSet::widthRatio(int font) { return font == FONT_TRIPLEX ? 1.0 : 0.75; }

}  // namespace tavrel
