/*
 * Turns picture files held in memory into top-to-bottom rows of 0xAARRGGBB words, and writes such
 * rows out as PNG. Decode picks the reader by the PNG signature: libpng's simplified API for PNG,
 * a hand-written parser for the rest, which is taken as TGA. Both readers empty the result first
 * and fill it in after the whole picture has decoded, so a failure leaves an empty image. The
 * sides and the claimed data size are checked before pixel memory is reserved, so a broken header
 * costs little.
 */
#include "kit/image.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "base/html_log.h"

namespace {
// A picture larger than any sheet of the game is refused before anything is allocated.
bool SideAccepted(int64_t width, int64_t height) {
    // A side of exactly 4096 still passes. The parameters are 64-bit because libpng's sizes are
    // unsigned 32-bit and could turn negative in an int.
    if (width <= KitImageIo::kMaxSide && height <= KitImageIo::kMaxSide) return true;
    HtmlLog::WriteError("画像が大きすぎるので読みません: %lld x %lld (一辺の上限 %d)", static_cast<long long>(width),
                        static_cast<long long>(height), KitImageIo::kMaxSide);
    HtmlLog::LineBreak();
    return false;
}

// The length is tested first, so memcmp does not read past a buffer shorter than the signature.
bool IsPng(const uint8_t* data, size_t size) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= 8 && std::memcmp(data, sig, 8) == 0;
}
}  // namespace

bool KitImageIo::Decode(const uint8_t* data, size_t size, KitImage* out) {
    if (!out) return false;
    *out = KitImage{};
    if (!data || size == 0) return false;
    // TGA has no signature at its start, so whatever is not PNG goes to DecodeTga, whose header
    // checks decide.
    if (IsPng(data, size)) return DecodePng(data, size, out);
    return DecodeTga(data, size, out);
}

bool KitImageIo::DecodePng(const uint8_t* data, size_t size, KitImage* out) {
    *out = KitImage{};
    if (!data || !IsPng(data, size)) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // This reads the header alone, which makes the size known before the pixel buffer is
    // allocated.
    if (!png_image_begin_read_from_memory(&img, data, size)) return false;
    if (img.width == 0 || img.height == 0 ||
        !SideAccepted(static_cast<int64_t>(img.width), static_cast<int64_t>(img.height))) {
        png_image_free(&img);
        return false;
    }
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    img.format = PNG_FORMAT_BGRA;
    // Widened to size_t before multiplying, so the product is not formed in 32 bits.
    std::vector<uint32_t> pixels(static_cast<size_t>(img.width) * img.height);
    // A row stride of 0 means tightly packed rows, which matches the buffer. No background colour
    // is needed because the format keeps alpha.
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    out->width = static_cast<int>(img.width);
    out->height = static_cast<int>(img.height);
    out->argb = std::move(pixels);
    return true;
}

namespace {
// A stored pixel of `bytes` bytes (little-endian) as 0xAARRGGBB.
uint32_t FivesToArgb(uint32_t v, bool alphaBit) {
    // Repeats the top three bits below the five, so the range ends stay exact: 31 gives 248 | 7 =
    // 255, 0 stays 0, and 16 gives 128 | 4 = 132.
    auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
    const uint32_t a = alphaBit ? ((v & 0x8000u) ? 0xFFu : 0u) : 0xFFu;
    return (a << 24) | (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
}

// Reads `bytes` bytes from s without a bounds check; the caller must have made sure they are
// there. Three-byte pixels become opaque, four-byte ones keep their stored alpha.
uint32_t BgrToArgb(const uint8_t* s, size_t bytes, bool alphaBit) {
    switch (bytes) {
        case 2: return FivesToArgb(uint32_t(s[0]) | (uint32_t(s[1]) << 8), alphaBit);
        case 3: return 0xFF000000u | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
        default: return (uint32_t(s[3]) << 24) | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
    }
}
}  // namespace

bool KitImageIo::DecodeTga(const uint8_t* data, size_t size, KitImage* out) {
    *out = KitImage{};
    if (!data || size < 18) return false;
    const int idLength = data[0];
    const int mapType = data[1];
    const int imageType = data[2];
    // Two-byte header fields are put together byte by byte, low byte first, so neither alignment
    // nor the machine's byte order matters.
    const int mapFirst = data[3] | (data[4] << 8);
    const int mapLength = data[5] | (data[6] << 8);
    const int mapEntryBits = data[7];
    const int width = data[12] | (data[13] << 8);
    const int height = data[14] | (data[15] << 8);
    const int bits = data[16];
    const int descriptor = data[17];
    const bool rle = imageType >= 9;
    // Run-length types are the plain ones plus 8, so type 10 becomes kind 2, true colour.
    const int kind = rle ? imageType - 8 : imageType;  // 1 colour-mapped, 2 true colour, 3 grey
    // What is read: true colour of 15, 16, 24 or 32 bits, 8-bit grey, 8-bit indices into a
    // palette of 24- or 32-bit colours; each plain or run-length, rows either way up.
    if (mapType > 1 || kind < 1 || kind > 3 || (imageType > 3 && imageType < 9) || imageType > 11) return false;
    if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
    if (kind == 3 && bits != 8) return false;
    if (kind == 1 && (mapType != 1 || bits != 8 || (mapEntryBits != 24 && mapEntryBits != 32) || mapLength == 0))
        return false;
    if (width <= 0 || height <= 0) return false;
    if (!SideAccepted(width, height)) return false;
    size_t pos = 18 + static_cast<size_t>(idLength);
    // 16-bit pixels carry alpha in their top bit when the descriptor gives them one attribute bit.
    const bool alphaBit = bits == 16 && (descriptor & 0x0F) == 1;
    std::vector<uint32_t> palette;
    // A true colour or grey file may carry a palette too. It is not decoded then, but its bytes
    // must still be stepped over to reach the pixels.
    if (mapType == 1) {
        const size_t entryBytes = static_cast<size_t>((mapEntryBits + 7) / 8);
        const size_t mapBytes = static_cast<size_t>(mapLength) * entryBytes;
        // The position is compared first because size - pos is unsigned and would wrap to a huge
        // number.
        if (pos > size || size - pos < mapBytes) return false;
        if (kind == 1) {
            palette.resize(static_cast<size_t>(mapLength));
            for (size_t i = 0; i < palette.size(); ++i) palette[i] = BgrToArgb(data + pos + i * entryBytes, entryBytes, false);
        }
        pos += mapBytes;
    }
    if (pos > size) return false;
    const size_t bpp = static_cast<size_t>((bits + 7) / 8);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t avail = size - pos;
    // Refuse a header that claims more than the data can hold before allocating anything:
    // plain data needs every pixel, run-length data at least one packet per 128 pixels.
    if (!rle) {
        // Dividing the available bytes avoids a product that could overflow.
        if (avail / bpp < count) return false;
    } else {
        // Rounded up: 100 by 100 is 10000 pixels, so at least 79 packets, and at 24 bits each
        // takes 4 bytes or more, 316 in all.
        size_t packets = (count + 127) / 128;
        if (avail / (1 + bpp) < packets) return false;
    }
    std::vector<uint32_t> linear(count);
    bool badIndex = false;
    // Converts the pixel stored at byte p. It does no bounds check, so each loop below proves the
    // bytes exist before calling it.
    auto pixelAt = [&](size_t p) -> uint32_t {
        const uint8_t* s = data + p;
        if (kind == 3) return 0xFF000000u | (uint32_t(s[0]) * 0x010101u);
        if (kind == 1) {
            // Stored indices count from mapFirst: with mapFirst 16, index 20 is palette entry 4. A
            // bad one sets a flag, and the picture is refused after the loop.
            const int i = int(s[0]) - mapFirst;
            if (i < 0 || static_cast<size_t>(i) >= palette.size()) {
                badIndex = true;
                return 0;
            }
            return palette[static_cast<size_t>(i)];
        }
        return BgrToArgb(s, bpp, alphaBit);
    };
    if (!rle) {
        for (size_t i = 0; i < count; ++i) linear[i] = pixelAt(pos + i * bpp);
    } else {
        size_t i = 0;
        while (i < count) {
            if (pos >= size) return false;
            const uint8_t head = data[pos++];
            // The low seven bits hold the count less one: 0x83 repeats the next pixel 4 times,
            // 0x03 is followed by 4 separate pixels.
            const size_t n = static_cast<size_t>(head & 0x7F) + 1;
            // A packet may run over a row's end, since pixels are counted straight through, but
            // not past the picture's end.
            if (n > count - i) return false;
            if (head & 0x80) {
                if (size - pos < bpp) return false;
                const uint32_t v = pixelAt(pos);
                pos += bpp;
                for (size_t k = 0; k < n; ++k) linear[i++] = v;
            } else {
                if ((size - pos) / bpp < n) return false;
                for (size_t k = 0; k < n; ++k) {
                    linear[i++] = pixelAt(pos);
                    pos += bpp;
                }
            }
        }
    }
    if (badIndex) return false;  // an index outside the palette
    // Rows are stored bottom to top unless bit 5 says top first; bit 4 says right to left.
    const bool topFirst = (descriptor & 0x20) != 0;
    const bool rightFirst = (descriptor & 0x10) != 0;
    out->width = width;
    out->height = height;
    out->argb.resize(count);
    for (int y = 0; y < height; ++y) {
        // In a bottom-first picture 4 rows high, output row 0 comes from stored row 3.
        const int sy = topFirst ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const int sx = rightFirst ? width - 1 - x : x;
            out->argb[static_cast<size_t>(y) * width + x] = linear[static_cast<size_t>(sy) * width + sx];
        }
    }
    return true;
}

// The caller must supply width * height words in tightly packed rows; stride 0 tells libpng so.
// False also when the file cannot be written.
bool KitImageIo::WritePng(const char* path, const uint32_t* argb, int width, int height) {
    if (!path || !argb || width <= 0 || height <= 0) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_BGRA;
    int ok = png_image_write_to_file(&img, path, 0, argb, 0, nullptr);
    png_image_free(&img);
    return ok != 0;
}
