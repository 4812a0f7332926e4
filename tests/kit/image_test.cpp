/*
 * Builds small TGA files in memory, and PNG files through the kit's own writer, then checks that
 * the kit's decoder returns the expected ARGB pixels or refuses the file. Two encoders feed the
 * TGA tests: one stores a fixed 3 by 2 picture at 24 or 32 bits, the other stores table entries
 * for the 16-bit, 15-bit, grey and palette forms. The refusal tests start from a valid encoding
 * and damage one property of it, so they rely on the byte offsets the encoders use. The PNG tests
 * and the size limit test also write files into the build directory and remove them after reading
 * them back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/html_log.h"
#include "kit/image.h"

namespace {
// The 3 by 2 picture every encoded case must decode to (top row first).
const std::vector<uint32_t> kPicture = {0xFFFF0000, 0xFFFF0000, 0x8000FF00,  //
                                        0xFF0000FF, 0x00000000, 0xFF0000FF};

// Stores the pixel low byte first, so ARGB goes out as blue, green, red and then alpha: 0x8000FF00
// becomes 00 FF 00 80. At 24 bits the alpha byte is dropped.
void PutPixel(std::vector<uint8_t>& out, uint32_t p, int bits) {
    out.push_back(static_cast<uint8_t>(p));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p >> 16));
    if (bits == 32) out.push_back(static_cast<uint8_t>(p >> 24));
}

// A TGA file of kPicture: plain or run-length, 24 or 32 bits, rows top or bottom first.
std::vector<uint8_t> EncodeTga(bool rle, int bits, bool topFirst, const std::string& id = "") {
    const int w = 3, h = 2;
    // The header is 18 bytes and stays zero where nothing is set. With an empty id the pixel data
    // starts at offset 18, which the refusal tests count on when they patch a byte there.
    std::vector<uint8_t> f(18, 0);
    f[0] = static_cast<uint8_t>(id.size());
    f[2] = rle ? 10 : 2;
    f[12] = w;
    f[14] = h;
    f[16] = static_cast<uint8_t>(bits);
    // Bit 0x20 marks rows stored top first; the low bits give the number of alpha bits, 8 for
    // 32-bit pixels and 0 for 24-bit ones.
    f[17] = static_cast<uint8_t>((topFirst ? 0x20 : 0) | (bits == 32 ? 8 : 0));
    for (char ch : id) f.push_back(static_cast<uint8_t>(ch));
    std::vector<uint32_t> rows;
    for (int r = 0; r < h; ++r) {
        // Bottom first writes row 1 and then row 0, so the stored order must agree with the origin
        // bit set above or the picture would decode upside down.
        int y = topFirst ? r : h - 1 - r;
        for (int x = 0; x < w; ++x) rows.push_back(kPicture[y * w + x]);
    }
    if (!rle) {
        for (uint32_t p : rows) PutPixel(f, p, bits);
        return f;
    }
    // Runs of equal pixels as run packets, the rest as raw packets of one; runs cross rows.
    size_t i = 0;
    while (i < rows.size()) {
        size_t n = 1;
        while (i + n < rows.size() && rows[i + n] == rows[i]) ++n;
        if (n > 1) {
            // The high bit marks a run and the low seven bits hold its length less one, so two
            // equal pixels give 0x81 and one stored pixel. Six pixels at most keep n well under
            // the packet limit of 128.
            f.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
            PutPixel(f, rows[i], bits);
        } else {
            f.push_back(0);
            PutPixel(f, rows[i], bits);
        }
        i += n;
    }
    return f;
}

// The 24-bit file carries no alpha, so the decoder must report each pixel as opaque: 0x8000FF00 is
// expected as 0xFF00FF00, and 0x00000000 as 0xFF000000.
std::vector<uint32_t> Expected(int bits) {
    std::vector<uint32_t> e = kPicture;
    if (bits == 24)
        for (auto& p : e) p |= 0xFF000000u;
    return e;
}
}  // namespace

TEST(TgaReader, DecodesEveryStorageToTheSamePicture) {
    for (bool rle : {false, true}) {
        for (int bits : {24, 32}) {
            for (bool top : {false, true}) {
                // Top-first files also carry a two-byte id, which moves the pixel data to offset
                // 20, so a decoder that failed to skip the id would read wrong pixels.
                std::vector<uint8_t> file = EncodeTga(rle, bits, top, top ? "id" : "");
                KitImage img;
                // Decode is given only bytes and a size, so this also covers recognising a TGA.
                // The assert stops the test here, since the checks below mean nothing after a
                // failed decode.
                ASSERT_TRUE(KitImageIo::Decode(file.data(), file.size(), &img))
                    << "rle " << rle << " bits " << bits << " top " << top;
                EXPECT_EQ(img.width, 3);
                EXPECT_EQ(img.height, 2);
                EXPECT_EQ(img.argb, Expected(bits)) << "rle " << rle << " bits " << bits << " top " << top;
            }
        }
    }
}

// Each case breaks one aspect of an otherwise valid file. A refusal must return false and also
// leave the pixel vector empty, so that a caller never sees half a picture.
TEST(TgaReader, RefusesBrokenFilesCleanly) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    // One byte less than the fixed 18-byte header.
    cases.push_back({"short header", std::vector<uint8_t>(17, 0)});
    {
        auto f = EncodeTga(false, 32, true);
        // Sizes are 16-bit, low byte first: 0x00 then 0x20 is 0x2000, or 8192. Both sides together
        // claim 268435456 bytes of pixels while 24 are present.
        f[12] = 0;
        f[13] = 0x20;  // claims 8192 wide
        f[14] = 0;
        f[15] = 0x20;
        cases.push_back({"header claims more than the data", f});
    }
    {
        auto f = EncodeTga(false, 24, false);
        f.pop_back();
        cases.push_back({"plain data one byte short", f});
    }
    {
        auto f = EncodeTga(true, 32, false);
        // The last packet is a raw one of five bytes, a zero and one 32-bit pixel. Cutting two
        // leaves its header and half the pixel, so the data ends inside a pixel and not between
        // packets.
        f.resize(f.size() - 2);
        cases.push_back({"run-length data cut", f});
    }
    {
        auto f = EncodeTga(true, 32, false);
        // Offset 18 is the first packet header, as this file has no id. 0xFF means a run with
        // length 127 + 1.
        f[18] = 0xFF;  // a run of 128 in a picture of 6
        cases.push_back({"run past the picture", f});
    }
    {
        auto f = EncodeTga(false, 32, false);
        f[16] = 12;
        cases.push_back({"12 bits", f});
    }
    {
        auto f = EncodeTga(false, 32, false);
        // Kind 1 looks colours up in a palette, but byte 1 is still zero and says that there is
        // none.
        f[2] = 1;
        cases.push_back({"colour-mapped without a palette", f});
    }
    {
        auto f = EncodeTga(false, 32, false);
        f[2] = 32;
        cases.push_back({"compressed kind 32", f});
    }
    {
        auto f = EncodeTga(false, 32, false);
        // The file is 18 + 24 = 42 bytes long, so skipping 200 id bytes would start reading well
        // beyond its end.
        f[0] = 200;  // id field longer than the file
        cases.push_back({"id past the end", f});
    }
    {
        auto f = EncodeTga(true, 32, false);
        // 65535 by 65535 is 4294836225 pixels, too many for a signed 32-bit count, and four times
        // that in bytes overflows an unsigned one as well. Run-length data has no fixed size to
        // compare with the header.
        f[12] = 0xFF;
        f[13] = 0xFF;
        f[14] = 0xFF;
        f[15] = 0xFF;
        cases.push_back({"huge run-length picture", f});
    }
    for (const Case& c : cases) {
        KitImage img;
        // Calls the TGA decoder directly, so the refusal comes from it and not from the choice of
        // format. The image is new for each case, so no earlier result can affect the empty check.
        EXPECT_FALSE(KitImageIo::DecodeTga(c.file.data(), c.file.size(), &img)) << c.what;
        EXPECT_TRUE(img.argb.empty()) << c.what;
    }
}

TEST(PngImages, WrittenFileReadsBackAndBrokenOnesFail) {
    const std::string path = std::string(MOSSCART_BINARY_DIR) + "/image_test_roundtrip.png";
    ASSERT_TRUE(KitImageIo::WritePng(path.c_str(), kPicture.data(), 3, 2));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> data;
    // An int, so that EOF stays distinct from a data byte of 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    // Removed before the decoding checks, so a failed assert below leaves no file behind.
    std::remove(path.c_str());
    KitImage img;
    ASSERT_TRUE(KitImageIo::Decode(data.data(), data.size(), &img));
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    // Fully transparent pixels keep no colour worth comparing.
    for (size_t i = 0; i < kPicture.size(); ++i) {
        // Skips just the pixel with zero alpha. The half-transparent 0x8000FF00 is still compared
        // in full, so alpha has to survive the round trip.
        if (kPicture[i] >> 24) {
            EXPECT_EQ(img.argb[i], kPicture[i]) << i;
        }
    }

    // Half the file still begins with the PNG signature, so it is recognised as PNG and must fail
    // on the missing data.
    std::vector<uint8_t> cut(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() / 2));
    EXPECT_FALSE(KitImageIo::Decode(cut.data(), cut.size(), &img));
    // The eight bytes of a real PNG signature, then five that cannot form a chunk.
    std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4, 5};
    EXPECT_FALSE(KitImageIo::Decode(garbage.data(), garbage.size(), &img));
    EXPECT_FALSE(KitImageIo::Decode(nullptr, 0, &img));
}

namespace {
// One kind of TGA storage: the header fields, the 3 by 2 picture as stored pixels (top row
// first), an optional palette (stored entries), and the picture each stored pixel stands for.
struct TgaKind {
    const char* what;
    int imageType;  // plain; run-length adds 8
    int bits;
    // Goes into the low bits of the descriptor byte, beside the origin bit, so it must stay below
    // 0x10.
    int attributeBits;
    // The index that the first palette entry answers to, and the bits in each entry; both are zero
    // when there is no palette.
    int mapFirst, mapBits;
    std::vector<std::vector<uint8_t>> palette;
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<uint32_t> expected;
};

// Writes header, palette and pixels in that order, with no id. Pixels are opaque byte groups here,
// so one loop serves all the kinds; only the low bytes of the palette fields are filled, which
// limits the palette to 255 entries.
std::vector<uint8_t> EncodeKind(const TgaKind& k, bool rle, bool topFirst) {
    const int w = 3, h = 2;
    std::vector<uint8_t> f(18, 0);
    f[1] = k.palette.empty() ? 0 : 1;
    f[2] = static_cast<uint8_t>(k.imageType + (rle ? 8 : 0));
    f[3] = static_cast<uint8_t>(k.mapFirst);
    f[5] = static_cast<uint8_t>(k.palette.size());
    f[7] = static_cast<uint8_t>(k.mapBits);
    f[12] = w;
    f[14] = h;
    f[16] = static_cast<uint8_t>(k.bits);
    f[17] = static_cast<uint8_t>((topFirst ? 0x20 : 0) | k.attributeBits);
    for (const auto& e : k.palette) f.insert(f.end(), e.begin(), e.end());
    std::vector<std::vector<uint8_t>> rows;
    for (int r = 0; r < h; ++r) {
        const int y = topFirst ? r : h - 1 - r;
        for (int x = 0; x < w; ++x) rows.push_back(k.pixels[static_cast<size_t>(y * w + x)]);
    }
    size_t i = 0;
    while (i < rows.size()) {
        size_t n = 1;
        if (rle)
            while (i + n < rows.size() && rows[i + n] == rows[i]) ++n;
        // A plain file has no packet headers and n stays 1, so the loop just copies pixels. For
        // the kind with indices from 5, bottom first stores 7 7 5 5 5 6, and the three fives give
        // one run, 0x82, that crosses the row end.
        if (rle) f.push_back(static_cast<uint8_t>(n > 1 ? 0x80 | (n - 1) : 0));
        f.insert(f.end(), rows[i].begin(), rows[i].end());
        i += n;
    }
    return f;
}

std::vector<uint8_t> Le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

// The order matters: the refusal test below picks the grey and the 24-bit palette kinds by
// position, 3 and 4. The table is built once and lives on, so references into it stay valid.
const std::vector<TgaKind>& Kinds() {
    // The 16-bit pixels hold five bits each of red, green and blue under a top bit. Five bits
    // widen to eight by repeating their high bits: 1 becomes 8, and 16 becomes 128 + 4 = 0x84. The
    // top bit is alpha only when the kind declares one attribute bit; otherwise the pixel is
    // opaque. In the palette from 5, stored index 7 means the third entry.
    static const std::vector<TgaKind> kinds = {
        {"true colour 16 bits with an alpha bit", 2, 16, 1, 0, 0, {},
         {Le16(0x7C00), Le16(0x7C00), Le16(0x83E0), Le16(0x801F), Le16(0x0000), Le16(0x8421)},
         {0x00FF0000, 0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000, 0xFF080808}},
        {"true colour 16 bits without alpha", 2, 16, 0, 0, 0, {},
         {Le16(0x7C00), Le16(0x7C00), Le16(0x03E0), Le16(0x001F), Le16(0x0000), Le16(0x8421)},
         {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFF080808}},
        {"true colour 15 bits", 2, 15, 0, 0, 0, {},
         {Le16(0x7C00), Le16(0x7C00), Le16(0x03E0), Le16(0x001F), Le16(0x0000), Le16(0x4210)},
         {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFF848484}},
        {"grey 8 bits", 3, 8, 0, 0, 0, {},
         {{0x00}, {0x00}, {0x80}, {0xFF}, {0x10}, {0xFF}},
         {0xFF000000, 0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF101010, 0xFFFFFFFF}},
        {"8-bit indices, 24-bit palette", 1, 8, 0, 0, 24,
         {{0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0xFF, 0x00, 0x00}},
         {{0}, {0}, {1}, {2}, {1}, {2}},
         {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF}},
        {"8-bit indices from 5, 32-bit palette", 1, 8, 8, 5, 32,
         {{0x00, 0x00, 0xFF, 0xFF}, {0x00, 0xFF, 0x00, 0x80}, {0xFF, 0x00, 0x00, 0x00}},
         {{5}, {5}, {6}, {7}, {7}, {5}},
         {0xFFFF0000, 0xFFFF0000, 0x8000FF00, 0x000000FF, 0x000000FF, 0xFFFF0000}},
    };
    return kinds;
}
}  // namespace

// The kinds other painting tools save: each, plain and run-length, either origin, reads as the
// picture it stores.
TEST(TgaReader, ReadsEveryCommonKind) {
    for (const TgaKind& k : Kinds()) {
        for (bool rle : {false, true}) {
            for (bool top : {false, true}) {
                const std::vector<uint8_t> file = EncodeKind(k, rle, top);
                KitImage img;
                ASSERT_TRUE(KitImageIo::Decode(file.data(), file.size(), &img))
                    << k.what << " rle " << rle << " top " << top;
                EXPECT_EQ(img.width, 3);
                EXPECT_EQ(img.height, 2);
                // Compares all 32 bits, so colour under zero alpha must be kept too, such as
                // 0x00FF0000 in the first kind.
                EXPECT_EQ(img.argb, k.expected) << k.what << " rle " << rle << " top " << top;
            }
        }
    }
}

TEST(TgaReader, RefusesOtherKindsAndBrokenPalettesCleanly) {
    const TgaKind& grey = Kinds()[3];
    const TgaKind& mapped = Kinds()[4];
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    // Encodes a kind bottom first and overwrites one byte. The offsets used below lie in the
    // header: 5 is the palette length, 7 its entry bits and 16 the pixel bits.
    auto changed = [](const TgaKind& k, bool rle, size_t at, uint8_t value) {
        std::vector<uint8_t> f = EncodeKind(k, rle, false);
        f[at] = value;
        return f;
    };
    cases.push_back({"grey of 16 bits", changed(grey, false, 16, 16)});
    cases.push_back({"16-bit palette", changed(mapped, false, 7, 16)});
    cases.push_back({"16-bit indices", changed(mapped, false, 16, 16)});
    // Byte 1 still announces a palette, so this differs from the earlier case where none was
    // declared.
    cases.push_back({"colour-mapped with no palette entries", changed(mapped, false, 5, 0)});
    {
        // The last stored index (plain data: the file's last byte) points past the palette.
        std::vector<uint8_t> f = EncodeKind(mapped, false, false);
        // Three entries from 0 make 2 the highest valid index, so 3 is the first one outside.
        f.back() = 3;
        cases.push_back({"index past the palette", f});
    }
    {
        std::vector<uint8_t> f = EncodeKind(mapped, true, false);
        f[3] = 1;  // indices from 1: index 0 is below the palette
        cases.push_back({"index below the first entry", f});
    }
    {
        std::vector<uint8_t> f = EncodeKind(mapped, false, false);
        // The palette needs nine bytes; five leave one whole entry and two bytes of the next.
        f.resize(18 + 5);
        cases.push_back({"palette cut short", f});
    }
    for (const Case& c : cases) {
        KitImage img;
        EXPECT_FALSE(KitImageIo::DecodeTga(c.file.data(), c.file.size(), &img)) << c.what;
        EXPECT_TRUE(img.argb.empty()) << c.what;
    }
}

// A picture wider or taller than the largest side is refused before it is decoded, whatever
// the format, and the log names its size.
TEST(Images, SidePastTheLimitIsRefusedWithALogLine) {
    const std::string dir = std::string(MOSSCART_BINARY_DIR);
    const std::string logPath = dir + "/image_test_limit_log.html";
    const std::string pngPath = dir + "/image_test_limit.png";
    // The smallest side that must be refused. The PNG exceeds the limit in width and the TGA in
    // height, so both directions are checked.
    const int side = KitImageIo::kMaxSide + 1;
    std::vector<uint32_t> row(static_cast<size_t>(side), 0xFF102030u);
    ASSERT_TRUE(KitImageIo::WritePng(pngPath.c_str(), row.data(), side, 1));
    std::FILE* f = std::fopen(pngPath.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> png;
    int c;
    while ((c = std::fgetc(f)) != EOF) png.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    std::remove(pngPath.c_str());
    std::vector<uint8_t> tga = EncodeTga(true, 32, false);
    // Only the height changes, low byte first; the width stays 3, which gives the "3 x" size
    // looked for in the log.
    tga[14] = static_cast<uint8_t>(side);
    tga[15] = static_cast<uint8_t>(side >> 8);

    // The log has to be open before the decodes for their refusals to be recorded, and it is
    // closed before the file is read back.
    ASSERT_TRUE(HtmlLog::Open(logPath.c_str(), "images"));
    KitImage img;
    EXPECT_FALSE(KitImageIo::Decode(png.data(), png.size(), &img));
    EXPECT_TRUE(img.argb.empty());
    EXPECT_FALSE(KitImageIo::Decode(tga.data(), tga.size(), &img));
    HtmlLog::Close();
    std::FILE* lf = std::fopen(logPath.c_str(), "rb");
    ASSERT_NE(lf, nullptr);
    std::string log;
    while ((c = std::fgetc(lf)) != EOF) log.push_back(static_cast<char>(c));
    std::fclose(lf);
    std::remove(logPath.c_str());
    EXPECT_NE(log.find("画像が大きすぎる"), std::string::npos) << log;
    // Sizes are logged as width, then height, which also tells the PNG's line from the TGA's.
    EXPECT_NE(log.find(std::to_string(side) + " x 1"), std::string::npos) << log;
    EXPECT_NE(log.find("3 x " + std::to_string(side)), std::string::npos) << log;

    // At the limit a picture still reads.
    std::vector<uint32_t> edge(static_cast<size_t>(KitImageIo::kMaxSide), 0xFF102030u);
    ASSERT_TRUE(KitImageIo::WritePng(pngPath.c_str(), edge.data(), KitImageIo::kMaxSide, 1));
    f = std::fopen(pngPath.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The vector still holds the oversized PNG, and new bytes appended to it would leave that one
    // in front.
    png.clear();
    while ((c = std::fgetc(f)) != EOF) png.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    std::remove(pngPath.c_str());
    EXPECT_TRUE(KitImageIo::Decode(png.data(), png.size(), &img));
    EXPECT_EQ(img.width, KitImageIo::kMaxSide);
}
