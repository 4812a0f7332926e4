// The pictures of world 3's two tengu: on the boss sheet both flyers' cells (the gust thrower
// with her leaf fan, the photographer with her camera), the viewfinder before and after the
// shot and the frame that closes on the player; on the effect sheet the gust's three cells.
// The sheets' figure cells keep a clear margin along their grid (80 px on the boss sheet, 40 on
// the effect sheet), so what is drawn here leaves those lines clear too.
#include <cstring>

#include "sheet_extras.h"

namespace standin {

namespace {

constexpr Rgb kInkTengu{20, 16, 30};
constexpr Rgb kGustBody{92, 160, 236};      // flyer 1: the gust thrower
constexpr Rgb kCameraBody{232, 122, 70};    // flyer 2: the photographer
constexpr Rgb kFace{244, 214, 186};
constexpr Rgb kNose{214, 52, 52};
constexpr Rgb kWing{52, 46, 70};
constexpr Rgb kFan{96, 186, 84};
constexpr Rgb kViewfinder{236, 240, 250};

// Clears the lines of a figure grid of `pitch` inside a rectangle: two pixels each side of
// every grid line.
void clearGridLines(Canvas& c, int x0, int y0, int w, int h, int pitch) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const int mx = x % pitch, my = y % pitch;
            if (mx < 2 || mx >= pitch - 2 || my < 2 || my >= pitch - 2) c.clear(x, y, 1, 1);
        }
}

// One tengu in a cell: wings flapping by `beat` (0 to 3), a round body, the face with its long
// red nose toward `facing` (1 right, -1 left), a small black cap, and what she carries.
void drawTengu(Canvas& c, int x, int y, int w, int h, Rgb body, int facing, int beat, bool camera, int swing) {
    c.clip(x + 2, y + 2, w - 4, h - 4);
    const double cx = x + w / 2.0;
    const double s = std::min(w, h * 2 / 3) / 40.0;  // 1 in a 40 by 60 cell, 2 in an 80 by 80 one
    const double top = y + (h - 56 * s) / 2.0;
    // Wings behind, raised or lowered by the beat.
    const double lift = (beat % 4 == 0 ? -8 : beat % 4 == 1 ? -3 : beat % 4 == 2 ? 3 : -3) * s;
    for (int side : {-1, 1}) {
        const double bx = cx + side * 5 * s, by = top + 26 * s;
        c.line(bx, by, bx + side * 16 * s, by + lift, 5 * s, kWing);
        c.line(bx + side * 16 * s, by + lift, bx + side * 12 * s, by + 12 * s, 3 * s, kWing);
    }
    // Body and head.
    c.outlined(static_cast<int>(cx - 9 * s), static_cast<int>(top + 22 * s), static_cast<int>(18 * s),
               static_cast<int>(30 * s), body, kInkTengu, 2, ellipse);
    c.outlined(static_cast<int>(cx - 8 * s), static_cast<int>(top + 6 * s), static_cast<int>(16 * s),
               static_cast<int>(17 * s), kFace, kInkTengu, 2, ellipse);
    c.fill(static_cast<int>(cx - 4 * s), static_cast<int>(top + 3 * s), static_cast<int>(8 * s),
           static_cast<int>(5 * s), kInkTengu);  // the cap
    c.line(cx + facing * 6 * s, top + 14 * s, cx + facing * 15 * s, top + 15 * s, 3 * s, kNose);
    c.disc(cx + facing * 3 * s, top + 11 * s, 1.6 * s, kInkTengu);
    // Legs.
    c.fill(static_cast<int>(cx - 6 * s), static_cast<int>(top + 50 * s), static_cast<int>(4 * s),
           static_cast<int>(5 * s), kInkTengu);
    c.fill(static_cast<int>(cx + 2 * s), static_cast<int>(top + 50 * s), static_cast<int>(4 * s),
           static_cast<int>(5 * s), kInkTengu);
    if (camera) {
        const int bx = static_cast<int>(cx + facing * 8 * s - 5 * s);
        c.fill(bx, static_cast<int>(top + 30 * s), static_cast<int>(10 * s), static_cast<int>(7 * s), kInkTengu);
        c.disc(bx + 5 * s + facing * 4 * s, top + 33.5 * s, 2.2 * s, {170, 210, 250});
    } else {
        // The leaf fan, swung forward as the throw goes on.
        const double fx = cx + facing * (6 + 3 * swing) * s, fy = top + (24 - 3 * swing) * s;
        c.line(cx + facing * 4 * s, top + 32 * s, fx, fy, 2 * s, kInkTengu);
        c.outlined(static_cast<int>(fx - 6 * s), static_cast<int>(fy - 7 * s), static_cast<int>(12 * s),
                   static_cast<int>(12 * s), kFan, shade(kFan, 0.4), 1, star);
    }
    c.unclip();
}

// The viewfinder: corner brackets and a cross on a dark glass; after the shot, lit up.
void drawViewfinder(Canvas& c, int x, int y, int w, int h, bool shot) {
    c.fill(x, y, w, h, shot ? Rgb{250, 250, 230} : Rgb{30, 34, 52}, shot ? 220 : 170);
    const Rgb line = shot ? Rgb{240, 120, 40} : kViewfinder;
    const int l = 16, t = 3;
    for (int cxSide : {0, 1})
        for (int cySide : {0, 1}) {
            const int px = cxSide ? x + w - 4 - l : x + 4, py = cySide ? y + h - 4 - t : y + 4;
            c.fill(px, py, l, t, line);
            c.fill(cxSide ? x + w - 4 - t : x + 4, cySide ? y + h - 4 - l : y + 4, t, l, line);
        }
    c.fill(x + w / 2 - 8, y + h / 2 - 1, 16, 2, line);
    c.fill(x + w / 2 - 1, y + h / 2 - 8, 2, 16, line);
    c.disc(x + w - 14, y + 12, 3, {230, 50, 50});  // the recording light
}

// The frame that closes on the player: a bright square outline over a faint glass, a notch on
// its top edge so its turn shows.
void drawClosingFrame(Canvas& c, int x, int y, int w, int h) {
    c.fill(x, y, w, h, {200, 220, 255}, 28);
    const int t = 8;
    c.fill(x, y, w, t, kViewfinder);
    c.fill(x, y + h - t, w, t, kViewfinder);
    c.fill(x, y, t, h, kViewfinder);
    c.fill(x + w - t, y, t, h, kViewfinder);
    c.fill(x + w / 2 - 10, y + t, 20, 10, {240, 90, 60});
    c.fill(x + w / 2 - 30, y + h / 2 - 2, 60, 4, kViewfinder);
    c.fill(x + w / 2 - 2, y + h / 2 - 30, 4, 60, kViewfinder);
}

// One cell of the gust: swirling streaks along +x, denser toward the front.
void drawGustCell(Canvas& c, int x, int y, int w, int h, int step) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const double u = (px + 0.5 - x) / w, v = (py + 0.5 - y) / h * 2 - 1;
            const double wave = std::sin(u * 9.0 + v * 3.0 + step * 2.1) * 0.5 + 0.5;
            const double body = std::max(0.0, 1.0 - v * v) * (0.35 + 0.65 * u);
            const int a = static_cast<int>(40 + 200 * body * (0.4 + 0.6 * wave));
            c.put(px, py, hsv(205 + 20 * wave, 0.35 + 0.3 * (1 - body), 1.0), static_cast<uint8_t>(std::min(a, 255)));
        }
}

void drawBossSheet(Canvas& c) {
    // Flyer 2's flying cells (row 20), flyer 1's (row 180): four beats facing left, four right.
    for (int row = 0; row < 2; ++row) {
        const int y = row ? 180 : 20;
        c.clear(0, y, 320, 60);
        for (int i = 0; i < 8; ++i)
            drawTengu(c, 40 * i, y, 40, 60, row ? kGustBody : kCameraBody, i < 4 ? -1 : 1, i % 4, row == 0, 0);
    }
    // Flyer 1 throwing: four 80 by 80 cells facing left (row 80) and right (row 240).
    for (int row = 0; row < 2; ++row) {
        const int y = row ? 240 : 80;
        c.clear(80, y, 320, 80);
        for (int i = 0; i < 4; ++i) drawTengu(c, 80 + 80 * i, y, 80, 80, kGustBody, row ? 1 : -1, 1, false, i);
    }
    c.clear(0, 324, 100, 140);
    drawViewfinder(c, 0, 324, 100, 70, false);
    drawViewfinder(c, 0, 394, 100, 70, true);
    c.clear(100, 324, 188, 188);
    drawClosingFrame(c, 100, 324, 188, 188);
    clearGridLines(c, 0, 324, 288, 188, 80);
}

void drawGust(Canvas& c) {
    c.clear(290, 416, 450, 96);
    for (int i = 0; i < 3; ++i) drawGustCell(c, 290 + 150 * i, 416, 150, 96, i);
    clearGridLines(c, 290, 416, 450, 96, 40);
}

}  // namespace

void drawTenguPictures(const ImageEntry& entry, Canvas& c) {
    if (std::strcmp(entry.name, "img/zefaquilla.png") == 0) drawBossSheet(c);
    if (std::strcmp(entry.name, "img/addeffect.png") == 0) drawGust(c);
}

}  // namespace standin
