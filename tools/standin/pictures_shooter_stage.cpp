// The pictures of the shooting stage and its staff roll: the enemy bullet on the effect sheet
// and the plates of the staff roll, which carry this project's own credits.
#include <cstring>

#include "sheet_extras.h"

namespace standin {

namespace {

// What each small plate says, by picture number: a title and a line under it. The roll shows
// 0 to 11 in turn as its headings, the others between them; plates with nothing to say show
// their number.
struct Credit {
    const char* title;
    const char* line;
};
constexpr Credit kSmallPlates[33] = {
    {"MOSSCART", "STAFF ROLL"},
    {"THE FRAME", "WINDOW PACING AND LOG"},
    {"THE KIT", "GRAPHICS SOUND INPUT"},
    {"PACK FILES", "ARCHIVES AND LZSS"},
    {"THE STAGE", "MAPS TILES AND CAMERA"},
    {"THE PLAYER", "A KAPPA WITH TOOLS"},
    {"STAGE OBJECTS", "89 KINDS OF THEM"},
    {"EVENTS", "DOORS SIGNS AND STORY"},
    {"BOSSES", "FIVE AND THE SKY"},
    {"FRONT END", "TITLE AND MENUS"},
    {"STAND-IN SET", "PICTURES AND SOUNDS"},
    {"TESTS", "HEADLESS RUNS"},
    {"PLATE 12", nullptr},
    {"SIX WORLDS", "MAPS OF 40 PX TILES"},
    {"SAVE FILES", "THREE SLOTS"},
    {"PLATE 15", nullptr},
    {"PLATE 16", nullptr},
    {"640 X 480", "60 FRAMES A SECOND"},
    {"SDL2", "ONE THREAD"},
    {"BENCHMARKS", "FRAME BY FRAME"},
    {"FUZZ TARGETS", "EVERY READER"},
    {"BITMAP FONT", "ITS OWN GLYPHS"},
    {"TALK WINDOW", "TWENTY SCENES"},
    {"COMPOSITOR", "QUADS ON ONE CORE"},
    {"ENEMY BULLETS", "699 AT ONCE"},
    {"EFFECTS", "500 IN THE POOL"},
    {"TRADERS", "SHOP AND COLLECTOR"},
    {"ACHIEVEMENTS", "TEN OF THEM"},
    {"PLATE 28", nullptr},
    {"KEY MAP", "ELEVEN BUTTONS"},
    {"CMAKE AND NINJA", "CPP 20"},
    {"PLATE 31", nullptr},
    {"PLATE 32", nullptr},
};

const Rgb kPlateFill{28, 34, 70};
const Rgb kPlateEdge{170, 190, 236};
const Rgb kTitleInk{250, 222, 120};

// The largest scale at which the words fit the width, up to `most`.
int fitScale(const char* s, int width, int most) {
    int scale = most;
    while (scale > 1 && Canvas::textWidth(s, scale) > width) --scale;
    return scale;
}

// A plate of the roll: a rounded dark panel with a light edge, the title large and the line
// under it smaller, both centred.
void drawPlate(Canvas& c, int x, int y, int w, int h, const char* title, const char* line, int titleMost,
               int lineMost) {
    c.clear(x, y, w, h);
    const double corner = 14.0 / h;
    c.outlined(x + 2, y + 2, w - 4, h - 4, kPlateFill, kPlateEdge, 3,
               [corner](double u, double v) { return roundBox(u, v, corner); });
    c.fill(x + 12, y + 8, w - 24, 2, shade(kPlateFill, 1.8));
    const int ts = fitScale(title, w - 32, titleMost);
    const int ls = line ? fitScale(line, w - 32, lineMost) : 0;
    const int gap = line ? ls * 3 : 0;
    const int block = 5 * ts + (line ? gap + 5 * ls : 0);
    const int top = y + (h - block) / 2;
    c.shadowed(x + (w - Canvas::textWidth(title, ts)) / 2, top, title, kTitleInk, ts);
    if (line) c.shadowed(x + (w - Canvas::textWidth(line, ls)) / 2, top + 5 * ts + gap, line, kWhite, ls);
}

void drawStaffRoll(Canvas& c, int w, int h) {
    c.clear(0, 0, w, h);
    for (int i = 0; i < 33; ++i)
        drawPlate(c, 300 * (i % 3), 100 * (i / 3), 300, 100, kSmallPlates[i].title, kSmallPlates[i].line, 5, 3);
    drawPlate(c, 0, 1300, 600, 200, "MOSSCART", "A KAPPA AND HER TOOLS", 12, 4);
    drawPlate(c, 0, 1500, 750, 200, "THANKS FOR PLAYING", "MOSSCART", 8, 5);
}

// The enemy bullet (102, 198, 30 x 30), drawn turning with its direction: a hot pink orb with a
// white core. Its square lies across four cells of the sheet, whose two-pixel margins stay
// clear, so the orb shows as two pieces with a thin seam, which reads as it spins.
void drawEnemyBullet(Canvas& c) {
    c.clear(102, 198, 30, 30);
    const Rgb hot{255, 70, 150};
    struct Piece {
        int x, w;
    };
    for (const Piece& part : {Piece{102, 16}, Piece{122, 10}}) {
        c.clip(part.x, 202, part.w, 26);
        c.disc(117.0, 214.0, 12.0, shade(hot, 0.7));
        c.disc(117.0, 214.0, 9.5, hot);
        c.disc(117.0, 214.0, 5.0, {255, 236, 246});
        c.unclip();
    }
}

}  // namespace

void drawShooterStagePictures(const ImageEntry& entry, Canvas& c) {
    if (std::strcmp(entry.name, "img/system/staffroll.png") == 0) drawStaffRoll(c, entry.width, entry.height);
    if (std::strcmp(entry.name, "img/addeffect.png") == 0) drawEnemyBullet(c);
}

}  // namespace standin
