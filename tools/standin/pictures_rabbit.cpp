// The pictures of world 2's rabbit: her cells on the world's boss sheet (walking, throwing,
// swinging mallets, jumping, down, talking), the ball she throws, her spike block and mallet on
// the map-chip sheet, and the bar of her bargain menu's cursor on the message sheet.
#include <cstring>

#include "sheet_extras.h"

namespace standin {

namespace {

const Rgb kFur{246, 238, 226};
const Rgb kEarInside{240, 150, 170};
const Rgb kDress{232, 118, 40};
const Rgb kDressDark{168, 70, 20};
const Rgb kLine{70, 40, 30};
const Rgb kMalletHead{150, 96, 52};
const Rgb kMalletHandle{200, 160, 100};

enum class Pose { Walk, Throw, Mallet, Rise, Fall, Down, Talk };

// The rabbit in a cell of w x h at (x0, y0), facing left (-1) or right (1), in frame f of her
// pose. Everything stays 2 px inside the cell.
void drawRabbit(Canvas& c, int x0, int y0, int w, int h, int facing, Pose pose, int f) {
    c.clip(x0 + kMargin, y0 + kMargin, w - 2 * kMargin, h - 2 * kMargin);
    // The figure stands in a 40 x 60 box at the bottom of the cell.
    const int bw = 40, bh = 60;
    const int bx = x0 + (w - bw) / 2;  // centred: her centre is the cell's (20, 30) or (40, 50)
    const int by = y0 + h - bh;
    const int bob = pose == Pose::Walk ? (f % 2) : 0;
    const int cx = bx + 20;

    if (pose == Pose::Down) {
        // Slumped on the ground: ears drooping to the sides, eyes crossed, stars over her head.
        c.outlined(bx + 4, by + 36, 32, 20, kDress, kLine, 2, ellipse);
        c.outlined(bx + 8, by + 20, 24, 20, kFur, kLine, 2, ellipse);
        c.outlined(bx + 2, by + 24, 12, 8, kFur, kLine, 1, ellipse);
        c.outlined(bx + 26, by + 24, 12, 8, kFur, kLine, 1, ellipse);
        for (int s : {-1, 1}) {
            const double ex = cx + s * 5, ey = by + 29;
            c.line(ex - 2, ey - 2, ex + 2, ey + 2, 1.2, kLine);
            c.line(ex - 2, ey + 2, ex + 2, ey - 2, 1.2, kLine);
        }
        for (int s : {-1, 0, 1}) c.outlined(cx + s * 11 - 3, by + 6 + (s == 0 ? -2 : 2), 7, 7, {250, 220, 70}, kLine, 1, star);
        c.unclip();
        return;
    }

    const int lift = pose == Pose::Rise ? -4 : 0;
    // Ears: long, the back one a little behind, swept back while she jumps.
    const int sweep = (pose == Pose::Rise || pose == Pose::Fall) ? -facing * 4 : 0;
    for (int s : {-1, 1}) {
        const int ex = cx + s * 5 - 3 + sweep;
        c.outlined(ex, by + 2 + bob + lift, 7, 20, kFur, kLine, 1, ellipse);
        c.fill(ex + 2, by + 6 + bob + lift, 3, 12, kEarInside);
    }
    // Head, with the eye and the nose on the facing side.
    const int hy = by + 16 + bob + lift;
    c.outlined(cx - 11, hy, 22, 18, kFur, kLine, 2, ellipse);
    c.disc(cx + facing * 5, hy + 7, 2.2, kLine);
    c.disc(cx + facing * 10, hy + 11, 1.4, kEarInside);
    if (pose == Pose::Talk) c.fill(cx + facing * 3 - 1, hy + 13, 4, f % 2 ? 3 : 1, kLine);
    // Dress.
    const int dy = by + 32 + bob + lift;
    c.outlined(cx - 12, dy, 24, 18, kDress, kDressDark, 2, [](double u, double v) { return std::fabs(u) <= 0.55 + 0.45 * (v + 1) / 2; });
    // Feet: apart and together by the walking frame, tucked when falling.
    if (pose == Pose::Fall) {
        c.outlined(cx - 10, dy + 14, 9, 6, kFur, kLine, 1, ellipse);
        c.outlined(cx + 1, dy + 14, 9, 6, kFur, kLine, 1, ellipse);
    } else {
        const int spread = pose == Pose::Walk ? (f % 3) * 3 : 2;
        c.outlined(cx - 9 - spread, by + 50, 9, 6, kFur, kLine, 1, ellipse);
        c.outlined(cx + spread, by + 50, 9, 6, kFur, kLine, 1, ellipse);
    }
    // Arms by the pose.
    const int ay = dy + 4;
    switch (pose) {
    case Pose::Throw: {
        // The arm goes up frame by frame, the ball in the hand until the last frame.
        const double a = 0.4 + 0.8 * f;
        const double hx = cx + facing * (6 + 8 * std::cos(a)), hy2 = ay - 10 * std::sin(a);
        c.line(cx + facing * 6, ay, hx, hy2, 3, kFur);
        if (f < 3) c.outlined(static_cast<int>(hx) - 4, static_cast<int>(hy2) - 8, 9, 9, kDress, kLine, 1, ellipse);
        break;
    }
    case Pose::Rise:
        c.line(cx - 8, ay, cx - 12, ay - 10, 3, kFur);
        c.line(cx + 8, ay, cx + 12, ay - 10, 3, kFur);
        break;
    case Pose::Talk:
        c.line(cx - 8, ay, cx - 14, ay + (f % 2 ? -8 : 4), 3, kFur);
        c.line(cx + 8, ay, cx + 14, ay + (f % 2 ? 4 : -8), 3, kFur);
        break;
    case Pose::Mallet:
        break;
    default:
        c.line(cx + facing * 6, ay, cx + facing * 11, ay + 8, 3, kFur);
        break;
    }
    if (pose == Pose::Mallet) {
        // The mallet swung over her head and down in front of her, frame by frame.
        const double a = -1.0 + 1.1 * f;  // from up and behind to low in front
        const double sx = cx + facing * 6, sy = ay;
        const double ex = sx + facing * 26 * std::sin(a + 0.6), ey = sy - 26 * std::cos(a + 0.6);
        c.line(sx, sy, ex, ey, 3, kMalletHandle);
        c.outlined(static_cast<int>(ex) - 9, static_cast<int>(ey) - 7, 18, 14, kMalletHead, kLine, 2,
                   [](double u, double v) { return roundBox(u, v, 0.3); });
    }
    c.unclip();
}

// Her bouncing ball: striped, so its turning shows.
void drawBall(Canvas& c, int x0, int y0) {
    const double cx = x0 + 40, cy = y0 + 40, r = 35;
    for (int y = y0; y < y0 + 80; ++y)
        for (int x = x0; x < x0 + 80; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
            if (d > r) continue;
            if (d > r - 2.5) {
                c.put(x, y, kLine);
                continue;
            }
            const double a = std::atan2(dy, dx);
            const bool stripe = static_cast<int>(std::floor((a + 3.14159265) / (3.14159265 / 3))) % 2 == 0;
            Rgb col = stripe ? kDress : kFur;
            if (d < 7) col = {250, 210, 60};
            c.put(x, y, col);
        }
}

void drawMoppaSheet(Canvas& c) {
    // Whole cells of the sheet's grid under her rows are cleared, then her cells drawn.
    c.clear(0, 0, 400, 80);
    c.clear(0, 80, 480, 80);
    c.clear(0, 160, 160, 80);
    c.clear(0, 240, 480, 80);
    c.clear(0, 320, 160, 80);
    for (int i = 0; i < 8; ++i) drawRabbit(c, 40 * i, 20, 40, 60, i < 4 ? -1 : 1, Pose::Throw, i % 4);
    drawBall(c, 321, 0);
    for (int i = 0; i < 12; ++i) drawRabbit(c, 40 * i, 100, 40, 60, i < 6 ? -1 : 1, Pose::Walk, i % 6);
    drawRabbit(c, 0, 180, 40, 60, -1, Pose::Fall, 0);
    drawRabbit(c, 40, 180, 40, 60, -1, Pose::Rise, 0);
    drawRabbit(c, 80, 180, 40, 60, 1, Pose::Rise, 0);
    drawRabbit(c, 120, 180, 40, 60, 1, Pose::Fall, 0);
    for (int i = 0; i < 6; ++i) drawRabbit(c, 80 * i, 240, 80, 80, i < 3 ? -1 : 1, Pose::Mallet, i % 3);
    drawRabbit(c, 0, 340, 40, 60, -1, Pose::Talk, 0);
    drawRabbit(c, 40, 340, 40, 60, -1, Pose::Talk, 1);
    drawRabbit(c, 80, 340, 40, 60, -1, Pose::Down, 0);
}

// The cursor bar of her bargain menu: a bright band with a darker edge.
void drawMenuBar(Canvas& c) {
    c.clear(0, 114, 300, 26);
    c.fill(2, 116, 296, 22, {200, 150, 60}, 200);
    c.fill(4, 118, 292, 18, {250, 214, 120}, 150);
}

// Her spike block (a 40 x 40 chip): a dark block bristling with pale spikes on every side.
void drawSpikeBlock(Canvas& c, int x0, int y0) {
    const Rgb steel{226, 230, 240}, core{92, 50, 70};
    c.clear(x0, y0, 40, 40);
    for (int i = 0; i < 4; ++i) {
        const int a = x0 + 8 + 6 * i;  // each spike's 6-pixel base along a side
        const int b = y0 + 8 + 6 * i;
        c.shape(a, y0 + 1, 6, 9, steel, [](double u, double v) { return std::fabs(u) <= (v + 1) / 2; });
        c.shape(a, y0 + 30, 6, 9, steel, [](double u, double v) { return std::fabs(u) <= (1 - v) / 2; });
        c.shape(x0 + 1, b, 9, 6, steel, [](double u, double v) { return std::fabs(v) <= (u + 1) / 2; });
        c.shape(x0 + 30, b, 9, 6, steel, [](double u, double v) { return std::fabs(v) <= (1 - u) / 2; });
    }
    c.outlined(x0 + 8, y0 + 8, 24, 24, core, kLine, 2, [](double u, double v) { return roundBox(u, v, 0.2); });
    c.disc(x0 + 20, y0 + 20, 4, {200, 80, 90});
}

// Her mallet (26 x 26, drawn at twice the size): a wooden head on a handle.
void drawMallet(Canvas& c, int x0, int y0) {
    c.clear(x0, y0, 26, 26);
    c.line(x0 + 6, y0 + 22, x0 + 15, y0 + 10, 3, kMalletHandle);
    c.outlined(x0 + 9, y0 + 1, 16, 13, kMalletHead, kLine, 1, [](double u, double v) { return roundBox(u, v, 0.3); });
}

}  // namespace

void drawRabbitPictures(const ImageEntry& entry, Canvas& c) {
    if (std::strcmp(entry.name, "img/moppa.png") == 0) drawMoppaSheet(c);
    if (std::strcmp(entry.name, "img/talk/mwindow.png") == 0) drawMenuBar(c);
    if (std::strcmp(entry.name, "img/mapchip.png") == 0) {
        drawSpikeBlock(c, 320, 200);
        drawMallet(c, 48, 408);
    }
}

}  // namespace standin
