#pragma once

#include <cstdint>

namespace tavrel {

class Graphics;
class WindowSystem;

// A screen area in percent: x from the left edge, y from the bottom edge.
struct ScreenArea {
    float left = 0;
    float bottom = 0;
    float right = 100;
    float top = 100;
};

// A pixel position relative to a window's viewport.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// A rectangle of screen pixels, both ends included.
struct ScreenBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A rectangle of the screen placed in percent, with its own world
// coordinates (0 to 100 both ways unless set), a frame and a fill. It becomes
// the graphics viewport when activated. Placing needs running graphics;
// before that the window stays unplaced and is placed on first activation.
class Viewport {
public:
    Viewport(WindowSystem& windows, float left, float bottom, float right, float top, bool clip);
    Viewport(WindowSystem& windows, const ScreenArea& area, bool clip);
    virtual ~Viewport() = default;
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    void place(float left, float bottom, float right, float top, bool clip);
    void place(const ScreenArea& area, bool clip);
    // Both x values first. An empty range is widened by 1 to either side.
    void setWorld(float left, float right, float bottom, float top);

    // Makes the window the viewport; false when it already is (nothing is
    // changed then) or when it cannot be placed.
    virtual bool activate();

    void setFrame(int style, int thickness, int color);
    void setFill(int pattern, int color);
    // Thickness 1 is a thin, 3 a thick frame, above 3 a double frame.
    void drawFrame(bool filled);
    void drawFrame(int style, int thickness, int color, bool filled);
    // Unframed: the whole viewport to the background colour. Framed: the
    // inside only, then the frame outline.
    void clear(bool framed);

    // Screen extents truncated to whole pixels.
    void screenSize(int& width, int& height) const;
    // World coordinates to pixels relative to the viewport.
    PixelPoint toPixel(float x, float y) const;
    int toPixelX(float x) const;
    int toPixelY(float y) const;
    // The placed window on the screen.
    ScreenBox screenBox() const { return {left_, top_, right_, bottom_}; }

    bool placed() const { return placed_; }
    int64_t id() const { return id_; }
    const ScreenArea& area() const { return area_; }
    int16_t left() const { return left_; }
    int16_t bottom() const { return bottom_; }
    int16_t right() const { return right_; }
    int16_t top() const { return top_; }
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float worldLeft() const { return worldLeft_; }
    float worldBottom() const { return worldBottom_; }
    float worldRight() const { return worldRight_; }
    float worldTop() const { return worldTop_; }
    int16_t frameColor() const { return frameColor_; }
    int16_t fillColor() const { return fillColor_; }
    // The colour the window's lines are drawn on; a filled frame sets it.
    int16_t background() const { return background_; }
    void setBackground(int16_t color) { background_ = color; }
    void setLinePattern(uint16_t pattern) { linePattern_ = pattern; }

protected:
    // Called after every placement that computed the pixel rectangle.
    virtual void onPlaced() {}
    WindowSystem& windows() { return windows_; }
    Graphics& graphics();

private:
    void computeScales();
    void drawOutline(bool filled);

    WindowSystem& windows_;
    bool placed_ = false;
    float worldLeft_ = 0, worldBottom_ = 0, worldRight_ = 100, worldTop_ = 100;
    float scaleX_ = 0, scaleY_ = 0;
    ScreenArea area_;
    int16_t left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
    int16_t width_ = 0, height_ = 0;
    bool clip_ = true;
    int64_t id_;
    int16_t frameColor_ = 15;
    int16_t lineStyle_ = 0;
    int16_t thickness_ = 1;
    uint16_t linePattern_ = 0xFFFF;
    int16_t fillColor_ = 0;
    int16_t fillPattern_ = 1;
    int16_t background_ = 0;
};

}  // namespace tavrel
