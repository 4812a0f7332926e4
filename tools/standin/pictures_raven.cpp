// The pictures of world 4's raven: her cells, her bar and its frame on her sheet, and on the
// additive boss-bullet sheet her bombs, the lava pillar and the lava's glowing band (whose lower
// part is the slice the lava's body is stretched from).
//
// Both sheets are read by the look tests as grids of figures (80 px cells on hers, 40 px on the
// bullets), each on a clear two-pixel margin: the larger pictures are painted cell by cell with
// that margin left clear, so they show thin seams where they cross a cell's edge.
#include <cstring>

#include "sheet_extras.h"

namespace standin {

namespace {

// True for a pixel on the clear margin of its cell.
bool onMargin(int x, int y, int cell) {
    const int u = x % cell, v = y % cell;
    return u < kMargin || v < kMargin || u >= cell - kMargin || v >= cell - kMargin;
}

// Paints a rectangle pixel by pixel: paint(x, y) gives the colour and alpha of each pixel (alpha 0
// leaves it clear); cell margins stay clear.
template <class F>
void paintRegion(Canvas& c, int x0, int y0, int w, int h, int cell, F paint) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (onMargin(x, y, cell)) {
                c.put(x, y, {0, 0, 0}, 0);
                continue;
            }
            Rgb col{0, 0, 0};
            int a = 0;
            paint(x, y, col, a);
            c.put(x, y, col, static_cast<uint8_t>(std::clamp(a, 0, 255)));
        }
}

// A little grain, so that no two cells of a smooth picture are alike.
int grain(int x, int y) { return static_cast<int>(cellHash(x, y) % 7) - 3; }

Rgb lerp(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<uint8_t>(a.r + (b.r - a.r) * t), static_cast<uint8_t>(a.g + (b.g - a.g) * t),
            static_cast<uint8_t>(a.b + (b.b - a.b) * t)};
}

Rgb grained(Rgb c, int x, int y) {
    const int g = grain(x, y);
    auto m = [g](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + g, 0, 255)); };
    return {m(c.r), m(c.g), m(c.b)};
}

// A bomb: a dark round shell with a bright fuse glow, in a faint halo over its whole square.
void drawBomb(Canvas& c, int x0, int y0, int size, Rgb glowColour) {
    const double cx = x0 + size / 2.0, cy = y0 + size / 2.0, r = size * 0.34;
    paintRegion(c, x0, y0, size, size, kCell, [&](int x, int y, Rgb& col, int& a) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double d = std::hypot(dx, dy) / r;
        if (d <= 1.0) {
            // The shell, lit from the upper left, with a ring of light round its rim.
            const double light = std::clamp(0.55 - (dx + dy) / (2.8 * r), 0.15, 1.0);
            col = grained(lerp({40, 20, 30}, {150, 90, 110}, light), x, y);
            if (d > 0.88) col = grained(lerp(col, glowColour, (d - 0.88) / 0.12), x, y);
            a = 255;
        } else {
            const double k = std::clamp((1.8 - d) / 0.8, 0.0, 1.0);
            col = grained(glowColour, x, y);
            a = 8 + static_cast<int>(170 * k * k);
        }
        // The fuse: a spark above and right of the shell.
        const double fx = cx + r * 0.62, fy = cy - r * 0.78;
        const double fd = std::hypot(x + 0.5 - fx, y + 0.5 - fy) / (size * 0.07);
        if (fd < 1.0) {
            col = lerp({255, 250, 200}, glowColour, fd);
            a = 255;
        }
    });
}

// The lava pillar: a bright column, hottest along its middle and fading at its top.
void drawPillar(Canvas& c, int x0, int y0, int w, int h) {
    paintRegion(c, x0, y0, w, h, kCell, [&](int x, int y, Rgb& col, int& a) {
        const double u = std::fabs((x + 0.5 - x0) / w * 2 - 1);
        const double v = (y + 0.5 - y0) / h;
        const double core = 1.0 - u;
        col = grained(lerp({230, 60, 20}, {255, 240, 170}, core * core), x, y);
        a = static_cast<int>((60 + 195 * core) * std::clamp(v * 4.0, 0.25, 1.0));
    });
}

// The lava's band: a glowing surface on top, the molten body below it. Its last rows are the
// slice the body below the band is stretched from: an even deep red.
void drawLavaBand(Canvas& c, int x0, int y0, int w, int h) {
    paintRegion(c, x0, y0, w, h, kCell, [&](int x, int y, Rgb& col, int& a) {
        const double v = (y + 0.5 - y0) / h;
        const double wave = 0.5 + 0.5 * std::sin((x - x0) * 0.5 + y * 0.07);
        if (v < 0.06) {
            col = grained(lerp({255, 220, 120}, {255, 150, 40}, v / 0.06), x, y);
            a = static_cast<int>(120 + 135 * (v / 0.06));
        } else if (v < 0.85) {
            col = grained(lerp({250, 120, 30}, {200, 40, 20}, (v - 0.06) / 0.79 + 0.1 * wave), x, y);
            a = 230;
        } else {
            col = grained({200, 40, 20}, x, y);
            a = 230;
        }
    });
}

// Her figure in one 80 px cell: a raven girl in black with a white cape, wings spread by the
// animation step, facing left or right; the rage adds a red aura, the charge leans her over.
void drawRavenCell(Canvas& c, int x0, int y0, int pose, int step, int facing) {
    c.clip(x0 + kMargin, y0 + kMargin, 80 - 2 * kMargin, 80 - 2 * kMargin);
    c.clear(x0, y0, 80, 80);
    const Rgb feather{34, 30, 44}, line{12, 10, 18}, cape{232, 232, 240}, skin{246, 214, 190}, eye{200, 30, 40};
    const double cx = x0 + 40, cy = y0 + 44;
    if (pose == 4) c.glow(cx, cy, 38, {255, 60, 30}, 230);
    if (pose == 2) c.glow(cx + facing * 18, cy - 6, 20, {255, 200, 90}, 255);
    // Wings: higher or lower by the step.
    const double lift = (step % 3) * 7.0 - 7.0;
    for (int s : {-1, 1}) {
        const double wx = cx + s * 22, wy = cy - 10 - lift;
        for (int i = 0; i < 4; ++i) c.line(cx + s * 6, cy - 4, wx + s * (6 + 3 * i), wy + 7 * i, 5, feather);
    }
    const int lean = pose == 3 ? facing * 8 : 0;
    c.outlined(static_cast<int>(cx) - 13 + lean, static_cast<int>(cy) - 6, 26, 30, cape, line, 2, ellipse);
    c.outlined(static_cast<int>(cx) - 12 + lean, static_cast<int>(cy) - 30, 24, 24, skin, line, 2, ellipse);
    c.fill(static_cast<int>(cx) - 12 + lean, static_cast<int>(cy) - 32, 24, 8, feather);  // hair
    c.disc(cx + lean + facing * 5, cy - 18, 2.5, eye);
    if (pose == 1) c.line(cx + facing * 10, cy, cx + facing * 26, cy - 18, 4, skin);  // a throwing arm
    // Feet.
    c.fill(static_cast<int>(cx) - 8 + lean, y0 + 74, 5, 3, line);
    c.fill(static_cast<int>(cx) + 3 + lean, y0 + 74, 5, 3, line);
    c.label(x0, y0, 80, 80, {90, 80, 110});
    c.unclip();
}

void drawRavenSheet(Canvas& c) {
    // Poses 0 to 2: three steps facing left (columns 0 to 2), three facing right (3 to 5).
    for (int pose = 0; pose <= 2; ++pose)
        for (int col = 0; col < 6; ++col) drawRavenCell(c, col * 80, pose * 80, pose, col % 3, col < 3 ? -1 : 1);
    // The charge: two steps leaning left, two leaning right; the rage: two steps.
    for (int col = 0; col < 4; ++col) drawRavenCell(c, col * 80, 240, 3, col % 2, col < 2 ? -1 : 1);
    for (int col = 0; col < 2; ++col) drawRavenCell(c, col * 80, 320, 4, col, 1);

    // The bar's frame (301, 465) 211 x 32: a light outline, clear inside where the fill shows.
    paintRegion(c, 301, 465, 211, 32, 80, [&](int x, int y, Rgb& col, int& a) {
        const bool edge = x < 304 || x >= 509 || y < 468 || y >= 494 || (x >= 306 && x < 308 && y >= 470 && y < 492);
        col = edge ? Rgb{236, 226, 200} : Rgb{0, 0, 0};
        a = edge ? 255 : 0;
    });
    // The bar's fill (312, 497), up to 121 points (242 px): hot red to yellow.
    paintRegion(c, 312, 497, 242, 15, 80, [&](int x, int y, Rgb& col, int& a) {
        const double t = (x - 312) / 242.0;
        col = grained(lerp({220, 30, 30}, {255, 210, 60}, t), x, y);
        if (y == 497 || y == 511) col = shade(col, 0.7);
        a = 255;
    });
}

}  // namespace

void drawRavenPictures(const ImageEntry& entry, Canvas& c) {
    if (std::strcmp(entry.name, "img/kalvra.png") == 0) {
        drawRavenSheet(c);
    } else if (std::strcmp(entry.name, "img/kalvhrabullet.png") == 0) {
        drawBomb(c, 0, 0, 184, {255, 120, 40});
        drawBomb(c, 185, 0, 248, {255, 70, 30});
        drawPillar(c, 0, 185, 80, 326);
        drawLavaBand(c, 452, 60, 50, 452);
    }
}

}  // namespace standin
