/*
 * Turns stroke-font text into up to 96 glyph slots, one per code from 32 up. parse joins lines
 * until a record holds as many coordinate pairs as its count names, then parseRecord turns those
 * pairs into an extent and line segments. The '?' glyph must parse, because glyph falls back to it
 * for every absent or out-of-range code. The cap top and baseline come from the strokes of the H
 * glyph.
 */
#include "ui/raster/StrokeFont.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tavrel {
namespace {

constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

// Reads a fixed-width number and skips spaces anywhere in it, so "  7" gives 7 and "1 2" gives 12.
// A non-digit, an empty field or an all-space field gives -1.
int digitsValue(std::string_view digits) {
    int value = 0;
    bool any = false;
    for (char c : digits) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        any = true;
    }
    return any ? value : -1;
}

// One glyph record: 5-digit number, 3-digit pair count, then the pairs as
// characters offset from 'R'; the first pair is the extent, " R" lifts the pen.
bool parseRecord(std::string_view record, StrokeFont::Glyph& glyph) {
    // Ten characters hold the number, the count and the extent pair, and the count includes that
    // pair. For example "JZ", "RF", "RU" has a count of 3 and gives left -8, right 8 and one
    // segment from (0,-12) to (0,3).
    if (record.size() < 10) return false;
    int pairs = digitsValue(record.substr(5, 3));
    if (pairs < 1 || record.size() < 8 + 2 * static_cast<std::size_t>(pairs)) return false;
    std::string_view data = record.substr(8, 2 * static_cast<std::size_t>(pairs));
    glyph.left = static_cast<int8_t>(data[0] - 'R');
    glyph.right = static_cast<int8_t>(data[1] - 'R');
    bool penDown = false;
    int8_t lastX = 0, lastY = 0;
    for (std::size_t at = 2; at + 1 < data.size(); at += 2) {
        if (data[at] == ' ' && data[at + 1] == 'R') {
            penDown = false;
            continue;
        }
        auto x = static_cast<int8_t>(data[at] - 'R');
        auto y = static_cast<int8_t>(data[at + 1] - 'R');
        if (penDown) glyph.segments.push_back({lastX, lastY, x, y});
        lastX = x;
        lastY = y;
        penDown = true;
    }
    return true;
}

}  // namespace

std::unique_ptr<StrokeFont> StrokeFont::parse(std::string_view text, std::string& error) {
    auto font = std::make_unique<StrokeFont>();
    int index = 0;
    std::string record;
    std::size_t at = 0;
    while (at < text.size() && index < GLYPH_COUNT) {
        std::size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        record += line;
        // A long record may continue on the next line.
        int pairs = record.size() >= 8 ? digitsValue(std::string_view(record).substr(5, 3)) : -1;
        // Waits for more lines only while text remains; a record cut off at the end of the text is
        // parsed as it stands and fails if it is too short.
        if (pairs > 0 && record.size() < 8 + 2 * static_cast<std::size_t>(pairs) && at < text.size()) continue;
        // A record that fails still uses up its code's slot and leaves it absent; blank lines use
        // no slot.
        if (!record.empty() && parseRecord(record, font->glyphs_[index])) font->present_[index] = true;
        if (!record.empty()) ++index;
        record.clear();
    }
    if (!font->present_['?' - FIRST_CODE]) {
        error = "no usable glyphs";
        return nullptr;
    }
    // glyph('H') returns '?' when H is absent, hence the separate presence test.
    const Glyph& h = font->glyph('H');
    if (font->present_['H' - FIRST_CODE] && !h.segments.empty()) {
        int top = 127, bottom = -128;
        for (const Segment& s : h.segments) {
            top = std::min({top, int{s.y1}, int{s.y2}});
            bottom = std::max({bottom, int{s.y1}, int{s.y2}});
        }
        // A flat H, with all its points on one row, keeps the defaults of -12 and 9.
        if (bottom > top) {
            font->capTop_ = top;
            font->baseline_ = bottom;
        }
    }
    return font;
}

std::unique_ptr<StrokeFont> StrokeFont::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        error = "cannot open " + file.string();
        return nullptr;
    }
    // Nothing past MAX_FILE_BYTES (1 MiB) is read.
    std::string text(MAX_FILE_BYTES, '\0');
    input.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(input.gcount()));
    auto font = parse(text, error);
    if (!font) error = file.string() + ": " + error;
    return font;
}

const StrokeFont::Glyph& StrokeFont::glyph(uint8_t code) const {
    int index = code - FIRST_CODE;
    if (index < 0 || index >= GLYPH_COUNT || !present_[index]) index = '?' - FIRST_CODE;
    return glyphs_[index];
}

}  // namespace tavrel
