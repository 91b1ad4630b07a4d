#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/FileOperations.h"
#include "core/Keyboard.h"
#include "ui/raster/ColorScheme.h"
#include "ui/raster/FontSearchPath.h"
#include "ui/raster/Painter.h"
#include "ui/raster/PointerTargets.h"

namespace tavrel {

class Framebuffer;
class FontSet;
class Image;
class MessageSink;
class ScreenshotKeyFilter;
class KeyboardKeySource;

// Adapter classes as the display detection reports them.
inline constexpr uint8_t ADAPTER_CGA = 0;
inline constexpr uint8_t ADAPTER_EGA = 1;
inline constexpr uint8_t ADAPTER_VGA = 2;
inline constexpr uint8_t ADAPTER_HERC = 3;
inline constexpr uint8_t ADAPTER_MONO = 4;
inline constexpr uint8_t ADAPTER_EGA_MONO = 5;
inline constexpr uint8_t ADAPTER_COMPAQ = 6;
inline constexpr uint8_t ADAPTER_UNKNOWN = 7;

// Display drivers a detection can report; the framebuffer is always VGA.
enum class DisplayDriver { CGA, MCGA, EGA, EGA64, EGA_MONO, IBM8514, HERC_MONO, ATT400, VGA, PC3270, NONE, DETECTION_ERROR };

// Adapter class of a detected display driver.
uint8_t adapterClassOf(DisplayDriver driver);

// The state of the graphics layer.
struct GraphicsState {
    uint8_t adapterClass = ADAPTER_VGA;
    bool monochrome = false;
    int16_t activePage = 0;
    int16_t drawColor = 15;
    int16_t backColor = 0;
    std::string driverPath;          // font directory searched first; empty: none
    KeySource* keySource = nullptr;  // null: keys straight from the keyboard
    bool ready = false;
    float maxX = 640.0f;
    float maxY = 480.0f;
};

// The graphics layer every screen draws through: starts and ends graphics,
// keeps the drawing state, wraps the painter's primitives with the toolkit's
// argument order (rectangles as left, bottom, right, top with bottom the
// larger y), reads echoed line input, and makes screen copies (PCL hard copy,
// PNG). All coordinates are pixels relative to the current viewport.
//
// Every key the program reads goes through keys(): key code 183 saves the
// screen as the next free tvrNNNN.png and is not passed on.
class Graphics {
public:
    // The framebuffer, the keyboard, the console and the file operations are
    // not owned. Console lines are what a text console would show (start-up
    // failures, screen copies that could not be written).
    Graphics(Framebuffer& screen, Keyboard& keyboard, MessageSink& console,
             FileOperations& files = systemFileOperations());
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    const GraphicsState& state() const { return state_; }
    bool ready() const { return state_.ready; }
    float maxX() const { return state_.maxX; }
    float maxY() const { return state_.maxY; }
    bool monochrome() const { return state_.monochrome; }
    Painter& painter() { return painter_; }
    Framebuffer& framebuffer() { return screen_; }
    // What the pointer means while a key is awaited: the waiting widget
    // offers it (see OfferedTargets), a backend reads it.
    PointerTargets& pointerTargets() { return pointerTargets_; }

    // Start-up: makes the program directory the font directory when it holds
    // the fonts, detects the adapter (monochrome scheme for MONO, EGA MONO and
    // UNKNOWN), then initGraphics.
    bool locateGraphicsDriver(const std::string& programDirectory);
    // Loads the fonts; on failure posts "Error initializing graphic: <reason>"
    // on the console and returns false.
    bool initGraphics();
    void closeGraphics();
    uint8_t detectAdapter();
    // What detectAdapter reports; VGA unless a test or a setting says otherwise.
    void setDisplayDriver(DisplayDriver driver) { displayDriver_ = driver; }
    void setDriverPath(std::string_view path) { state_.driverPath = std::string(path); }
    void setFontSearchPath(FontSearchPath path) { fontSearchPath_ = std::move(path); }

    // Keys.
    void setKeySource(KeySource* source);
    KeySource& keys();

    // Colours and styles.
    void setActivePage(int page) { state_.activePage = static_cast<int16_t>(page); }
    int activePage() const { return state_.activePage; }
    void setDrawColor(int color);
    void setColors(int color, int background);
    void setFillStyle(int pattern, int color);
    void setLineStyle(int style, int thickness, uint16_t pattern);
    void setTextStyle(int font, int direction, int size, int horizontal, int vertical);
    ColorScheme& colorScheme() { return *colorScheme_; }
    // Draws with the given scheme (not owned) from now on, so that the
    // settings and the screen share one; it must outlive the graphics.
    void shareColorScheme(ColorScheme& scheme) { colorScheme_ = &scheme; }
    void applyColorScheme(bool monochrome);

    // Drawing.
    void moveTo(int x, int y, bool relative);
    void lineTo(int x, int y, bool relative);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawBar(int left, int bottom, int right, int top, int depth, bool withTop);
    void drawRectangle(int left, int bottom, int right, int top, bool filled);
    void drawArc(int x, int y, int radius, int startAngle, int endAngle, bool filled);
    void drawEllipse(int x, int y, int xRadius, int yRadius, int startAngle, int endAngle, bool filled);
    void drawPolygon(std::span<const Point> points, bool filled);
    void floodFill(int x, int y, int borderColor);
    void putPixel(int x, int y) { putPixel(x, y, state_.drawColor); }
    void putPixel(int x, int y, int color);
    int getPixel(int x, int y) const;
    void drawText(int x, int y, std::string_view text);
    // Sets the style with left and bottom justification and the colour: the
    // text's bottom-left corner lies at (x, y).
    void drawStyledText(int x, int y, std::string_view text, int color, int direction, int font, int size);
    int textWidth(std::string_view text) const;
    int textHeight(std::string_view text) const;
    void setViewport(int left, int bottom, int right, int top, bool clip);
    void clearViewport();

    // Screen images.
    uint16_t imageSize(int left, int bottom, int right, int top) const;
    bool getImage(int left, int bottom, int right, int top, Image& into) const;
    void putImage(int left, int bottom, int right, int top, const Image& image);

    // Line input echoed at (x, y): Backspace wipes the last character in the
    // erase colour, Enter or line feed ends, and so does the limit-th
    // character. Keys from space to '~' are drawn, others stored silently.
    std::string inputText(int x, int y, int limit, int textColor, int eraseColor);

    // Screen copies.
    // PCL raster hard copy of the area (screen pixels, inclusive, whatever the
    // viewport), appended to the print file. False,
    // with a console line, when the file cannot be written.
    bool printScreen(int x1, int y1, int x2, int y2, bool rotated);
    void setPrintFile(std::filesystem::path file) { printFile_ = std::move(file); }
    const std::filesystem::path& printFile() const { return printFile_; }
    // The whole screen as the next free tvrNNNN.png in the screenshot
    // directory (default: the current directory).
    bool saveScreenshot();
    void setScreenshotDirectory(std::filesystem::path directory) { screenshotDirectory_ = std::move(directory); }

private:
    Framebuffer& screen_;
    MessageSink& console_;
    FileOperations& files_;
    GraphicsState state_;
    ColorScheme ownColorScheme_;
    ColorScheme* colorScheme_ = &ownColorScheme_;
    DisplayDriver displayDriver_ = DisplayDriver::VGA;
    FontSearchPath fontSearchPath_;
    std::unique_ptr<FontSet> fonts_;
    Painter painter_;
    std::unique_ptr<KeyboardKeySource> keyboardSource_;
    std::unique_ptr<ScreenshotKeyFilter> keyFilter_;
    PointerTargets pointerTargets_;
    std::filesystem::path printFile_ = "tvrprint.pcl";
    std::filesystem::path screenshotDirectory_ = ".";
};

}  // namespace tavrel
