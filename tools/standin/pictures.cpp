#include "pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace standin {

namespace {

constexpr int kCell = 40;
constexpr int kSpriteMargin = 2;
constexpr int kDigitScale = 2;

// 3 x 5 digits, one row of three bits per entry, most significant bit on the left.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t nameHash(const char* s) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (; *s; ++s) h = (h ^ static_cast<uint8_t>(*s)) * 0x100000001B3ull;
    return h;
}

struct Rgb {
    uint8_t r, g, b;
};

// A lively colour per cell, from the sheet's name and the cell's place.
Rgb cellColour(uint64_t sheet, int cx, int cy) {
    uint64_t h = mix(sheet ^ mix(static_cast<uint64_t>(cx) * 0x10001u + static_cast<uint64_t>(cy)));
    double hue = static_cast<double>(h & 0xFFFF) / 65536.0 * 6.0;
    double sat = 0.45 + static_cast<double>((h >> 16) & 0xFF) / 255.0 * 0.35;
    double val = 0.55 + static_cast<double>((h >> 24) & 0xFF) / 255.0 * 0.40;
    int sector = static_cast<int>(hue) % 6;
    double f = hue - std::floor(hue);
    double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    double r = val, g = t, b = p;
    switch (sector) {
        case 0: r = val; g = t; b = p; break;
        case 1: r = q; g = val; b = p; break;
        case 2: r = p; g = val; b = t; break;
        case 3: r = p; g = q; b = val; break;
        case 4: r = t; g = p; b = val; break;
        default: r = val; g = p; b = q; break;
    }
    auto to8 = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {to8(r), to8(g), to8(b)};
}

void putPixel(Image& img, int x, int y, Rgb c, uint8_t a) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = a;
}

void fillRect(Image& img, int x0, int y0, int w, int h, Rgb c, uint8_t a) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) putPixel(img, x, y, c, a);
}

int textWidth(const std::string& s) { return static_cast<int>(s.size()) * 4 * kDigitScale - kDigitScale; }

void drawNumber(Image& img, int x0, int y0, const std::string& s, Rgb c) {
    int x = x0;
    for (char ch : s) {
        const uint8_t* rows = kDigits[ch - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (rows[row] & (4 >> col))
                    fillRect(img, x + col * kDigitScale, y0 + row * kDigitScale, kDigitScale, kDigitScale, c, 255);
        x += 4 * kDigitScale;
    }
}

void drawCell(Image& img, uint64_t sheet, int x0, int y0, SheetStyle style) {
    Rgb c = cellColour(sheet, x0 / kCell, y0 / kCell);
    if (style == SheetStyle::Sprites) {
        fillRect(img, x0 + kSpriteMargin, y0 + kSpriteMargin, kCell - 2 * kSpriteMargin, kCell - 2 * kSpriteMargin,
                 c, 255);
    } else {
        fillRect(img, x0, y0, kCell, kCell, c, 255);
        Rgb edge{static_cast<uint8_t>(c.r * 3 / 4), static_cast<uint8_t>(c.g * 3 / 4),
                 static_cast<uint8_t>(c.b * 3 / 4)};
        fillRect(img, x0, y0, kCell, 1, edge, 255);
        fillRect(img, x0, y0, 1, kCell, edge, 255);
    }
    int luma = c.r * 299 + c.g * 587 + c.b * 114;
    Rgb ink = luma > 140000 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    std::string xs = std::to_string(x0), ys = std::to_string(y0);
    int lineH = 5 * kDigitScale, gap = 4;
    int top = y0 + (kCell - (2 * lineH + gap)) / 2;
    drawNumber(img, x0 + (kCell - textWidth(xs)) / 2, top, xs, ink);
    drawNumber(img, x0 + (kCell - textWidth(ys)) / 2, top + lineH + gap, ys, ink);
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// libpng reports errors by longjmp, so this function holds no object with a destructor.
bool writePng(std::vector<uint8_t>* out, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Image drawSheet(const ImageEntry& entry) {
    Image img;
    img.width = std::max(entry.width, 1);
    img.height = std::max(entry.height, 1);
    img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    uint64_t sheet = nameHash(entry.name);
    for (int y = 0; y < img.height; y += kCell)
        for (int x = 0; x < img.width; x += kCell) drawCell(img, sheet, x, y, entry.style);
    for (const FlatCell& f : entry.flatCells) {
        Rgb c{static_cast<uint8_t>(f.rgba >> 24), static_cast<uint8_t>(f.rgba >> 16),
              static_cast<uint8_t>(f.rgba >> 8)};
        fillRect(img, f.x, f.y, kCell, kCell, c, static_cast<uint8_t>(f.rgba));
    }
    return img;
}

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return out;
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(&image.rgba[static_cast<size_t>(y) * image.width * 4]);
    if (!writePng(&out, image.width, image.height, rows.data())) out.clear();
    return out;
}

}  // namespace standin
