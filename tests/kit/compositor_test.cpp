#include "kit/compositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Rng {
    uint32_t s;
    uint32_t next() { return s = s * 1103515245u + 12345u, s >> 8; }
    float real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 10000) / 10000.0f; }
};

// A sheet of soft shapes, square by square: fields too faint to show under a faint colour (alpha
// up to 8), such fields with one texel just bright enough to, and patches of any alpha.
constexpr int kSquare = 16;
std::vector<uint32_t> SoftSheet(int w, int h, Rng& rng) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    const int s = kSquare, bw = (w + s - 1) / s, bh = (h + s - 1) / s;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            const uint32_t kind = rng.next() % 10;
            const int spot = static_cast<int>(rng.next() % (s * s));
            for (int k = 0; k < s * s; ++k) {
                const int x = bx * s + k % s, y = by * s + k / s;
                if (x >= w || y >= h) continue;
                uint32_t a = rng.next() % 9;
                if (kind >= 7) a = rng.next() % 3 == 0 ? 255 : rng.next() % 256;
                if (kind >= 5 && kind < 7 && k == spot) a = 9 + rng.next() % 3;
                px[static_cast<size_t>(y) * w + x] = (a << 24) | (rng.next() & 0xFFFFFF);
            }
        }
    return px;
}

// The sheet with its last column and row repeated out to w2 by h2: every texel a sample clamped
// to the first sheet's right or bottom edge would take, now inside the sheet.
std::vector<uint32_t> Extended(const std::vector<uint32_t>& px, int w, int h, int w2, int h2) {
    std::vector<uint32_t> out(static_cast<size_t>(w2) * h2);
    for (int y = 0; y < h2; ++y)
        for (int x = 0; x < w2; ++x)
            out[static_cast<size_t>(y) * w2 + x] = px[static_cast<size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)];
    return out;
}

std::vector<uint32_t> Background(Rng& rng) {
    std::vector<uint32_t> bg(640 * 480);
    for (uint32_t& p : bg) p = 0xFF000000u | (rng.next() & 0xFFFFFF);
    return bg;
}

// The corners of a w by h quad centred on (cx, cy) and turned by angle, into q.
void Turn(KitCompose::Quad& q, float cx, float cy, float w, float h, float angle) {
    const float co = std::cos(angle), si = std::sin(angle);
    const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int k = 0; k < 4; ++k) {
        q.cx[k] = cx + co * lx[k] - si * ly[k];
        q.cy[k] = cy + si * lx[k] + co * ly[k];
    }
}

// The quad w by h about (cx, cy): its rectangle, and its corners turned by angle.
void Centre(KitCompose::Quad& q, float cx, float cy, float w, float h, float angle) {
    Turn(q, cx, cy, w, h, angle);
    q.dx = cx - w / 2;
    q.dy = cy - h / 2;
    q.dw = w;
    q.dh = h;
}

}  // namespace

// Stretched and turned quads whose samples run off a sheet's right and bottom edges take the
// clamped samples row by row; over a sheet that goes on with the clamped texels they take the
// fast rows. Both pictures agree to the pixel, for every blend mode and kind of colour.
TEST(Compositor, FastTurnedRowsAgreeWithClampedSamples) {
    Rng rng{2024};
    constexpr int kW = 200, kH = 150, kW2 = 420, kH2 = 330;
    const std::vector<uint32_t> sheet = SoftSheet(kW, kH, rng);
    const std::vector<uint32_t> wide = Extended(sheet, kW, kH, kW2, kH2);
    const KitCompose::Image clamped{sheet.data(), kW, kH};
    const KitCompose::Image inside{wide.data(), kW2, kH2};
    const std::vector<uint32_t> bg = Background(rng);

    const uint32_t colours[] = {0xFFFFFFFFu, 0x0FFFFFFFu, 0x80FFFFFFu, 0xC0FF8040u, 0x09FFFFFFu};
    const KitCompose::Blend blends[] = {KitCompose::Blend::Replace, KitCompose::Blend::Alpha, KitCompose::Blend::Add};
    int quads = 0;
    for (KitCompose::Blend blend : blends)
        for (uint32_t colour : colours) {
            std::vector<uint32_t> a = bg, b = bg;
            const KitCompose::Picture pa{a.data(), 640, 480}, pb{b.data(), 640, 480};
            for (int n = 0; n < 12; ++n) {
                KitCompose::Quad q;
                const float angle = rng.real(0, 6.2831853f), scale = rng.real(0.15f, 3.0f);
                const float w = rng.real(20, 150) * scale, h = rng.real(20, 120) * scale;
                const float cx = rng.real(-40, 680), cy = rng.real(-40, 520);
                // The source's far corner beyond the sheet's right and bottom edges.
                q.sx = rng.real(60, 190);
                q.sy = rng.real(40, 140);
                q.sw = rng.real(40, 200);
                q.sh = rng.real(40, 170);
                if (n % 4 == 0) {
                    q.sw = -q.sw * 0.5f;  // mirrored
                    q.sx += 20;
                }
                q.rotated = n % 6 != 5;
                Turn(q, cx, cy, w, h, angle);
                q.dx = cx - w / 2;  // the unturned ones: stretched only
                q.dy = cy - h / 2;
                q.dw = w;
                q.dh = h;
                q.argb = colour;
                KitCompose::Draw(pa, clamped, q, blend, false);
                KitCompose::Draw(pb, inside, q, blend, false);
                ++quads;
            }
            int changed = 0, wrongFast = 0;
            for (size_t i = 0; i < a.size(); ++i) {
                changed += a[i] != bg[i];
                wrongFast += a[i] != b[i];
            }
            EXPECT_GT(changed, 0) << "blend " << int(blend) << std::hex << " colour " << colour;
            EXPECT_EQ(wrongFast, 0) << "blend " << int(blend) << std::hex << " colour " << colour;
        }
    EXPECT_EQ(quads, 180);
}

// Additive quads drawn larger than their texels, or turned, read a copy of the texels made for
// their colour. With the copies and without, the pictures agree to the pixel: over sheets whose
// samples run off the edges and ones whose do not, mirrored, for every kind of colour, and when
// a kept copy is read again by later quads of the same sheet and colour, and when many quads drawn
// smaller than their texels read one copy together.
TEST(Compositor, AddedCopiesGiveTheSamePixels) {
    Rng rng{77};
    constexpr int kW = 200, kH = 150;
    const std::vector<uint32_t> sheet = SoftSheet(kW, kH, rng);
    const KitCompose::Image named{sheet.data(), kW, kH, 1};
    const KitCompose::Image unnamed{sheet.data(), kW, kH, 0};
    const std::vector<uint32_t> bg = Background(rng);
    const uint32_t colours[] = {0xFFFFFFFFu, 0x0FFFFFFFu, 0xC0FF8040u, 0x09FFFFFFu};
    for (const KitCompose::Image& image : {named, unnamed})
        for (uint32_t colour : colours) {
            std::vector<KitCompose::Quad> quads;
            for (int n = 0; n < 16; ++n) {
                KitCompose::Quad q;
                const float angle = rng.real(0, 6.2831853f), w = rng.real(30, 400), h = rng.real(30, 300);
                const float cx = rng.real(-40, 680), cy = rng.real(-40, 520);
                // The same texels every other quad, so that a kept copy is read again.
                const bool same = n % 2 == 1;
                q.sx = same ? 12.25f : rng.real(-20, 180);
                q.sy = same ? 8.5f : rng.real(-20, 130);
                q.sw = same ? 37.0f : rng.real(10, 60);
                q.sh = same ? 29.75f : rng.real(10, 60);
                if (n % 5 == 0) q.sw = -q.sw;
                q.rotated = n % 4 != 3;
                Centre(q, cx, cy, w, h, angle);
                q.argb = colour;
                quads.push_back(q);
            }
            // Shrunk glows of one texel set: none worth a copy alone, thirty together.
            for (int n = 0; n < 30; ++n) {
                KitCompose::Quad q;
                q.sx = 40.5f;
                q.sy = 20.25f;
                q.sw = 120;
                q.sh = 100;
                const float w = 48, h = 40, cx = rng.real(0, 640), cy = rng.real(0, 480);
                q.rotated = n % 3 != 0;
                Centre(q, cx, cy, w, h, rng.real(0, 6.2831853f));
                q.argb = colour;
                quads.push_back(q);
            }
            std::vector<uint32_t> with = bg, without = bg;
            KitCompose::UseAddedCopies(true);
            for (const auto& q : quads) KitCompose::Draw({with.data(), 640, 480}, image, q, KitCompose::Blend::Add, false);
            KitCompose::UseAddedCopies(false);
            for (const auto& q : quads)
                KitCompose::Draw({without.data(), 640, 480}, image, q, KitCompose::Blend::Add, false);
            int changed = 0, differ = 0;
            for (size_t i = 0; i < with.size(); ++i) {
                changed += without[i] != bg[i];
                differ += with[i] != without[i];
            }
            EXPECT_GT(changed, 0) << std::hex << colour;
            EXPECT_EQ(differ, 0) << std::hex << colour << " serial " << image.serial;
        }
    KitCompose::UseAddedCopies(true);
}

// Rows eight pixels at a time (where the processor has them) and four at a time give the same
// pictures, and so do a turned quad's spans found four rows at once and row by row: unscaled,
// stretched, turned (some square to the picture) and mirrored quads, over the sheet and off its
// edges, in the alpha and additive blends and every kind of colour.
TEST(Compositor, WideRowsGiveTheSamePixels) {
    Rng rng{4096};
    constexpr int kW = 200, kH = 150;
    const std::vector<uint32_t> sheet = SoftSheet(kW, kH, rng);
    const KitCompose::Image image{sheet.data(), kW, kH, 7};
    const std::vector<uint32_t> bg = Background(rng);
    const uint32_t colours[] = {0xFFFFFFFFu, 0x0FFFFFFFu, 0x80FFFFFFu, 0xC0FF8040u};
    for (KitCompose::Blend blend : {KitCompose::Blend::Alpha, KitCompose::Blend::Add})
        for (uint32_t colour : colours) {
            std::vector<KitCompose::Quad> quads;
            for (int n = 0; n < 24; ++n) {
                KitCompose::Quad q;
                const int kind = n % 4;  // unscaled, stretched, turned, turned and mirrored
                const float w = rng.real(9, 160), h = rng.real(9, 120);
                q.sx = rng.real(-10, 150);
                q.sy = rng.real(-10, 110);
                q.sw = kind == 0 ? std::floor(w) : rng.real(5, 90);
                q.sh = kind == 0 ? std::floor(h) : rng.real(5, 90);
                if (kind == 3) q.sw = -q.sw;
                q.dx = std::floor(rng.real(-30, 620));
                q.dy = std::floor(rng.real(-30, 460));
                q.dw = kind == 0 ? q.sw : w * 2;
                q.dh = kind == 0 ? q.sh : h * 2;
                q.rotated = kind >= 2;
                float angle = rng.real(0, 6.2831853f), cx = q.dx + w, cy = q.dy + h, tw = w * 2, th = h * 2;
                if (n % 8 >= 6) {
                    // Turned quads square to the picture, their edges through pixel centres.
                    angle = 0;
                    tw = std::floor(w) * 2;
                    th = std::floor(h) * 2;
                    cx = q.dx + 0.5f + tw / 2;
                    cy = q.dy + 0.5f + th / 2;
                }
                Turn(q, cx, cy, tw, th, angle);
                q.argb = colour;
                quads.push_back(q);
            }
            std::vector<uint32_t> wide = bg, narrow = bg;
            for (bool linear : {false, true}) {
                KitCompose::UseWideRows(true);
                for (const auto& q : quads) KitCompose::Draw({wide.data(), 640, 480}, image, q, blend, linear);
                KitCompose::UseWideRows(false);
                for (const auto& q : quads) KitCompose::Draw({narrow.data(), 640, 480}, image, q, blend, linear);
            }
            int changed = 0, differ = 0;
            for (size_t i = 0; i < wide.size(); ++i) {
                changed += narrow[i] != bg[i];
                differ += wide[i] != narrow[i];
            }
            EXPECT_GT(changed, 0) << int(blend) << std::hex << " " << colour;
            EXPECT_EQ(differ, 0) << int(blend) << std::hex << " " << colour;
        }
    KitCompose::UseWideRows(true);
}

// A sheet wider than the one-pass rows can index (they take whole texels as 16 bits) is sampled
// where the quad says, not at an index that wrapped.
TEST(Compositor, VeryWideSheetSampledWhereTheQuadSays) {
    constexpr int kW = 40000, kH = 2;
    std::vector<uint32_t> sheet(static_cast<size_t>(kW) * kH, 0xFF000000u);
    for (int y = 0; y < kH; ++y)
        for (int x = kW - 100; x < kW; ++x) sheet[static_cast<size_t>(y) * kW + x] = 0xFF00FF00u | (x & 0xFF);
    const KitCompose::Image image{sheet.data(), kW, kH};
    for (bool rotated : {false, true}) {
        std::vector<uint32_t> px(640 * 480, 0xFF123456u);
        KitCompose::Quad q;
        q.sx = kW - 100;
        q.sy = 0;
        q.sw = 100;
        q.sh = 2;
        q.dx = 10;
        q.dy = 10;
        q.dw = 200;  // each texel two pixels wide
        q.dh = 4;
        q.rotated = rotated;
        const float xs[4] = {10, 210, 210, 10}, ys[4] = {10, 10, 14, 14};
        for (int k = 0; k < 4; ++k) {
            q.cx[k] = xs[k];
            q.cy[k] = ys[k];
        }
        KitCompose::Draw({px.data(), 640, 480}, image, q, KitCompose::Blend::Alpha, false);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(px[11 * 640 + 10 + i], 0xFF00FF00u | ((kW - 100 + i / 2) & 0xFF)) << i << " rotated " << rotated;
    }
}
