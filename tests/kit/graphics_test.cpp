#include <gtest/gtest.h>

#include <cstdio>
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

// Channels within one step of each other (blending rounds either way).
::testing::AssertionResult Near(uint32_t got, uint32_t want) {
    for (int s = 0; s < 32; s += 8) {
        int a = static_cast<int>((got >> s) & 0xFF), b = static_cast<int>((want >> s) & 0xFF);
        if (a - b > 2 || b - a > 2)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}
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
    EXPECT_TRUE(Near(Pixel(5, 5), 0xFF80007F));   // half red over blue
    EXPECT_TRUE(Near(Pixel(25, 5), 0xFF8000FF));  // half red added to blue
}

TEST_F(Graphics, ColourMultipliesTexelColourAndAlpha) {
    CTexture* t = Texture({0xFF8040C0}, 1, 1);
    CSprite2D* b = Batch(2, t);
    CSprite2D::DrawRect(b, RectF{0, 0, 10, 10}, 100, RectF{0, 0, 1, 1}, 0xFFFF8000);
    CSprite2D::DrawRect(b, RectF{20, 0, 10, 10}, 100, RectF{0, 0, 1, 1}, 0x80FFFFFF);
    Draw(b);
    EXPECT_TRUE(Near(Pixel(5, 5), 0xFF802000));
    EXPECT_TRUE(Near(Pixel(25, 5), 0xFF402060));  // half of the texel over black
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

TEST_F(Graphics, FilterInsetsTheSourceHalfAPixel) {
    KitTest::RecordQuads(true);
    // Four texels stretched over 40 pixels. The software renderer of headless runs filters in its
    // own way, so the picture is checked unfiltered and the inset on the quad sent to it.
    CTexture* t = Texture({kRed, kGreen, kBlue, 0xFFFFFFFF}, 4, 1);
    struct Case {
        bool filter;
        RectF src;
    };
    const Case cases[] = {{false, {0, 0, 4, 1}}, {true, {0.5f, 0.5f, 3.0f, 0.0f}}};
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
        if (!c.filter) {
            frame.clear();
            EXPECT_EQ(Pixel(8, 1), kRed);
            EXPECT_EQ(Pixel(12, 1), kGreen);
            EXPECT_EQ(Pixel(31, 1), 0xFFFFFFFFu);
        }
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
