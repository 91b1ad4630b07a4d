/*
 * Implements the graphics layer on top of a Painter drawing into the framebuffer. Start-up runs
 * locateGraphicsDriver, which may put the program directory first in the font search and switch to
 * the monochrome scheme. It then runs initGraphics, which loads the fonts, hands them to the
 * painter and copies the painter's reset colours and extent into state_. Drawing calls forward to
 * the painter, swapping the toolkit's left, bottom, right, top order into left, top, right,
 * bottom. Keys pass through a filter that can save a screenshot, and screen copies go out through
 * the file operations.
 */
#include "ui/raster/Graphics.h"

#include <string_view>

#include "core/KeyCodes.h"
#include "core/MessageSink.h"
#include "core/OutputFile.h"
#include "ui/raster/FontSet.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Image.h"
#include "ui/raster/PclHardCopy.h"
#include "ui/raster/PixelMath.h"
#include "ui/raster/PngWriter.h"
#include "ui/raster/ScreenshotKeyFilter.h"

namespace tavrel {

// MCGA counts as monochrome and NONE as Compaq; IBM8514, ATT400, PC3270 and DETECTION_ERROR fall
// to the default and report UNKNOWN.
uint8_t adapterClassOf(DisplayDriver driver) {
    switch (driver) {
        case DisplayDriver::CGA: return ADAPTER_CGA;
        case DisplayDriver::EGA:
        case DisplayDriver::EGA64: return ADAPTER_EGA;
        case DisplayDriver::VGA: return ADAPTER_VGA;
        case DisplayDriver::HERC_MONO: return ADAPTER_HERC;
        case DisplayDriver::MCGA: return ADAPTER_MONO;
        case DisplayDriver::EGA_MONO: return ADAPTER_EGA_MONO;
        case DisplayDriver::NONE: return ADAPTER_COMPAQ;
        default: return ADAPTER_UNKNOWN;
    }
}

// keyFilter_ is declared after keyboardSource_, so the source exists when the filter is built
// around it. The filter's callback calls saveScreenshot on this object.
Graphics::Graphics(Framebuffer& screen, Keyboard& keyboard, MessageSink& console, FileOperations& files)
    : screen_(screen),
      console_(console),
      files_(files),
      fontSearchPath_(FontSearchPath::fromEnvironment()),
      painter_(screen),
      keyboardSource_(std::make_unique<KeyboardKeySource>(keyboard)),
      keyFilter_(std::make_unique<ScreenshotKeyFilter>(*keyboardSource_, [this] { saveScreenshot(); })) {
    detectAdapter();
}

Graphics::~Graphics() = default;

// The program directory is used only when it holds the compressed bitmap file. The monochrome flag
// is only ever set here, never cleared, and the monochrome scheme overwrites whichever scheme is
// shared.
bool Graphics::locateGraphicsDriver(const std::string& programDirectory) {
    std::error_code error;
    if (!programDirectory.empty() &&
        std::filesystem::is_regular_file(std::filesystem::path(programDirectory) / FontSet::BITMAP_FILE, error))
        setDriverPath(programDirectory);
    uint8_t adapter = detectAdapter();
    if (adapter == ADAPTER_MONO || adapter == ADAPTER_EGA_MONO || adapter == ADAPTER_UNKNOWN) {
        state_.monochrome = true;
        applyColorScheme(true);
    }
    return initGraphics();
}

bool Graphics::initGraphics() {
    // The copy is taken so that repeated calls do not prepend the driver path again and again.
    FontSearchPath searchPath = fontSearchPath_;
    if (!state_.driverPath.empty()) searchPath.prepend(state_.driverPath);
    std::string error;
    auto fonts = FontSet::load(searchPath, error);
    if (!fonts) {
        console_.postMessage("Error initializing graphic: " + error);
        return false;
    }
    // Fonts are replaced only on success; after a failure, fonts loaded earlier stay in use.
    fonts_ = std::move(fonts);
    painter_.setFonts(fonts_.get());
    painter_.reset();
    painter_.clearScreen();
    // State is read back from the painter after reset, so drawColor, backColor and the extent
    // match what the painter really uses.
    state_.drawColor = static_cast<int16_t>(painter_.color());
    state_.backColor = static_cast<int16_t>(painter_.backgroundColor());
    state_.maxX = static_cast<float>(Painter::maxX());
    state_.maxY = static_cast<float>(Painter::maxY());
    state_.ready = true;
    return true;
}

void Graphics::closeGraphics() {
    state_.ready = false;
    // The painter drops its pointer before the fonts are freed, so it never holds a dangling one.
    painter_.setFonts(nullptr);
    fonts_.reset();
}

uint8_t Graphics::detectAdapter() {
    state_.adapterClass = adapterClassOf(displayDriver_);
    return state_.adapterClass;
}

void Graphics::setKeySource(KeySource* source) {
    state_.keySource = source;
    // Null falls back to the keyboard; either way, keys still pass through the screenshot filter.
    keyFilter_->setSource(source ? *source : static_cast<KeySource&>(*keyboardSource_));
}

KeySource& Graphics::keys() { return *keyFilter_; }

// state_.drawColor and the painter are kept in step; putPixel without a colour relies on the
// former.
void Graphics::setDrawColor(int color) {
    state_.drawColor = static_cast<int16_t>(color);
    painter_.setColor(color);
}

void Graphics::setColors(int color, int background) {
    setDrawColor(color);
    painter_.setBackgroundColor(background);
    state_.backColor = static_cast<int16_t>(background);
}

void Graphics::setFillStyle(int pattern, int color) { painter_.setFillStyle(pattern, color); }

// Arguments are reordered to the painter's style, pattern, thickness.
void Graphics::setLineStyle(int style, int thickness, uint16_t pattern) {
    painter_.setLineStyle(style, pattern, thickness);
}

void Graphics::setTextStyle(int font, int direction, int size, int horizontal, int vertical) {
    painter_.setTextStyle(font, direction, size);
    painter_.setTextJustify(horizontal, vertical);
}

// Writes through the pointer, so a scheme shared by shareColorScheme is overwritten too.
void Graphics::applyColorScheme(bool monochrome) { *colorScheme_ = ColorScheme::forScheme(monochrome); }

void Graphics::moveTo(int x, int y, bool relative) {
    if (relative)
        painter_.moveRel(x, y);
    else
        painter_.moveTo(x, y);
}

void Graphics::lineTo(int x, int y, bool relative) {
    if (relative)
        painter_.lineRel(x, y);
    else
        painter_.lineTo(x, y);
}

void Graphics::drawLine(int x1, int y1, int x2, int y2) { painter_.line(x1, y1, x2, y2); }

// A depth of 0 draws a flat bar; any other depth draws a 3D bar, with its top face only when
// withTop is set.
void Graphics::drawBar(int left, int bottom, int right, int top, int depth, bool withTop) {
    if (depth != 0)
        painter_.bar3d(left, top, right, bottom, depth, withTop);
    else
        painter_.bar(left, top, right, bottom);
}

void Graphics::drawRectangle(int left, int bottom, int right, int top, bool filled) {
    if (!filled) {
        painter_.rectangle(left, top, right, bottom);
        return;
    }
    // Filled rectangles are drawn as a four-corner polygon in bottom-left, top-left, top-right,
    // bottom-right order.
    const Point corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    painter_.fillPoly(corners);
}

void Graphics::drawArc(int x, int y, int radius, int startAngle, int endAngle, bool filled) {
    // Only exactly 0 to 360 counts as a whole circle; for example, 90 to 450 is drawn as an arc or
    // pie slice.
    bool whole = startAngle == 0 && endAngle == 360;
    if (filled && whole)
        painter_.fillEllipse(x, y, radius, radius);
    else if (filled)
        painter_.pieSlice(x, y, startAngle, endAngle, radius);
    else if (whole)
        painter_.circle(x, y, radius);
    else
        painter_.arc(x, y, startAngle, endAngle, radius);
}

void Graphics::drawEllipse(int x, int y, int xRadius, int yRadius, int startAngle, int endAngle, bool filled) {
    if (!filled)
        painter_.ellipse(x, y, startAngle, endAngle, xRadius, yRadius);
    else if (startAngle == 0 && endAngle == 360)
        painter_.fillEllipse(x, y, xRadius, yRadius);
    else
        painter_.sector(x, y, startAngle, endAngle, xRadius, yRadius);
}

void Graphics::drawPolygon(std::span<const Point> points, bool filled) {
    if (filled)
        painter_.fillPoly(points);
    else
        painter_.drawPoly(points);
}

void Graphics::floodFill(int x, int y, int borderColor) { painter_.floodFill(x, y, borderColor); }

void Graphics::putPixel(int x, int y, int color) { painter_.putPixel(x, y, color); }

int Graphics::getPixel(int x, int y) const { return painter_.getPixel(x, y); }

void Graphics::drawText(int x, int y, std::string_view text) { painter_.outTextXY(x, y, text); }

// The style and colour set here stay in effect for later drawing.
void Graphics::drawStyledText(int x, int y, std::string_view text, int color, int direction, int font, int size) {
    setTextStyle(font, direction, size, JUSTIFY_LEFT, JUSTIFY_BOTTOM);
    setDrawColor(color);
    painter_.outTextXY(x, y, text);
}

int Graphics::textWidth(std::string_view text) const { return painter_.textWidth(text); }

int Graphics::textHeight(std::string_view text) const { return painter_.textHeight(text); }

void Graphics::setViewport(int left, int bottom, int right, int top, bool clip) {
    painter_.setViewport(left, top, right, bottom, clip);
}

void Graphics::clearViewport() { painter_.clearViewport(); }

uint16_t Graphics::imageSize(int left, int bottom, int right, int top) const {
    return Painter::imageSize(left, top, right, bottom);
}

bool Graphics::getImage(int left, int bottom, int right, int top, Image& into) const {
    return painter_.getImage(left, top, right, bottom, into);
}

// The image is placed by its top-left corner; bottom and right are ignored, and pixels are copied
// over what is there.
void Graphics::putImage(int left, int /*bottom*/, int /*right*/, int top, const Image& image) {
    painter_.putImage(left, top, image, PUT_COPY);
}

std::string Graphics::inputText(int x, int y, int limit, int textColor, int eraseColor) {
    std::string text;
    const int savedColor = painter_.color();
    // Backspace moves the pen back by the erased character's width before redrawing it in the
    // erase colour, so the same cells are overwritten.
    int64_t penX = x;  // wide: the pen may pass the end of the int range
    auto drawCharacter = [&](char c, int color) {
        painter_.setColor(color);
        painter_.outTextXY(clampToInt(penX), y, std::string_view(&c, 1));
    };
    auto drawn = [](char c) { return c >= ' ' && c <= '~'; };
    // A limit of 0 or less returns an empty string without reading a key; for example, with limit
    // 3, the keys a, b, c return "abc" with no Enter.
    while (static_cast<int>(text.size()) < limit) {
        KeyCode key = keys().getKey();
        if (key == KEY_BACKSPACE && !text.empty()) {
            char last = text.back();
            text.pop_back();
            // Characters that were stored silently took no room on the screen.
            if (drawn(last)) {
                penX -= painter_.textWidth(std::string_view(&last, 1));
                drawCharacter(last, eraseColor);
            }
            continue;
        }
        if (key == KEY_ENTER || key == '\n') break;
        // The key code is cut to a char before it is stored.
        char c = static_cast<char>(key);
        text.push_back(c);
        if (drawn(c)) {
            drawCharacter(c, textColor);
            penX += painter_.textWidth(std::string_view(&c, 1));
        }
    }
    // The caller's colour is restored, since the echo changes it for each character.
    painter_.setColor(savedColor);
    return text;
}

bool Graphics::printScreen(int x1, int y1, int x2, int y2, bool rotated) {
    const std::vector<uint8_t> bytes = pclHardCopy(screen_, x1, y1, x2, y2, rotated);
    OutputFile out(files_);
    // Append mode lets successive hard copies gather in one print file.
    if (out.open(printFile_.string(), OutputFile::Mode::APPEND) &&
        out.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) && out.finish())
        return true;
    console_.postMessage("Cannot print the screen: " + out.error());
    return false;
}

bool Graphics::saveScreenshot() {
    std::filesystem::path file = nextScreenshotPath(screenshotDirectory_);
    // This preset text is the message when no free screenshot name is found.
    std::string error = "no free screenshot name";
    if (!file.empty() && writeScreenPng(file, screen_, error, files_)) return true;
    console_.postMessage("Cannot save the screen: " + error);
    return false;
}

}  // namespace tavrel
