/*
 * Paints the sheets of a picture set in plain shapes and turns the finished pixels into PNG bytes.
 * drawSheet sizes a clear image, lays down the base picture for the entry's look, then the entry's
 * regions, its flat cells and the extra pictures; later paint covers earlier, so that order
 * matters. Region drawing is a dispatch by shape, and the larger shapes hand on to functions of
 * their own. Words go through label and labelWidth, which share one font held for the whole
 * process. useLabelFont has to fill that font before drawSheet runs, or words outside ASCII are
 * left out. encodePng depends on none of this and takes any image whose buffer matches its size.
 */
#include "pictures.h"

#include "canvas.h"
#include "sheet_extras.h"

#include <iconv.h>
#include <png.h>

#include "base/lfd_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace standin {

namespace {

// ---------------------------------------------------------------- PNG

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the vector that writePng gave to png_set_write_fn. libpng calls this many
    // times for one picture, so the bytes are appended, not assigned.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Bytes in a vector need no flushing, but the function must exist: given a null one, libpng falls
// back to its own flush, which would treat the io pointer as a FILE.
void flushNothing(png_structp) {}

// libpng reports errors by longjmp, so this function holds no object with a destructor.
bool writePng(std::vector<uint8_t>* out, int width, int height, png_bytep* rows) {
    // With null handlers libpng uses its default ones: an error prints a message and jumps to the
    // setjmp point below. Until that point is set, only the two create calls run, and they report
    // failure by returning null.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        // The info struct does not exist yet, so only the write struct is given back here.
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns 0 when first passed; an error in any later libpng call lands here again with
    // another value. It therefore has to stand before the calls that set up and write the picture.
    // Bytes written before the error stay in `out`, and encodePng clears them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    // Eight bits a channel with alpha makes four bytes a pixel, which is the layout the row
    // pointers from encodePng step through.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    // Flat colours pack well without row filters, and trying them all costs most of the time.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    // libpng keeps just this pointer, it copies no rows. The pointer table and the pixels must
    // outlive png_write_png, which writes header, rows and end in one go.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---------------------------------------------------------------- the labels' font

// The stand-in font as the game reads it: the slot table, the glyphs and their sheets' alpha.
struct LabelFont {
    // Height of the font in pixels, byte 4 of font.lfd. label uses it to centre the text against
    // the height of the 3 x 5 glyphs.
    int size = 0;
    // Indexed by the slot that LfdFormat::SlotOfCode gives for a character code; the value is an
    // index into glyphs and may lie past its end, which glyphOf checks.
    std::vector<uint16_t> slots;
    // One glyph's place on its sheet and its spacing. right and bottom are exclusive, so a glyph
    // with left 10 and right 18 is 8 pixels wide. xOffset shifts the pixels within the cell, and
    // cellWidth is how far the next glyph moves on, whatever the width of the pixels.
    struct Glyph {
        int sheet, xOffset, cellWidth, left, top, right, bottom;
    };
    std::vector<Glyph> glyphs;
    // One size for all sheets, taken from the font's header; a sheet picture of another size makes
    // the font fail to load.
    int sheetWidth = 0, sheetHeight = 0;
    // A pixel's alpha is at y * sheetWidth + x, top row first. Colour is dropped, as the text
    // brings its own.
    std::vector<std::vector<uint8_t>> alpha;  // one a sheet
};

// The one font of the process, made empty at the first call. While it is empty glyphOf finds
// nothing, so text in the font has width 0 and draws nothing.
LabelFont& labelFont() {
    static LabelFont font;
    return font;
}

// Reads a file into memory. A file that can't be opened and a file with no bytes both give an
// empty vector; the callers reject either through their own size checks.
std::vector<uint8_t> readWhole(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    // fread returns 0 at the end of the file as well as on a read error, so both end the loop, and
    // what was read up to then is returned.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// The alpha of a run-length or plain 32-bit TGA picture, top row first; empty when it is not one.
std::vector<uint8_t> tgaAlpha(const std::vector<uint8_t>& t, int width, int height) {
    // The size test comes first because the header's 18 bytes are indexed right after it. Byte 2
    // is the picture type, 10 for run-length and 2 for plain true colour, and byte 16 the bits in
    // a pixel.
    if (t.size() < 18 || (t[2] != 10 && t[2] != 2) || t[16] != 32) return {};
    // Width and height are stored low byte first: the bytes 0 and 2 make 0 + 256 * 2 = 512. They
    // must equal the size in the font's header, since the glyph rectangles were checked against
    // that one.
    if (t[12] + 256 * t[13] != width || t[14] + 256 * t[15] != height) return {};
    // Bit 0x20 of the descriptor byte says the rows run from top to bottom; without it the first
    // row stored is the lowest.
    const bool topFirst = (t[17] & 0x20) != 0;
    std::vector<uint8_t> a(static_cast<size_t>(width) * height, 0);
    // The pixels follow the 18 header bytes and an optional text field whose length is byte 0. `n`
    // counts the pixels done so far, in file order.
    size_t at = 18 + t[0], n = 0;
    const size_t total = a.size();
    // Stores the next pixel in file order at its place with the top row first. In a picture 4 wide
    // and 3 high stored bottom up, pixel 1 is in file row 0, so it goes to row 2 and index 2 * 4 +
    // 1 = 9. It checks no bounds: each caller tests n < total first.
    auto put = [&](uint8_t v) {
        const size_t y = n / width, x = n % width;
        a[(topFirst ? y : height - 1 - y) * width + x] = v;
        ++n;
    };
    while (n < total && at < t.size()) {
        // In a run-length picture this is a packet header: the low seven bits are the pixel count
        // less one and the top bit marks a run. 0x83 repeats the next pixel 4 times, while 0x03 is
        // followed by 4 separate pixels.
        const uint8_t h = t[at++];
        const size_t count = (h & 0x7F) + 1u;
        if (t[2] == 10 && (h & 0x80)) {
            // A run whose pixel is cut off ends the loop with n below total, which gives the empty
            // result at the end.
            if (at + 4 > t.size()) break;
            // Pixels are stored blue, green, red, alpha, so the alpha is the fourth byte. A run
            // takes up just one stored pixel, however many it fills.
            for (size_t i = 0; i < count && n < total; ++i) put(t[at + 3]);
            at += 4;
        } else {
            // A plain picture has no packet headers. The byte just taken as one is the pixel's
            // first byte, so the position steps back, and one pixel is read for each turn of the
            // outer loop.
            const size_t raw = t[2] == 10 ? count : 1;
            if (t[2] == 2) --at;
            for (size_t i = 0; i < raw && n < total && at + 4 <= t.size(); ++i, at += 4) put(t[at + 3]);
        }
    }
    // A result is handed out only when every pixel has been filled. The empty vector also stands
    // for a wrong type or size, so useLabelFont needs a single test.
    return n == total ? a : std::vector<uint8_t>{};
}

// The CP932 codes of a UTF-8 string, one a character (two-byte codes high byte first).
std::vector<uint16_t> cp932Codes(const std::string& utf8) {
    // Any failure below returns this empty list, and the label then has no width and no pixels
    // instead of a wrong text.
    std::vector<uint16_t> codes;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return codes;
    std::string in = utf8;
    // Each CP932 character takes at most two bytes and no more than its UTF-8 form does, so twice
    // the input leaves room to spare.
    std::vector<char> out(in.size() * 2 + 8);
    char* ip = in.data();
    char* op = out.data();
    // iconv moves both pointers and lowers both counts as it works. Afterwards `op` marks the end
    // of the converted bytes, and the rest of `out` is unused.
    size_t il = in.size(), ol = out.size();
    // A string that iconv can't convert gives no codes at all, not the part before the trouble.
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok) return codes;
    for (const char* p = out.data(); p < op; ++p) {
        const uint8_t b = static_cast<uint8_t>(*p);
        // Bytes 0x81 to 0x9F and 0xE0 to 0xFC open a two-byte character; those between, such as
        // half-width katakana, stand alone. The hiragana "a" arrives as 0x82 0xA0 and becomes
        // 0x82A0, while the letter A stays 0x41.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && p + 1 < op) {
            codes.push_back(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(p[1])));
            ++p;
        } else {
            codes.push_back(b);
        }
    }
    return codes;
}

// Goes from code to slot to glyph and gives null when either step leads nowhere: no slot for the
// code, a slot past the table, or a glyph number past the list. The pointer aims into the shared
// font, so it is good only until useLabelFont puts in another one.
const LabelFont::Glyph* glyphOf(uint16_t code) {
    const LabelFont& f = labelFont();
    const uint16_t slot = LfdFormat::SlotOfCode(code);
    if (slot == LfdFormat::kNoGlyph || slot >= f.slots.size()) return nullptr;
    const uint16_t g = f.slots[slot];
    return g < f.glyphs.size() ? &f.glyphs[g] : nullptr;
}

// True as soon as one byte lies outside ASCII, and the whole string then goes to the font. The
// cast is needed because char may be signed, and a negative value would fail the test against
// 0x80.
bool inGameLanguage(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char ch) { return static_cast<uint8_t>(ch) >= 0x80; });
}

// The width of a label in the font at `scale`.
int fontTextWidth(const std::string& s, int scale) {
    // A code without a glyph adds nothing, and fontText skips the same codes, so a label centred
    // by this width sits where it should.
    int w = 0;
    for (uint16_t code : cp932Codes(s))
        if (const LabelFont::Glyph* g = glyphOf(code)) w += g->cellWidth * scale;
    return w;
}

// A label in the font, each glyph's pixels blended in `col` at `scale`, with a dark shadow.
void fontText(Canvas& c, int x0, int y0, const std::string& s, Rgb col, int scale) {
    // Draws the whole text twice: first in the dark shadow colour one pixel right and down, then
    // in its own colour. Finishing all shadows first keeps one glyph's shadow from darkening the
    // glyph beside it. The shadow stays one pixel off at any scale.
    const LabelFont& f = labelFont();
    for (int pass = 0; pass < 2; ++pass) {
        int x = x0 + (pass ? 0 : 1);
        const int y = y0 + (pass ? 0 : 1);
        for (uint16_t code : cp932Codes(s)) {
            const LabelFont::Glyph* g = glyphOf(code);
            if (!g) continue;
            // No check on the sheet number or the rectangle is made here or below; useLabelFont
            // has refused any font in which a glyph reaches outside its sheet.
            const std::vector<uint8_t>& sheet = f.alpha[g->sheet];
            for (int gy = g->top; gy < g->bottom; ++gy)
                for (int gx = g->left; gx < g->right; ++gx) {
                    const int a = sheet[static_cast<size_t>(gy) * f.sheetWidth + gx];
                    if (!a) continue;
                    // Each font pixel becomes a square of scale by scale pixels, all with the same
                    // alpha, so enlarged text keeps hard steps.
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            c.blend(x + (g->xOffset + gx - g->left) * scale + sx, y + (gy - g->top) * scale + sy,
                                    pass ? col : Rgb{10, 12, 24}, a);
                }
            // The step is the cell's width, not that of the drawn pixels, and must stay the same
            // sum that fontTextWidth makes.
            x += g->cellWidth * scale;
        }
    }
}

// The font's scale for words that would be drawn in the 3 x 5 glyphs at `scale`.
int fontScale(int scale) { return scale >= 5 ? std::max(1, (scale + 1) / 3) : 1; }

// Words in the 3 x 5 glyphs, or in the font when they are in the game's language (about as
// high as the glyphs at `scale`).
void label(Canvas& c, int x, int y, const std::string& s, Rgb col, int scale, bool shadow = true) {
    // ASCII text needs no font file and takes this way out. The choice between the two ways must
    // match the one in labelWidth.
    if (!inGameLanguage(s)) {
        if (shadow)
            c.shadowed(x, y, s, col, scale);
        else
            c.text(x, y, s, col, scale);
        return;
    }
    // Without a loaded font these words are left out, and the rest of the picture is still drawn.
    if (labelFont().glyphs.empty()) return;
    // Below scale 5 the font keeps its own size. From there it grows by thirds: scale 5 gives (5 +
    // 1) / 3 = 2 and scale 8 gives 3. fontText draws its shadow whatever `shadow` says.
    const int fs = fontScale(scale);
    // Lines the middle of the font up with the middle of glyphs 5 * scale high. With scale 2 and a
    // font 16 high this is (10 - 16) / 2 = -3, so the text starts 3 pixels above y.
    fontText(c, x, y + (5 * scale - labelFont().size * fs) / 2, s, col, fs);
}

// Callers centre and shrink words by this number, so it has to pick the glyph set and the font
// scale just as label does.
int labelWidth(const std::string& s, int scale) {
    if (!inGameLanguage(s)) return Canvas::textWidth(s, scale);
    return fontTextWidth(s, fontScale(scale));
}

}  // namespace

// Loads font.lfd and the .tga sheets it names from one folder. All is read into a local font that
// replaces the shared one only at the very end, so a false result leaves an earlier font in use.
bool useLabelFont(const std::string& fontDir) {
    LabelFont f;
    const std::vector<uint8_t> lfd = readWhole(fontDir + "/font.lfd");
    using namespace LfdFormat;
    // Everything ahead of the sheet names can be read once this holds.
    if (lfd.size() < kSheetNamesOffset) return false;
    // Reads two bytes, low byte first: 0x34 0x12 gives 0x1234. It does not look at the file's
    // size, so the size checks must come before its use.
    const auto u16 = [&](size_t at) { return static_cast<uint16_t>(lfd[at] | lfd[at + 1] << 8); };
    f.size = lfd[4];
    const int sheets = lfd[5];
    f.sheetWidth = u16(6);
    f.sheetHeight = u16(8);
    const int count = u16(10);
    // The glyph records start right behind the sheet names, so their place depends on the number
    // of sheets.
    const size_t glyphsAt = kSheetNamesOffset + kSheetNameSize * sheets;
    // One test covers all glyph records, so the loop below needs none of its own. The counts come
    // from the file and must not be used as loop limits before it.
    if (sheets > kMaxSheets || lfd.size() < glyphsAt + kGlyphRecordSize * count) return false;
    // The glyph numbers are taken as they are; glyphOf compares them with the glyph count when a
    // character is looked up.
    for (int i = 0; i < kSlotCount; ++i) f.slots.push_back(u16(kSlotTableOffset + 2 * i));
    for (int i = 0; i < count; ++i) {
        const size_t at = glyphsAt + kGlyphRecordSize * i;
        // A record holds sheet, x offset and cell width in a byte each, skips byte 3, and then has
        // left, top, right and bottom in two bytes each from byte 4 on. The order must follow the
        // fields of Glyph, which are filled by position.
        LabelFont::Glyph g{lfd[at], lfd[at + 1], lfd[at + 2], u16(at + 4), u16(at + 6), u16(at + 8), u16(at + 10)};
        // fontText reads the sheets by these numbers with no check of its own. right and bottom
        // may equal the sheet's size because they are exclusive, and with left and top no larger
        // than them the whole rectangle is inside. One bad glyph refuses the whole font.
        if (g.sheet >= sheets || g.right > f.sheetWidth || g.bottom > f.sheetHeight || g.left > g.right ||
            g.top > g.bottom)
            return false;
        f.glyphs.push_back(g);
    }
    for (int s = 0; s < sheets; ++s) {
        const char* name = reinterpret_cast<const char*>(&lfd[kSheetNamesOffset + kSheetNameSize * s]);
        // A name that fills its field has no zero at the end, so the length is limited to the
        // field.
        const std::string sheetName(name, strnlen(name, kSheetNameSize));
        // The sheet is pushed before it is tested, so its index in alpha equals its number in the
        // file, which is what Glyph::sheet refers to.
        f.alpha.push_back(tgaAlpha(readWhole(fontDir + "/" + sheetName + ".tga"), f.sheetWidth, f.sheetHeight));
        if (f.alpha.back().empty()) return false;
    }
    // Glyph pointers handed out earlier no longer hold after this, so the font belongs in place
    // before any drawing starts.
    labelFont() = std::move(f);
    return true;
}

namespace {

// ---------------------------------------------------------------- backgrounds

struct Family {
    // Hue and saturation as hsv takes them. The drawing functions add the brightness and small
    // shifts of hue, so a world's layers stay related in colour.
    double hue, sat;
};
// The worlds' colour families: 1 to 5, 6 the sky of the shooting stage.
Family layerFamily(int world) {
    // Entry 0 repeats entry 1, so a sheet with no world of its own looks like world 1. Numbers
    // outside 0 to 6 go to the nearest end.
    static const Family kFamilies[] = {{205, 0.30}, {205, 0.30}, {38, 0.30}, {265, 0.24},
                                       {180, 0.26}, {325, 0.22}, {212, 0.34}};
    return kFamilies[std::clamp(world, 0, 6)];
}

// Hills that meet at the sheet's edge: a sum of sines whose periods divide the width.
double hillLine(int x, int width, double base, double amp, int seed) {
    // k1 (2 to 4) and k2 (5 to 8) are whole numbers of waves, so the line at x = width comes back
    // to its value at x = 0 and the sheet can repeat sideways. Seed 7 gives 3 and 8 waves. The
    // weights 0.6 and 0.4 add up to 1, which keeps the result within amp of base.
    double t = 2 * 3.14159265358979 * x / width;
    int k1 = 2 + seed % 3, k2 = 5 + seed % 4;
    return base + amp * (0.6 * std::sin(k1 * t + seed) + 0.4 * std::sin(k2 * t + 2 * seed));
}

void drawFarLayer(Canvas& c, int w, int h, int world) {
    // Every pixel is written here, so the far layer is opaque; drawNearLayer paints only its
    // hills.
    Family f = layerFamily(world);
    // The sky in four flat bands, lighter towards the horizon.
    for (int y = 0; y < h; ++y) {
        // With a height of 480, rows 0 to 119 are band 0 and rows 360 to 479 band 3, and the
        // brightness climbs from 0.22 to 0.28.
        int band = std::min(3, y * 4 / std::max(h, 1));
        Rgb sky = hsv(f.hue, f.sat, 0.22 + 0.02 * band);
        for (int x = 0; x < w; ++x) c.put(x, y, sky);
    }
    // Far mountains, a little lighter.
    Rgb hills = hsv(f.hue + 12, f.sat * 0.9, 0.31);
    for (int x = 0; x < w; ++x) {
        // A smaller number is higher up. With a height of 480 the base is 297.6 and the swing 48,
        // so the tops lie between rows 249 and 345.
        int top = static_cast<int>(hillLine(x, w, h * 0.62, h * 0.10, world));
        for (int y = std::max(top, 0); y < h; ++y) c.put(x, y, hills);
    }
    // The cell labels come last, or the hills would cover those in the lower part. Their
    // brightness of 0.27 lies within the sky's own range, so they stay faint.
    Rgb faint = hsv(f.hue, f.sat, 0.27);
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) c.label(x, y, kCell, kCell, faint);
}

void drawNearLayer(Canvas& c, int w, int h, int world) {
    Family f = layerFamily(world);
    // Above the ridge nothing is painted after this, and what lies behind the layer can show
    // there.
    c.clear(0, 0, w, h);
    Rgb body = hsv(f.hue + 24, f.sat, 0.35), ridge = hsv(f.hue + 24, f.sat * 0.8, 0.40);
    for (int x = 0; x < w; ++x) {
        // The seed is 7 on from the far layer's, so the two outlines differ. World 2 has 4 and 7
        // waves in the far layer but 2 and 6 here.
        int top = static_cast<int>(hillLine(x, w, h * 0.74, h * 0.08, world + 7));
        // The first four rows below the outline take the lighter ridge colour. Starting at 0 at
        // the least keeps the rows inside the sheet should the hill reach above it.
        for (int y = std::max(top, 0); y < h; ++y) c.put(x, y, y < top + 4 ? ridge : body);
    }
}

// An opaque picture: sky, sun and hills (family: 0 title, 1 world map, 6 dark backdrop,
// 7 night, 8 stripes; 9 and up the worlds' story pictures).
void drawLandscape(Canvas& c, int x0, int y0, int w, int h, int family) {
    // Stripes 40 pixels wide along x + y: sums 0 to 39 take colour b, 40 to 79 colour a. This
    // family has no sky or hills, so it is done here.
    if (family == 8) {  // slow diagonal stripes
        Rgb a = hsv(220, 0.35, 0.22), b = hsv(220, 0.35, 0.28);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c.put(x0 + x, y0 + y, ((x + y) / 40) % 2 ? a : b);
        return;
    }
    // The families without a fixed hue are spaced 60 apart, and their hue runs past 360: family 10
    // gives 30 + 600 = 630. hsv is handed that number as it is.
    double hue = family == 0 ? 250 : family == 1 ? 200 : family == 6 ? 190 : family == 7 ? 235 : 30 + 60 * family;
    double val = family == 6 || family == 7 ? 0.22 : 0.42;
    for (int y = 0; y < h; ++y) {
        // Six bands: with a height of 480 each is 80 rows. Each band turns the hue by 6 and adds
        // 0.04 to the brightness, so a sky starting at 0.42 ends at 0.62.
        int band = std::min(5, y * 6 / std::max(h, 1));
        Rgb sky = hsv(hue + band * 6, 0.40, val + 0.04 * band);
        for (int x = 0; x < w; ++x) c.put(x0 + x, y0 + y, sky);
    }
    // The dark backdrop is sky alone, without sun or hills.
    if (family == 6) return;
    // The disc sits 78 percent across and 28 percent down, and its radius is taken from the
    // shorter side so that it fits wide and tall pictures alike. At night it is a little dimmer.
    c.disc(x0 + w * 0.78, y0 + h * 0.28, std::min(w, h) * 0.09, hsv(45, 0.45, family == 7 ? 0.85 : 0.95));
    Rgb far = hsv(hue + 30, 0.35, val + 0.10), near = hsv(hue + 60, 0.40, val + 0.02);
    for (int x = 0; x < w; ++x) {
        // The far hills reach down to 0.70 of the height at the lowest and the near ones up to
        // 0.74 at the highest. So t2 lies below t1 in each column, and one loop from t1 down
        // paints both.
        int t1 = static_cast<int>(hillLine(x, w, h * 0.62, h * 0.08, family + 3));
        int t2 = static_cast<int>(hillLine(x, w, h * 0.80, h * 0.06, family + 5));
        for (int y = std::max(t1, 0); y < h; ++y) c.put(x0 + x, y0 + y, y >= t2 ? near : far);
    }
}

// ---------------------------------------------------------------- map chips

Rgb switchColour(int colour) {
    // The order red, blue, yellow is relied on twice: by the switch chips, whose code is the
    // index, and by the colour switches in drawThingCell.
    static const Rgb kColours[] = {{226, 62, 62}, {70, 110, 236}, {238, 200, 50}};
    return kColours[std::clamp(colour, 0, 2)];
}

void drawChip(Canvas& c, const ChipCell& cell) {
    // Two kinds of ending: a case that breaks gets its code number printed in the lower right
    // corner, and a case that returns shows none and must lift the clip itself. A new case has to
    // do one or the other, or the clip stays on for the next cell.
    const int x = cell.x, y = cell.y;
    c.clip(x, y, kCell, kCell);
    // Neighbouring codes get slightly different earth. Code 5 has hue 28 + 2 * 4 = 36 and
    // brightness 0.56 + 0.04 = 0.60.
    const Rgb dirt = hsv(28 + (cell.code % 3) * 4, 0.45, 0.56 + (cell.code % 2) * 0.04);
    const Rgb dark = shade(dirt, 0.6);
    Rgb labelInk = shade(dirt, 0.78);
    switch (cell.kind) {
        case Chip::Ground:
            c.fill(x, y, kCell, kCell, dirt);
            c.fill(x, y, kCell, 5, hsv(40, 0.50, 0.78));  // the top edge
            c.fill(x, y + 5, kCell, 1, dark);
            c.fill(x, y + kCell - 1, kCell, 1, dark);
            c.fill(x + kCell - 1, y, 1, kCell, dark);
            for (int i = 0; i < 3; ++i) {  // a few stones
                // The hash depends on the code and the stone's number alone, so a given code looks
                // the same in each run. Centres fall 6 to 31 across and 12 to 29 down, which keeps
                // the stones clear of the light top edge.
                uint64_t hsh = cellHash(cell.code, i);
                c.disc(x + 6 + static_cast<int>(hsh % 26), y + 12 + static_cast<int>((hsh >> 8) % 18), 2, dark);
            }
            break;
        case Chip::Ledge: {
            // Only the top 16 rows get paint, 10 for the plank and 6 for the brackets; the cell is
            // cleared first because plain stone lies under it.
            c.clear(x, y, kCell, kCell);
            Rgb plank = hsv(30, 0.50, 0.66);
            c.fill(x, y, kCell, 10, shade(plank, 0.45));
            c.fill(x, y + 1, kCell, 8, plank);
            c.fill(x + 1, y + 2, kCell - 2, 2, hsv(36, 0.40, 0.82));
            c.fill(x + 8, y + 10, 3, 6, shade(plank, 0.45));  // brackets
            c.fill(x + kCell - 11, y + 10, 3, 6, shade(plank, 0.45));
            labelInk = {0, 0, 0};
            c.unclip();
            return;
        }
        case Chip::Ice: {
            Rgb ice{176, 222, 246};
            c.fill(x, y, kCell, kCell, ice);
            c.fill(x, y, kCell, 3, {240, 250, 255});
            c.line(x + 8, y + 30, x + 20, y + 10, 2, {236, 248, 255});
            c.line(x + 22, y + 34, x + 32, y + 18, 2, {236, 248, 255});
            c.fill(x, y + kCell - 1, kCell, 1, {110, 160, 200});
            labelInk = {110, 160, 200};
            break;
        }
        case Chip::Spring:
            c.clear(x, y, kCell, kCell);
            c.fill(x + 4, y + 2, 32, 8, {40, 20, 20});
            c.fill(x + 5, y + 3, 30, 6, {230, 80, 60});
            // The coil is four slanted strokes that go right, left, right, left, each starting 6
            // rows below the one before.
            for (int i = 0; i < 4; ++i)
                c.line(x + 10 + (i % 2) * 20, y + 12 + i * 6, x + 30 - (i % 2) * 20, y + 15 + i * 6, 3, {190, 196, 206});
            c.fill(x + 4, y + 36, 32, 4, {90, 94, 104});
            c.unclip();
            return;
        case Chip::Spikes: {
            c.clear(x, y, kCell, kCell);
            // Codes 31 to 34 become 0 to 3, so code 33 is 2, spikes pointing left.
            int dir = cell.code - 31;  // up, down, left, right
            Rgb metal{200, 204, 214}, edge{70, 74, 88};
            for (int i = 0; i < 4; ++i) {
                // Four spikes side by side, each 10 wide, with their middles at 5, 15, 25 and 35
                // along the base.
                double a = 5 + i * 10;
                auto tri = [&](double s, double t) {  // s along the base, t from base to tip
                    double base0 = a - 5, base1 = a + 5;
                    // Half the spike's width at height t: 5 at the base, 2.5 at t = 18 and 0 at
                    // the tip, t = 36.
                    double half = (1 - t / 36.0) * 5;
                    return t >= 0 && t <= 36 && s >= (base0 + base1) / 2 - half && s <= (base0 + base1) / 2 + half;
                };
                for (int py = 0; py < kCell; ++py)
                    for (int px = 0; px < kCell; ++px) {
                        // One shape serves all four directions by swapping the axes. For spikes
                        // pointing up the lowest row, py = 39, has t = 0.5, so the base is at the
                        // bottom. For those pointing right t grows with px, so the base is on the
                        // left.
                        double s = dir < 2 ? px + 0.5 : py + 0.5;
                        double t = dir == 0 ? 39.5 - py : dir == 1 ? py + 0.5 : dir == 2 ? 39.5 - px : px + 0.5;
                        // A pixel is metal only if the points beside it and 1.5 nearer the tip are
                        // inside the spike too; otherwise it is edge. That draws the outline in
                        // the same pass.
                        if (tri(s, t)) c.put(x + px, y + py, tri(s, t + 1.5) && tri(s + 1, t) && tri(s - 1, t) ? metal : edge);
                    }
            }
            c.unclip();
            return;
        }
        case Chip::Ladder:
            c.clear(x, y, kCell, kCell);
            c.fill(x + 6, y, 4, kCell, {120, 80, 40});
            c.fill(x + 30, y, 4, kCell, {120, 80, 40});
            for (int i = 0; i < 4; ++i) c.fill(x + 6, y + 4 + i * 10, 28, 3, {170, 120, 66});
            c.unclip();
            return;
        case Chip::Hook:
            c.fill(x, y, kCell, kCell, {112, 116, 132});
            c.fill(x + 1, y + 1, kCell - 2, kCell - 2, {150, 154, 170});
            for (int py = 0; py < kCell; ++py)
                for (int px = 0; px < kCell; ++px) {
                    // Distances are measured from the middle of each pixel to the middle of the
                    // cell; those from 8 to 13 form the ring.
                    double d = std::hypot(px + 0.5 - 20, py + 0.5 - 20);
                    if (d >= 8 && d <= 13) c.put(x + px, y + py, {60, 62, 74});
                }
            labelInk = {90, 94, 110};
            break;
        case Chip::SwitchShut: {
            // For the two switch kinds cell.code is the index of the colour, so the number printed
            // on a shut block is that index.
            Rgb col = switchColour(cell.code);
            c.fill(x, y, kCell, kCell, shade(col, 0.55));
            c.fill(x + 2, y + 2, kCell - 4, kCell - 4, col);
            c.fill(x + 4, y + 4, kCell - 8, 3, shade(col, 1.25));
            c.fill(x + 12, y + 12, 16, 16, shade(col, 0.75));
            labelInk = shade(col, 0.55);
            break;
        }
        case Chip::SwitchOpen: {
            Rgb col = switchColour(cell.code);
            c.clear(x, y, kCell, kCell);
            // Runs of four pixels, painted and left out by turns: 0 to 3, 8 to 11 and so on. The
            // same i serves all four sides, so an open block is just a dashed outline on a cleared
            // cell.
            for (int i = 0; i < kCell; ++i)
                if ((i / 4) % 2 == 0) {
                    c.fill(x + i, y, 1, 2, col);
                    c.fill(x + i, y + kCell - 2, 1, 2, col);
                    c.fill(x, y + i, 2, 1, col);
                    c.fill(x + kCell - 2, y + i, 2, 1, col);
                }
            c.unclip();
            return;
        }
        case Chip::Appearing:
            c.fill(x, y, kCell, kCell, {60, 70, 120});
            c.fill(x + 2, y + 2, kCell - 4, kCell - 4, {110, 130, 210});
            c.text(x + 14, y + 10, "-", kWhite, 4);
            c.text(x + 16, y + 8, "1", kWhite, 3);
            labelInk = {60, 70, 120};
            break;
        case Chip::Vanishing:
            c.fill(x, y, kCell, kCell, {96, 84, 76});
            c.fill(x + 2, y + 2, kCell - 4, kCell - 4, {150, 132, 118});
            c.line(x + 6, y + 8, x + 18, y + 20, 2, {70, 60, 54});
            c.line(x + 18, y + 20, x + 14, y + 34, 2, {70, 60, 54});
            c.line(x + 18, y + 20, x + 34, y + 16, 2, {70, 60, 54});
            labelInk = {96, 84, 76};
            break;
        case Chip::Lock:
            c.fill(x, y, kCell, kCell, {120, 30, 30});
            c.fill(x + 2, y + 2, kCell - 4, kCell - 4, {220, 60, 60});
            c.fill(x + 14, y + 18, 12, 12, {60, 20, 20});
            c.disc(x + 20, y + 16, 6, {60, 20, 20});
            labelInk = {120, 30, 30};
            break;
        // The cell keeps the stone painted under it and still gets its code number below.
        case Chip::None:
            break;
    }
    std::string code = std::to_string(cell.code);
    // The text's width is taken off first, so numbers of one, two or three digits all end 2 pixels
    // from the right edge.
    c.text(x + kCell - 2 - Canvas::textWidth(code, 1), y + kCell - 7, code, labelInk, 1);
    c.unclip();
}

void drawMapChips(Canvas& c, int w, int h) {
    // Cells the chip table does not name: plain stone blocks.
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            // Plain stone goes over the whole sheet first. Run after the chips, this loop would
            // wipe them out.
            c.fill(x, y, kCell, kCell, {96, 98, 110});
            c.fill(x + 1, y + 1, kCell - 2, kCell - 2, {128, 130, 142});
            c.label(x, y, kCell, kCell, {96, 98, 110});
        }
    // Chips are drawn in table order, so if two entries share a cell the later one is painted over
    // the earlier.
    for (const ChipCell& cell : mapChipCells()) drawChip(c, cell);
}

// ---------------------------------------------------------------- figures

// A creature: round body with an outline, two eyes looking `facing` (-1 left, 1 right,
// 0 ahead) and feet; `kind` picks the body's shape.
void drawCreature(Canvas& c, int x0, int y0, int w, int h, Rgb body, int kind, int facing) {
    // The outline, feet and face are all worked out from the box, so one function serves small
    // enemies, bosses and the animated strips. The body is 4 pixels shorter than the box inside
    // the margins, and the feet stick out below it.
    Rgb line = shade(body, 0.28);
    int bx = x0 + kMargin, by = y0 + kMargin, bw = w - 2 * kMargin, bh = h - 2 * kMargin - 4;
    // Any kind number from 0 up is accepted and wraps round after four shapes.
    switch (kind % 4) {
        case 0: c.outlined(bx, by, bw, bh, body, line, 2, ellipse); break;
        case 1: c.outlined(bx, by, bw, bh, body, line, 2, [](double u, double v) { return roundBox(u, v, 0.45); }); break;
        case 2:
            // A slightly flattened ellipse with a narrow stalk on top. The shape functions take u
            // and v from -1 to 1 across the box, with v = -1 at the top, and say whether the point
            // is inside.
            c.outlined(bx, by, bw, bh, body, line, 2,
                       [](double u, double v) { return ellipse(u, v * 1.1 + 0.1) || (std::fabs(u) < 0.25 && v < -0.6 && v > -1); });
            break;
        default: c.outlined(bx, by, bw, bh, body, line, 2, [](double u, double v) { return diamond(u * 0.85, v * 0.9); }); break;
    }
    // Feet.
    int fy = y0 + h - kMargin - 6;
    c.fill(x0 + w / 2 - bw / 4 - 3, fy, 7, 4, line);
    c.fill(x0 + w / 2 + bw / 4 - 3, fy, 7, 4, line);
    // Eyes.
    double ex = x0 + w / 2.0 + facing * bw * 0.18, ey = by + bh * 0.38, gap = bw * 0.16, r = std::max(2.0, bw * 0.09);
    for (int s : {-1, 1}) {
        c.disc(ex + s * gap, ey, r, {250, 250, 250});
        c.disc(ex + s * gap + facing * r * 0.4, ey, r * 0.55, kInk);
    }
}

void drawEnemies(Canvas& c, int w, int h) {
    c.clear(0, 0, w, h);
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            // The hash of column and row gives a cell the same look in each run. Its low bits set
            // the hue (0 to 45), the bits from 8 up the brightness (0.82 to 0.91) and those from
            // 16 up the shape, so the three vary apart from each other.
            uint64_t hsh = cellHash(x / kCell, y / kCell);
            Rgb body = hsv(static_cast<double>(hsh % 46), 0.72, 0.82 + (hsh >> 8) % 10 / 100.0);
            drawCreature(c, x, y, kCell, kCell, body, static_cast<int>((hsh >> 16) % 4), (x / kCell) % 2 ? 1 : -1);
            c.label(x, y, kCell, kCell, shade(body, 0.4));
        }
}

// A boss: figures two cells square, with horns, in the boss's own colour.
void drawBoss(Canvas& c, int w, int h, int boss) {
    static const double kHues[] = {300, 22, 270, 350, 46};
    c.clear(0, 0, w, h);
    const int s = 2 * kCell;
    for (int y = 0; y < h; y += s)
        for (int x = 0; x < w; x += s) {
            // Five hues for bosses 0 to 4, and a number beyond them takes the nearest. The
            // brightness goes through 0.80, 0.85 and 0.90 along the diagonals, so neighbouring
            // figures can be told apart.
            Rgb body = hsv(kHues[std::clamp(boss, 0, 4)], 0.62, 0.80 + ((x / s + y / s) % 3) * 0.05);
            Rgb line = shade(body, 0.25);
            // A horn is a triangle whose width grows from nothing at the top to the full box at
            // the bottom. Both horns are drawn before the body, which starts 8 rows down and
            // covers their lower ends.
            c.outlined(x + 4, y + 2, 14, 20, line, line, 0, [](double u, double v) { return std::fabs(u) <= (v + 1) / 2; });
            c.outlined(x + s - 18, y + 2, 14, 20, line, line, 0, [](double u, double v) { return std::fabs(u) <= (v + 1) / 2; });
            // The boss number is also the body's kind, so boss 4 wraps round to the ellipse of
            // boss 0 and differs from it by hue.
            drawCreature(c, x, y + 8, s, s - 8, body, boss, (x / s) % 2 ? 1 : -1);
            c.text(x + s / 2 - Canvas::textWidth(std::to_string(boss + 1), 3) / 2, y + s - 34,
                   std::to_string(boss + 1), line, 3);
            c.label(x, y, s, s, line);
        }
}

void drawBullets(Canvas& c, int w, int h, int family) {
    c.clear(0, 0, w, h);
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            uint64_t hsh = cellHash(x / kCell, y / kCell);
            // Family 0 has hues from 10 to 49, any other family 300 to 339, so the two sets can't
            // be mistaken for each other.
            Rgb col = hsv((family ? 300 : 10) + static_cast<double>(hsh % 40), 0.70, 1.0);
            // The soft glow goes down first and the small bright core over it, so the bullet has a
            // clear middle.
            c.glow(x + 20, y + 20, 18, col, 255);
            c.disc(x + 20, y + 20, 6, {255, 240, 220});
            c.label(x, y, kCell, kCell, shade(col, 0.5));
        }
}

// The player: a kappa with a shell, in the player's colour, facing left on the rows
// starting at 0, 120, 240 ... and right on the others; each cell's column and row in dark digits.
void drawPlayer(Canvas& c, int w, int h) {
    c.clear(0, 0, w, h);
    const Rgb body{kPlayerR, kPlayerG, kPlayerB}, line{16, 54, 26}, beak{240, 176, 60}, shell{150, 110, 60},
        plate{200, 236, 210};
    // The player's cells are 50 by 60, not kCell. The loops take whole cells only: a sheet 620
    // high has 10 rows, and its last 20 pixel rows stay clear.
    const int cw = 50, ch = 60;
    for (int row = 0; row * ch + ch <= h; ++row)
        for (int col = 0; col * cw + cw <= w; ++col) {
            int x = col * cw, y = row * ch;
            int facing = row % 2 ? 1 : -1;
            // Shell and beak lie close to the cell's sides, and the clip keeps a stroke from
            // showing up in the next frame.
            c.clip(x, y, cw, ch);
            // Shell on the back.
            int sx = facing > 0 ? x + 4 : x + cw - 22;
            // The shell is on the side away from the beak: 4 pixels in when facing right, 28 when
            // facing left. It comes before the body, which hides its inner half and leaves the
            // rest as a hump.
            c.outlined(sx, y + 24, 18, 24, shell, line, 2, ellipse);
            // Body and head.
            c.outlined(x + 11, y + 22, 28, 28, body, line, 2, ellipse);
            // Head, dish, beak and eye each overlap the part drawn before, so their order decides
            // what is in front.
            c.outlined(x + 10, y + 3, 30, 24, body, line, 2, ellipse);
            c.outlined(x + 16, y + 2, 18, 7, plate, line, 1, ellipse);  // the dish on the head
            // Beak and eye towards the facing side.
            int bx = facing > 0 ? x + 37 : x + 3;
            c.outlined(bx, y + 14, 10, 7, beak, line, 1, ellipse);
            // The eye sits 7 pixels from the cell's middle towards the facing side, and the pupil
            // 1.2 further.
            double ex = x + 25 + facing * 7;
            c.disc(ex, y + 12, 3.5, {250, 250, 250});
            c.disc(ex + facing * 1.2, y + 12, 1.8, kInk);
            // Legs, spread by the column, so the walking cells differ.
            int spread = (col % 4) * 2;
            // The columns repeat spreads of 0, 2, 4 and 6. In column 3 the left leg moves 3 pixels
            // left and the right one 3 pixels right.
            c.fill(x + 16 - spread / 2, y + 49, 6, 8, line);
            c.fill(x + 28 + spread / 2, y + 49, 6, 8, line);
            // The cell's column and row on the belly.
            std::string mark = std::to_string(col) + std::string(1, static_cast<char>('A' + row));
            // The mark is the column as a number and the row as a letter: column 3 of the second
            // row reads 3B. It goes on after the body, which would hide it.
            c.text(x + 25 - Canvas::textWidth(mark, 1) / 2, y + 34, mark, line, 1);
            c.unclip();
        }
}

void drawPlayerTools(Canvas& c, int w, int h) {
    c.clear(0, 0, w, h);
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            // Three near hues, 186, 194 and 202, take turns along a row, so adjoining cells differ
            // while the sheet keeps one colour.
            Rgb col = hsv(186 + (x / kCell % 3) * 8, 0.60, 0.70);
            c.outlined(x + kMargin, y + kMargin + 6, kCell - 2 * kMargin, kCell - 2 * kMargin - 12, col,
                       shade(col, 0.3), 2, [](double u, double v) { return roundBox(u, v, 0.6); });
            c.label(x, y, kCell, kCell, shade(col, 0.35));
        }
}

// Items and the stage's things: each cell a shape of its own among coins, gems, doors,
// signs, stars, boxes and rings.
void drawObjects(Canvas& c, int w, int h) {
    static const Rgb kColours[] = {{240, 204, 64}, {86, 196, 236}, {100, 126, 232}, {176, 116, 224},
                                   {224, 224, 236}, {170, 116, 62},  {236, 140, 60}};
    c.clear(0, 0, w, h);
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            uint64_t hsh = cellHash(x / kCell, y / kCell);
            // Colour comes from the low end of the hash and shape from bit 8 up, so any of the
            // seven shapes can have any of the seven colours.
            Rgb col = kColours[hsh % 7];
            Rgb line = shade(col, 0.3);
            int bx = x + kMargin, by = y + kMargin, bs = kCell - 2 * kMargin;
            switch ((hsh >> 8) % 7) {
                case 0: c.outlined(bx + 4, by + 4, bs - 8, bs - 8, col, line, 2, ellipse); break;  // coin
                case 1: c.outlined(bx, by, bs, bs, col, line, 2, diamond); break;                  // gem
                case 2:  // door
                    c.outlined(bx + 6, by, bs - 12, bs, col, line, 2, [](double u, double v) {
                        // Below v = -0.4 the door has its full width; above, a half ellipse 0.6
                        // high closes it. The two parts meet at u = -1 and 1, and the arch ends at
                        // v = -1, the top of the box.
                        return std::fabs(u) <= 1 && (v > -0.4 || u * u + (v + 0.4) * (v + 0.4) / 0.36 <= 1);
                    });
                    c.disc(x + 26, y + 24, 2, line);
                    break;
                case 3:  // sign on a post
                    c.fill(x + 18, y + 20, 4, 18, line);
                    c.outlined(bx + 2, by + 2, bs - 4, 20, col, line, 2, [](double u, double v) { return roundBox(u, v, 0.3); });
                    break;
                case 4: c.outlined(bx, by, bs, bs, col, line, 2, star); break;
                case 5: c.outlined(bx + 2, by + 2, bs - 4, bs - 4, col, line, 2, [](double u, double v) { return roundBox(u, v, 0.2); }); break;
                default:  // ring
                    c.outlined(bx + 2, by + 2, bs - 4, bs - 4, col, line, 2, [](double u, double v) {
                        // `r` is the squared distance, so the limit of 0.3 makes a hole of about
                        // 0.55 of the ring's outer radius.
                        double r = u * u + v * v;
                        return r <= 1 && r >= 0.3;
                    });
                    break;
            }
            c.label(x, y, kCell, kCell, shade(col, 0.55));
        }
}

void drawGlows(Canvas& c, int w, int h) {
    static const Rgb kColours[] = {{255, 255, 255}, {255, 210, 140}, {150, 220, 255}, {255, 160, 200}};
    c.clear(0, 0, w, h);
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            uint64_t hsh = cellHash(x / kCell, y / kCell);
            Rgb col = kColours[hsh % 4];
            // Colour follows the hash of the cell, as in the other cell sheets. The glow's
            // strength of 230 is a little under the 255 of the bullets.
            c.glow(x + 20, y + 20, 18, col, 230);
            c.label(x, y, kCell, kCell, shade(col, 0.6), 48);  // faint: the glows are added to the picture
        }
}

// ---------------------------------------------------------------- panels and the HUD

void drawPanelCells(Canvas& c, int w, int h) {
    // This is only the ground of the sheet. drawSheet paints the entry's regions over it, so the
    // numbered cells remain where no region lies.
    for (int y = 0; y < h; y += kCell)
        for (int x = 0; x < w; x += kCell) {
            c.fill(x, y, kCell, kCell, {44, 54, 84});
            c.fill(x + 1, y + 1, kCell - 2, kCell - 2, {36, 45, 72});
            c.label(x, y, kCell, kCell, {70, 82, 116});
        }
}

std::vector<std::string> splitLines(const char* words) {
    // Starts with one empty line, so null or empty words still give one entry and callers can rely
    // on lines being there. "A|B" gives two lines, and a bar at the end adds an empty last one.
    std::vector<std::string> lines(1);
    for (const char* p = words ? words : ""; *p; ++p) {
        if (*p == '|') lines.emplace_back();
        else lines.back() += *p;
    }
    return lines;
}

void drawPanel(Canvas& c, const Region& r) {
    c.clear(r.x, r.y, r.w, r.h);
    c.outlined(r.x, r.y, r.w, r.h, kPanelFill, kPanelEdge, 2, [&](double u, double v) {
        // Rounds the corners by 4 pixels. As u runs over 2 units for r.w pixels, 8.0 / r.w is 4
        // pixels: with a width of 200 the corner zone starts at 0.96. A point in both corner zones
        // is left out if it lies more than 4 pixels from the corner's centre.
        return roundBox(u * 1.0, v, 0.0) && !(std::fabs(u) > 1 - 8.0 / r.w && std::fabs(v) > 1 - 8.0 / r.h &&
                                              std::hypot((std::fabs(u) - (1 - 8.0 / r.w)) * r.w / 2,
                                                         (std::fabs(v) - (1 - 8.0 / r.h)) * r.h / 2) > 4);
    });
    c.fill(r.x + 4, r.y + 4, r.w - 8, 1, {60, 72, 112});
    // Cuts a hole into the finished panel from 250 across to 10 short of the right edge. A panel
    // 400 wide has an opening of 140.
    if (r.value == 2) c.clear(r.x + 250, r.y + 10, r.w - 260, r.h - 20);  // the item window's opening
    if (!r.words) return;
    std::string s = r.words;
    if (r.value == 1) {  // big words in the middle (the logo, the game-over picture)
        // The largest whole scale that leaves 12 pixels on each side, from 1 to 8. A panel 324
        // wide with words 43 wide at scale 1 gives 300 / 43 = 6. The inner max avoids dividing by
        // zero when the words have no width, as happens without a font.
        int scale = std::clamp((r.w - 24) / std::max(labelWidth(s, 1), 1), 1, 8);
        label(c, r.x + (r.w - labelWidth(s, scale)) / 2, r.y + (r.h - 5 * scale) / 2, s, {250, 226, 120}, scale);
    } else {
        label(c, r.x + 12, r.y + 10, s, kWhite, 2);
    }
}

void drawToolIcon(Canvas& c, const Region& r);
void drawThing(Canvas& c, const Region& r);
void drawWorldSelectMap(Canvas& c, const Region& r);

void drawRegion(Canvas& c, const Region& r) {
    // The clip keeps a shape from running into the neighbouring region of the sheet. A case that
    // narrows it for its own cells sets it back, and the end of the function lifts it.
    c.clip(r.x, r.y, r.w, r.h);
    switch (r.shape) {
        // Value 1 centres big words, value 2 cuts the opening, and any other value gives small
        // words in the upper left corner.
        case Shape::Panel: drawPanel(c, r); break;
        case Shape::Plate: {
            static const Rgb kFills[] = {{56, 96, 150}, {232, 172, 72}, {206, 222, 255}};
            Rgb fill = kFills[std::clamp(r.value, 0, 2)];
            c.clear(r.x, r.y, r.w, r.h);
            // The corners are rounded by a share that falls with the height, 10 / r.h, and is
            // capped at 1 for plates less than 10 high.
            c.outlined(r.x, r.y, r.w, r.h, fill, shade(fill, 0.4), 2,
                       [&](double u, double v) { return roundBox(u, v * 1.0, std::min(1.0, 10.0 / r.h)); });
            c.fill(r.x + 6, r.y + 4, r.w - 12, 2, shade(fill, 1.2));
            if (r.words) {
                std::string s = r.words;
                // Plates 40 or more high start at scale 3, others at 2, and the loop below shrinks
                // the words until 6 pixels are free on each side. At scale 1 it stops, and words
                // still too long are cut by the clip.
                int scale = r.h >= 40 ? 3 : 2;
                while (scale > 1 && labelWidth(s, scale) > r.w - 12) --scale;
                // The warm yellow fill of value 1 gets dark ink, the other two white.
                Rgb ink = r.value == 1 ? Rgb{60, 30, 10} : kWhite;
                label(c, r.x + (r.w - labelWidth(s, scale)) / 2, r.y + (r.h - 5 * scale) / 2, s, ink, scale, false);
            }
            break;
        }
        case Shape::Words: {
            // With value 1 the words lie on a panel painted earlier in the sheet, and clearing
            // would punch a hole in it.
            if (r.value != 1) c.clear(r.x, r.y, r.w, r.h);
            std::vector<std::string> lines = splitLines(r.words);
            // A label on a panel 30 or more high is drawn large.
            int scale = (r.h >= 50 || (r.value == 1 && r.h >= 30)) && lines.size() == 1 ? 3 : 2;
            for (size_t i = 0; i < lines.size(); ++i) {
                // A single line is centred in the height. Several lines start 5 down and are 25
                // apart, so three begin at 5, 30 and 55 and need a region about 65 high.
                int y = lines.size() == 1 ? r.y + (r.h - 5 * scale) / 2 : r.y + 5 + 25 * static_cast<int>(i);
                label(c, r.x + (lines.size() == 1 ? 12 : 10), y, lines[i], kWhite, scale);
            }
            break;
        }
        case Shape::Frame: {
            if (r.value < 2 || r.value > 3) c.clear(r.x, r.y, r.w, r.h);  // 2 and 3 lie on a panel
            // Odd values are gold and even ones white, whatever the thickness. Value 5 is thus a
            // gold frame 6 pixels thick on a cleared ground.
            Rgb col = r.value % 2 ? Rgb{250, 214, 90} : Rgb{240, 244, 255};
            const int t = r.value > 3 ? 6 : 3;
            c.fill(r.x, r.y, r.w, t, col);
            c.fill(r.x, r.y + r.h - t, r.w, t, col);
            c.fill(r.x, r.y, t, r.h, col);
            c.fill(r.x + r.w - t, r.y, t, r.h, col);
            break;
        }
        case Shape::Heart:
        case Shape::HeartEmpty: {
            c.clear(r.x, r.y, r.w, r.h);
            bool full = r.shape == Shape::Heart;
            // Full and empty hearts share outline and size and differ in fill and highlight, so
            // one can replace the other without a jump.
            c.outlined(r.x, r.y, r.w, r.h, full ? Rgb{232, 48, 72} : Rgb{70, 56, 70}, {50, 10, 20}, 2, heart);
            if (full) c.disc(r.x + r.w * 0.32, r.y + r.h * 0.32, r.w * 0.09, {255, 190, 200});
            break;
        }
        case Shape::Bar: {
            Rgb col = r.value ? Rgb{236, 76, 50} : Rgb{250, 200, 60};
            // The fill covers the whole region, so a bar needs no clearing first. Its two edge
            // strips run its full length, and a piece cut from it at any width looks right.
            c.fill(r.x, r.y, r.w, r.h, col);
            c.fill(r.x, r.y, r.w, 2, shade(col, 1.15));
            c.fill(r.x, r.y + r.h - 2, r.w, 2, shade(col, 0.75));
            break;
        }
        case Shape::HudFrame: {
            c.clear(r.x, r.y, r.w, r.h);
            const Rgb rail{150, 170, 214};
            // The end piece stops here; the body's panel belongs to the other values alone.
            if (r.value == 1) {  // the end piece: rails above and below, the end on the right
                c.fill(r.x, r.y, r.w, 2, rail);
                c.fill(r.x, r.y + r.h - 2, r.w, 2, rail);
                c.fill(r.x + r.w - 2, r.y, 2, r.h, rail);
                break;
            }
            // The panel is a fixed 146 by 72 at the left, however wide the region is. It is built
            // as a region of its own, so drawPanel can paint it without words.
            Region body{r.x, r.y, 146, 72, Shape::Panel, 0, nullptr};
            drawPanel(c, body);
            c.clip(r.x, r.y, r.w, r.h);
            // A track 15 high is filled in the rail colour, and 11 rows of it are then cleared
            // from 68 on. That leaves rails 2 thick above and below, open at the right, and a 6
            // pixel strip of panel colour closes the left.
            c.fill(r.x + 60, r.y + 45, r.w - 60, 15, rail);
            c.clear(r.x + 68, r.y + 47, r.w - 68, 11);
            c.fill(r.x + 62, r.y + 47, 6, 11, kPanelFill);
            break;
        }
        case Shape::ToolIcon: drawToolIcon(c, r); break;
        case Shape::Landscape:
            // Value 10 is the world select's map for regions. drawSheet calls drawLandscape itself
            // for whole pictures, so the same family number there still means a story picture.
            if (r.value == 10)
                drawWorldSelectMap(c, r);
            else
                drawLandscape(c, r.x, r.y, r.w, r.h, r.value);
            break;
        case Shape::Ring: {
            c.clear(r.x, r.y, r.w, r.h);
            Rgb col = r.value ? Rgb{250, 214, 90} : Rgb{220, 236, 255};
            double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, rad = std::min(r.w, r.h) / 2.0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    // Distance from the middle as a share of the radius, 1 at the edge of the
                    // region's shorter side.
                    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / rad;
                    // k is 1 on the circle at 0.8 of the radius and falls to 0 at 0.62 and 0.98.
                    // Times 1.6 and capped, it gives a solid middle with soft edges: at d = 0.89 k
                    // is 0.5 and the alpha 255 * 0.8 = 204.
                    double k = 1 - std::fabs(d - 0.8) / 0.18;
                    if (k > 0) c.put(x, y, col, static_cast<uint8_t>(std::lround(255 * std::min(1.0, k * 1.6))));
                }
            // A notch, so a turn shows.
            c.disc(cx, r.y + rad * 0.2 + 1, rad * 0.12, col);
            break;
        }
        case Shape::Clear: c.clear(r.x, r.y, r.w, r.h); break;
        case Shape::Digits: {
            c.clear(r.x, r.y, r.w, r.h);
            const std::string s = r.words ? r.words : "";
            // value is the width of one character's cell. The scale is the largest at which 3 x 5
            // glyphs fit both ways: a cell of 14 and a height of 24 allow 12 / 3 = 4 and 20 / 5 =
            // 4. The result is held at 1 or more for tiny cells.
            const int cell = std::max(r.value, 1), scale = std::max(1, std::min((cell - 2) / 3, (r.h - 4) / 5));
            for (size_t i = 0; i < s.size(); ++i) {
                // Each character on a small dark plate of its own.
                c.fill(r.x + cell * static_cast<int>(i), r.y, cell, r.h, shade(kPanelFill, 0.8));
                c.fill(r.x + cell * static_cast<int>(i) + 1, r.y + 1, cell - 2, r.h - 2, kPanelFill);
                const int x = r.x + cell * static_cast<int>(i) + (cell - 3 * scale) / 2;
                // The string is taken byte by byte, so the words must be single-byte characters; a
                // character of several bytes would be torn apart.
                c.shadowed(x, r.y + (r.h - 5 * scale) / 2, std::string(1, s[i]), kWhite, scale);
            }
            break;
        }
        case Shape::Thing: drawThing(c, r); break;
        case Shape::Creatures: {
            c.clear(r.x, r.y, r.w, r.h);
            // value packs three numbers: height * 100000 + width * 1000 + hue. 4840030 means
            // frames 40 wide and 48 high in hue 30. The lower limit of 8 keeps a missing width or
            // height from making a cell of size 0, which would never move the loops on.
            const int hue = r.value % 1000, cw = std::max(r.value / 1000 % 100, 8), ch = std::max(r.value / 100000, 8);
            for (int row = 0; (row + 1) * ch <= r.h; ++row)
                for (int col = 0; (col + 1) * cw <= r.w; ++col) {
                    const int x = r.x + col * cw, y = r.y + row * ch;
                    // The hue moves on by 4 a column and odd columns are slightly darker, so
                    // successive frames can be told apart.
                    const Rgb body = hsv(hue + 4 * col, 0.72, 0.86 - 0.04 * (col % 2));
                    c.clip(x, y, cw, ch);
                    // One row: the first half of the frames face left, the second right.
                    const int cols = r.w / cw;
                    // A region with two or more rows has even rows facing left and odd ones right.
                    // With a single row of 8 frames, 0 to 3 face left and 4 to 7 right; an odd
                    // number of frames can't be halved, so all look ahead.
                    const int facing = r.h < 2 * ch ? (cols % 2 ? 0 : col < cols / 2 ? -1 : 1) : row % 2 ? 1 : -1;
                    // Shifting each frame by a pixel or so makes the creature bob when the strip
                    // is played. The hue also picks the shape: hue 30 gives kind 0 and hue 200
                    // kind 2.
                    drawCreature(c, x + (col % 2), y + (col % 3) - 1, cw, ch, body, hue / 90, facing);
                    // Goes back from the frame's clip to the region's.
                    c.clip(r.x, r.y, r.w, r.h);
                }
            break;
        }
    }
    c.unclip();
}

// A tool's symbol on a rounded tile with its number; 100 the mushroom, 101 the key, 102 the UFO.
void drawToolIcon(Canvas& c, const Region& r) {
    c.clear(r.x, r.y, r.w, r.h);
    const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0;
    // The three items have neither tile nor number and end here. 100 and 101 are named, and any
    // other value from 100 up gives the UFO.
    if (r.value >= 100) {
        if (r.value == 100) {  // a mushroom: red cap with white spots on a pale stem
            c.outlined(static_cast<int>(cx - 8), static_cast<int>(cy - 2), 16, 14, {236, 224, 200}, {60, 30, 20}, 2,
                       [](double u, double v) { return roundBox(u, v, 0.5); });
            c.outlined(static_cast<int>(cx - 20), r.y + 1, 40, 18, {226, 50, 50}, {60, 20, 20}, 2,
                       [](double u, double v) { return ellipse(u, v) && v < 0.6; });
            c.disc(cx - 8, r.y + 8, 2.5, {255, 255, 255});
            c.disc(cx + 6, r.y + 6, 2.5, {255, 255, 255});
        } else if (r.value == 101) {  // a key
            Rgb gold{246, 204, 70}, dark{90, 60, 10};
            // The shaft is drawn 8 thick in the dark colour and then 4 thick in gold, one pixel
            // shorter, which leaves a dark outline.
            c.line(cx - 10, cy, cx + 26, cy, 8, dark);
            c.line(cx - 10, cy, cx + 25, cy, 4, gold);
            c.outlined(static_cast<int>(cx - 34), static_cast<int>(cy - 16), 32, 32, gold, dark, 3, ellipse);
            c.disc(cx - 18, cy, 6, dark);
            c.fill(static_cast<int>(cx + 14), static_cast<int>(cy), 4, 12, gold);
            c.fill(static_cast<int>(cx + 22), static_cast<int>(cy), 4, 9, gold);
        } else {  // a UFO
            c.outlined(static_cast<int>(cx - 12), r.y + 1, 24, 16, {170, 230, 255}, {20, 40, 60}, 2, ellipse);
            c.outlined(r.x + 1, static_cast<int>(cy - 4), r.w - 2, 12, {200, 204, 220}, {40, 44, 60}, 2, ellipse);
        }
        return;
    }
    c.outlined(r.x + 2, r.y + 2, r.w - 4, r.h - 4, kPanelFill, kPanelEdge, 2,
               [](double u, double v) { return roundBox(u, v, 0.25); });
    // Warm and cool hues by turns, none of them the player's green.
    static const double kHues[] = {30, 200, 0, 48, 220, 180, 250, 200, 320, 290, 10, 60, 45};
    // The table has 13 hues for tools 0 to 12. The clamp guards the table only: the switch and the
    // number below still use the value as given.
    const Rgb sym = hsv(kHues[std::clamp(r.value, 0, 12)], 0.55, 0.95), dark = shade(sym, 0.3);
    // The symbols are laid out for a tile 68 wide, and s fits them to any other: on a tile 34 wide
    // it is 0.5. Most line thicknesses are not scaled.
    const double s = r.w / 68.0;
    switch (r.value) {
        case 0:  // drill: a cone pointing right
            // The height shrinks in step with u, from the full box at the left to a point at the
            // right; the extra 0.02 keeps the tip from vanishing.
            c.outlined(static_cast<int>(cx - 22 * s), static_cast<int>(cy - 14 * s), static_cast<int>(40 * s),
                       static_cast<int>(28 * s), sym, dark, 2, [](double u, double v) { return std::fabs(v) <= (1 - u) / 2 + 0.02; });
            break;
        case 1:  // stun shot: a ball with sparks
            c.outlined(static_cast<int>(cx - 12 * s), static_cast<int>(cy - 12 * s), static_cast<int>(24 * s),
                       static_cast<int>(24 * s), sym, dark, 2, ellipse);
            for (int i = 0; i < 4; ++i) {
                // Four sparks a quarter turn apart, starting at 45 degrees (0.785 radians), so
                // they sit on the diagonals.
                double a = i * 1.5708 + 0.785;
                c.line(cx + std::cos(a) * 16 * s, cy + std::sin(a) * 16 * s, cx + std::cos(a) * 22 * s,
                       cy + std::sin(a) * 22 * s, 3, sym);
            }
            break;
        case 2:  // bomb with its fuse
            c.outlined(static_cast<int>(cx - 16 * s), static_cast<int>(cy - 10 * s), static_cast<int>(32 * s),
                       static_cast<int>(32 * s), {60, 62, 80}, {10, 10, 20}, 2, ellipse);
            c.line(cx + 6 * s, cy - 10 * s, cx + 14 * s, cy - 20 * s, 3, {200, 170, 120});
            c.disc(cx + 15 * s, cy - 21 * s, 3, {255, 200, 60});
            break;
        case 3:  // stretching arm: an arm and a hand
            // Dark first and 7 thick, then the colour 4 thick, for an outline along the arm. The
            // hand follows and covers the arm's end.
            c.line(cx - 22 * s, cy + 10 * s, cx + 8 * s, cy - 6 * s, 7, dark);
            c.line(cx - 22 * s, cy + 10 * s, cx + 8 * s, cy - 6 * s, 4, sym);
            c.outlined(static_cast<int>(cx + 2 * s), static_cast<int>(cy - 18 * s), static_cast<int>(20 * s),
                       static_cast<int>(20 * s), sym, dark, 2, ellipse);
            break;
        case 4:  // stone statue: a grey block with a face
            c.outlined(static_cast<int>(cx - 14 * s), static_cast<int>(cy - 18 * s), static_cast<int>(28 * s),
                       static_cast<int>(34 * s), {160, 160, 168}, {50, 50, 60}, 2, [](double u, double v) { return roundBox(u, v, 0.4); });
            c.disc(cx - 5 * s, cy - 6 * s, 2, {50, 50, 60});
            c.disc(cx + 5 * s, cy - 6 * s, 2, {50, 50, 60});
            break;
        case 5:
        case 6: {  // shoes; the dash shoes with speed lines
            c.outlined(static_cast<int>(cx - 12 * s), static_cast<int>(cy - 16 * s), static_cast<int>(16 * s),
                       static_cast<int>(30 * s), sym, dark, 2, [](double u, double v) { return roundBox(u, v, 0.3); });
            c.outlined(static_cast<int>(cx - 12 * s), static_cast<int>(cy + 2 * s), static_cast<int>(30 * s),
                       static_cast<int>(14 * s), sym, dark, 2, [](double u, double v) { return roundBox(u, v, 0.5); });
            // Both shoes share the same picture. Value 6 gets three lines behind the heel, value 5
            // an upright bar at the toe.
            if (r.value == 6)
                for (int i = 0; i < 3; ++i) c.line(cx - 26 * s, cy - 10 * s + i * 8 * s, cx - 16 * s, cy - 10 * s + i * 8 * s, 2, sym);
            else
                c.fill(static_cast<int>(cx + 10 * s), static_cast<int>(cy - 22 * s), 3, static_cast<int>(40 * s), sym);
            break;
        }
        case 7:  // water jet: a drop
            // The drop joins an ellipse in the lower part, centred at v = 0.3, with a triangle
            // above v = 0 that narrows to a point at the top.
            c.outlined(static_cast<int>(cx - 13 * s), static_cast<int>(cy - 20 * s), static_cast<int>(26 * s),
                       static_cast<int>(36 * s), {90, 170, 250}, {10, 40, 90}, 2,
                       [](double u, double v) { return ellipse(u, (v - 0.3) / 0.7) || (v < 0 && std::fabs(u) <= (v + 1) * 0.8); });
            break;
        case 8:  // healing: a cross
            c.fill(static_cast<int>(cx - 5 * s), static_cast<int>(cy - 18 * s), static_cast<int>(10 * s), static_cast<int>(36 * s), sym);
            c.fill(static_cast<int>(cx - 18 * s), static_cast<int>(cy - 5 * s), static_cast<int>(36 * s), static_cast<int>(10 * s), sym);
            break;
        case 9:  // return: an arrow home
            c.line(cx + 14 * s, cy + 8 * s, cx - 12 * s, cy + 8 * s, 5, sym);
            c.line(cx - 12 * s, cy + 8 * s, cx - 2 * s, cy - 2 * s, 5, sym);
            c.line(cx - 12 * s, cy + 8 * s, cx - 2 * s, cy + 18 * s, 5, sym);
            c.line(cx + 14 * s, cy + 8 * s, cx + 14 * s, cy - 14 * s, 5, sym);
            break;
        default:  // the rest: a star
            c.outlined(static_cast<int>(cx - 18 * s), static_cast<int>(cy - 18 * s), static_cast<int>(36 * s),
                       static_cast<int>(36 * s), sym, dark, 2, star);
            break;
    }
    std::string n = std::to_string(r.value);
    // Drawn last, so the symbol can't hide it, and placed from its width so that one and two
    // digits both end 6 pixels from the right.
    c.shadowed(r.x + r.w - 6 - Canvas::textWidth(n, 2), r.y + r.h - 15, n, kWhite, 2);
}

// ---------------------------------------------------------------- the stage's things

// A figure standing in a 40 by 80 cell: a robe, a face and a pointed hat.
void drawStandingFigure(Canvas& c, const Region& r, Rgb robe, Rgb hat) {
    const Rgb line{30, 24, 36}, skin{246, 220, 196};
    // Painted from the bottom up, as the parts overlap: the face (rows 18 to 37) covers the top of
    // the robe, which starts at 34, and the hat (rows 2 to 23) covers the forehead. The robe
    // widens from 0.55 of its box at the top to the full width at the hem.
    c.outlined(r.x + 6, r.y + 34, r.w - 12, r.h - 36, robe, line, 2,
               [](double u, double v) { return std::fabs(u) <= 0.55 + 0.45 * (v + 1) / 2; });
    c.outlined(r.x + 10, r.y + 18, r.w - 20, 20, skin, line, 2, ellipse);
    c.disc(r.x + r.w / 2.0 - 4, r.y + 28, 1.6, line);
    c.disc(r.x + r.w / 2.0 + 4, r.y + 28, 1.6, line);
    // A triangle for the cone, and below v = 0.6 the full width for the brim.
    c.outlined(r.x + 4, r.y + 2, r.w - 8, 22, hat, line, 2,
               [](double u, double v) { return std::fabs(u) <= (v + 1) / 2 || v > 0.6; });
}

// A straight arrow across the cell, pointing (dx, dy).
void drawArrow(Canvas& c, const Region& r, int dx, int dy) {
    const Rgb fill{250, 226, 110}, line{90, 60, 10};
    const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, len = r.w * 0.34, head = r.w * 0.22;
    // The first pass draws the whole arrow 16 thick in the dark colour, the second 10 thick in the
    // light one, which leaves a rim 3 wide all round, also where the strokes meet.
    for (int pass = 0; pass < 2; ++pass) {
        const Rgb col = pass ? fill : line;
        const double w = pass ? 10 : 16;
        // The shaft ends short of the tip by 0.6 of the head, or its thick end would blunt the
        // point.
        c.line(cx - dx * len, cy - dy * len, cx + dx * (len - head * 0.6), cy + dy * (len - head * 0.6), w, col);
        const double tx = cx + dx * len, ty = cy + dy * len;
        for (int side : {-1, 1}) {
            // Goes back from the tip by `head` and the same distance to the side. For (1, 0) the
            // two ends are at tx - head and ty plus or minus head. The sums expect a direction of
            // length 1 along one axis.
            const double bx = tx - dx * head + dy * head * side, by = ty - dy * head + dx * head * side;
            c.line(bx, by, tx, ty, w, col);
        }
    }
}

// A block of the stage filling its cell: a dark rim, a face colour and a light top edge.
void drawBlockFace(Canvas& c, int x, int y, int w, int h, Rgb col) {
    // The whole block goes down in the rim's colour and the face 2 pixels inside it, so the rim
    // needs no strokes of its own.
    c.fill(x, y, w, h, shade(col, 0.45));
    c.fill(x + 2, y + 2, w - 4, h - 4, col);
    c.fill(x + 3, y + 3, w - 6, 2, shade(col, 1.25));
}

// A switch in its cell: a base plate and a button, up or pressed down.
void drawSwitchCell(Canvas& c, int x, int y, Rgb button, bool pressed) {
    c.fill(x + 3, y + 30, 34, 8, {70, 72, 84});
    c.fill(x + 4, y + 31, 32, 3, {120, 124, 140});
    // Only the button's top moves: its foot stays at y + 31, so it is 19 high when up and 7 when
    // pressed.
    const int top = pressed ? y + 24 : y + 12;
    c.outlined(x + 8, top, 24, y + 31 - top, button, shade(button, 0.35), 2,
               [](double u, double v) { return roundBox(u, v, 0.35); });
}

// One frame of a thing drawn as a strip of 40-pixel cells: the cell's index within the region.
void drawThingCell(Canvas& c, int kind, int x, int y, int frame) {
    // The switches read frame 1 as pressed and any other frame as up. The cells are taken to be 40
    // by 40, so offsets are plain numbers.
    switch (kind) {
        case kCrumbleBlock: {
            drawBlockFace(c, x, y, 40, 40, {190, 150, 100});
            // Frame 0 is whole, frame 1 has two cracks and frame 2 three; each is shifted so they
            // don't fall on one another.
            for (int i = 0; i < frame + 1 && frame > 0; ++i) {
                c.line(x + 6 + 6 * i, y + 4, x + 14 + 5 * i, y + 20, 2, {90, 60, 40});
                c.line(x + 14 + 5 * i, y + 20, x + 8 + 7 * i, y + 36, 2, {90, 60, 40});
            }
            // From frame 2 on the lower right corner is missing. Frame 2 clears 12 by 18 pixels
            // from (28, 22), and the piece grows by 6 and 4 with each frame, still ending at the
            // cell's corner.
            if (frame >= 2) c.clear(x + 40 - 6 * frame, y + 30 - 4 * frame, 6 * frame, 10 + 4 * frame);
            break;
        }
        case kOneTimeOn: drawSwitchCell(c, x, y, {60, 170, 210}, frame == 1); break;
        case kOneTimeOff: drawSwitchCell(c, x, y, {220, 70, 60}, frame == 1); break;
        case kHoldSwitch:
            drawSwitchCell(c, x, y, {230, 170, 60}, frame == 1);
            // The mark stays 6 rows above the top of the button, so it sinks with it.
            c.fill(x + 16, y + (frame == 1 ? 18 : 6), 8, 4, {90, 60, 10});  // a weight mark
            break;
        case kTimedAppear:
        case kTimedHidden:
        case kTimedMove: {
            drawSwitchCell(c, x, y, frame == 1 ? Rgb{120, 220, 250} : Rgb{70, 130, 200}, frame == 1);
            // A clock on the button; the hand marks what the switch starts.
            const int cy = frame == 1 ? y + 14 : y + 20;
            c.disc(x + 20, cy, 6, kWhite);
            // The distance of the kind from kTimedAppear turns the hand by 2.1 radians a step,
            // about a third of a circle; kTimedAppear itself points straight up.
            const double a = (kind - kTimedAppear) * 2.1;
            c.line(x + 20, cy, x + 20 + 5 * std::sin(a), cy - 5 * std::cos(a), 2, kInk);
            break;
        }
        case kColourSwitchRed:
        case kColourSwitchBlue:
        case kColourSwitchYellow: {
            // The distance from kColourSwitchRed is used as the colour's index, so the three
            // constants have to follow the order of the table in switchColour.
            const Rgb col = switchColour(kind - kColourSwitchRed);
            drawBlockFace(c, x, y, 40, 40, frame == 1 ? col : shade(col, 0.55));
            c.disc(x + 20, y + 20, 9, frame == 1 ? kWhite : shade(col, 0.3));
            if (frame == 1) c.disc(x + 20, y + 20, 5, col);
            break;
        }
        case kWarpBlock:
            drawBlockFace(c, x, y, 40, 40, {120, 80, 200});
            // The glow grows with the frame: 120, 180 and 240 for the first three, so the block
            // pulses.
            c.glow(x + 20, y + 20, 16, {230, 200, 255}, 120 + 60 * frame);
            c.outlined(x + 12, y + 12, 16, 16, {250, 240, 255}, {80, 40, 140}, 2, diamond);
            break;
        // A kind that is not listed leaves its cells as drawThing cleared them.
        default: break;
    }
}

// A lift: a platform of planks on a steel frame, with rails at both ends.
void drawLiftPicture(Canvas& c, const Region& r, int kind) {
    // The three lifts have the same build and are told apart by the steel's colour, with cracks on
    // the falling one and a stroke under the turning one.
    const Rgb steel = kind == kLiftFalling   ? Rgb{200, 110, 90}
                      : kind == kLiftTurning ? Rgb{150, 120, 210}
                                             : Rgb{120, 150, 200};
    c.fill(r.x, r.y, r.w, 16, shade(steel, 0.4));
    c.fill(r.x + 1, r.y + 1, r.w - 2, 14, steel);
    c.fill(r.x + 2, r.y + 2, r.w - 4, 3, shade(steel, 1.3));
    // Seams every 16 pixels, so the platform can have any width.
    for (int px = r.x + 10; px < r.x + r.w - 4; px += 16) c.fill(px, r.y + 5, 2, 10, shade(steel, 0.55));
    // The deck takes rows 0 to 15, the posts 16 to 29 and the lower beam 28 to 31. A region less
    // than 32 high would lose the beam to the clip.
    c.fill(r.x + 6, r.y + 16, 6, 14, shade(steel, 0.5));
    c.fill(r.x + r.w - 12, r.y + 16, 6, 14, shade(steel, 0.5));
    c.fill(r.x + 6, r.y + 28, r.w - 12, 4, shade(steel, 0.5));
    if (kind == kLiftFalling) {  // cracks
        c.line(r.x + r.w * 0.3, r.y + 2, r.x + r.w * 0.36, r.y + 14, 2, {60, 20, 20});
        c.line(r.x + r.w * 0.7, r.y + 2, r.x + r.w * 0.64, r.y + 14, 2, {60, 20, 20});
    }
    if (kind == kLiftTurning)  // a turning arrow under the platform
        c.line(r.x + r.w / 2.0 - 8, r.y + 22, r.x + r.w / 2.0 + 8, r.y + 22, 3, {240, 230, 255});
}

void drawThing(Canvas& c, const Region& r) {
    c.clear(r.x, r.y, r.w, r.h);
    const Rgb line{30, 24, 20};
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    switch (r.value) {
        case kWarpDoor:
        case kLockedDoor: {
            const bool locked = r.value == kLockedDoor;
            const Rgb wood = locked ? Rgb{120, 84, 60} : Rgb{176, 116, 62};
            // The locked door is set in by 14 on each side, the warp door by 3, so in a region 80
            // wide they are 52 and 74 wide.
            const int dx = locked ? x + 14 : x + 3, dw = locked ? w - 28 : w - 6;
            // An arched door with planks, a frame and a knob.
            auto arch = [](double u, double v) { return v > -0.55 || u * u + (v + 0.55) * (v + 0.55) / 0.2 <= 1; };
            // The same arch is used twice, first for the stone frame and then smaller for the
            // wood, so the curves run alongside each other. Its ellipse rises by the root of 0.2,
            // about 0.45, above v = -0.55 and so ends right at the top of the box.
            c.outlined(dx - 2, y + 2, dw + 4, h - 2, {90, 92, 104}, line, 2, arch);
            c.outlined(dx + 2, y + 6, dw - 4, h - 6, wood, shade(wood, 0.4), 2, arch);
            for (int px = dx + 8; px < dx + dw - 4; px += 8) c.fill(px, y + 14, 1, h - 16, shade(wood, 0.6));
            c.disc(dx + dw - 8, y + h * 0.58, 2.5, {246, 204, 70});
            if (locked) {  // iron bands and a padlock
                c.fill(dx + 2, y + 26, dw - 4, 4, {70, 72, 84});
                c.fill(dx + 2, y + h - 18, dw - 4, 4, {70, 72, 84});
                c.outlined(x + w / 2 - 9, y + h / 2 - 2, 18, 16, {246, 204, 70}, {90, 60, 10}, 2,
                           [](double u, double v) { return roundBox(u, v, 0.3); });
                c.line(x + w / 2.0 - 5, y + h / 2.0 - 2, x + w / 2.0 - 5, y + h / 2.0 - 9, 3, {200, 200, 210});
                c.line(x + w / 2.0 + 5, y + h / 2.0 - 2, x + w / 2.0 + 5, y + h / 2.0 - 9, 3, {200, 200, 210});
                c.line(x + w / 2.0 - 5, y + h / 2.0 - 10, x + w / 2.0 + 5, y + h / 2.0 - 10, 3, {200, 200, 210});
                c.disc(x + w / 2.0, y + h / 2.0 + 6, 2, {90, 60, 10});
            }
            break;
        }
        case kWitch: drawStandingFigure(c, r, {150, 90, 200}, {70, 40, 110}); break;
        case kCollector: drawStandingFigure(c, r, {70, 150, 200}, {40, 70, 120}); break;
        case kSignPost: {
            const Rgb board{214, 170, 110};
            c.fill(x + 18, y + 20, 5, h - 22, {110, 70, 36});
            c.outlined(x + 3, y + 3, w - 6, 22, board, shade(board, 0.35), 2,
                       [](double u, double v) { return roundBox(u, v, 0.3); });
            // The third line of writing is 8 pixels shorter, like the end of a paragraph.
            for (int i = 0; i < 3; ++i) c.fill(x + 9, y + 9 + 5 * i, w - 18 - (i == 2 ? 8 : 0), 2, shade(board, 0.45));
            break;
        }
        case kSavePoint: {
            // A stone on a plinth with a glowing star.
            c.glow(x + w / 2.0, y + h * 0.42, w * 0.46, {150, 230, 255}, 160);
            c.outlined(x + 14, y + h - 16, w - 28, 14, {150, 150, 164}, {50, 50, 62}, 2,
                       [](double u, double v) { return roundBox(u, v, 0.3); });
            // Glow, plinth, stone, star and word are painted from back to front; the word lies
            // over the plinth and comes last.
            c.outlined(x + 24, y + 12, w - 48, h - 30, {120, 180, 230}, {30, 60, 100}, 2,
                       [](double u, double v) { return roundBox(u, v, 0.6); });
            c.outlined(x + w / 2 - 12, y + 24, 24, 24, {255, 246, 180}, {120, 100, 30}, 2, star);
            c.text(x + w / 2 - Canvas::textWidth("SAVE", 2) / 2, y + h - 13, "SAVE", kWhite, 2);
            break;
        }
        case kCucumber:
            c.outlined(x + 4, y + 12, w - 8, 16, {90, 190, 80}, {20, 60, 20}, 2, ellipse);
            for (int i = 0; i < 4; ++i) c.disc(x + 11 + 6 * i, y + 18 + (i % 2) * 4, 1.2, {200, 240, 190});
            c.fill(x + w - 8, y + 17, 5, 5, {120, 90, 40});
            break;
        case kLifeItem:
        case kBigLifeItem:
            if (r.value == kLifeItem)
                c.outlined(x + 2, y + 2, w - 4, h - 4, {200, 230, 255}, {120, 160, 210}, 1, ellipse);
            // The heart is measured in shares of the region, so the small and the big item use one
            // drawing. Only the small one has the bubble behind it, which must come first.
            c.outlined(x + w / 6, y + h / 5, w * 2 / 3, h * 2 / 3, {232, 48, 72}, {50, 10, 20}, 2, heart);
            c.disc(x + w * 0.38, y + h * 0.38, w * 0.06, {255, 190, 200});
            break;
        case kItemBlock:
        case kItemBlockUsed: {
            const bool used = r.value == kItemBlockUsed;
            const Rgb col = used ? Rgb{130, 110, 96} : Rgb{240, 180, 50};
            c.fill(x, y, w, h, shade(col, 0.45));
            c.fill(x + 2, y + 2, w - 4, h - 4, col);
            c.fill(x + 4, y + 4, w - 8, 3, shade(col, 1.2));
            for (int cx : {x + 5, x + w - 7})
                for (int cy : {y + 5, y + h - 7}) c.disc(cx + 1, cy + 1, 1.5, shade(col, 0.45));
            if (!used) {  // a question mark
                // The question mark is made of strokes at fixed offsets meant for a block 40 wide,
                // while the block's faces and rivets follow w and h.
                c.line(x + 14, y + 14, x + 17, y + 10, 4, {110, 60, 10});
                c.line(x + 17, y + 10, x + 25, y + 11, 4, {110, 60, 10});
                c.line(x + 25, y + 11, x + 25, y + 17, 4, {110, 60, 10});
                c.line(x + 25, y + 17, x + 20, y + 21, 4, {110, 60, 10});
                c.line(x + 20, y + 21, x + 20, y + 25, 4, {110, 60, 10});
                c.disc(x + 20, y + 31, 2.5, {110, 60, 10});
            }
            break;
        }
        case kEnergyUp:
            c.outlined(x + 15, y + 3, 10, 10, {200, 210, 230}, {50, 60, 80}, 2,
                       [](double u, double v) { return roundBox(u, v, 0.3); });
            c.outlined(x + 6, y + 10, w - 12, h - 12, {250, 200, 60}, {100, 70, 10}, 2, ellipse);
            c.line(x + 22, y + 16, x + 16, y + 26, 3, {255, 255, 255});
            c.line(x + 16, y + 26, x + 24, y + 26, 3, {255, 255, 255});
            c.line(x + 24, y + 26, x + 18, y + 34, 3, {255, 255, 255});
            break;
        case kWorldGate:
            c.glow(x + w / 2.0, y + h / 2.0, w * 0.5, {255, 230, 150}, 200);
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) {
                    // Distance as a share of 0.42 of the width. For a gate 100 wide the ring runs
                    // from about 33 to 42 pixels from the middle, inside the glow of radius 50.
                    const double d = std::hypot(xx + 0.5 - x - w / 2.0, yy + 0.5 - y - h / 2.0) / (w * 0.42);
                    if (d >= 0.78 && d <= 1.0) c.put(xx, yy, {250, 214, 90});
                }
            c.outlined(x + w / 2 - 14, y + h / 2 - 14, 28, 28, {255, 255, 230}, {150, 110, 30}, 2, star);
            break;
        // y grows downwards on the sheet, so (0, 1) points down and (0, -1) up.
        case kArrowRight: drawArrow(c, r, 1, 0); break;
        case kArrowDown: drawArrow(c, r, 0, 1); break;
        case kArrowLeft: drawArrow(c, r, -1, 0); break;
        case kArrowUp: drawArrow(c, r, 0, -1); break;
        case kEndingFriend:
            // Two frames 50 apart: the first faces left, and the second faces right and stands 2
            // pixels lower.
            for (int f = 0; f < 2; ++f)
                drawCreature(c, x + 50 * f, y + (f ? 2 : 0), 50, 48, {250, 180, 210}, 0, f ? 1 : -1);
            break;
        case kLift:
        case kLiftTurning:
        case kLiftFalling: drawLiftPicture(c, r, r.value); break;
        case kGateLeafV:  // three frames side by side, four leaves down: iron bars with bolts
            for (int f = 0; f < 3; ++f)
                for (int i = 0; i < 4; ++i) {
                    // Frames are 19 apart and the bars 17 wide, which leaves 2 clear columns
                    // between frames. The whole picture takes 57 by 160 pixels, and the leaves
                    // join end to end without a gap.
                    const int lx = x + 19 * f, ly = y + 40 * i;
                    c.fill(lx + 1, ly, 17, 40, {70, 74, 90});
                    c.fill(lx + 3, ly + 1, 13, 38, {140, 146, 170});
                    c.fill(lx + 8, ly + 1, 3, 38, {100, 104, 126});
                    c.disc(lx + 9.5, ly + 6, 1.5, {230, 230, 240});
                    c.disc(lx + 9.5, ly + 34, 1.5, {230, 230, 240});
                }
            break;
        case kGateLeafH:  // three frames down for each of the two kinds, two leaves across
            for (int f = 0; f < 6; ++f)
                for (int i = 0; i < 2; ++i) {
                    // The upright leaf turned on its side: strips 19 apart and 17 high, two leaves
                    // of 40 across, in all 80 by 114 pixels.
                    const int lx = x + 40 * i, ly = y + 19 * f;
                    c.fill(lx, ly + 1, 40, 17, {70, 74, 90});
                    c.fill(lx + 1, ly + 3, 38, 13, {140, 146, 170});
                    c.fill(lx + 1, ly + 8, 38, 3, {100, 104, 126});
                    c.disc(lx + 6, ly + 9.5, 1.5, {230, 230, 240});
                    c.disc(lx + 34, ly + 9.5, 1.5, {230, 230, 240});
                }
            break;
        case kWind:
            for (int i = 0; i < 4; ++i) {
                // Four arrows 17 apart, and every second one has its head 8 lower, so the draught
                // looks uneven.
                const double lx = x + 14 + 17 * i;
                c.line(lx, y + h - 8, lx, y + 20 + (i % 2) * 8, 3, {200, 240, 255});
                c.line(lx, y + 14 + (i % 2) * 8, lx - 6, y + 24 + (i % 2) * 8, 3, {200, 240, 255});
                c.line(lx, y + 14 + (i % 2) * 8, lx + 6, y + 24 + (i % 2) * 8, 3, {200, 240, 255});
            }
            break;
        case kFanOn:
        case kFanOff: {
            const bool on = r.value == kFanOn;
            c.outlined(x + 6, y + 6, w - 12, h - 12, {90, 96, 116}, {40, 42, 56}, 3, ellipse);
            for (int i = 0; i < 3; ++i) {
                // Three blades a third of a turn apart (2.094 radians). The running fan is turned
                // by 0.4 as well as coloured, so switching between the two pictures shows
                // movement.
                const double a = i * 2.094 + (on ? 0.4 : 0);
                c.line(x + w / 2.0, y + h / 2.0, x + w / 2.0 + 26 * std::cos(a), y + h / 2.0 + 26 * std::sin(a), 9,
                       on ? Rgb{160, 230, 255} : Rgb{130, 130, 140});
            }
            c.disc(x + w / 2.0, y + h / 2.0, 6, on ? Rgb{250, 220, 90} : Rgb{80, 80, 90});
            break;
        }
        case kFireSpout:
            c.outlined(x + 6, y + 16, 28, 22, {110, 100, 100}, {40, 30, 30}, 2,
                       [](double u, double v) { return roundBox(u, v, 0.3); });
            // The flame overlaps the top of the spout by a few rows and is painted after it, so it
            // seems to come out in front.
            c.outlined(x + 12, y + 2, 16, 18, {255, 150, 50}, {150, 40, 10}, 2,
                       [](double u, double v) { return ellipse(u, v * 0.8 + 0.2) || (std::fabs(u) < (1 + v) * 0.4); });
            c.disc(x + 20, y + 12, 3, {255, 240, 150});
            break;
        case kCarryBlock:
            drawBlockFace(c, x, y, w, h, {110, 160, 210});
            c.fill(x + 8, y + 8, 24, 4, {40, 60, 90});
            c.fill(x + 8, y + 28, 24, 4, {40, 60, 90});
            break;
        case kCrusher:
            drawBlockFace(c, x, y, w, h, {120, 124, 140});
            for (int bx : {x + 8, x + w - 12})
                for (int by : {y + 8, y + h - 12}) c.disc(bx + 2, by + 2, 3, {70, 72, 86});
            c.fill(x + 18, y + 26, 14, 4, kInk);  // frowning brows
            c.fill(x + w - 32, y + 26, 14, 4, kInk);
            // The right eye and brow are measured from the right edge, so the face stays even for
            // any width.
            c.disc(x + 25, y + 38, 5, kWhite);
            c.disc(x + w - 25, y + 38, 5, kWhite);
            c.disc(x + 25, y + 39, 2.5, kInk);
            c.disc(x + w - 25, y + 39, 2.5, kInk);
            // The number of teeth is fixed: five, 14 apart, reach from 6 to 72, which suits a
            // block about 78 wide.
            for (int i = 0; i < 5; ++i) c.fill(x + 6 + 14 * i, y + h - 8, 10, 6, {200, 204, 214});  // teeth below
            break;
        case kCrate:
            drawBlockFace(c, x, y, w, h, {190, 140, 80});
            c.line(x + 6, y + 6, x + w - 6, y + h - 6, 5, {120, 80, 40});
            c.line(x + w - 6, y + 6, x + 6, y + h - 6, 5, {120, 80, 40});
            c.fill(x + 4, y + 4, w - 8, 4, {120, 80, 40});
            c.fill(x + 4, y + h - 8, w - 8, 4, {120, 80, 40});
            break;
        case kSpikeStrip:
        case kStoneStrip:
            // The strip is made of pieces 20 wide, so any length works, and a last piece that does
            // not fit is cut by the clip.
            for (int px = x; px < x + w; px += 20) {
                if (r.value == kStoneStrip) {
                    drawBlockFace(c, px, y + 4, 20, 32, {170, 160, 150});
                } else {
                    c.fill(px, y + 16, 20, 8, {90, 94, 108});
                    // The spike is a point at the left of its box and full height at the right, so
                    // it aims left, away from the base on the right edge.
                    c.outlined(px + 1, y + 4, 18, 32, {210, 214, 224}, {70, 74, 88}, 1,
                               [](double u, double v) { return std::fabs(v) <= (u + 1) / 2; });
                }
            }
            c.fill(x + w - 6, y, 6, h, {70, 74, 88});  // the base
            break;
        case kRockBlock:
            drawBlockFace(c, x, y, w, h, {140, 130, 120});
            c.disc(x + 14, y + 14, 5, {110, 100, 92});
            c.disc(x + 27, y + 25, 6, {110, 100, 92});
            break;
        case kHiddenBlock:
            drawBlockFace(c, x, y, w, h, {150, 200, 170});
            c.outlined(x + 12, y + 12, 16, 16, {255, 255, 255}, {60, 110, 80}, 2, star);
            break;
        case kDashBlock:
            drawBlockFace(c, x, y, w, h, {200, 120, 80});
            for (int i = 0; i < 3; ++i) c.line(x + 8, y + 10 + 10 * i, x + 30, y + 10 + 10 * i, 3, {250, 220, 180});
            c.line(x + 30, y + 6, x + 30, y + 34, 2, {90, 40, 20});
            break;
        case kBeltLeft:
        case kBeltRight: {
            // d mirrors the two chevrons: with 1 the middle of the stroke lies to the right of its
            // ends, with -1 to the left.
            const int d = r.value == kBeltLeft ? -1 : 1;
            c.fill(x, y + 4, w, h - 8, {60, 62, 70});
            c.fill(x + 1, y + 6, w - 2, h - 12, {100, 104, 116});
            for (int i = 0; i < 2; ++i) {
                const double cx = x + 12 + 16 * i;
                c.line(cx - 5 * d, y + 12, cx + 5 * d, y + 20, 3, {250, 220, 90});
                c.line(cx + 5 * d, y + 20, cx - 5 * d, y + 28, 3, {250, 220, 90});
            }
            break;
        }
        case kOneTimeBlock:
            drawBlockFace(c, x, y, w, h, {60, 150, 200});
            c.disc(x + 20, y + 20, 6, {220, 240, 255});
            break;
        case kHoldBlockOff:
            // Dots of 2 pixels every 4 make an outline for a block that is not there yet. `i` runs
            // to the width on all four sides, so the upright sides are right only when the cell is
            // square.
            for (int i = 0; i < w; i += 4) {
                c.fill(x + i, y, 2, 2, {230, 170, 60});
                c.fill(x + i, y + h - 2, 2, 2, {230, 170, 60});
                c.fill(x, y + i, 2, 2, {230, 170, 60});
                c.fill(x + w - 2, y + i, 2, 2, {230, 170, 60});
            }
            break;
        case kHoldBlockOn:
            drawBlockFace(c, x, y, w, h, {230, 170, 60});
            c.fill(x + 16, y + 8, 8, 24, {120, 80, 20});
            break;
        case kMoveBlock:
            drawBlockFace(c, x, y, w, h, {70, 130, 200});
            c.line(x + 8, y + 20, x + 32, y + 20, 3, kWhite);
            c.line(x + 26, y + 14, x + 32, y + 20, 3, kWhite);
            c.line(x + 26, y + 26, x + 32, y + 20, 3, kWhite);
            break;
        case kNearBlock:
            drawBlockFace(c, x, y, w, h, {160, 170, 230});
            c.disc(x + 20, y + 20, 8, kWhite);
            c.disc(x + 20, y + 20, 4, {60, 60, 120});
            break;
        default:
            // The remaining kinds are strips of frames: a region 120 wide holds frames 0, 1 and 2,
            // handed to drawThingCell one by one. A value known to neither function leaves the
            // region clear.
            for (int f = 0; f * 40 < w; ++f) drawThingCell(c, r.value, x + 40 * f, y, f);
            break;
    }
}

// The world select's map: the world map's landscape with each world's tile on it, the
// world's own picture (its backgrounds' colours) above its name.
void drawWorldSelectMap(Canvas& c, const Region& r) {
    drawLandscape(c, r.x, r.y, r.w, r.h, 1);
    // The upper left corner of each tile relative to the region. Entry 0 is the home, and the
    // entries after it are worlds 1 to 5, in step with kNames.
    static const int kTiles[6][2] = {{20, 176}, {52, 314}, {190, 314}, {328, 314}, {466, 314}, {496, 176}};
    static const char* const kNames[6] = {"HOME", "WORLD 1", "WORLD 2", "WORLD 3", "WORLD 4", "WORLD 5"};
    c.shadowed(r.x + 20, r.y + 20, "WORLD SELECT", kWhite, 4);
    for (int w = 0; w < 6; ++w) {
        const int x = r.x + kTiles[w][0], y = r.y + kTiles[w][1];
        // The home has no layers of its own and borrows family 6; the worlds use the colours of
        // their backgrounds.
        const Family f = layerFamily(w == 0 ? 6 : w);
        c.fill(x, y, 120, 120, kPanelFill);
        // Holds the picture inside a frame 6 wide; the 30 rows below it are kept for the name.
        c.clip(x + 6, y + 6, 108, 84);
        for (int yy = y + 6; yy < y + 90; ++yy)
            c.fill(x + 6, yy, 108, 1, hsv(f.hue, f.sat + 0.2, 0.40 + 0.15 * (yy - y) / 84.0));
        for (int xx = x + 6; xx < x + 114; ++xx) {
            // The base passed in already contains y, so the result is a row of the sheet, from 52
            // to 72 below the tile's top. That is above y + 90, so the height in the fill stays
            // positive.
            const int top = static_cast<int>(hillLine(xx - x, 108, y + 62, 10, w + 1));
            c.fill(xx, top, 1, y + 90 - top, hsv(f.hue + 24, f.sat + 0.25, 0.62));
        }
        if (w == 0) {  // the witch's house
            c.fill(x + 44, y + 46, 32, 24, {200, 170, 130});
            c.outlined(x + 38, y + 26, 44, 22, {150, 60, 60}, {60, 20, 20}, 2,
                       [](double u, double v) { return std::fabs(u) <= (v + 1) / 2; });
            c.fill(x + 56, y + 56, 8, 14, {90, 60, 30});
        } else {
            c.shadowed(x + 60 - Canvas::textWidth(std::to_string(w), 6) / 2, y + 24, std::to_string(w), kWhite, 6);
        }
        c.unclip();
        c.fill(x, y + 90, 120, 30, {206, 222, 255});
        // The name takes scale 3 if that leaves 8 pixels on each side of the 120 wide plate, else
        // scale 2.
        const int scale = Canvas::textWidth(kNames[w], 3) <= 104 ? 3 : 2;
        // y + 105 is the middle of the name plate. At scale 3 half the text is 15 / 2 = 7, so it
        // starts at y + 98.
        c.text(x + (120 - Canvas::textWidth(kNames[w], scale)) / 2, y + 105 - 5 * scale / 2, kNames[w], kInk, scale);
    }
}

// ---------------------------------------------------------------- portraits

// Faces of one speaker, one a cell (300 or 350 by 500); the expression follows the
// cell: calm, glad, sad, cross, surprised, eyes shut.
void drawPortraits(Canvas& c, int w, int h, int speaker) {
    static const Rgb kSkins[] = {{130, 214, 150}, {250, 214, 180}, {240, 196, 170}, {226, 206, 250},
                                 {250, 200, 170}, {246, 222, 196}, {200, 220, 250}, {232, 196, 150}};
    static const double kHair[] = {30, 20, 0, 270, 350, 300, 210, 45};
    c.clear(0, 0, w, h);
    // Speaker 0 has narrower cells than the rest. Only whole cells are drawn, so a strip left over
    // at the right or the bottom stays clear.
    const int cw = speaker == 0 ? 300 : 350, ch = 500;
    const Rgb skin = kSkins[std::clamp(speaker, 0, 7)], line{30, 24, 30};
    // The cloth's hue is half a circle from the hair's, which keeps the two apart for each
    // speaker.
    const Rgb hair = hsv(kHair[std::clamp(speaker, 0, 7)], 0.55, 0.55), cloth = hsv(kHair[std::clamp(speaker, 0, 7)] + 180, 0.35, 0.55);
    int index = 0;
    for (int y = 0; y + ch <= h; y += ch)
        for (int x = 0; x + cw <= w; x += cw, ++index) {
            c.clip(x, y, cw, ch);
            // The face is 62 percent of the cell's width: 186 pixels in a cell of 300 and 217 in
            // one of 350.
            const int mid = x + cw / 2, face = y + 190, fw = cw * 62 / 100, fh = 260;
            // Shoulders, hair behind, the face.
            c.outlined(x + 20, y + 300, cw - 40, 196, cloth, line, 4, [](double u, double v) { return roundBox(u, v, 0.5); });
            // The hair is a larger ellipse behind the face. It must come before the face, which
            // then leaves only a rim of it showing.
            c.outlined(mid - fw / 2 - 14, face - fh / 2 - 20, fw + 28, fh + 10, hair, line, 4, ellipse);
            c.outlined(mid - fw / 2, face - fh / 2, fw, fh, skin, line, 4, ellipse);
            // The index runs on from row to row, and the six expressions repeat: cell 7 is glad
            // again, like cell 1.
            const int expr = index % 6;
            const double ex = fw * 0.2, ey = face - 10;
            for (int s : {-1, 1}) {
                double cx = mid + s * ex;
                switch (expr) {
                    case 1: c.line(cx - 14, ey + 4, cx, ey - 8, 6, line); c.line(cx, ey - 8, cx + 14, ey + 4, 6, line); break;
                    case 4: c.disc(cx, ey, 17, {255, 255, 255}); c.disc(cx, ey, 7, line); break;
                    case 5: c.line(cx - 14, ey, cx + 14, ey, 6, line); break;
                    default: c.disc(cx, ey, 12, {255, 255, 255}); c.disc(cx, ey + 2, 7, line); break;
                }
                // Sad brows: s mirrors them, so on both sides the inner end is at ey - 26 and the
                // outer at ey - 14.
                if (expr == 2) c.line(cx - 16, ey - 20 - s * 6, cx + 16, ey - 20 + s * 6, 5, line);
                // Cross brows slope the other way: the inner ends are at ey - 18 and the outer
                // ones at ey - 34.
                if (expr == 3) c.line(cx - 16, ey - 26 + s * 8, cx + 16, ey - 26 - s * 8, 6, line);
            }
            const double my = face + 70;
            switch (expr) {
                case 1:
                    // A smile drawn as a row of dots on a parabola. y grows downwards, so the
                    // middle, 900 / 90 = 10 pixels lower than the ends, hangs down.
                    for (int i = -30; i <= 30; i += 2) c.disc(mid + i, my - 4 + (900 - i * i) / 90.0, 3.5, line);
                    break;
                case 2:
                    // The same curve turned over: the middle is about 7.5 pixels above the ends.
                    for (int i = -26; i <= 26; i += 2) c.disc(mid + i, my + 6 - (676 - i * i) / 90.0, 3.5, line);
                    break;
                case 4: c.outlined(mid - 14, static_cast<int>(my - 14), 28, 32, {120, 40, 50}, line, 4, ellipse); break;
                // Calm, cross and shut-eyed faces share the straight mouth and are told apart by
                // eyes and brows.
                default: c.line(mid - 22, my, mid + 22, my, 6, line); break;
            }
            c.label(x, y, cw, ch, shade(cloth, 0.5));
            c.unclip();
        }
}

}  // namespace

Image drawSheet(const ImageEntry& entry) {
    Image img;
    // A size of 0 or less becomes 1, so the buffer is not empty and encodePng accepts the result.
    img.width = std::max(entry.width, 1);
    img.height = std::max(entry.height, 1);
    // Four bytes a pixel, all 0, so a place that nothing paints stays fully transparent. The
    // buffer needs its full size before the canvas starts to draw into it.
    img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    Canvas c(img);
    const int w = img.width, h = img.height;
    // Lays down the base picture. entry.family means something different for each look: a world, a
    // boss, a bullet set or a speaker. The looks that don't pass it on ignore it.
    switch (entry.look) {
        case Look::FarLayer: drawFarLayer(c, w, h, entry.family); break;
        case Look::NearLayer: drawNearLayer(c, w, h, entry.family); break;
        // Adding 9 steps over the families that drawLandscape treats in a special way, so world 1
        // asks for family 10.
        case Look::Picture: drawLandscape(c, 0, 0, w, h, 9 + entry.family); break;
        case Look::MapChips: drawMapChips(c, w, h); break;
        case Look::Player: drawPlayer(c, w, h); break;
        case Look::PlayerTools: drawPlayerTools(c, w, h); break;
        case Look::Enemies: drawEnemies(c, w, h); break;
        case Look::Boss: drawBoss(c, w, h, entry.family); break;
        case Look::Bullets: drawBullets(c, w, h, entry.family); break;
        case Look::Objects: drawObjects(c, w, h); break;
        case Look::Glows: drawGlows(c, w, h); break;
        case Look::Panels: drawPanelCells(c, w, h); break;
        case Look::Portraits: drawPortraits(c, w, h, entry.family); break;
    }
    // Regions are painted in list order, and that order counts: frames and words marked as lying
    // on a panel need that panel to be there already.
    for (const Region& r : entry.regions) drawRegion(c, r);
    // The colour is packed with red in the top byte and alpha in the lowest: 0x11223344 is red
    // 0x11, green 0x22, blue 0x33 and alpha 0x44.
    for (const FlatCell& f : entry.flatCells)
        c.fill(f.x, f.y, kCell, kCell,
               {static_cast<uint8_t>(f.rgba >> 24), static_cast<uint8_t>(f.rgba >> 16), static_cast<uint8_t>(f.rgba >> 8)},
               static_cast<uint8_t>(f.rgba));
    // These come last so that what they paint lies on top of the base picture, the regions and the
    // flat cells.
    drawRabbitPictures(entry, c);
    drawTenguPictures(entry, c);
    drawRavenPictures(entry, c);
    drawShooterStagePictures(entry, c);
    drawOniPictures(entry, c);
    return img;
}

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> out;
    // The row pointers below are worked out from width and height alone, so a buffer of any other
    // size would send libpng outside it. Such an image gives an empty result, the same as a failed
    // encoding.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return out;
    // The table of rows is held here and not in writePng, because a longjmp there would skip its
    // destructor. The const_cast is for libpng's type only; writing without transforms does not
    // change the rows.
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(&image.rgba[static_cast<size_t>(y) * image.width * 4]);
    // An error part way leaves the start of a PNG in `out`; clearing it makes empty the one sign
    // of failure.
    if (!writePng(&out, image.width, image.height, rows.data())) out.clear();
    return out;
}

}  // namespace standin
