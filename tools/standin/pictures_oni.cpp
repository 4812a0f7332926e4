// The pictures of the extra world's oni: her cells (normal and giant), her arm, the command
// panels and the hit-point bar on her sheet; her three bullets; the mini onis and their spawner
// on the enemy sheet; the pointer toward her on the common-object sheet; and the ending's own
// pictures (the two onis, the party, the two halves of the last picture).
#include <cmath>
#include <cstring>
#include <string>

#include "sheet_extras.h"

namespace standin {

namespace {

const Rgb kSkin{222, 92, 78};
const Rgb kSkinDark{150, 50, 44};
const Rgb kHair{246, 206, 96};
const Rgb kHorn{242, 234, 206};
const Rgb kCloth{96, 70, 170};
const Rgb kBlueSkin{92, 120, 226};

bool named(const ImageEntry& e, const char* name) { return std::strcmp(e.name, name) == 0; }

bool hornShape(double u, double v) { return std::fabs(u) <= (v + 1) / 2; }

// The figure sheets keep every grid cell on a clear margin with its own label: where a picture
// runs over several cells (the arm, the panels, the bar, the big bullets), it is parted along
// the cells' edges and each part is labelled as its cell.
void gridSeams(Canvas& c, int x0, int y0, int w, int h, int grid) {
    for (int cy = y0 / grid * grid; cy < y0 + h; cy += grid)
        for (int cx = x0 / grid * grid; cx < x0 + w; cx += grid) {
            c.clear(cx, cy, grid, kMargin);
            c.clear(cx, cy + grid - kMargin, grid, kMargin);
            c.clear(cx, cy, kMargin, grid);
            c.clear(cx + grid - kMargin, cy, kMargin, grid);
            c.label(cx, cy, grid, grid, kInk);
        }
}

// One oni in a w by h box: horns, hair, a round head with eyes looking to one side, a robe.
// `arms` raises the arms (0 down, 1 out to the facing side, 2 both up, 3 both down in a smash).
void drawOni(Canvas& c, int x, int y, int w, Rgb skin, bool left, int arms, int step) {
    const double s = w / 80.0;
    const int bob = step % 2;
    const double cx = x + w / 2.0;
    // Robe.
    c.outlined(static_cast<int>(cx - 22 * s), static_cast<int>(y + 40 * s + bob), static_cast<int>(44 * s),
               static_cast<int>(36 * s), kCloth, kInk, std::max(1, static_cast<int>(2 * s)),
               [](double u, double v) { return std::fabs(u) <= 0.55 + 0.45 * (v + 1) / 2; });
    // Arms.
    const double side = left ? -1.0 : 1.0;
    const double ay = y + 48 * s + bob;
    const double lw = 7 * s;
    switch (arms) {
    case 1:
        c.line(cx + side * 14 * s, ay, cx + side * 38 * s, ay - 2 * s, lw, skin);
        c.line(cx - side * 14 * s, ay, cx - side * 22 * s, ay + 18 * s, lw, skin);
        break;
    case 2:
        c.line(cx - 14 * s, ay, cx - 26 * s, y + 14 * s, lw, skin);
        c.line(cx + 14 * s, ay, cx + 26 * s, y + 14 * s, lw, skin);
        break;
    case 3:
        c.line(cx - 14 * s, ay, cx + side * 34 * s, y + 72 * s, lw, skin);
        c.line(cx + 14 * s, ay, cx + side * 38 * s, y + 70 * s, lw, skin);
        break;
    default:
        c.line(cx - 14 * s, ay, cx - 22 * s, ay + 18 * s + step % 3, lw, skin);
        c.line(cx + 14 * s, ay, cx + 22 * s, ay + 18 * s + (step + 1) % 3, lw, skin);
        break;
    }
    // Head, hair and horns.
    const double hy = y + 28 * s + bob;
    c.disc(cx, hy, 17 * s, kInk);
    c.disc(cx, hy, 15 * s, skin);
    c.shape(static_cast<int>(cx - 16 * s), static_cast<int>(hy - 18 * s), static_cast<int>(32 * s),
            static_cast<int>(12 * s), kHair, ellipse);
    c.shape(static_cast<int>(cx - 14 * s), static_cast<int>(y + 2 * s), static_cast<int>(8 * s),
            static_cast<int>(14 * s), kHorn, hornShape);
    c.shape(static_cast<int>(cx + 6 * s), static_cast<int>(y + 2 * s), static_cast<int>(8 * s),
            static_cast<int>(14 * s), kHorn, hornShape);
    // Eyes toward the facing side.
    const double ex = cx + side * 5 * s;
    c.disc(ex - 5 * s, hy + 1 * s, 2.5 * s, kInk);
    c.disc(ex + 5 * s, hy + 1 * s, 2.5 * s, kInk);
    c.line(cx - 5 * s, hy + 8 * s, cx + 5 * s, hy + 8 * s, std::max(1.0, 1.5 * s), kSkinDark);
}

// Her sheet: the cells of every pose on both sides, the arm strips and hands, the giant's smash
// cells, the command panels and the hit-point bar with its frame.
void drawOniSheet(Canvas& c) {
    // Poses 0 and 1 (standing, walking): right-facing on row 0, left-facing on row 80.
    for (int row = 0; row < 2; ++row)
        for (int f = 0; f < 4; ++f) {
            const int x = 80 * f, y = 80 * row;
            c.clear(x, y, 80, 80);
            drawOni(c, x, y, 80, kSkin, row == 1, 0, f);
            c.label(x, y, 80, 80, kSkinDark);
        }
    // Pose 2 (floating) and pose 5 (hit): right on row 160, left on row 240.
    for (int row = 0; row < 2; ++row)
        for (int f = 0; f < 3; ++f) {
            const int x = 80 * f, y = 160 + 80 * row;
            c.clear(x, y, 80, 80);
            drawOni(c, x, y, 80, kSkin, row == 1, f == 2 ? 2 : 1, f);
            if (f == 2) c.text(x + 6, y + 6, "X", kInk, 2);
            c.label(x, y, 80, 80, kSkinDark);
        }
    // Pose 7 (the arm): side 6 on row 320, side 4 on row 400.
    for (int row = 0; row < 2; ++row)
        for (int f = 0; f < 3; ++f) {
            const int x = 80 * f, y = 320 + 80 * row;
            c.clear(x, y, 80, 80);
            drawOni(c, x, y, 80, kSkin, row == 1, f == 2 ? 1 : 0, f);
            c.label(x, y, 80, 80, kSkinDark);
        }
    // The arm: a strip 400 long with the hand at its far end, rightward at y 560, leftward at 600.
    for (int k = 0; k < 2; ++k) {
        const int y = 560 + 40 * k;
        c.clear(0, y, 400, 40);
        c.fill(0, y + 14, 400, 12, kSkinDark);
        c.fill(0, y + 16, 400, 8, kSkin);
        for (int x = 20; x < 400; x += 40) c.fill(x, y + 16, 2, 8, kSkinDark);
    }
    c.clear(360, 560, 40, 40);
    c.disc(380, 580, 17, kInk);
    c.disc(380, 580, 15, kSkin);
    c.clear(0, 600, 40, 40);
    c.disc(20, 620, 17, kInk);
    c.disc(20, 620, 15, kSkin);
    // Pose 6 of the giant: raising the arms (three cells), then the smash; side 6 at 640, side 4 at 720.
    for (int row = 0; row < 2; ++row)
        for (int f = 0; f < 4; ++f) {
            const int x = 80 * f, y = 640 + 80 * row;
            c.clear(x, y, 80, 80);
            drawOni(c, x, y, 80, kSkin, row == 1, f == 3 ? 3 : 2, f);
            c.label(x, y, 80, 80, kSkinDark);
        }
    // The command panels, queued (x 512) and given (x 768): dash, jump, charge, spin.
    static const char* const kCommands[] = {"DASH", "JUMP", "CHARGE", "SPIN"};
    for (int given = 0; given < 2; ++given)
        for (int k = 1; k <= 4; ++k) {
            const int x = 512 + 256 * given, y = 212 + 60 * k;
            c.fill(x, y, 256, 60, given ? Rgb{150, 40, 40} : kPanelFill);
            c.fill(x, y, 256, 2, kPanelEdge);
            c.fill(x, y + 58, 256, 2, kPanelEdge);
            c.fill(x, y, 2, 60, kPanelEdge);
            c.fill(x + 254, y, 2, 60, kPanelEdge);
            const std::string word = std::string(given ? "GO " : "") + kCommands[k - 1];
            c.shadowed(x + 128 - Canvas::textWidth(word, 3) / 2, y + 22, word, kWhite, 3);
        }
    // The bar's frame and the bar (as long as 180 hit points).
    c.clear(301, 465, 211, 32);
    c.fill(301, 465, 211, 32, kPanelEdge);
    c.fill(305, 469, 203, 24, kInk);
    c.shadowed(306, 471, "ONI", kWhite, 1);
    c.fill(312, 497, 360, 15, {236, 70, 60});
    c.fill(312, 497, 360, 4, {250, 160, 140});
    gridSeams(c, 0, 0, 320, 480, 80);
    gridSeams(c, 0, 560, 400, 240, 80);
    gridSeams(c, 301, 272, 723, 240, 80);
}

// Her bullets: a small orb, a long streak pointing right (its flight), a big orb.
void drawOniBullets(Canvas& c) {
    for (int k = 0; k < 6; ++k) c.glow(20 + 12 * k, 35, 14 + 2 * k, {255, 110, 150}, 120 + 20 * k);
    c.shape(10, 20, 110, 30, {255, 200, 220}, ellipse);
    c.shape(70, 26, 46, 18, {255, 250, 250}, ellipse);
    c.glow(309, 124, 122, {255, 80, 130}, 255);
    c.disc(309, 124, 60, {255, 200, 220});
    c.disc(309, 124, 34, {255, 250, 250});
    c.glow(469, 35, 34, {255, 110, 150}, 255);
    c.disc(469, 35, 14, {255, 240, 245});
    gridSeams(c, 0, 0, 505, 248, kCell);
}

// A mini oni, 40 by 40: a small round oni with one horn; `pose` 0 standing, 1 dashing, 2
// jumping, 3 sinking, 4 spinning (a ball).
void drawMiniOni(Canvas& c, int x, int y, bool left, int pose) {
    c.clear(x, y, 40, 40);
    const double side = left ? -1.0 : 1.0;
    const double cx = x + 20 + (pose == 1 ? side * 3 : 0), cy = y + 22 + (pose == 3 ? 3 : 0) - (pose == 2 ? 3 : 0);
    if (pose == 4) {
        c.disc(x + 20, y + 20, 17, kInk);
        c.disc(x + 20, y + 20, 15, kSkin);
        c.line(x + 8, y + 20, x + 32, y + 20, 3, kHair);
        c.line(x + 20, y + 8, x + 20, y + 32, 3, kHair);
        return;
    }
    c.disc(cx, cy, 12, kInk);
    c.disc(cx, cy, 10, pose == 3 ? kSkinDark : kSkin);
    c.shape(static_cast<int>(cx - 3), static_cast<int>(cy - 18), 6, 8, kHorn, hornShape);
    c.disc(cx + side * 4 - 3, cy - 2, 1.8, kInk);
    c.disc(cx + side * 4 + 3, cy - 2, 1.8, kInk);
    if (pose == 1) c.line(cx - side * 14, cy + 6, cx - side * 19, cy + 6, 2, kHorn);
    if (pose == 3) c.text(x + 2, y + 2, "Z", kInk, 1);
}

// The enemy sheet's cells of the mini oni (facing left from x 0, right from x 120) and its
// spawner (80 by 80 at (240, 360)).
void drawMiniOnis(Canvas& c) {
    for (int side = 0; side < 2; ++side) {
        const int x0 = 120 * side;
        const bool left = side == 0;
        drawMiniOni(c, x0, 360, left, 0);
        drawMiniOni(c, x0 + 40, 360, left, 1);
        drawMiniOni(c, x0 + 80, 360, left, 3);
        drawMiniOni(c, x0 + 40, 400, left, 2);
        drawMiniOni(c, x0 + 80, 400, left, 4);
    }
    c.clear(240, 360, 80, 80);
    c.outlined(244, 376, 72, 60, {120, 60, 40}, kInk, 3, [](double u, double v) { return roundBox(u, v, 0.3); });
    c.shape(256, 362, 48, 26, kHorn, [](double u, double v) { return v >= 0 && ellipse(u, v); });
    c.disc(280, 410, 12, kInk);
    c.disc(280, 410, 9, kSkin);
    gridSeams(c, 0, 360, 320, 80, kCell);
}

// The faint pointer drawn round the player toward her, 160 by 160 at (760, 360) of the
// common-object sheet: an arrowhead on its left edge (the game turns it half a turn on top of
// the direction to her) and a thin ring.
void drawPointer(Canvas& c) {
    c.fill(760, 360, 160, 160, {255, 170, 150}, 24);  // a faint haze, so each part of it shows
    for (int a = 0; a < 360; a += 2) {
        const double r = 70, t = a * 3.14159265358979 / 180.0;
        c.disc(840 + r * std::cos(t), 440 + r * std::sin(t), 2, {255, 170, 150});
    }
    c.shape(762, 410, 34, 60, {255, 120, 100}, [](double u, double v) { return std::fabs(v) <= (u + 1) / 2; });
    gridSeams(c, 760, 360, 160, 160, kCell);
}

// A calm ground for the story pictures: a dusk sky over dark hills.
void dusk(Canvas& c, int w, int y0, int h, Rgb top, Rgb bottom) {
    for (int y = 0; y < h; ++y) {
        const double t = static_cast<double>(y) / h;
        const Rgb col{static_cast<uint8_t>(top.r + (bottom.r - top.r) * t), static_cast<uint8_t>(top.g + (bottom.g - top.g) * t),
                      static_cast<uint8_t>(top.b + (bottom.b - top.b) * t)};
        c.fill(0, y0 + y, w, 1, col);
    }
}

// The two onis side by side: the red one of the fight and a blue one.
void drawTwoOnis(Canvas& c) {
    c.clip(0, 0, 640, 480);
    dusk(c, 640, 0, 480, {60, 40, 90}, {200, 110, 90});
    c.shape(-100, 330, 840, 300, {50, 34, 60}, ellipse);
    drawOni(c, 110, 120, 200, kSkin, false, 2, 0);
    drawOni(c, 330, 120, 200, kBlueSkin, true, 0, 1);
    c.shadowed(320 - Canvas::textWidth("THE TWO ONI", 3) / 2, 420, "THE TWO ONI", kWhite, 3);
    c.unclip();
}

// The party: red and blue onis along a long table, wide enough to scroll by.
void drawParty(Canvas& c) {
    c.clip(0, 0, 1120, 680);
    dusk(c, 1120, 0, 680, {40, 30, 70}, {120, 70, 80});
    for (int k = 0; k < 14; ++k) c.glow(60 + 80 * k, 240 + (k % 3) * 12, 26, {255, 200, 120}, 200);
    c.fill(0, 520, 1120, 40, {140, 90, 50});
    c.fill(0, 560, 1120, 120, {90, 56, 34});
    for (int k = 0; k < 6; ++k) {
        const int x = 80 + 170 * k;
        drawOni(c, x, 390, 130, k % 2 ? kBlueSkin : kSkin, k % 2 == 0, k % 3 == 0 ? 2 : 0, k);
        c.disc(x + 100, 528, 12, {250, 240, 220});
    }
    c.shadowed(560 - Canvas::textWidth("PARTY", 4) / 2, 260, "PARTY", kWhite, 4);
    c.unclip();
}

// The last picture in two halves: the lower half (y 480) first, then the upper half over it.
void drawEndingPicture(Canvas& c) {
    c.clip(0, 0, 640, 960);
    dusk(c, 640, 0, 480, {250, 200, 150}, {250, 230, 200});
    drawOni(c, 220, 120, 200, kSkin, false, 2, 0);
    c.shadowed(320 - Canvas::textWidth("THANK YOU", 4) / 2, 380, "THANK YOU", kInk, 4);
    dusk(c, 640, 480, 480, {70, 60, 120}, {160, 120, 160});
    for (int k = 0; k < 5; ++k) c.disc(90 + 115 * k, 640, 30, {250, 230, 170});
    c.shadowed(320 - Canvas::textWidth("THE END", 4) / 2, 820, "THE END", kWhite, 4);
    c.unclip();
}

}  // namespace

void drawOniPictures(const ImageEntry& entry, Canvas& c) {
    if (named(entry, "img/gonda.png")) drawOniSheet(c);
    if (named(entry, "img/gondabullet.png")) drawOniBullets(c);
    if (named(entry, "img/enemy.png")) drawMiniOnis(c);
    if (named(entry, "img/commonobj.png")) drawPointer(c);
    if (named(entry, "img/system/baldrogonda.png")) drawTwoOnis(c);
    if (named(entry, "img/system/enakai.png")) drawParty(c);
    if (named(entry, "img/system/ED.png")) drawEndingPicture(c);
}

}  // namespace standin
