#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/widgets/Vpage.h"

namespace tavrel {

// A virtual page that writes text and reads typed input at world
// coordinates in its own text style (bottom-left justified).
class TextWindow : public Vpage {
public:
    TextWindow(WindowSystem& windows, float left, float bottom, float right, float top, bool clip,
               bool keepSaved);
    TextWindow(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved);

    void setTextStyle(int color, int direction, int font, int size);
    // The window's font, direction and size, bottom-left justified, and its
    // text colour as the drawing colour.
    void applyTextStyle();

    // The text's bottom-left corner at the world point.
    void drawText(float x, float y, std::string_view text);
    void drawStyledText(float x, float y, std::string_view text, int color, int direction, int font, int size);

    // Line input echoed at the world point in the colour, erased with the
    // window's background; ends with Enter or after limit characters.
    std::string inputAt(float x, float y, int limit, int color);
    // The prompt, then line input right after it in the text colour.
    std::string prompt(std::string_view text, float x, float y, int limit);
    // A number typed after the prompt; 0 when none was typed. Integers out
    // of range are clamped; infinities and NaN count as no number.
    int16_t readInt(std::string_view text, float x, float y);
    double readReal(std::string_view text, float x, float y);

    // The longest beginning of the text at most pixels wide in the window's style.
    std::string_view fittingText(std::string_view text, int pixels);

    // Extent of the text in the window's style, in world units.
    float textWidthWorld(std::string_view text);
    float textHeightWorld(std::string_view text);

    int16_t textColor() const { return textColor_; }
    int16_t font() const { return font_; }
    int16_t charSize() const { return charSize_; }
    int16_t direction() const { return direction_; }

    static constexpr int NUMBER_INPUT_LIMIT = 20;

private:
    int16_t textColor_ = 15;
    int16_t font_ = 0;
    int16_t charSize_ = 1;
    int16_t direction_ = 0;
};

// The leading decimal number of a typed text, as the standard conversions
// read it (leading blanks and a sign allowed); 0 when there is none.
int16_t parseTypedInt(std::string_view text);
double parseTypedReal(std::string_view text);

}  // namespace tavrel
