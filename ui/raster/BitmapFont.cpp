/*
 * Reads PSF console fonts into a table of 8x8 glyphs indexed by byte code. load gets the file's
 * bytes, gunzipped when zlib is built in and capped near MAX_FILE_BYTES. parse then reads the
 * version 1 or 2 header and rejects anything but 8x8 glyphs of one byte a row, or a glyph area
 * shorter than the glyph count needs. When the font carries a unicode table after its glyphs,
 * parse uses it to pick the glyph for each code point below 256. Codes without a glyph borrow the
 * '?' glyph, except control codes below 32, which stay blank.
 */
#include "ui/raster/BitmapFont.h"

#ifdef TAVREL_HAVE_ZLIB
#include <zlib.h>
#else
#include <fstream>
#endif

#include <map>
#include <vector>

namespace tavrel {
namespace {

// Reading stops once at least this many bytes are held, so a larger file reaches the parser cut
// short.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
// Marks both a code with no glyph and a malformed UTF-8 sequence; being above 255, it is never
// stored in the table.
constexpr uint32_t NO_GLYPH = 0xFFFFFFFF;

// The caller checks that bytes[at..at+3] exist before calling.
uint32_t readLe32(std::span<const uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The glyph area starts at glyphOffset and holds glyphCount glyphs of glyphBytes each; utf8Table
// tells how a table that follows the glyphs is encoded.
struct PsfLayout {
    std::size_t glyphOffset = 0;
    uint32_t glyphCount = 0;
    uint32_t glyphBytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasTable = false;
    bool utf8Table = false;
};

// The version 1 header fixes the width at 8 and takes both height and glyph bytes from its fourth
// byte. Bit 0 of its mode byte selects 512 glyphs instead of 256, and bits 1-2 announce a table.
// The version 2 header is read as little-endian words, and only bit 0 of its flags word is used.
bool readLayout(std::span<const uint8_t> bytes, PsfLayout& layout, std::string& error) {
    if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
        layout.glyphOffset = 4;
        layout.glyphCount = (bytes[2] & 0x01) ? 512 : 256;
        layout.glyphBytes = bytes[3];
        layout.width = 8;
        layout.height = bytes[3];
        layout.hasTable = (bytes[2] & 0x06) != 0;
        return true;
    }
    if (bytes.size() >= 32 && readLe32(bytes, 0) == 0x864AB572) {
        layout.glyphOffset = readLe32(bytes, 8);
        layout.hasTable = (readLe32(bytes, 12) & 1) != 0;
        layout.utf8Table = true;
        layout.glyphCount = readLe32(bytes, 16);
        layout.glyphBytes = readLe32(bytes, 20);
        layout.height = readLe32(bytes, 24);
        layout.width = readLe32(bytes, 28);
        return true;
    }
    error = "not a PSF console font";
    return false;
}

// Decodes one UTF-8 sequence at bytes[at]; advances at. 0xFFFFFFFF when malformed.
uint32_t decodeUtf8(std::span<const uint8_t> bytes, std::size_t& at, std::size_t end) {
    uint8_t lead = bytes[at++];
    // The lead byte sets the number of continuation bytes. For example, with 0xC3 0xA9, extra is 1
    // and value is 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9. A stray continuation byte or a
    // lead of 0xF8 or more yields NO_GLYPH.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return NO_GLYPH;
    uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A sequence cut off by end or by a non-continuation byte fails, with at left on that
        // byte, so the caller resumes there.
        if (at >= end || (bytes[at] & 0xC0) != 0x80) return NO_GLYPH;
        value = (value << 6) | (bytes[at++] & 0x3F);
    }
    return value;
}

// Maps code points below 256 to glyph numbers from the font's unicode table.
std::map<uint32_t, uint32_t> readTable(std::span<const uint8_t> bytes, std::size_t at, const PsfLayout& layout) {
    std::map<uint32_t, uint32_t> table;
    // Glyph numbers follow the order of the entry lists, each ended by 0xFF (UTF-8) or 0xFFFF
    // (16-bit). Running out of bytes leaves later glyphs unmapped.
    for (uint32_t glyph = 0; glyph < layout.glyphCount && at < bytes.size(); ++glyph) {
        // After a sequence marker (0xFE or 0xFFFE), the entries up to the terminator spell a
        // combined character rather than a single code point, so none of them is mapped.
        bool inSequence = false;
        while (at < bytes.size()) {
            uint32_t value;
            if (layout.utf8Table) {
                if (bytes[at] == 0xFF) { ++at; break; }
                if (bytes[at] == 0xFE) { ++at; inSequence = true; continue; }
                value = decodeUtf8(bytes, at, bytes.size());
            } else {
                // A single trailing byte cannot hold a 16-bit entry, so it ends the table.
                if (at + 1 >= bytes.size()) { at = bytes.size(); break; }
                value = bytes[at] | (bytes[at + 1] << 8);
                at += 2;
                if (value == 0xFFFF) break;
                if (value == 0xFFFE) { inSequence = true; continue; }
            }
            // emplace keeps the first glyph listed when several claim one code point. A malformed
            // UTF-8 value is NO_GLYPH and never passes the < 256 test.
            if (!inSequence && value < 256) table.emplace(value, glyph);
        }
    }
    return table;
}

}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::parse(std::span<const uint8_t> bytes, std::string& error) {
    PsfLayout layout;
    if (!readLayout(bytes, layout, error)) return nullptr;
    // Only 8-pixel glyphs with 8 bytes each are accepted, so each row is exactly one byte.
    if (layout.width != SIZE || layout.height != SIZE || layout.glyphBytes != SIZE) {
        error = "not an 8x8 font";
        return nullptr;
    }
    // Dividing the remaining bytes, rather than multiplying the count, keeps the check from
    // overflowing. For example, 2080 bytes with offset 32 hold (2080 - 32) / 8 = 256 glyphs, which
    // is enough for a count of 256.
    if (layout.glyphCount == 0 || layout.glyphCount > 65536 || layout.glyphOffset > bytes.size() ||
        (bytes.size() - layout.glyphOffset) / SIZE < layout.glyphCount) {
        error = "truncated font file";
        return nullptr;
    }
    std::map<uint32_t, uint32_t> table;
    // The unicode table starts right after the last glyph.
    if (layout.hasTable) table = readTable(bytes, layout.glyphOffset + std::size_t{layout.glyphCount} * SIZE, layout);

    // Without a table, a code is its own glyph number; with one, only mapped codes have glyphs.
    // Table values are always below glyphCount, so every number returned lies inside the checked
    // glyph area.
    auto glyphNumber = [&](uint32_t code) -> uint32_t {
        if (!layout.hasTable) return code < layout.glyphCount ? code : NO_GLYPH;
        auto found = table.find(code);
        return found == table.end() ? NO_GLYPH : found->second;
    };
    auto font = std::make_unique<BitmapFont>();
    // If the font has no '?', fallback is NO_GLYPH too, and unmapped codes of 32 and above also
    // stay blank.
    uint32_t fallback = glyphNumber('?');
    for (uint32_t code = 0; code < 256; ++code) {
        uint32_t number = glyphNumber(code);
        if (number == NO_GLYPH && code >= 32) number = fallback;
        if (number == NO_GLYPH) continue;  // control codes without a glyph stay blank
        const uint8_t* source = bytes.data() + layout.glyphOffset + std::size_t{number} * SIZE;
        std::copy(source, source + SIZE, font->glyphs_[code].begin());
    }
    return font;
}

namespace {

#ifdef TAVREL_HAVE_ZLIB
// The file's bytes, uncompressed when it is gzip-compressed.
bool readFontFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string& error) {
    // gzopen also reads files that are not gzip-compressed, passing their bytes through unchanged,
    // so both .psf.gz and plain .psf files load here.
    gzFile input = gzopen(file.c_str(), "rb");
    if (input == nullptr) {
        error = "cannot open " + file.string();
        return false;
    }
    uint8_t chunk[4096];
    int count;
    // The cap is checked after each read, so the chunk read once the cap is reached is dropped,
    // and that last read counts as success.
    while ((count = gzread(input, chunk, sizeof chunk)) > 0 && bytes.size() < MAX_FILE_BYTES)
        bytes.insert(bytes.end(), chunk, chunk + count);
    gzclose(input);
    // A negative count is a read error; zero is the end of the file.
    if (count < 0) error = "cannot read " + file.string();
    return count >= 0;
}
#else
// The file's bytes as they are: a build without zlib reads uncompressed fonts only.
bool readFontFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        error = "cannot open " + file.string();
        return false;
    }
    char chunk[4096];
    // A short final read fails the stream but leaves gcount set, so the partial chunk is still
    // appended; the next read gets nothing and ends the loop.
    while (input.read(chunk, sizeof chunk) || input.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + input.gcount());
        if (bytes.size() >= MAX_FILE_BYTES) break;
    }
    if (input.bad()) error = "cannot read " + file.string();
    // Leading gzip magic bytes mean a compressed font this build cannot unpack, so it is reported
    // here rather than passed to parse.
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)
        error = file.string() + ": compressed, and this build reads uncompressed fonts only";
    // Success means no error was recorded above, which requires error to be empty on entry.
    return error.empty();
}
#endif

}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::load(const std::filesystem::path& file, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readFontFile(file, bytes, error)) return nullptr;
    auto font = parse(bytes, error);
    // Read errors already name the file; parse errors get the path prefixed here.
    if (!font) error = file.string() + ": " + error;
    return font;
}

}  // namespace tavrel
