/*
 * Draws straight into the RGBA bytes of an Image, with colours worked out by the small helpers for
 * hue, shade and hashing. Every Canvas drawing method ends in put or blend, and those two alone
 * apply the clip rectangle and the image's edges, so shapes may hang over either. Figures are made
 * by handing a yes-or-no test on u and v, such as star or heart, to shape or outlined. Later calls
 * paint over earlier ones, so the order of calls decides what shows. The clip rectangle stays in
 * force between calls until it is changed.
 */
#pragma once
// The stand-in sheets' drawing surface: colours, 3 x 5 glyphs for words and cell labels, and
// the shapes the figures are made of. Shared by every file that draws a sheet.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "pictures.h"

namespace standin {

inline constexpr int kCell = 40;
inline constexpr int kMargin = 2;  // clear pixels round every figure

// 3 x 5 glyphs, one row of three bits per entry, most significant bit on the left.
inline constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
inline constexpr uint8_t kLetters[26][5] = {
    {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
    {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
    {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
    {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
    {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7},
};

struct Rgb {
    uint8_t r, g, b;
};

// Out-of-range values are clamped before rounding, so the cast cannot wrap; 0.5 gives 128.
inline uint8_t to8(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// hue in degrees, saturation and value 0 to 1.
inline Rgb hsv(double hue, double sat, double val) {
    hue = std::fmod(hue, 360.0);
    // fmod keeps the sign of its input, so -30 becomes 330 here.
    if (hue < 0) hue += 360.0;
    double h = hue / 60.0;
    // A tiny negative hue can round to exactly 360 above; % 6 then puts it in sector 0, which is
    // red as it should be.
    int sector = static_cast<int>(h) % 6;
    double f = h - std::floor(h);
    // p is the lowest channel, q falls and t rises across a sector. Hue 210 at full saturation and
    // value gives h 3.5, sector 3, f 0.5, q 0.5, hence {0, 128, 255}.
    double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    switch (sector) {
        case 0: return {to8(val), to8(t), to8(p)};
        case 1: return {to8(q), to8(val), to8(p)};
        case 2: return {to8(p), to8(val), to8(t)};
        case 3: return {to8(p), to8(q), to8(val)};
        case 4: return {to8(t), to8(p), to8(val)};
        default: return {to8(val), to8(p), to8(q)};
    }
}

inline Rgb shade(Rgb c, double k) {
    auto m = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * k), 0L, 255L)); };
    return {m(c.r), m(c.g), m(c.b)};
}

// The SplitMix64 step: unsigned arithmetic that wraps by definition, so equal inputs give equal
// results on every run.
inline uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The multiplier keeps cells apart while cy is from 0 to 65536: (1, 0) feeds in 65537 and (0, 1)
// feeds in 1.
inline uint64_t cellHash(int cx, int cy) { return mix(static_cast<uint64_t>(cx) * 0x10001u + static_cast<uint64_t>(cy)); }

class Canvas {
public:
    // Only a reference is kept, so the image must outlive the canvas.
    explicit Canvas(Image& img) : img_(img) {}

    // Replaces the pixel, alpha included, instead of mixing; clear depends on this to write alpha
    // 0.
    void put(int x, int y, Rgb c, uint8_t a = 255) {
        if (x < clipX0 || y < clipY0 || x >= clipX1 || y >= clipY1) return;
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
        uint8_t* p = &img_.rgba[(static_cast<size_t>(y) * img_.width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = a;
    }
    // Source-over onto what is there.
    void blend(int x, int y, Rgb c, int a) {
        if (a >= 255) return put(x, y, c);
        if (a <= 0 || x < clipX0 || y < clipY0 || x >= clipX1 || y >= clipY1) return;
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
        uint8_t* p = &img_.rgba[(static_cast<size_t>(y) * img_.width + x) * 4];
        // Over a fully clear pixel oa equals a and the new colour is stored undimmed. With a 128
        // over an opaque pixel, 200 on 100 gives (25600 + 12700) / 255 = 150.
        int da = p[3], oa = a + da * (255 - a) / 255;
        if (oa == 0) return;
        auto ch = [&](uint8_t s, uint8_t d) {
            return static_cast<uint8_t>((s * a + d * da * (255 - a) / 255) / oa);
        };
        p[0] = ch(c.r, p[0]);
        p[1] = ch(c.g, p[1]);
        p[2] = ch(c.b, p[2]);
        p[3] = static_cast<uint8_t>(oa);
    }
    void fill(int x0, int y0, int w, int h, Rgb c, uint8_t a = 255) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) put(x, y, c, a);
    }
    void clear(int x0, int y0, int w, int h) { fill(x0, y0, w, h, {0, 0, 0}, 0); }
    // Every pixel of the box for which inside(u, v) holds, u and v from -1 to 1 across it.
    template <class F>
    void shape(int x0, int y0, int w, int h, Rgb c, F inside) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // Sampled at pixel centres, which keeps the figure symmetrical: a box 4 wide tests
                // u at -0.75, -0.25, 0.25 and 0.75.
                double u = (x + 0.5 - x0) / w * 2 - 1, v = (y + 0.5 - y0) / h * 2 - 1;
                if (inside(u, v)) put(x, y, c);
            }
    }
    // A shape with a dark outline `line` pixels wide.
    template <class F>
    void outlined(int x0, int y0, int w, int h, Rgb body, Rgb line, int lw, F inside) {
        shape(x0, y0, w, h, line, inside);
        // The same test is run again on a box shrunk by lw on each side and covers the middle of
        // the first. A box no wider than 2 * lw stays all outline.
        shape(x0 + lw, y0 + lw, w - 2 * lw, h - 2 * lw, body, inside);
    }
    void disc(double cx, double cy, double r, Rgb c) {
        for (int y = static_cast<int>(cy - r) - 1; y <= cy + r + 1; ++y)
            for (int x = static_cast<int>(cx - r) - 1; x <= cx + r + 1; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= r * r) put(x, y, c);
            }
    }
    void line(double x0, double y0, double x1, double y1, double width, Rgb c) {
        // The + 1 keeps steps above zero, so a line of no length still draws one dot, and holds
        // neighbouring discs at most a pixel apart on either axis. The ends are round and reach
        // width / 2 past the points.
        int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
        }
    }
    // A soft round glow: alpha falls from `peak` at the centre to nothing at radius r.
    void glow(double cx, double cy, double r, Rgb c, int peak) {
        for (int y = static_cast<int>(cy - r); y <= cy + r; ++y)
            for (int x = static_cast<int>(cx - r); x <= cx + r; ++x) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
                // Needed because the square below would rise again outside the radius and tint the
                // box's corners. Halfway out, a peak of 200 gives 50.
                if (d >= 1) continue;
                double k = (1 - d) * (1 - d);
                blend(x, y, c, static_cast<int>(peak * k));
            }
    }

    static int glyphWidth(int scale) { return 4 * scale; }
    // Each character advances 4 * scale, and the gap after the last is left off: two characters at
    // scale 1 measure 7.
    static int textWidth(const std::string& s, int scale) {
        return s.empty() ? 0 : static_cast<int>(s.size()) * 4 * scale - scale;
    }
    void text(int x0, int y0, const std::string& s, Rgb c, int scale, uint8_t a = 255) {
        int x = x0;
        for (char ch : s) {
            const uint8_t* rows = nullptr;
            static const uint8_t kDash[5] = {0, 0, 7, 0, 0};
            static const uint8_t kColon[5] = {0, 2, 0, 2, 0};
            if (ch >= '0' && ch <= '9') rows = kDigits[ch - '0'];
            else if (ch >= 'A' && ch <= 'Z') rows = kLetters[ch - 'A'];
            else if (ch == '-') rows = kDash;
            else if (ch == ':') rows = kColon;
            // A character without a glyph, such as a space or a lower-case letter, draws nothing
            // but still advances x, which keeps textWidth right.
            if (rows)
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (rows[row] & (4 >> col)) fill(x + col * scale, y0 + row * scale, scale, scale, c, a);
            x += glyphWidth(scale);
        }
    }
    // Words with a one-pixel dark shadow, so they read on any ground.
    void shadowed(int x0, int y0, const std::string& s, Rgb c, int scale) {
        text(x0 + 1, y0 + 1, s, {10, 12, 24}, scale);
        text(x0, y0, s, c, scale);
    }
    // The cell's pixel coordinates, small, in its lower right corner.
    void label(int x0, int y0, int w, int h, Rgb c, uint8_t a = 255) {
        std::string xs = std::to_string(x0), ys = std::to_string(y0);
        // Both numbers end at this column. Their lines are 6 pixels apart, 5 for the glyph and 1
        // between.
        int right = x0 + w - kMargin - 1;
        text(right - textWidth(xs, 1), y0 + h - kMargin - 12, xs, c, 1, a);
        text(right - textWidth(ys, 1), y0 + h - kMargin - 6, ys, c, 1, a);
    }

    int clipX0 = -1 << 30, clipY0 = -1 << 30, clipX1 = 1 << 30, clipY1 = 1 << 30;
    // Takes image coordinates, with the right and bottom edges excluded. A new clip replaces the
    // old one and does not intersect with it.
    void clip(int x, int y, int w, int h) { clipX0 = x, clipY0 = y, clipX1 = x + w, clipY1 = y + h; }
    void unclip() { clipX0 = clipY0 = -1 << 30, clipX1 = clipY1 = 1 << 30; }

private:
    Image& img_;
};

// Shapes, u and v from -1 to 1 across their box.
inline bool ellipse(double u, double v) { return u * u + v * v <= 1; }
// Only the part beyond 1 - r counts, so edges stay straight and corners are round. With r 0.3, the
// point (0.9, 0.9) is inside (0.08 against 0.09) and (0.95, 0.95) is outside (0.125).
inline bool roundBox(double u, double v, double r) {
    double du = std::max(std::fabs(u) - (1 - r), 0.0), dv = std::max(std::fabs(v) - (1 - r), 0.0);
    return du * du + dv * dv <= r * r;
}
inline bool diamond(double u, double v) { return std::fabs(u) + std::fabs(v) <= 1; }
inline bool star(double u, double v) {
    double r = std::hypot(u, v), a = std::atan2(v, u);
    // The edge swings between radius 0.24 and 1 five times a turn. v grows downwards, so the
    // quarter turn added to a puts one point straight up.
    return r <= 0.62 + 0.38 * std::cos(5 * (a + 1.5708));
}
inline bool heart(double u, double v) {
    // y is negated because v grows downwards; the factors and the shift fit the curve in the box.
    // On the middle line it runs from v -0.656, the notch, to 0.944, the tip.
    double x = u * 1.22, y = -v * 1.25 + 0.18;
    double q = x * x + y * y - 1;
    return q * q * q - x * x * y * y * y <= 0;
}

inline const Rgb kInk{18, 20, 30};
inline const Rgb kPanelFill{30, 38, 66};
inline const Rgb kPanelEdge{150, 170, 214};
inline const Rgb kWhite{236, 238, 246};

}  // namespace standin
