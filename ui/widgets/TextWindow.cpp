/*
 * Draws and reads text in a virtual page at world coordinates. Drawing and input calls first
 * activate the window and convert the world point to viewport pixels; drawText and inputAt then
 * apply the window's stored style before calling the graphics layer. Typed numbers pass through
 * parseTypedInt and parseTypedReal, which skip blanks and one plus sign and turn unreadable text
 * into 0. The width and height helpers convert pixel extents back to world units through the
 * viewport's scales.
 */
#include "ui/widgets/TextWindow.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/raster/Graphics.h"

namespace tavrel {

namespace {

// Skips leading blanks and a '+' (which from_chars does not take).
std::string_view numberStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Only one '+' is dropped, so "++5" still fails to parse and yields 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

// The number at the start of the text, as from_chars reads it; false when
// there is none or it is out of range.
bool readReal(std::string_view text, double& value) {
#ifdef __cpp_lib_to_chars
    // Digits followed by other text still succeed, so "3.5abc" gives 3.5. An out-of-range value
    // reports result_out_of_range and counts as no number.
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
#else
    // A standard library without floating-point from_chars (the browser
    // build's): strtod, kept from the hexadecimal form from_chars does not read.
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    // Where from_chars reads "0x1A", it stops after the leading 0. strtod would read the whole
    // hexadecimal number, so 0 is returned directly to match.
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = 0;
        return true;
    }
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // strtod leaves end at the start when nothing was read. An overflowing input yields an
    // infinity and true here, which parseTypedReal then rejects as not finite.
    return end != copy.c_str();
#endif
}

}  // namespace

int16_t parseTypedInt(std::string_view text) {
    text = numberStart(text);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range means digits were read, so the text is not empty. Its sign picks the clamp end:
    // "-99999999999999999999" gives INT16_MIN.
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? INT16_MIN : INT16_MAX;
    // No digits at all (empty text, letters, "++5") give 0.
    if (error != std::errc()) return 0;
    // Values that fit long long but not int16_t are clamped, e.g. "40000" gives 32767.
    if (value < INT16_MIN) return INT16_MIN;
    if (value > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(value);
}

double parseTypedReal(std::string_view text) {
    text = numberStart(text);
    double value = 0;
    // from_chars accepts "inf" and "nan", so they are read successfully and only here turned into
    // 0.
    if (!readReal(text, value) || !std::isfinite(value)) return 0;
    return value;
}

TextWindow::TextWindow(WindowSystem& windows, float left, float bottom, float right, float top, bool clip,
                       bool keepSaved)
    : Vpage(windows, left, bottom, right, top, clip, keepSaved) {}

TextWindow::TextWindow(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved)
    : Vpage(windows, area, clip, keepSaved) {}

void TextWindow::setTextStyle(int color, int direction, int font, int size) {
    textColor_ = static_cast<int16_t>(color);
    direction_ = static_cast<int16_t>(direction);
    font_ = static_cast<int16_t>(font);
    charSize_ = static_cast<int16_t>(size);
}

void TextWindow::applyTextStyle() {
    Graphics& g = graphics();
    g.setTextStyle(font_, direction_, charSize_, JUSTIFY_LEFT, JUSTIFY_BOTTOM);
    g.setDrawColor(textColor_);
}

void TextWindow::drawText(float x, float y, std::string_view text) {
    activate();
    const PixelPoint at = toPixel(x, y);
    applyTextStyle();
    graphics().drawText(at.x, at.y, text);
}

void TextWindow::drawStyledText(float x, float y, std::string_view text, int color, int direction, int font,
                                int size) {
    activate();
    const PixelPoint at = toPixel(x, y);
    graphics().drawStyledText(at.x, at.y, text, color, direction, font, size);
}

std::string TextWindow::inputAt(float x, float y, int limit, int color) {
    activate();
    const PixelPoint at = toPixel(x, y);
    applyTextStyle();
    return graphics().inputText(at.x, at.y, limit, color, background());
}

std::string TextWindow::prompt(std::string_view text, float x, float y, int limit) {
    drawText(x, y, text);
    // The input field starts just after the drawn prompt: the prompt's width in world units is
    // added to x.
    return inputAt(x + textWidthWorld(text), y, limit, textColor_);
}

int16_t TextWindow::readInt(std::string_view text, float x, float y) {
    return parseTypedInt(prompt(text, x, y, NUMBER_INPUT_LIMIT));
}

double TextWindow::readReal(std::string_view text, float x, float y) {
    return parseTypedReal(prompt(text, x, y, NUMBER_INPUT_LIMIT));
}

std::string_view TextWindow::fittingText(std::string_view text, int pixels) {
    applyTextStyle();
    Graphics& g = graphics();
    // Text that already fits is returned whole, without a search.
    if (g.textWidth(text) <= pixels) return text;
    // Widths grow with the length: find the longest length that fits.
    std::size_t fits = 0, tooLong = text.size();
    // A prefix of length fits is within pixels and one of length tooLong is not. With 10
    // characters of which 6 fit, the pair narrows 0/10, 5/10, 5/7, 6/7, and 6 characters are
    // returned.
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        (g.textWidth(text.substr(0, middle)) <= pixels ? fits : tooLong) = middle;
    }
    // When even the first character is too wide, an empty view is returned.
    return text.substr(0, fits);
}

float TextWindow::textWidthWorld(std::string_view text) {
    applyTextStyle();
    // A zero scale, as before the window is first placed, gives width 0 instead of a division by
    // zero.
    return scaleX() == 0 ? 0 : static_cast<float>(graphics().textWidth(text)) / scaleX();
}

float TextWindow::textHeightWorld(std::string_view text) {
    applyTextStyle();
    return scaleY() == 0 ? 0 : static_cast<float>(graphics().textHeight(text)) / scaleY();
}

}  // namespace tavrel
