#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/image.h"

namespace {
// The 3 by 2 picture every encoded case must decode to (top row first).
const std::vector<uint32_t> kPicture = {0xFFFF0000, 0xFFFF0000, 0x8000FF00,  //
                                        0xFF0000FF, 0x00000000, 0xFF0000FF};

void PutPixel(std::vector<uint8_t>& out, uint32_t p, int bits) {
    out.push_back(static_cast<uint8_t>(p));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p >> 16));
    if (bits == 32) out.push_back(static_cast<uint8_t>(p >> 24));
}

// A TGA file of kPicture: plain or run-length, 24 or 32 bits, rows top or bottom first.
std::vector<uint8_t> EncodeTga(bool rle, int bits, bool topFirst, const std::string& id = "") {
    const int w = 3, h = 2;
    std::vector<uint8_t> f(18, 0);
    f[0] = static_cast<uint8_t>(id.size());
    f[2] = rle ? 10 : 2;
    f[12] = w;
    f[14] = h;
    f[16] = static_cast<uint8_t>(bits);
    f[17] = static_cast<uint8_t>((topFirst ? 0x20 : 0) | (bits == 32 ? 8 : 0));
    for (char ch : id) f.push_back(static_cast<uint8_t>(ch));
    std::vector<uint32_t> rows;
    for (int r = 0; r < h; ++r) {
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
                std::vector<uint8_t> file = EncodeTga(rle, bits, top, top ? "id" : "");
                KitImage img;
                ASSERT_TRUE(KitImageIo::Decode(file.data(), file.size(), &img))
                    << "rle " << rle << " bits " << bits << " top " << top;
                EXPECT_EQ(img.width, 3);
                EXPECT_EQ(img.height, 2);
                EXPECT_EQ(img.argb, Expected(bits)) << "rle " << rle << " bits " << bits << " top " << top;
            }
        }
    }
}

TEST(TgaReader, RefusesBrokenFilesCleanly) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", std::vector<uint8_t>(17, 0)});
    {
        auto f = EncodeTga(false, 32, true);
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
        f.resize(f.size() - 2);
        cases.push_back({"run-length data cut", f});
    }
    {
        auto f = EncodeTga(true, 32, false);
        f[18] = 0xFF;  // a run of 128 in a picture of 6
        cases.push_back({"run past the picture", f});
    }
    {
        auto f = EncodeTga(false, 32, false);
        f[16] = 16;
        cases.push_back({"16 bits", f});
    }
    {
        auto f = EncodeTga(false, 32, false);
        f[2] = 1;
        cases.push_back({"colour-mapped", f});
    }
    {
        auto f = EncodeTga(false, 32, false);
        f[0] = 200;  // id field longer than the file
        cases.push_back({"id past the end", f});
    }
    {
        auto f = EncodeTga(true, 32, false);
        f[12] = 0xFF;
        f[13] = 0xFF;
        f[14] = 0xFF;
        f[15] = 0xFF;
        cases.push_back({"huge run-length picture", f});
    }
    for (const Case& c : cases) {
        KitImage img;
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
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    std::remove(path.c_str());
    KitImage img;
    ASSERT_TRUE(KitImageIo::Decode(data.data(), data.size(), &img));
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    // Fully transparent pixels keep no colour worth comparing.
    for (size_t i = 0; i < kPicture.size(); ++i) {
        if (kPicture[i] >> 24) {
            EXPECT_EQ(img.argb[i], kPicture[i]) << i;
        }
    }

    std::vector<uint8_t> cut(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() / 2));
    EXPECT_FALSE(KitImageIo::Decode(cut.data(), cut.size(), &img));
    std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4, 5};
    EXPECT_FALSE(KitImageIo::Decode(garbage.data(), garbage.size(), &img));
    EXPECT_FALSE(KitImageIo::Decode(nullptr, 0, &img));
}
