#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"

namespace {
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KitTest::InitHeadless());
        Luna3D::SetAlphaTest(true);
        Luna3D::SetDepthTest(true);
        Luna3D::SetBlendMode(1);
        Luna3D::SetTextureFilter(false);
        Luna3D::Clear(3, kBlack, 1.0f, 0);
        ASSERT_TRUE(Luna3D::BeginScene());
    }
    void TearDown() override {
        Luna3D::EndScene();
        for (CSprite2D* b : batches) CSprite2D::Release(b);
        for (CTexture* t : textures) CTexture::Release(t);
        for (const std::string& f : files) std::remove(f.c_str());
        KitTest::Shutdown();
    }
    CSprite2D* Batch(int quads, CTexture* texture = nullptr) {
        CSprite2D* b = CSprite2D::Create(quads * 6, 1, false);
        CSprite2D::SetTexture(b, 0, texture);
        batches.push_back(b);
        return b;
    }
    // A texture file of the given pixels in the working folder, loaded.
    CTexture* Texture(const std::vector<uint32_t>& px, int w, int h) {
        std::string name = std::string("graphics_test_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(files.size()) + ".png";
        EXPECT_TRUE(KitImageIo::WritePng(name.c_str(), px.data(), w, h));
        files.push_back(name);
        CTexture* t = CTexture::CreateFromFile(name.c_str(), 14, 0);
        EXPECT_NE(t, nullptr);
        textures.push_back(t);
        return t;
    }
    static void Rect(CSprite2D* b, float x, float y, float w, float h, float z, uint32_t argb,
                     RectF src = {0, 0, 1, 1}) {
        CSprite2D::DrawRect(b, RectF{x, y, w, h}, z, src, argb);
    }
    static void Draw(CSprite2D* b) {
        CSprite2D::UploadBatch(b);
        CSprite2D::DrawBatch(b);
    }
    uint32_t Pixel(int x, int y) {
        if (frame.empty()) {
            int w = 0, h = 0;
            EXPECT_TRUE(KitTest::ReadBackFrame(frame, w, h));
            EXPECT_EQ(w, 640);
            EXPECT_EQ(h, 480);
        }
        return frame[static_cast<size_t>(y) * 640 + x];
    }
    std::vector<CSprite2D*> batches;
    std::vector<CTexture*> textures;
    std::vector<std::string> files;
    std::vector<uint32_t> frame;
};

}  // namespace

TEST_F(Graphics, ClearFillsTheFrame) {
    Luna3D::Clear(3, 0xFF5A5A78, 1.0f, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF5A5A78u);
    EXPECT_EQ(Pixel(639, 479), 0xFF5A5A78u);
}

TEST_F(Graphics, QuadsPastTheBudgetAreDropped) {
    CSprite2D* b = CSprite2D::Create(13, 1, false);  // room for two quads of six vertices
    batches.push_back(b);
    Rect(b, 0, 0, 10, 10, 100, kRed);
    Rect(b, 20, 0, 10, 10, 100, kGreen);
    Rect(b, 40, 0, 10, 10, 100, kBlue);
    EXPECT_EQ(CSprite2D::QueuedQuads(b), 2);
    Draw(b);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(25, 5), kGreen);
    EXPECT_EQ(Pixel(45, 5), kBlack);
    CSprite2D::ClearBatch(b);
    EXPECT_EQ(CSprite2D::QueuedQuads(b), 0);
}

TEST_F(Graphics, SmallerDepthInFrontAndLaterCoversAtEqualDepth) {
    struct Case {
        float zFirst, zSecond;
        bool twoBatches;
        uint32_t seen;
    };
    const Case cases[] = {
        {100, 50, false, kGreen}, {50, 100, false, kRed}, {70, 70, false, kGreen},
        {100, 50, true, kGreen},  {50, 100, true, kRed},  {70, 70, true, kGreen},
    };
    for (const Case& c : cases) {
        Luna3D::Clear(3, kBlack, 1.0f, 0);
        CSprite2D* a = Batch(4);
        CSprite2D* b = c.twoBatches ? Batch(4) : a;
        Rect(a, 10, 10, 20, 20, c.zFirst, kRed);
        Rect(b, 20, 20, 20, 20, c.zSecond, kGreen);
        Draw(a);
        if (b != a) Draw(b);
        frame.clear();
        EXPECT_EQ(Pixel(25, 25), c.seen) << c.zFirst << " then " << c.zSecond << " two batches " << c.twoBatches;
        EXPECT_EQ(Pixel(15, 15), kRed);
        EXPECT_EQ(Pixel(35, 35), kGreen);
    }
}

TEST_F(Graphics, TransparentTexelsHideNothingBehindThem) {
    // Left half transparent, right half blue: drawn first in front, the red quad behind it
    // shows through the left half only.
    CTexture* t = Texture({0x00000000, kBlue}, 2, 1);
    CSprite2D* front = Batch(1, t);
    CSprite2D* back = Batch(1);
    CSprite2D::DrawRect(front, RectF{0, 0, 40, 20}, 10, RectF{0, 0, 2, 1}, 0xFFFFFFFF);
    Rect(back, 0, 0, 40, 20, 20, kRed);
    Draw(front);
    Draw(back);
    EXPECT_EQ(Pixel(5, 10), kRed);
    EXPECT_EQ(Pixel(35, 10), kBlue);
}

TEST_F(Graphics, BlendModeInForceAtDrawTime) {
    Luna3D::Clear(3, 0xFF0000FF, 1.0f, 0);
    CSprite2D* alpha = Batch(1);
    CSprite2D* add = Batch(1);
    Rect(alpha, 0, 0, 10, 10, 100, 0x80FF0000);
    Rect(add, 20, 0, 10, 10, 100, 0x80FF0000);
    Luna3D::SetBlendMode(1);
    Draw(alpha);
    Luna3D::SetBlendMode(2);
    Draw(add);
    Luna3D::SetBlendMode(1);
    EXPECT_EQ(Pixel(5, 5), 0xFF80007Fu);   // half red over blue
    EXPECT_EQ(Pixel(25, 5), 0xFF8000FFu);  // half red added to blue
}

TEST_F(Graphics, ColourMultipliesTexelColourAndAlpha) {
    CTexture* t = Texture({0xFF8040C0}, 1, 1);
    CSprite2D* b = Batch(2, t);
    CSprite2D::DrawRect(b, RectF{0, 0, 10, 10}, 100, RectF{0, 0, 1, 1}, 0xFFFF8000);
    CSprite2D::DrawRect(b, RectF{20, 0, 10, 10}, 100, RectF{0, 0, 1, 1}, 0x80FFFFFF);
    Draw(b);
    EXPECT_EQ(Pixel(5, 5), 0xFF802000u);
    EXPECT_EQ(Pixel(25, 5), 0xFF402060u);  // half of the texel over black
}

TEST_F(Graphics, RotationTurnsClockwiseAboutTheMovedCentre) {
    // Left half red, right half green; a quarter turn brings the right half (+x) down (+y).
    std::vector<uint32_t> px(64 * 32);
    for (int i = 0; i < 64 * 32; ++i) px[i] = (i % 64) < 32 ? kRed : kGreen;
    CTexture* t = Texture(px, 64, 32);
    CSprite2D* b = Batch(2, t);
    CSprite2D::DrawRectRotated(b, RectF{100, 100, 40, 40}, 100, RectF{0, 0, 64, 32}, 0xFFFFFFFF, 16384, 0, 0);
    // Half a turn (with whole turns on top) about a point 20 pixels right of its centre:
    // mirrored and moved 40 pixels right.
    CSprite2D::DrawRectRotated(b, RectF{300, 100, 40, 40}, 100, RectF{0, 0, 64, 32}, 0xFFFFFFFF,
                               32768 + 65536 * 3, 20, 0);
    Draw(b);
    EXPECT_EQ(Pixel(120, 105), kRed);
    EXPECT_EQ(Pixel(120, 135), kGreen);
    EXPECT_EQ(Pixel(335, 120), kBlack);
    EXPECT_EQ(Pixel(345, 120), kGreen);
    EXPECT_EQ(Pixel(375, 120), kRed);
    EXPECT_EQ(Pixel(385, 120), kBlack);
}

// One channel of two texels mixed with an 8-bit weight (0..255 for the second), as linear
// sampling does along a row.
uint32_t Mix(uint32_t first, uint32_t second, uint32_t w) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t c = ((first >> s) & 0xFF) * (256 - w) + ((second >> s) & 0xFF) * w;
        out |= ((c * 256 + 32768) >> 16) << s;
    }
    return out;
}

TEST_F(Graphics, PointAndLinearFilteringWithTheInset) {
    KitTest::RecordQuads(true);
    // Four texels stretched over 40 pixels. Point: each texel covers ten pixels. Linear: the
    // inset source (0.5 to 3.5) spreads the texel centres over the quad, so its first pixel is
    // nearly the first texel, its last nearly the last, and nothing beyond them bleeds in.
    CTexture* t = Texture({kRed, kGreen, kBlue, 0xFFFFFFFF}, 4, 1);
    struct Case {
        bool filter;
        RectF src;
        int x;
        uint32_t want;
    };
    // Linear: pixel x samples 0.075 * (x + 0.5) texels past the first centre.
    const Case cases[] = {
        {false, {0, 0, 4, 1}, 0, kRed},
        {false, {0, 0, 4, 1}, 9, kRed},
        {false, {0, 0, 4, 1}, 10, kGreen},
        {false, {0, 0, 4, 1}, 29, kBlue},
        {false, {0, 0, 4, 1}, 39, 0xFFFFFFFFu},
        {true, {0.5f, 0.5f, 3.0f, 0.0f}, 0, Mix(kRed, kGreen, 9)},       // 0.0375
        {true, {0.5f, 0.5f, 3.0f, 0.0f}, 13, Mix(kGreen, kBlue, 3)},     // 1.0125
        {true, {0.5f, 0.5f, 3.0f, 0.0f}, 20, Mix(kGreen, kBlue, 137)},   // 1.5375
        {true, {0.5f, 0.5f, 3.0f, 0.0f}, 39, Mix(kBlue, 0xFFFFFFFF, 246)},  // 2.9625
    };
    for (const Case& c : cases) {
        Luna3D::Clear(3, kBlack, 1.0f, 0);
        KitTest::ClearQuadRecords();
        CSprite2D* b = Batch(1, t);
        CSprite2D::DrawRect(b, RectF{0, 0, 40, 4}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);
        Luna3D::SetTextureFilter(c.filter);
        Draw(b);
        Luna3D::SetTextureFilter(false);
        ASSERT_EQ(KitTest::DrawnQuads().size(), 1u);
        const RectF s = KitTest::DrawnQuads()[0].src;
        EXPECT_FLOAT_EQ(s.x, c.src.x);
        EXPECT_FLOAT_EQ(s.y, c.src.y);
        EXPECT_FLOAT_EQ(s.w, c.src.w);
        EXPECT_FLOAT_EQ(s.h, c.src.h);
        frame.clear();
        EXPECT_EQ(Pixel(c.x, 1), c.want) << std::hex << "filter " << c.filter << " at " << std::dec << c.x;
        EXPECT_EQ(Pixel(c.x, 3), Pixel(c.x, 1));
        EXPECT_EQ(Pixel(40, 1), kBlack);
    }
}

TEST_F(Graphics, LinearFilteringMixesRowsToo) {
    // Two rows, red over blue, stretched over 8 pixels of height with the inset: the rows'
    // centres land at the quad's top and bottom edges, so pixel row y mixes by (y + 0.5) / 8.
    CTexture* t = Texture({kRed, kRed, kBlue, kBlue}, 2, 2);
    CSprite2D* b = Batch(1, t);
    CSprite2D::DrawRect(b, RectF{10, 10, 4, 8}, 100, RectF{0, 0, 2, 2}, 0xFFFFFFFF);
    Luna3D::SetTextureFilter(true);
    Draw(b);
    Luna3D::SetTextureFilter(false);
    for (int y = 0; y < 8; ++y) {
        const uint32_t w = static_cast<uint32_t>((y + 0.5) / 8 * 256);
        EXPECT_EQ(Pixel(11, 10 + y), Mix(kRed, kBlue, w)) << "row " << y;
    }
}

TEST_F(Graphics, RotatedQuadCornersTurnClockwise) {
    // Texels top-left red, top-right green, bottom-right blue, bottom-left white on a 40 by 40
    // quad turned a quarter clockwise about its centre (120, 120): the red corner goes to the top
    // right, green to the bottom right, blue to the bottom left, white to the top left. Its edges
    // stay on the pixel grid: 100 to 140 both ways.
    CTexture* t = Texture({kRed, kGreen, 0xFFFFFFFF, kBlue}, 2, 2);
    CSprite2D* b = Batch(1, t);
    CSprite2D::DrawRectRotated(b, RectF{100, 100, 40, 40}, 100, RectF{0, 0, 2, 2}, 0xFFFFFFFF, 16384, 0, 0);
    Draw(b);
    struct Case {
        int x, y;
        uint32_t want;
    };
    const Case cases[] = {
        {139, 100, kRed},  {139, 139, kGreen}, {100, 139, kBlue},  {100, 100, 0xFFFFFFFFu},
        {121, 101, kRed},  {118, 101, 0xFFFFFFFFu}, {121, 138, kGreen}, {118, 138, kBlue},
        {99, 100, kBlack}, {140, 139, kBlack}, {100, 99, kBlack},  {139, 140, kBlack},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.want) << c.x << "," << c.y;

    // An eighth of a turn: a diamond. Its centre row reaches 20 * sqrt 2 to either side of the
    // centre, its top and bottom rows only a pixel or two.
    Luna3D::Clear(3, kBlack, 1.0f, 0);
    CSprite2D* d = Batch(1);
    Rect(d, 300, 100, 40, 40, 100, kGreen);
    CSprite2D::ClearBatch(d);
    CSprite2D::DrawRectRotated(d, RectF{300, 100, 40, 40}, 100, RectF{0, 0, 1, 1}, kGreen, 8192, 0, 0);
    Draw(d);
    frame.clear();
    EXPECT_EQ(Pixel(292, 119), kGreen);  // 320 - 28.28 < 292.5
    EXPECT_EQ(Pixel(291, 119), kBlack);
    EXPECT_EQ(Pixel(347, 119), kGreen);
    EXPECT_EQ(Pixel(348, 119), kBlack);
    EXPECT_EQ(Pixel(319, 92), kGreen);
    EXPECT_EQ(Pixel(319, 91), kBlack);
    EXPECT_EQ(Pixel(300, 100), kBlack);  // the old corner is now outside
}

TEST_F(Graphics, QuadsPartlyOrWhollyOffThePictureAreClipped) {
    CTexture* t = Texture({kRed, kGreen, kBlue, 0xFFFFFFFF}, 4, 1);
    CSprite2D* b = Batch(16, t);
    // Partly off each side: the part inside shows the texels it would have shown.
    CSprite2D::DrawRect(b, RectF{-20, 10, 40, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);   // left
    CSprite2D::DrawRect(b, RectF{620, 10, 40, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);   // right
    CSprite2D::DrawRect(b, RectF{100, -5, 40, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);   // top
    CSprite2D::DrawRect(b, RectF{200, 475, 40, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);  // bottom
    CSprite2D::DrawRectRotated(b, RectF{620, 460, 40, 40}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF, 16384, 0, 0);
    // Wholly off, huge, or not numbers at all: nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    CSprite2D::DrawRect(b, RectF{-100, 100, 50, 50}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);
    CSprite2D::DrawRect(b, RectF{640, 100, 50, 50}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);
    CSprite2D::DrawRect(b, RectF{300, 480, 50, 50}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);
    CSprite2D::DrawRect(b, RectF{1e30f, 1e30f, 1e30f, 1e30f}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);
    CSprite2D::DrawRect(b, RectF{nan, 0, 10, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);
    CSprite2D::DrawRect(b, RectF{0, 0, inf, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF);
    CSprite2D::DrawRectRotated(b, RectF{nan, 0, 10, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF, 100, 0, 0);
    CSprite2D::DrawRectRotated(b, RectF{-1e30f, 0, 1e30f, 10}, 100, RectF{0, 0, 4, 1}, 0xFFFFFFFF, 100, 0, 0);
    Draw(b);
    struct Case {
        int x, y;
        uint32_t want;
    };
    const Case cases[] = {
        {0, 10, kBlue},     {9, 19, kBlue},     {10, 10, 0xFFFFFFFFu}, {20, 10, kBlack},
        {620, 10, kRed},    {639, 19, kGreen},  {100, 0, kRed},       {139, 4, 0xFFFFFFFFu}, {100, 5, kBlack},
        {200, 475, kRed},   {239, 479, 0xFFFFFFFFu},
        // The turned quad's source runs down its right edge: red in its top ten rows, then green.
        {639, 460, kRed},   {620, 469, kRed},   {620, 479, kGreen},   {619, 479, kBlack},   {639, 459, kBlack},
        {300, 100, kBlack}, {639, 200, kBlack}, {320, 479, kBlack},   {400, 5, kBlack},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(Graphics, UnscaledQuadsAtFractionalPositionsKeepWholeTexels) {
    // A pixel takes the texel under its centre: at x + 0.3 the first texel column still starts at
    // the next whole pixel, at x + 0.7 one pixel later, and no texel is doubled or skipped.
    std::vector<uint32_t> px(8);
    for (int i = 0; i < 8; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 30);
    CTexture* t = Texture(px, 8, 1);
    CSprite2D* b = Batch(2, t);
    CSprite2D::DrawRect(b, RectF{10.3f, 0, 8, 1}, 100, RectF{0, 0, 8, 1}, 0xFFFFFFFF);
    CSprite2D::DrawRect(b, RectF{20.7f, 1, 8, 1}, 100, RectF{0, 0, 8, 1}, 0xFFFFFFFF);
    Draw(b);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Pixel(10 + i, 0), px[i]) << i;
        EXPECT_EQ(Pixel(21 + i, 1), px[i]) << i;
    }
    EXPECT_EQ(Pixel(18, 0), kBlack);
    EXPECT_EQ(Pixel(20, 1), kBlack);
    EXPECT_EQ(Pixel(29, 1), kBlack);
}

// The blend of one pixel written out channel by channel, with plain rounded division.
uint32_t ModelPixel(uint32_t dst, uint32_t texel, uint32_t colour, int mode) {
    auto ch = [](uint32_t v, int s) { return (v >> s) & 0xFF; };
    auto div = [](uint32_t x) { return (2 * x + 255) / 510; };
    uint32_t m = 0;
    for (int s = 0; s < 32; s += 8) m |= div(ch(texel, s) * ch(colour, s)) << s;
    const uint32_t a = m >> 24;
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t v;
        if (mode == 0) {
            v = ch(m, s);
        } else if (mode == 1) {
            const uint32_t sc = s == 24 ? 255 : ch(m, s);
            v = div(sc * a + ch(dst, s) * (255 - a));
        } else {
            v = s == 24 ? ch(dst, s) : std::min(255u, ch(dst, s) + div(ch(m, s) * a));
        }
        out |= v << s;
    }
    return out;
}

TEST_F(Graphics, BlendedRowsAgreeWithThePerPixelRule) {
    // Unscaled quads of every width from 1 to 13 (whole groups of four pixels and the rest) over a
    // background of varied colours, with texels of every kind of alpha, in the three modes, with
    // and without a colour: each pixel as the per-pixel rule gives it.
    constexpr int kW = 16, kH = 13;
    std::vector<uint32_t> px(kW * kH);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (uint32_t& p : px) {
        const uint32_t a = std::vector<uint32_t>{0, 255, next() & 0xFF, 1, 254}[next() % 5];
        p = (a << 24) | (next() & 0xFFFFFF);
    }
    CTexture* t = Texture(px, kW, kH);
    const uint32_t colours[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0x80FF8040u, 0xFF00FFFFu};
    for (int mode = 0; mode < 3; ++mode) {
        for (uint32_t colour : colours) {
            // The background: a stripe pattern of its own, drawn unblended.
            Luna3D::Clear(3, 0xFF336699u, 1.0f, 0);
            CSprite2D* bg = Batch(1, t);
            Luna3D::SetAlphaTest(false);
            CSprite2D::DrawRect(bg, RectF{0, 0, 220, 14}, 200, RectF{0, 0, kW, kH}, 0xFFFFFFFF);
            Draw(bg);
            Luna3D::SetAlphaTest(true);
            frame.clear();
            std::vector<uint32_t> before(220 * 14);
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 220; ++x) before[y * 220 + x] = Pixel(x, y);

            if (mode == 0) Luna3D::SetAlphaTest(false);
            Luna3D::SetBlendMode(mode == 2 ? 2 : 1);
            CSprite2D* b = Batch(13, t);
            for (int w = 1; w <= 13; ++w)
                CSprite2D::DrawRect(b, RectF{static_cast<float>(w * 15), 0, static_cast<float>(w), kH}, 100,
                                    RectF{static_cast<float>(kW - w), 0, static_cast<float>(w), kH}, colour);
            Draw(b);
            Luna3D::SetAlphaTest(true);
            Luna3D::SetBlendMode(1);
            frame.clear();
            int wrong = 0;
            for (int w = 1; w <= 13; ++w)
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int sx = w * 15 + x;
                        const uint32_t want =
                            ModelPixel(before[y * 220 + sx], px[y * kW + kW - w + x], colour, mode);
                        if (Pixel(sx, y) != want && wrong++ < 5)
                            ADD_FAILURE() << "mode " << mode << std::hex << " colour " << colour << std::dec << " width "
                                          << w << " at " << x << "," << y << std::hex << ": 0x" << Pixel(sx, y)
                                          << " want 0x" << want;
                    }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(Graphics, QuadsOfAlphaZeroAreNotComposedWhenBlended) {
    // The map change's fade queues a full-screen quad of alpha 0 every frame; blended or added it
    // shows nothing and costs nothing. Unblended (alpha test off) it still writes.
    KitTest::CaptureNextFrame();
    Luna3D::Clear(3, kBlack, 1.0f, 0);
    CSprite2D* b = Batch(3);
    Rect(b, 0, 0, 640, 480, 100, 0x00FFFFFF);
    Draw(b);
    Luna3D::SetBlendMode(2);
    Draw(b);
    Luna3D::SetBlendMode(1);
    EXPECT_EQ(Pixel(320, 240), kBlack);
    Luna3D::SetAlphaTest(false);
    CSprite2D* c = Batch(1);
    Rect(c, 0, 0, 10, 10, 100, 0x00FF0000);
    Draw(c);
    Luna3D::SetAlphaTest(true);
    frame.clear();
    EXPECT_EQ(Pixel(5, 5), 0x00FF0000u);
    EXPECT_EQ(Pixel(320, 240), kBlack);
    Luna3D::Present();
    EXPECT_EQ(KitTest::CapturedQuads(), 1);
}

TEST_F(Graphics, ComposingTimeCountsTheFramesOwnComposingOnly) {
    // The whole-frame benchmark splits its time by this: only composing the game's picture counts,
    // not the replays, and nothing while it is off.
    CSprite2D* b = Batch(1);
    KitTest::CaptureNextFrame();
    KitTest::TimeComposing(true);
    Luna3D::Clear(3, kBlack, 1.0f, 0);
    for (int i = 0; i < 10; ++i) Rect(b, 0, 0, 640, 480, 100, 0x80FF0000);
    Draw(b);
    Luna3D::Present();
    const double composed = KitTest::ComposingSeconds();
    EXPECT_GT(composed, 0);
    KitTest::ComposeCaptured();
    EXPECT_EQ(KitTest::ComposingSeconds(), composed);
    KitTest::TimeComposing(false);
    EXPECT_EQ(KitTest::ComposingSeconds(), 0);
    Draw(b);
    Luna3D::Present();
    EXPECT_EQ(KitTest::ComposingSeconds(), 0);
    CSprite2D::ClearBatch(b);
}

TEST_F(Graphics, RendererResetMakesThePresentTextureAgain) {
    CSprite2D* b = Batch(1);
    Rect(b, 100, 100, 50, 50, 100, kGreen);
    Draw(b);
    Luna3D::Present();
    CSprite2D::ClearBatch(b);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(KitTest::ReadPresentedFrame(shown, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(shown[120 * 640 + 120], kGreen);
    for (bool device : {true, false}) {
        const int made = KitTest::PresentTexturesCreated();
        KitTest::PushRenderResetEvent(device);
        Luna3D::Clear(3, kBlack, 1.0f, 0);
        Rect(b, 300, 200, 50, 50, 100, kRed);
        Draw(b);
        Luna3D::Present();
        EXPECT_EQ(KitTest::PresentTexturesCreated(), made + 1) << "device " << device;
        ASSERT_TRUE(KitTest::ReadPresentedFrame(shown, w, h));
        EXPECT_EQ(shown[220 * 640 + 320], kRed);
        EXPECT_EQ(shown[120 * 640 + 120], kBlack);
        CSprite2D::ClearBatch(b);
        // Nothing further without a new report.
        Luna3D::Present();
        EXPECT_EQ(KitTest::PresentTexturesCreated(), made + 1);
    }
}

// On a window of another shape the picture is scaled to fit, black bars beside or below it.
TEST_F(Graphics, PresentedPictureFitsTheWindowWithBlackBars) {
    Luna3D::Clear(3, 0xFF204060, 1.0f, 0);
    CSprite2D* b = Batch(1);
    Rect(b, 0, 0, 320, 480, 100, kRed);  // the left half
    Draw(b);
    Luna3D::Present();
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(KitTest::ReadPresentedFrame(shown, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(shown[0] | 0xFF000000u, kRed);
    EXPECT_EQ(shown[479 * 640 + 639] | 0xFF000000u, 0xFF204060u);

    // Wider, then taller, than the picture's shape.
    for (const auto& size : {std::pair{800, 480}, std::pair{640, 600}}) {
        ASSERT_TRUE(KitTest::ResizeWindow(size.first, size.second));
        Luna3D::Present();
        ASSERT_TRUE(KitTest::ReadPresentedFrame(shown, w, h));
        ASSERT_EQ(w, size.first);
        ASSERT_EQ(h, size.second);
        auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * w + x] | 0xFF000000u; };
        // 800 by 480: the picture at 80..720 across; 640 by 600: at 60..540 down.
        const int x0 = (w - 640) / 2, y0 = (h - 480) / 2;
        EXPECT_EQ(at(0, 0), kBlack);
        EXPECT_EQ(at(w - 1, h - 1), kBlack);
        EXPECT_EQ(at(x0 > 0 ? x0 - 1 : 0, y0 > 0 ? y0 - 1 : 0), kBlack);
        EXPECT_EQ(at(x0, y0), kRed);
        EXPECT_EQ(at(x0 + 319, y0 + 479), kRed);
        EXPECT_EQ(at(x0 + 320, y0), 0xFF204060u);
        EXPECT_EQ(at(x0 + 639, y0 + 479), 0xFF204060u);
        EXPECT_EQ(at(x0 + 640 < w ? x0 + 640 : w - 1, y0 + 480 < h ? y0 + 480 : h - 1), kBlack);
    }
}

TEST_F(Graphics, MissingOrBrokenTextureDrawsUntexturedQuads) {
    EXPECT_EQ(CTexture::CreateFromFile("graphics_test_no_such_file.png", 14, 0), nullptr);
    const std::string broken = "graphics_test_broken.tga";
    files.push_back(broken);
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not an image at all, not even a header", f);
    std::fclose(f);
    CTexture* t = CTexture::CreateFromFile(broken.c_str(), 14, 0);
    EXPECT_EQ(t, nullptr);
    CSprite2D* b = Batch(1, t);
    Rect(b, 0, 0, 10, 10, 100, kGreen);
    Draw(b);
    EXPECT_EQ(Pixel(5, 5), kGreen);
    // Every call takes a missing batch or texture quietly.
    CSprite2D::DrawRect(nullptr, RectF{0, 0, 1, 1}, 0, RectF{}, 0);
    CSprite2D::DrawBatch(nullptr);
    CSprite2D::SetTexture(nullptr, 0, nullptr);
    CTexture::Release(nullptr);
    CSurface::Release(nullptr);
    EXPECT_EQ(CTexture::Width(nullptr), 0);
}

TEST_F(Graphics, TexturesAreSharedByNameAndCounted) {
    CTexture* t = Texture({kRed, kGreen}, 2, 1);
    const std::string name = CTexture::Name(t);
    CTexture* again = CTexture::CreateFromFile(name.c_str(), 14, 0);
    EXPECT_EQ(again, t);
    CTexture::Release(again);
    EXPECT_EQ(CTexture::Width(t), 2);  // one reference left
    // A batch drawn and its texture released before the frame is shown still draws.
    CSprite2D* b = Batch(1, t);
    CSprite2D::DrawRect(b, RectF{0, 0, 20, 10}, 100, RectF{0, 0, 2, 1}, 0xFFFFFFFF);
    Draw(b);
    CTexture::Release(t);
    textures.clear();
    EXPECT_EQ(Pixel(15, 5), kGreen);
}

TEST_F(Graphics, SheetReleasedAfterTheSceneIsComposedAndFreedAtOnce) {
    // Released outside a scene (a map change in the frame's update, after its drawing), a sheet
    // whose quads wait to be shown is not kept until Present: they are composed then, the sheet
    // is freed, and a sheet loaded again under its name is read afresh; the frame shows both.
    CTexture* t = Texture({kRed}, 1, 1);
    const std::string name = CTexture::Name(t);
    CSprite2D* b = Batch(1, t);
    CSprite2D::DrawRect(b, RectF{0, 0, 20, 10}, 100, RectF{0, 0, 1, 1}, 0xFFFFFFFF);
    Draw(b);
    Luna3D::EndScene();
    CTexture::Release(t);
    textures.clear();
    ASSERT_TRUE(KitImageIo::WritePng(name.c_str(), std::vector<uint32_t>{kGreen}.data(), 1, 1));
    CTexture* fresh = CTexture::CreateFromFile(name.c_str(), 14, 0);
    ASSERT_NE(fresh, nullptr);
    textures.push_back(fresh);
    ASSERT_TRUE(Luna3D::BeginScene());
    CSprite2D* c = Batch(1, fresh);
    CSprite2D::DrawRect(c, RectF{10, 0, 20, 10}, 50, RectF{0, 0, 1, 1}, 0xFFFFFFFF);
    Draw(c);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(15, 5), kGreen);
    EXPECT_EQ(Pixel(25, 5), kGreen);

    // Inside a scene the released sheet waits for the frame as before.
    Luna3D::Clear(3, kBlack, 1.0f, 0);
    CSprite2D* d = Batch(1, fresh);
    CSprite2D::DrawRect(d, RectF{0, 20, 10, 10}, 100, RectF{0, 0, 1, 1}, 0xFFFFFFFF);
    Draw(d);
    CTexture* kept = CTexture::CreateFromFile(name.c_str(), 14, 0);
    EXPECT_EQ(kept, fresh);
    CTexture::Release(kept);
    CTexture::Release(fresh);
    textures.clear();
    frame.clear();
    EXPECT_EQ(Pixel(5, 25), kGreen);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST_F(Graphics, FreedSheetsGoBackToTheSystem) {
    // A sheet freed in the middle of the heap (others decoded after it are still held) stays with
    // the process until its pages are given back; each round frees one such sheet.
    auto residentBytes = [] {
        long pages = 0, resident = 0;
        std::FILE* f = std::fopen("/proc/self/statm", "r");
        if (!f) return 0L;
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
        return resident * ::sysconf(_SC_PAGESIZE);
    };
    const std::vector<uint32_t> px(1024 * 1024, kRed);
    const long sheetBytes = static_cast<long>(px.size() * sizeof(uint32_t));
    // The first large block freed makes the C library place the next ones inside its heap.
    CTexture::Release(Texture(px, 1024, 1024));
    textures.clear();
    for (int i = 0; i < 3; ++i) {
        CTexture* freed = Texture(px, 1024, 1024);
        CTexture* held = Texture(px, 1024, 1024);
        CTexture::Release(freed);
        textures = {held};
        const long before = residentBytes();
        CTexture::ReturnFreedMemory();
        EXPECT_LE(residentBytes(), before - sheetBytes * 3 / 4) << "round " << i;
        // What stays is drawn as before.
        CSprite2D* b = Batch(1, held);
        CSprite2D::DrawRect(b, RectF{0, 0, 10, 10}, 100, RectF{0, 0, 1, 1}, 0xFFFFFFFF);
        Draw(b);
        frame.clear();
        EXPECT_EQ(Pixel(5, 5), kRed);
        CTexture::Release(held);
        textures.clear();
    }
}
#endif

TEST_F(Graphics, OutOfRangeDepthIsNotDrawn) {
    CSprite2D* b = Batch(3);
    Rect(b, 0, 0, 10, 10, -1.0f, kRed);
    Rect(b, 20, 0, 10, 10, 65536.0f, kRed);
    Rect(b, 40, 0, 10, 10, 65535.0f, kGreen);
    Draw(b);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(Pixel(25, 5), kBlack);
    EXPECT_EQ(Pixel(45, 5), kGreen);
}

TEST_F(Graphics, ScenesNestAndRecordsTellWhatWasDrawn) {
    EXPECT_TRUE(Luna3D::BeginScene());
    Luna3D::EndScene();
    KitTest::RecordQuads(true);
    CTexture* t = Texture({kRed}, 1, 1);
    CSprite2D* b = Batch(2, t);
    CSprite2D::DrawRectRotated(b, RectF{1, 2, 3, 4}, 32767.0f, RectF{0, 0, 1, 1}, 0x80FFFFFF, 70000, 5, 6);
    ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
    EXPECT_TRUE(KitTest::DrawnQuads().empty());
    Luna3D::SetBlendMode(2);
    Draw(b);
    Luna3D::SetBlendMode(1);
    ASSERT_EQ(KitTest::DrawnQuads().size(), 1u);
    const KitTest::QuadRecord& r = KitTest::DrawnQuads()[0];
    EXPECT_EQ(r.batch, b);
    EXPECT_EQ(r.texture, CTexture::Name(t));
    EXPECT_FLOAT_EQ(r.dst.x, 1);
    EXPECT_FLOAT_EQ(r.dst.h, 4);
    EXPECT_FLOAT_EQ(r.z, 32767.0f);
    EXPECT_EQ(r.argb, 0x80FFFFFFu);
    EXPECT_TRUE(r.rotated);
    EXPECT_EQ(r.angle, 70000 & 0xFFFF);
    EXPECT_FLOAT_EQ(r.offX, 5);
    EXPECT_EQ(r.blendMode, 2);
}

TEST_F(Graphics, ReadBackDoesNotDisturbTheFrame) {
    CSprite2D* a = Batch(1);
    CSprite2D* b = Batch(1);
    Rect(a, 0, 0, 20, 20, 10, kRed);
    Draw(a);
    EXPECT_EQ(Pixel(5, 5), kRed);
    // A later quad behind the earlier one stays hidden after the look.
    Rect(b, 0, 0, 20, 20, 20, kGreen);
    Draw(b);
    frame.clear();
    EXPECT_EQ(Pixel(5, 5), kRed);
    Luna3D::Present();
    frame.clear();
    EXPECT_EQ(Pixel(5, 5), kRed);
}

TEST_F(Graphics, FramePngCanBeSaved) {
    Luna3D::Clear(3, 0xFF5A5A78, 1.0f, 0);
    const std::string path = "graphics_test_frame.png";
    files.push_back(path);
    ASSERT_TRUE(KitTest::SaveFramePng(path.c_str()));
    CTexture* t = CTexture::CreateFromFile(path.c_str(), 14, 0);
    ASSERT_NE(t, nullptr);
    textures.push_back(t);
    EXPECT_EQ(CTexture::Width(t), 640);
    EXPECT_EQ(CTexture::Height(t), 480);
}

// The colour clear is left out only where the first quad composed after it sets every pixel on
// its own; wherever it does not, the clear colour shows through or under it.
TEST_F(Graphics, ClearShowsUnlessTheFirstQuadHidesIt) {
    constexpr uint32_t kClear = 0xFF204060;
    CTexture* opaque = Texture({kRed, kBlue, kGreen}, 3, 1);
    CTexture* holed = Texture({0x00000000, kBlue, kGreen}, 3, 1);
    // Clear in the middle: the texels a quad reads of it decide, not the whole sheet.
    CTexture* partly = Texture({kRed, 0x00000000, kGreen, 0x00000000}, 4, 1);
    struct Case {
        const char* what;
        CTexture* texture;
        RectF src;
        float x;
        int blend;
        uint32_t argb;
        bool linear;
        uint32_t left, middle, right;  // pixels (0, 240), (320, 240) and (639, 240)
    };
    const RectF all{0, 0, 3, 1};
    const Case cases[] = {
        {"opaque sheet over all", opaque, all, 0, 1, 0xFFFFFFFF, false, kRed, kBlue, kGreen},
        {"opaque sheet, linear", opaque, all, 0, 1, 0xFFFFFFFF, true, kRed, kBlue, 0xFF00FE01},  // a trace of blue
        {"untextured, opaque colour", nullptr, all, 0, 1, 0xFF808080, false, 0xFF808080, 0xFF808080, 0xFF808080},
        {"clear texel", holed, all, 0, 1, 0xFFFFFFFF, false, kClear, kBlue, kGreen},
        {"clear texel read", partly, RectF{0, 0, 3, 1}, 0, 1, 0xFFFFFFFF, false, kRed, kClear, kGreen},
        {"clear texels not read", partly, RectF{2, 0, 1, 1}, 0, 1, 0xFFFFFFFF, false, kGreen, kGreen, kGreen},
        {"colour not opaque", opaque, all, 0, 1, 0x80FFFFFF, false, 0xFF902030, 0xFF1020B0, 0xFF10A030},
        {"first column left out", opaque, all, 1, 1, 0xFFFFFFFF, false, kClear, kBlue, kGreen},
        {"added", opaque, all, 0, 2, 0xFFFFFFFF, false, 0xFFFF4060, 0xFF2040FF, 0xFF20FF60},
    };
    for (const Case& c : cases) {
        Luna3D::Clear(3, kClear, 1.0f, 0);
        Luna3D::SetBlendMode(c.blend);
        Luna3D::SetTextureFilter(c.linear);
        CSprite2D* b = Batch(1, c.texture);
        CSprite2D::DrawRect(b, RectF{c.x, 0, 640, 480}, 100, c.src, c.argb);
        Draw(b);
        Luna3D::EndScene();
        Luna3D::Present();
        frame.clear();
        EXPECT_EQ(Pixel(0, 240), c.left) << c.what;
        EXPECT_EQ(Pixel(320, 240), c.middle) << c.what;
        EXPECT_EQ(Pixel(639, 240), c.right) << c.what;
        ASSERT_TRUE(Luna3D::BeginScene());
    }
    Luna3D::SetBlendMode(1);
    Luna3D::SetTextureFilter(false);
    // Nothing drawn: the clear is the frame.
    Luna3D::Clear(3, kClear, 1.0f, 0);
    Luna3D::EndScene();
    Luna3D::Present();
    frame.clear();
    EXPECT_EQ(Pixel(320, 240), kClear);
    ASSERT_TRUE(Luna3D::BeginScene());
}
