/*
 * Renders characters of an outline font into fixed-size cells on alpha sheets and packs the result
 * as one font file plus run-length TGA images. `Build` takes each code through its slot, its
 * Unicode value and a FreeType bitmap to the next free cell, then hands the collected records to
 * `EncodeLfd` and the sheets to `encodeTga`. Everything stays in memory in `Output` until
 * `WriteFiles` puts it on disk, so `Build` has to succeed first. A glyph's index in the record
 * list also decides its sheet and cell, and the slot table maps codes to that index.
 */
#include "fonttool.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/lfd_format.h"

namespace FontTool {
namespace {

using LfdFormat::kNoGlyph;
using LfdFormat::kSlotCount;

// Stores the low byte first. The vector must already reach `at + 1`, since nothing is grown here.
void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = static_cast<uint8_t>(x & 0xFF);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// Converts one Shift_JIS code to a Unicode code point; false when CP932 has no mapping.
class Cp932 {
public:
    // Naming the byte order in UTF-32LE keeps iconv from emitting a byte order mark, so one
    // character is exactly four bytes. Opening can fail, so `ok()` must be checked before
    // `toUnicode`.
    Cp932() : cd_(iconv_open("UTF-32LE", "CP932")) {}
    ~Cp932() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    bool toUnicode(uint16_t code, uint32_t* cp) {
        char in[2];
        size_t inLeft;
        if (code < 0x100) {
            in[0] = static_cast<char>(code);
            inLeft = 1;
        } else {
            // The lead byte goes first: 0x82A0 is passed as 0x82, 0xA0.
            in[0] = static_cast<char>(code >> 8);
            in[1] = static_cast<char>(code & 0xFF);
            inLeft = 2;
        }
        uint8_t outBuf[8] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(outBuf);
        size_t outLeft = sizeof outBuf;
        // Resets the converter, so a conversion that failed earlier cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
        // Accepts just one code point for the whole code; leftover input or a longer result counts
        // as no mapping.
        if (inLeft != 0 || sizeof outBuf - outLeft != 4) return false;
        *cp = outBuf[0] | (outBuf[1] << 8) | (outBuf[2] << 16) | (static_cast<uint32_t>(outBuf[3]) << 24);
        return true;
    }

private:
    iconv_t cd_;
};

// Colour is white throughout and the glyph shape lives in the alpha channel alone. Packets are
// built row by row, so none crosses a row boundary.
std::vector<uint8_t> encodeTga(const std::vector<uint8_t>& alpha, int width, int height) {
    std::vector<uint8_t> t(18, 0);
    t[2] = 10;  // run-length true colour
    t[12] = static_cast<uint8_t>(width & 0xFF);
    t[13] = static_cast<uint8_t>(width >> 8);
    t[14] = static_cast<uint8_t>(height & 0xFF);
    t[15] = static_cast<uint8_t>(height >> 8);
    t[16] = 32;
    t[17] = 0x28;  // top row first, 8 alpha bits
    auto pixel = [&](uint8_t a) {
        t.push_back(255);
        t.push_back(255);
        t.push_back(255);
        t.push_back(a);
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = alpha.data() + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 128 && row[x + run] == row[x]) ++run;
            if (run >= 2) {
                // The top bit marks a run and the low seven bits hold its length minus one, hence
                // the limit of 128. Five equal pixels give 0x84.
                t.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
                pixel(row[x]);
                x += run;
                continue;
            }
            // A raw packet up to the next run of two or more.
            int n = 1;
            while (x + n < width && n < 128 && !(x + n + 1 < width && row[x + n] == row[x + n + 1])) ++n;
            // With the top bit clear, the count minus one announces literal pixels. For the alphas
            // 7, 9, 9 this packet holds only the 7, and the next pass packs the two 9s as a run.
            t.push_back(static_cast<uint8_t>(n - 1));
            for (int k = 0; k < n; ++k) pixel(row[x + k]);
            x += n;
        }
    }
    return t;
}

// Creates each level in turn: "a/b" makes "a", then "a/b". A leading slash leaves `cur` empty and
// is skipped, and a level that exists already is no error.
bool makeDir(const std::string& dir) {
    if (dir.empty()) return true;
    std::string cur;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < dir.size()) cur.push_back(dir[i]);
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing flushes buffered data, so its failure counts as a write failure. It stands first in
    // the condition so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

std::string DefaultFontPath() { return "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"; }

// Order matters, because `Build` gives a slot to the first code that claims it. Unassigned codes
// are listed as well and drop out there when the conversion refuses them.
std::vector<uint16_t> DefaultCodes() {
    std::vector<uint16_t> codes;
    for (int c = 0x20; c <= 0x7E; ++c) codes.push_back(static_cast<uint16_t>(c));
    for (int c = 0xA1; c <= 0xDF; ++c) codes.push_back(static_cast<uint16_t>(c));
    auto addLead = [&](int lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) codes.push_back(static_cast<uint16_t>(lead * 256 + trail));
    };
    for (int lead = 0x81; lead <= 0x9F; ++lead) addLead(lead);
    for (int lead = 0xE0; lead <= 0xEF; ++lead) addLead(lead);
    for (int lead = 0xFA; lead <= 0xFC; ++lead) addLead(lead);  // 0xF0-0xF9 is the user-defined area
    return codes;
}

uint16_t SlotOfCode(uint16_t code) { return LfdFormat::SlotOfCode(code); }

std::vector<uint8_t> EncodeLfd(const LfdImage& image) {
    using namespace LfdFormat;
    const size_t sheets = image.sheetNames.size();
    // The glyph records follow the sheet names directly, so their start moves with the number of
    // sheets.
    const size_t glyphsAt = kSheetNamesOffset + kSheetNameSize * sheets;
    std::vector<uint8_t> v(glyphsAt + kGlyphRecordSize * image.glyphs.size(), 0);
    std::memcpy(v.data(), image.magic.data(), std::min<size_t>(image.magic.size(), 4));
    v[4] = static_cast<uint8_t>(image.fontSize);
    v[5] = static_cast<uint8_t>(sheets);
    put16(v, 6, static_cast<uint16_t>(image.sheetWidth));
    put16(v, 8, static_cast<uint16_t>(image.sheetHeight));
    put16(v, 10, static_cast<uint16_t>(image.glyphCount));
    for (int i = 0; i < kSlotCount; ++i) {
        const size_t at = static_cast<size_t>(i);
        // Missing entries must be written as `kNoGlyph`; the buffer's zeros would point them at
        // glyph 0, a valid index.
        put16(v, kSlotTableOffset + 2 * at, at < image.slotTable.size() ? image.slotTable[at] : kNoGlyph);
    }
    for (size_t s = 0; s < sheets; ++s) {
        const std::string& name = image.sheetNames[s];
        std::memcpy(v.data() + kSheetNamesOffset + kSheetNameSize * s, name.data(),
                    std::min(name.size(), kSheetNameSize));
    }
    for (size_t i = 0; i < image.glyphs.size(); ++i) {
        const LfdGlyph& g = image.glyphs[i];
        const size_t at = glyphsAt + kGlyphRecordSize * i;
        v[at] = g.sheet;
        v[at + 1] = g.xOffset;
        v[at + 2] = g.cellWidth;
        v[at + 3] = g.metric;
        put16(v, at + 4, g.left);
        put16(v, at + 6, g.top);
        put16(v, at + 8, g.right);
        put16(v, at + 10, g.bottom);
    }
    return v;
}

bool Build(const Options& options, Output* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    *out = Output{};
    const int size = options.fontSize;
    // The size is stored in a single byte of the header, which sets the upper limit.
    if (size < 4 || size > 255) return fail("font size must be 4 to 255 pixels");
    // The two extra pixels keep neighbouring glyphs apart. Size 16 gives a pitch of 18, so a sheet
    // 1024 wide holds 56 cells per row, and a square one 3136 in all.
    const int pitch = size + 2;
    // At least one cell must fit, or `perSheet` would be zero and the divisions below would fail.
    // The upper bound comes from the 16-bit fields in the file.
    if (options.sheetWidth < pitch || options.sheetHeight < pitch || options.sheetWidth > 65535 ||
        options.sheetHeight > 65535)
        return fail("sheet too small or too large for the font size");
    const int perRow = options.sheetWidth / pitch;
    const int perSheet = perRow * (options.sheetHeight / pitch);

    Cp932 conv;
    if (!conv.ok()) return fail("iconv has no CP932 conversion");

    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return fail("FreeType did not start");
    FT_Face face = nullptr;
    const std::string path = options.fontPath.empty() ? DefaultFontPath() : options.fontPath;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return fail("cannot open font " + path);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    // FreeType metrics are in 1/64 pixel, so the shift gives whole pixels.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);

    std::vector<uint16_t> slotTable(kSlotCount, kNoGlyph);
    std::vector<LfdGlyph> glyphs;
    std::vector<std::vector<uint8_t>> sheetAlpha;
    const std::vector<uint16_t> codes = options.codes.empty() ? DefaultCodes() : options.codes;

    for (uint16_t code : codes) {
        const uint16_t slot = SlotOfCode(code);
        if (slot == kNoGlyph || slotTable[slot] != kNoGlyph) continue;  // no slot, or taken by an earlier code
        uint32_t cp = 0;
        if (!conv.toUnicode(code, &cp)) continue;
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 means the font has no glyph for the character; a space is let through even then.
        if (index == 0 && cp != 0x20) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
        // Index 0xFFFF is the empty-slot mark, so the last usable glyph index is 0xFFFE.
        if (glyphs.size() >= 0xFFFF) break;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;

        const int n = static_cast<int>(glyphs.size());
        // With 56 cells per row and 3136 per sheet, glyph 3200 lands on sheet 1 in cell 64: column
        // 8, row 1, so `cx` is 144 and `cy` 18.
        const int sheet = n / perSheet;
        if (sheet >= 32) {  // the rest would be left out without a word
            FT_Done_Face(face);
            FT_Done_FreeType(lib);
            return fail("the characters do not fit on 32 sheets: use larger sheets");
        }
        if (sheet >= static_cast<int>(sheetAlpha.size()))
            sheetAlpha.emplace_back(static_cast<size_t>(options.sheetWidth) * options.sheetHeight, 0);
        const int cell = n % perSheet;
        const int cx = (cell % perRow) * pitch;
        const int cy = (cell / perRow) * pitch;

        const int bitmapLeft = g->bitmap_left;
        const int xOffset = std::clamp(bitmapLeft, 0, 255);
        // A glyph reaching left of its origin loses those columns: a `bitmapLeft` of -2 gives
        // offset 0 and skips two.
        const int skipCols = bitmapLeft < 0 ? -bitmapLeft : 0;
        // Stopping at `pitch - 1` leaves at least one empty column before the next cell.
        const int width = std::clamp(static_cast<int>(bm.width) - skipCols, 0, pitch - 1);
        // With an ascender of 14 and a bitmap top of 12, drawing starts at row 2.
        const int rowTop = ascender - g->bitmap_top;  // where the bitmap's first row lands in the cell
        std::vector<uint8_t>& alpha = sheetAlpha[sheet];
        for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
            const int y = rowTop + r;
            // Rows outside the line height are cut, so they cannot spill into the cell above or
            // below.
            if (y < 0 || y >= size) continue;
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
            for (int c = 0; c < width; ++c) {
                uint8_t a = 0;
                // Grey bitmaps hold one byte per pixel, mono ones one bit with the leftmost pixel
                // highest: column 10 is byte 1, mask 0x20.
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    a = src[c + skipCols];
                else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    a = (src[(c + skipCols) >> 3] & (0x80 >> ((c + skipCols) & 7))) ? 255 : 0;
                alpha[static_cast<size_t>(cy + y) * options.sheetWidth + cx + c] = a;
            }
        }
        LfdGlyph p{};
        p.sheet = static_cast<uint8_t>(sheet);
        p.xOffset = static_cast<uint8_t>(xOffset);
        p.cellWidth = static_cast<uint8_t>(std::clamp(static_cast<int>(g->advance.x >> 6), 0, 255));
        p.metric = static_cast<uint8_t>(std::clamp(g->bitmap_top, 0, 255));
        p.left = static_cast<uint16_t>(cx);
        p.top = static_cast<uint16_t>(cy);
        // Right and bottom are exclusive: one past the last column and row.
        p.right = static_cast<uint16_t>(cx + width);
        p.bottom = static_cast<uint16_t>(cy + size);
        // The slot is claimed only now, so a code skipped above leaves it free for a later code
        // that shares it.
        slotTable[slot] = static_cast<uint16_t>(n);
        glyphs.push_back(p);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (glyphs.empty()) return fail("the font has none of the requested characters");

    LfdImage image;
    image.fontSize = size;
    image.sheetWidth = options.sheetWidth;
    image.sheetHeight = options.sheetHeight;
    image.glyphCount = static_cast<int>(glyphs.size());
    for (size_t s = 0; s < sheetAlpha.size(); ++s) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%02zu", options.sheetPrefix.c_str(), s);
        std::string n(name);
        // Keeps a zero byte at the end of the 32-byte name field, which `EncodeLfd` would
        // otherwise fill completely.
        if (n.size() > 31) return fail("sheet prefix too long");
        image.sheetNames.push_back(n);
        out->sheetNames.push_back(n);
        out->sheets.push_back(encodeTga(sheetAlpha[s], options.sheetWidth, options.sheetHeight));
    }
    image.slotTable = std::move(slotTable);
    image.glyphs = std::move(glyphs);
    out->lfd = EncodeLfd(image);
    out->glyphCount = image.glyphCount;
    return true;
}

// Stops at the first failure and leaves the files already written in place. An empty `outDir`
// means the current directory.
bool WriteFiles(const Output& out, const std::string& outDir, const std::string& lfdName, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!makeDir(outDir)) return fail("cannot create " + outDir);
    const std::string base = outDir.empty() ? std::string() : outDir + "/";
    if (!writeFile(base + lfdName, out.lfd)) return fail("cannot write " + base + lfdName);
    for (size_t s = 0; s < out.sheets.size(); ++s) {
        const std::string path = base + out.sheetNames[s] + ".tga";
        if (!writeFile(path, out.sheets[s])) return fail("cannot write " + path);
    }
    return true;
}

}  // namespace FontTool
