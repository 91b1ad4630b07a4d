/*
 * Packs a framebuffer area into a PCL raster stream at one bit per pixel. pclHardCopy sends the
 * set-up commands for the chosen orientation, reads each raster row into a byte buffer with its
 * first pixel in the high bit, and hands it to rasterRow, which frames it; the end command and a
 * form feed close the stream.
 */
#include "ui/raster/PclHardCopy.h"

#include <string_view>

#include "ui/raster/Framebuffer.h"

namespace tavrel {
namespace {

constexpr uint8_t ESC = 27;
constexpr std::size_t MAX_ROW_BYTES = 80;

void command(std::vector<uint8_t>& out, std::string_view text) {
    out.push_back(ESC);
    out.push_back('*');
    out.insert(out.end(), text.begin(), text.end());
}

void rasterRow(std::vector<uint8_t>& out, const std::vector<uint8_t>& row) {
    std::size_t length = row.size();
    while (length > 0 && row[length - 1] == 0) --length;
    // Two decimal digits, which the 80-byte cap keeps within 00..80.
    out.insert(out.end(), {ESC, '*', 'b', static_cast<uint8_t>('0' + length / 10),
                           static_cast<uint8_t>('0' + length % 10), 'W'});
    out.insert(out.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

std::vector<uint8_t> pclHardCopy(const Framebuffer& screen, int x1, int y1, int x2, int y2, bool rotated) {
    std::vector<uint8_t> out;
    const int paper = screen.pixel(0, 0);
    static constexpr std::string_view UPRIGHT_SETUP[] = {"p280x170Y", "t100R", "r0F", "r1A"};
    static constexpr std::string_view ROTATED_SETUP[] = {"p180x220Y", "t75R", "r0F", "r1A"};
    for (std::string_view text : rotated ? ROTATED_SETUP : UPRIGHT_SETUP) command(out, text);

    // A raster row: pixels along one screen row, or one column read upward.
    const int rowCount = rotated ? x2 - x1 + 1 : y2 - y1 + 1;
    const int rowPixels = rotated ? y2 - y1 + 1 : x2 - x1 + 1;
    // Clamped to 0..640; a reversed area gives a negative row count and no rows at all.
    const int usedPixels = rowPixels < 0 ? 0 : (rowPixels > static_cast<int>(MAX_ROW_BYTES * 8) ? static_cast<int>(MAX_ROW_BYTES * 8) : rowPixels);
    std::vector<uint8_t> row;
    for (int r = 0; r < rowCount; ++r) {
        row.assign(static_cast<std::size_t>((usedPixels + 7) / 8), 0);
        for (int i = 0; i < usedPixels; ++i) {
            int color = rotated ? screen.pixel(x1 + r, y2 - i) : screen.pixel(x1 + i, y1 + r);
            // Pixel i sets bit 7 - i % 8 of byte i / 8: i = 9 sets 0x40 in byte 1.
            if (color != paper) row[static_cast<std::size_t>(i / 8)] |= static_cast<uint8_t>(0x80 >> (i % 8));
        }
        rasterRow(out, row);
    }
    command(out, "rB");
    out.push_back(12);
    return out;
}

}  // namespace tavrel
