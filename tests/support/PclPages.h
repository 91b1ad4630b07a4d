#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::testing {

// One printed page of a PCL raster stream: its set-up commands (the text
// after ESC '*') and its raster rows as printed dots.
struct PclPage {
    std::vector<std::string> setup;
    std::vector<std::vector<bool>> rows;

    // The dot at a position of a row; rows end in white beyond their data.
    bool dot(std::size_t row, std::size_t column) const {
        return row < rows.size() && column < rows[row].size() && rows[row][column];
    }
};

// The pages of a stream of raster jobs ("ESC*...Y ... ESC*r1A", rows
// "ESC*b<n>W" and data, "ESC*rB" and a form feed). ok is false, with the
// offset of the first byte that does not fit this shape, when the stream is
// malformed.
struct PclDecoding {
    bool ok = true;
    std::size_t badOffset = 0;
    std::vector<PclPage> pages;
};

inline PclDecoding decodePclPages(std::string_view bytes) {
    constexpr char ESC = 27;
    PclDecoding result;
    std::size_t at = 0;
    const auto fail = [&] {
        result.ok = false;
        result.badOffset = at;
        return result;
    };
    // A command: ESC '*', lower-case letters and digits, ended by an upper-case letter.
    const auto command = [&](std::string& text) {
        if (at + 2 > bytes.size() || bytes[at] != ESC || bytes[at + 1] != '*') return false;
        std::size_t end = at + 2;
        while (end < bytes.size() && !(bytes[end] >= 'A' && bytes[end] <= 'Z')) ++end;
        if (end == bytes.size()) return false;
        text.assign(bytes.substr(at + 2, end + 1 - (at + 2)));
        at = end + 1;
        return true;
    };
    while (at < bytes.size()) {
        PclPage page;
        std::string text;
        for (;;) {  // set-up up to the start of raster graphics
            if (!command(text)) return fail();
            page.setup.push_back(text);
            if (text == "r1A") break;
        }
        for (;;) {
            const std::size_t start = at;
            if (!command(text)) return fail();
            if (text == "rB") break;
            // A row: "b" and the byte count as exactly two digits, then "W".
            if (text.size() != 4 || text[0] != 'b' || text[3] != 'W' || text[1] < '0' || text[1] > '9' ||
                text[2] < '0' || text[2] > '9') {
                at = start;
                return fail();
            }
            const std::size_t length = static_cast<std::size_t>((text[1] - '0') * 10 + (text[2] - '0'));
            if (at + length > bytes.size()) return fail();
            std::vector<bool> dots;
            for (std::size_t i = 0; i < length; ++i) {
                const auto byte = static_cast<uint8_t>(bytes[at + i]);
                for (int bit = 7; bit >= 0; --bit) dots.push_back(((byte >> bit) & 1) != 0);
            }
            at += length;
            page.rows.push_back(std::move(dots));
        }
        if (at >= bytes.size() || bytes[at] != '\f') return fail();
        ++at;
        result.pages.push_back(std::move(page));
    }
    return result;
}

}  // namespace tavrel::testing
