#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <cstddef>
#include <functional>
#include <string_view>

namespace tavrel {

class Framebuffer;
class FontSet;
class Image;

// Fill patterns (8x8, anchored to the screen). EMPTY fills with the
// background colour, USER with the pattern given to setFillPattern.
inline constexpr int FILL_EMPTY = 0;
inline constexpr int FILL_SOLID = 1;
inline constexpr int FILL_LINE = 2;
inline constexpr int FILL_LIGHT_SLASH = 3;
inline constexpr int FILL_SLASH = 4;
inline constexpr int FILL_BACKSLASH = 5;
inline constexpr int FILL_LIGHT_BACKSLASH = 6;
inline constexpr int FILL_HATCH = 7;
inline constexpr int FILL_CROSS_HATCH = 8;
inline constexpr int FILL_INTERLEAVE = 9;
inline constexpr int FILL_WIDE_DOT = 10;
inline constexpr int FILL_CLOSE_DOT = 11;
inline constexpr int FILL_USER = 12;

// Line styles; LINE_USER takes the 16-bit pattern given to setLineStyle.
// Pattern bit 15 is the first pixel of a line.
inline constexpr int LINE_SOLID = 0;
inline constexpr int LINE_DOTTED = 1;
inline constexpr int LINE_CENTER = 2;
inline constexpr int LINE_DASHED = 3;
inline constexpr int LINE_USER = 4;
inline constexpr int THICKNESS_NORMAL = 1;
inline constexpr int THICKNESS_THICK = 3;

// Fonts: 0 the 8x8 bitmap font, 1 the stroked triplex font, 2 the stroked small font.
inline constexpr int FONT_BITMAP = 0;
inline constexpr int FONT_TRIPLEX = 1;
inline constexpr int FONT_SMALL = 2;
inline constexpr int TEXT_HORIZONTAL = 0;
inline constexpr int TEXT_VERTICAL = 1;  // turned a quarter counter-clockwise, read bottom to top
inline constexpr int JUSTIFY_LEFT = 0;
inline constexpr int JUSTIFY_CENTER = 1;
inline constexpr int JUSTIFY_RIGHT = 2;
inline constexpr int JUSTIFY_BOTTOM = 0;
inline constexpr int JUSTIFY_TOP = 2;

// How putImage combines the image with the screen.
inline constexpr int PUT_COPY = 0;
inline constexpr int PUT_XOR = 1;
inline constexpr int PUT_OR = 2;
inline constexpr int PUT_AND = 3;
inline constexpr int PUT_NOT = 4;

// imageSize of an area that does not fit in one image buffer (64 KB).
inline constexpr uint16_t IMAGE_TOO_LARGE = 0xFFFF;

struct Point {
    int x = 0;
    int y = 0;
};

// Screen pixels, inclusive; top is the smaller y.
struct ViewportSettings {
    int left = 0;
    int top = 0;
    int right = 639;
    int bottom = 479;
    bool clip = true;
};

struct LineSettings {
    int style = LINE_SOLID;
    uint16_t pattern = 0xFFFF;  // the pattern in use (also for the predefined styles)
    int thickness = THICKNESS_NORMAL;
};

struct FillSettings {
    int pattern = FILL_SOLID;
    int color = 15;
    std::array<uint8_t, 8> userPattern{};  // rows, bit 7 the leftmost pixel
};

struct TextSettings {
    int font = FONT_BITMAP;
    int direction = TEXT_HORIZONTAL;
    int charSize = 1;
    int horizontal = JUSTIFY_LEFT;
    int vertical = JUSTIFY_TOP;
};

// Everything a Painter remembers between calls, for save and restore.
struct PainterState {
    ViewportSettings viewport;
    Point position;
    int color = 15;
    int backgroundColor = 0;
    LineSettings line;
    FillSettings fill;
    TextSettings text;
};

// The drawing primitives of the program's graphics kernel, in software, on
// one framebuffer. Coordinates are pixels relative to the current viewport;
// with clipping on nothing is drawn outside it, and nothing is ever drawn
// outside the screen. Colours are taken modulo 16.
class Painter {
public:
    // The fonts are not owned; without them text draws nothing and measures 0
    // (the bitmap font measures 8 per size unit regardless).
    explicit Painter(Framebuffer& target, const FontSet* fonts = nullptr);

    Framebuffer& target() { return target_; }
    const Framebuffer& target() const { return target_; }
    void setFonts(const FontSet* fonts) { fonts_ = fonts; }

    static constexpr int maxX() { return 639; }
    static constexpr int maxY() { return 479; }

    // Back to the start-up state: whole-screen viewport with clipping, colour
    // 15 on 0, solid lines and fill, bitmap font size 1, left/top justified.
    void reset();
    const PainterState& state() const { return state_; }
    void setState(const PainterState& state);

    // Viewport in screen pixels. It may reach past the screen on any side:
    // its origin stays where it is given and drawing is cut to the part on
    // the screen. An empty rectangle (left > right or top > bottom) is ignored.
    void setViewport(int left, int top, int right, int bottom, bool clip);
    const ViewportSettings& viewport() const { return state_.viewport; }
    // Fills the viewport's part on the screen with the background colour and
    // moves to (0, 0).
    void clearViewport();
    void clearScreen();

    void setColor(int color) { state_.color = color & 15; }
    int color() const { return state_.color; }
    void setBackgroundColor(int color) { state_.backgroundColor = color & 15; }
    int backgroundColor() const { return state_.backgroundColor; }

    // An unknown pattern number is taken as FILL_SOLID.
    void setFillStyle(int pattern, int color);
    void setFillPattern(const std::array<uint8_t, 8>& rows, int color);
    const FillSettings& fillSettings() const { return state_.fill; }

    // Thickness is 1 or 3 (anything above 1 counts as 3); an unknown style is LINE_SOLID.
    void setLineStyle(int style, uint16_t pattern, int thickness);
    const LineSettings& lineSettings() const { return state_.line; }

    // Current position; lineTo and lineRel draw from it and move it.
    Point position() const { return state_.position; }
    void moveTo(int x, int y);
    void moveRel(int dx, int dy);
    void lineTo(int x, int y);
    void lineRel(int dx, int dy);
    void line(int x1, int y1, int x2, int y2);

    // Outline in colour and line style.
    void rectangle(int left, int top, int right, int bottom);
    // Filled in the fill style, no outline.
    void bar(int left, int top, int right, int bottom);
    // Filled front face, outlined, with a depth drawn up and to the right;
    // withTop draws the top face as well.
    void bar3d(int left, int top, int right, int bottom, int depth, bool withTop);
    // Lines from point to point (close it by repeating the first point).
    void drawPoly(std::span<const Point> points);
    // Inside in the fill style, then the closed outline in colour and line style.
    void fillPoly(std::span<const Point> points);

    // Angles in degrees, counter-clockwise from 3 o'clock. Curves use the
    // line thickness but not the pattern.
    void circle(int x, int y, int radius);
    void arc(int x, int y, int startAngle, int endAngle, int radius);
    void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
    void fillEllipse(int x, int y, int xRadius, int yRadius);
    void pieSlice(int x, int y, int startAngle, int endAngle, int radius);
    void sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);

    // Fills the region around (x, y) bounded by the border colour (and the
    // viewport when clipping) in the fill style.
    void floodFill(int x, int y, int borderColor);

    void putPixel(int x, int y, int color);
    // 0 outside the screen.
    int getPixel(int x, int y) const;

    // Text. Character size 1..10 (0 is taken as 4 for the stroked fonts and 1
    // for the bitmap font); the bitmap font is 8x8 pixels per size unit.
    void setTextStyle(int font, int direction, int charSize);
    void setTextJustify(int horizontal, int vertical);
    const TextSettings& textSettings() const { return state_.text; }
    // At the current position; left-justified horizontal text advances it.
    void outText(std::string_view text);
    void outTextXY(int x, int y, std::string_view text);
    // Extent along and across the writing direction.
    int textWidth(std::string_view text) const;
    int textHeight(std::string_view text) const;
    // The screen box a text is given (inclusive, before clipping).
    struct TextBox {
        int64_t left, top, right, bottom;
    };
    // Told of every text written from now on, with its box; for checks of
    // where texts go. An empty watcher stops it.
    using TextWatcher = std::function<void(const TextBox&, std::string_view)>;
    void watchText(TextWatcher watcher) { textWatcher_ = std::move(watcher); }

    // Bytes of a 16-colour planar image of the area (four planes of
    // ceil(width / 8) bytes per row, plus a 6-byte header), or
    // IMAGE_TOO_LARGE when that is 64 KB or more.
    static uint16_t imageSize(int left, int top, int right, int bottom);
    // Copies the area (cut to the screen) into the image; false when nothing is on screen.
    bool getImage(int left, int top, int right, int bottom, Image& into) const;
    // Puts the image with its top-left corner at (left, top), clipped like drawing.
    void putImage(int left, int top, const Image& image, int op = PUT_COPY);

private:
    struct Clip {
        int left, top, right, bottom;  // screen pixels, inclusive
    };
    Clip clipRect() const;
    Clip visibleViewport() const;
    int64_t screenX(int64_t x) const;
    int64_t screenY(int64_t y) const;

    // Helpers in screen pixels, all clipped; they leave markChanged to the caller.
    void plot(int64_t sx, int64_t sy, int color);
    void plotWide(int64_t sx, int64_t sy, int color, bool acrossX, bool acrossY);
    // The same within a clip rectangle computed once for many pixels.
    void plotIn(const Clip& c, int64_t sx, int64_t sy, int color);
    void plotWideIn(const Clip& c, int64_t sx, int64_t sy, int color, bool acrossX, bool acrossY);
    void rasterLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, bool thick, int color);
    void styledLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2);  // viewport pixels, colour and line style
    bool fillBit(int64_t sx, int64_t sy) const;
    void fillSpan(int64_t sy, int64_t sx1, int64_t sx2);
    void curveOutline(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
    void curveFill(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
    void radius(int x, int y, int angle, int xRadius, int yRadius);
    double strokeScale() const;
    void drawBitmapText(int64_t left, int64_t top, std::string_view text);
    void drawStrokeText(int64_t left, int64_t top, std::string_view text);

    Framebuffer& target_;
    const FontSet* fonts_;
    PainterState state_;
    TextWatcher textWatcher_;
};

}  // namespace tavrel
