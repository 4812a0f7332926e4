#include "fonttool.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace FontTool {
namespace {

constexpr int kSlotCount = 12844;
constexpr size_t kSheetNamesOffset = 12 + 2 * kSlotCount;
constexpr uint16_t kNone = 0xFFFF;

void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = static_cast<uint8_t>(x & 0xFF);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// Converts one Shift_JIS code to a Unicode code point; false when CP932 has no mapping.
class Cp932 {
public:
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
            in[0] = static_cast<char>(code >> 8);
            in[1] = static_cast<char>(code & 0xFF);
            inLeft = 2;
        }
        uint8_t outBuf[8] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(outBuf);
        size_t outLeft = sizeof outBuf;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
        if (inLeft != 0 || sizeof outBuf - outLeft != 4) return false;
        *cp = outBuf[0] | (outBuf[1] << 8) | (outBuf[2] << 16) | (static_cast<uint32_t>(outBuf[3]) << 24);
        return true;
    }

private:
    iconv_t cd_;
};

struct Placed {
    uint8_t sheet, xOffset, cellWidth, metric;
    uint16_t left, top, right, bottom;
};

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
                t.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
                pixel(row[x]);
                x += run;
                continue;
            }
            // A raw packet up to the next run of two or more.
            int n = 1;
            while (x + n < width && n < 128 && !(x + n + 1 < width && row[x + n] == row[x + n + 1])) ++n;
            t.push_back(static_cast<uint8_t>(n - 1));
            for (int k = 0; k < n; ++k) pixel(row[x + k]);
            x += n;
        }
    }
    return t;
}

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
    return std::fclose(f) == 0 && ok;
}

}  // namespace

std::string DefaultFontPath() { return "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"; }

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

uint16_t SlotOfCode(uint16_t code) {
    if (code < 0x100) return code;
    if (code >= 0x8041 && code <= 0x9FFF) return static_cast<uint16_t>(code - 0x8041);
    if (code >= 0xC082 && code <= 0xEEFF) return static_cast<uint16_t>(code - 0xC082);
    if (code >= 0xEF00 && code <= 0xFC4E) return static_cast<uint16_t>(code - 0xCA23);
    return kNone;
}

bool Build(const Options& options, Output* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    *out = Output{};
    const int size = options.fontSize;
    if (size < 4 || size > 255) return fail("font size must be 4 to 255 pixels");
    const int pitch = size + 2;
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
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);

    std::vector<uint16_t> slotTable(kSlotCount, kNone);
    std::vector<Placed> glyphs;
    std::vector<std::vector<uint8_t>> sheetAlpha;
    const std::vector<uint16_t> codes = options.codes.empty() ? DefaultCodes() : options.codes;

    for (uint16_t code : codes) {
        const uint16_t slot = SlotOfCode(code);
        if (slot == kNone || slotTable[slot] != kNone) continue;  // no slot, or taken by an earlier code
        uint32_t cp = 0;
        if (!conv.toUnicode(code, &cp)) continue;
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0 && cp != 0x20) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
        if (glyphs.size() >= 0xFFFF) break;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;

        const int n = static_cast<int>(glyphs.size());
        const int sheet = n / perSheet;
        if (sheet >= 32) break;
        if (sheet >= static_cast<int>(sheetAlpha.size()))
            sheetAlpha.emplace_back(static_cast<size_t>(options.sheetWidth) * options.sheetHeight, 0);
        const int cell = n % perSheet;
        const int cx = (cell % perRow) * pitch;
        const int cy = (cell / perRow) * pitch;

        const int bitmapLeft = g->bitmap_left;
        const int xOffset = std::clamp(bitmapLeft, 0, 255);
        const int skipCols = bitmapLeft < 0 ? -bitmapLeft : 0;
        const int width = std::clamp(static_cast<int>(bm.width) - skipCols, 0, pitch - 1);
        const int rowTop = ascender - g->bitmap_top;  // where the bitmap's first row lands in the cell
        std::vector<uint8_t>& alpha = sheetAlpha[sheet];
        for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
            const int y = rowTop + r;
            if (y < 0 || y >= size) continue;
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
            for (int c = 0; c < width; ++c) {
                uint8_t a = 0;
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    a = src[c + skipCols];
                else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    a = (src[(c + skipCols) >> 3] & (0x80 >> ((c + skipCols) & 7))) ? 255 : 0;
                alpha[static_cast<size_t>(cy + y) * options.sheetWidth + cx + c] = a;
            }
        }
        Placed p{};
        p.sheet = static_cast<uint8_t>(sheet);
        p.xOffset = static_cast<uint8_t>(xOffset);
        p.cellWidth = static_cast<uint8_t>(std::clamp(static_cast<int>(g->advance.x >> 6), 0, 255));
        p.metric = static_cast<uint8_t>(std::clamp(g->bitmap_top, 0, 255));
        p.left = static_cast<uint16_t>(cx);
        p.top = static_cast<uint16_t>(cy);
        p.right = static_cast<uint16_t>(cx + width);
        p.bottom = static_cast<uint16_t>(cy + size);
        slotTable[slot] = static_cast<uint16_t>(n);
        glyphs.push_back(p);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (glyphs.empty()) return fail("the font has none of the requested characters");

    const size_t sheets = sheetAlpha.size();
    std::vector<uint8_t>& lfd = out->lfd;
    lfd.assign(kSheetNamesOffset + 32 * sheets + 12 * glyphs.size(), 0);
    std::memcpy(lfd.data(), "LFD", 4);
    lfd[4] = static_cast<uint8_t>(size);
    lfd[5] = static_cast<uint8_t>(sheets);
    put16(lfd, 6, static_cast<uint16_t>(options.sheetWidth));
    put16(lfd, 8, static_cast<uint16_t>(options.sheetHeight));
    put16(lfd, 10, static_cast<uint16_t>(glyphs.size()));
    for (int i = 0; i < kSlotCount; ++i) put16(lfd, 12 + 2 * i, slotTable[i]);
    for (size_t s = 0; s < sheets; ++s) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%02zu", options.sheetPrefix.c_str(), s);
        std::string n(name);
        if (n.size() > 31) return fail("sheet prefix too long");
        std::memcpy(lfd.data() + kSheetNamesOffset + 32 * s, n.data(), n.size());
        out->sheetNames.push_back(n);
        out->sheets.push_back(encodeTga(sheetAlpha[s], options.sheetWidth, options.sheetHeight));
    }
    const size_t recs = kSheetNamesOffset + 32 * sheets;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Placed& p = glyphs[i];
        const size_t at = recs + 12 * i;
        lfd[at] = p.sheet;
        lfd[at + 1] = p.xOffset;
        lfd[at + 2] = p.cellWidth;
        lfd[at + 3] = p.metric;
        put16(lfd, at + 4, p.left);
        put16(lfd, at + 6, p.top);
        put16(lfd, at + 8, p.right);
        put16(lfd, at + 10, p.bottom);
    }
    out->glyphCount = static_cast<int>(glyphs.size());
    return true;
}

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
