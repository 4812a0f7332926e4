// The stand-in pictures read as a game: calm backgrounds behind brighter tiles and figures,
// every figure on a clear margin, every cell its own (the cells of larger pictures aside),
// and the player's colour found on the player's sheet alone.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "standin_tables.h"
#include "support/standin_scratch.h"

namespace {

using standin_test::load;
using StandinLook = standin_test::FreshSet;

// Decoded picture as 8-bit RGBA, rows top to bottom with no padding. A width of 0 marks a picture
// that could not be read, so tests check it before they touch pixels.
struct Sheet {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Pointer to the four bytes R, G, B, A of one pixel. On a sheet 500 wide, at(3, 2) starts at
    // byte (2 x 500 + 3) x 4 = 4012. There is no bounds check, so callers keep x and y inside the
    // sheet, and the pointer lasts as long as px is not resized or destroyed.
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Loads a resource by its game name and decodes it in memory. On failure the sheet comes back with
// w and h still 0.
Sheet decode(const std::string& name) {
    Sheet s;
    std::vector<uint8_t> bytes = load(name);
    png_image img;
    // libpng's simplified reader needs a zeroed struct with the version filled in before the first
    // call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return s;
    // The format is set between the two libpng calls: the first fills in the file's own format,
    // and this replaces it so the pixels come out as RGBA. PNG_IMAGE_SIZE below depends on it too.
    img.format = PNG_FORMAT_RGBA;
    s.px.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, s.px.data(), 0, nullptr)) return s;
    // The size is filled in after the pixels are complete, so a picture that breaks off halfway
    // still counts as unreadable.
    s.w = static_cast<int>(img.width);
    s.h = static_cast<int>(img.height);
    return s;
}

// Mean and standard deviation of the luminance (0 to 255) of the opaque pixels in a rectangle.
struct Spread {
    // All three stay 0 when the rectangle holds no opaque pixel, so callers check count before
    // they rely on the mean.
    double mean = 0, deviation = 0;
    long count = 0;
};
// The rectangle is clipped at the sheet's right and bottom edges, so it may be larger than the
// sheet. One pass gathers the sum and the sum of squares, which is enough for both results.
Spread luminance(const Sheet& s, int x0, int y0, int w, int h) {
    double sum = 0, sq = 0;
    long n = 0;
    for (int y = y0; y < y0 + h && y < s.h; ++y)
        for (int x = x0; x < x0 + w && x < s.w; ++x) {
            const uint8_t* p = s.at(x, y);
            // Half-transparent pixels are left out too, because their final brightness depends on
            // what lies behind them.
            if (p[3] != 255) continue;
            double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l;
            sq += l * l;
            ++n;
        }
    Spread r;
    r.count = n;
    if (n) {
        r.mean = sum / n;
        // Variance is the mean of the squares less the square of the mean. For luminances 100 and
        // 140 that is 14800 - 14400 = 400, a deviation of 20. On a flat picture rounding can push
        // the difference just below zero, and the max keeps sqrt from returning NaN.
        r.deviation = std::sqrt(std::max(0.0, sq / n - r.mean * r.mean));
    }
    return r;
}

// The rule that finds the player's body; the same as the frame test's.
bool playerColour(const uint8_t* p) { return p[3] != 0 && p[1] >= 200 && p[0] <= 120 && p[2] <= 130; }

// One sheet and the cell size it is cut into, counted from its top left corner.
struct Grid {
    const char* name;
    int cw, ch;  // cell size
};
// The sheets of figures and their cells.
const Grid kFigureSheets[] = {
    {"img/kobbel.png", 50, 60},       {"img/enemy.png", 40, 40},         {"img/commonobj.png", 40, 40},
    {"img/kobbelitem.png", 40, 40},   {"img/kalvhrabullet.png", 40, 40}, {"img/gondabullet.png", 40, 40},
    {"img/addeffect.png", 40, 40},    {"img/particle.png", 40, 40},      {"img/lutessa.png", 80, 80},
    {"img/moppa.png", 80, 80},        {"img/zefaquilla.png", 80, 80},    {"img/kalvra.png", 80, 80},
    {"img/gonda.png", 80, 80},        {"img/talk/st_kobbel.png", 300, 500}, {"img/talk/st_vimmel.png", 350, 500},
};

}  // namespace

TEST_F(StandinLook, BackgroundsAreDimmerAndCalmerThanWhatIsDrawnOverThem) {
    // Each world's back and front layer; the front one lighter than the back one.
    const char* const kLayers[][2] = {
        {"img/BG/BG_01.png", "img/BG/BG_front.png"},          {"img/BG/BG_02.png", "img/BG/BG_02_front.png"},
        {"img/BG/BG_03.png", "img/BG/BG_03_front.png"},       {"img/BG/BG_04.png", "img/BG/BG_04_front.png"},
        {"img/BG/BG_04_sky_back.png", "img/BG/BG_04_sky_front.png"}, {"img/BG/BG_05.png", "img/BG/BG_05_front.png"},
    };
    double brightestLayer = 0;
    for (const auto& pair : kLayers) {
        Sheet back = decode(pair[0]), front = decode(pair[1]);
        ASSERT_GT(back.w, 0) << pair[0];
        ASSERT_GT(front.w, 0) << pair[1];
        Spread b = luminance(back, 0, 0, back.w, back.h), f = luminance(front, 0, 0, front.w, front.h);
        SCOPED_TRACE(std::string(pair[0]) + " " + std::to_string(b.mean) + "/" + std::to_string(b.deviation) + ", " +
                     pair[1] + " " + std::to_string(f.mean) + "/" + std::to_string(f.deviation));
        EXPECT_EQ(b.count, static_cast<long>(back.w) * back.h) << "the back layer is opaque";
        EXPECT_GT(f.count, 0);
        EXPECT_LT(b.mean, f.mean) << "the back layer is the dimmer";
        EXPECT_LE(f.mean, 100.0);
        EXPECT_LE(b.deviation, 12.0);
        EXPECT_LE(f.deviation, 12.0);
        brightestLayer = std::max(brightestLayer, f.mean);
    }

    // Tiles and figures: brighter on the whole than any layer, and with more contrast.
    struct Case {
        const char* name;
        int x, y, w, h;
    };
    const Case kFront[] = {
        {"img/mapchip.png", 0, 0, 200, 40},    // ground chips 1 to 5
        {"img/mapchip.png", 0, 240, 120, 80},  // ground chips 60 to 65
        {"img/kobbel.png", 0, 0, 500, 600},    {"img/enemy.png", 0, 0, 1040, 520},
        {"img/commonobj.png", 0, 0, 1040, 80},  // the items, doors and posts
    };
    for (const Case& c : kFront) {
        Spread s = luminance(decode(c.name), c.x, c.y, c.w, c.h);
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(s.mean) + "/" + std::to_string(s.deviation));
        ASSERT_GT(s.count, 0);
        EXPECT_GE(s.mean, brightestLayer + 15.0);
        EXPECT_GE(s.deviation, 20.0);
    }
}

TEST_F(StandinLook, EveryFigureStandsOnAClearMarginAndEveryCellIsItsOwn) {
    for (const Grid& g : kFigureSheets) {
        SCOPED_TRACE(g.name);
        Sheet s = decode(g.name);
        ASSERT_GT(s.w, 0);
        // Cells under a region are part of a larger picture (a crusher, a door, a panel).
        std::vector<standin::Region> regions;
        for (const standin::ImageEntry& e : standin::imageTable())
            if (std::string(e.name) == g.name) regions = e.regions;
        const auto inRegion = [&](int x, int y) {
            for (const standin::Region& r : regions)
                if (x + g.cw > r.x && x < r.x + r.w && y + g.ch > r.y && y < r.y + r.h) return true;
            return false;
        };
        std::set<std::vector<uint8_t>> seen;
        int cells = 0;
        for (int cy = 0; cy + g.ch <= s.h; cy += g.ch)
            for (int cx = 0; cx + g.cw <= s.w; cx += g.cw) {
                if (inRegion(cx, cy)) continue;
                int marginPixels = 0, opaqueInside = 0;
                std::vector<uint8_t> cell;
                for (int y = cy; y < cy + g.ch; ++y)
                    for (int x = cx; x < cx + g.cw; ++x) {
                        const uint8_t* p = s.at(x, y);
                        cell.insert(cell.end(), p, p + 4);
                        bool margin = x < cx + 2 || y < cy + 2 || x >= cx + g.cw - 2 || y >= cy + g.ch - 2;
                        if (margin && p[3] != 0) ++marginPixels;
                        if (!margin && p[3] != 0) ++opaqueInside;
                    }
                ASSERT_EQ(marginPixels, 0) << "cell " << cx << ", " << cy;
                ASSERT_GT(opaqueInside, g.cw * g.ch / 8) << "cell " << cx << ", " << cy;
                ASSERT_TRUE(seen.insert(cell).second) << "cell " << cx << ", " << cy << " repeats another";
                ++cells;
            }
        EXPECT_GT(cells, 3);
    }

    // The player faces left on the first row and right on the second: the cells differ, and
    // each is the other's mirror image but for the mark on the body.
    Sheet player = decode("img/kobbel.png");
    ASSERT_GT(player.w, 0);
    int mirrored = 0, total = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 50; ++x) {
            const uint8_t* l = player.at(x, y);
            const uint8_t* r = player.at(49 - x, 60 + y);
            if (l[3] == 0 && r[3] == 0) continue;
            ++total;
            if (std::memcmp(l, r, 4) == 0) ++mirrored;
        }
    EXPECT_GT(mirrored, total * 8 / 10);
    EXPECT_LT(mirrored, total);
}

// Counts matching pixels over whole sheets: none may appear on the others, while the player needs
// plenty in each cell. Other tests find the player on screen by this colour, so a stray match
// elsewhere would mislead them.
TEST_F(StandinLook, ThePlayersColourIsOnThePlayersSheetAlone) {
    const char* const kOthers[] = {
        "img/system/title.png", "img/system/config.png", "img/system/worldselect.png", "img/BG/BG_01.png",
        "img/BG/BG_front.png", "img/BG/BG_02.png", "img/BG/BG_02_front.png", "img/BG/BG_03.png",
        "img/BG/BG_03_front.png", "img/BG/BG_04.png", "img/BG/BG_04_front.png", "img/BG/BG_04_sky_back.png",
        "img/BG/BG_04_sky_front.png", "img/BG/BG_05.png", "img/BG/BG_05_front.png", "img/mapchip.png",
        "img/enemy.png", "img/commonobj.png", "img/kobbelitem.png", "img/system/main.png", "img/system/vimmel.png",
        "img/system/itemselect.png", "img/fronteffect.png", "img/addeffect.png", "img/particle.png",
        "img/system/mapname01.png", "img/system/mapview.png", "img/lutessa.png", "img/moppa.png",
        "img/zefaquilla.png", "img/kalvra.png", "img/gonda.png", "img/talk/st_kobbel.png", "img/talk/mwindow.png",
    };
    for (const char* name : kOthers) {
        Sheet s = decode(name);
        ASSERT_GT(s.w, 0) << name;
        long matches = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) matches += playerColour(s.at(x, y));
        EXPECT_EQ(matches, 0) << name;
    }
    Sheet player = decode("img/kobbel.png");
    ASSERT_GT(player.w, 0);
    // Every cell of the player holds a body of the colour.
    for (int cy = 0; cy + 60 <= 600; cy += 60)
        for (int cx = 0; cx + 50 <= 500; cx += 50) {
            // Counted cell by cell, so one pose without enough of the colour cannot hide behind
            // the others. A cell has 3000 pixels and more than 500 of them must match.
            int n = 0;
            for (int y = cy; y < cy + 60; ++y)
                for (int x = cx; x < cx + 50; ++x) n += playerColour(player.at(x, y));
            ASSERT_GT(n, 500) << "cell " << cx << ", " << cy;
        }
}

TEST_F(StandinLook, LabelsInTheGamesLanguageAreDrawnWithTheSetsFont) {
    // The shop's goods and the records' title are Japanese, as the shop's and the records'
    // own lines are: the font's glyphs (16 pixels high) stand where the label is, light on the
    // panel, over more rows than the five of a 3 x 5 word.
    struct Case {
        const char* sheet;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"img/system/vimmel.png", 537 + 146, 115, 100, 24},  // the healing item's name
        {"img/system/vimmel.png", 289 + 92, 65, 60, 24},     // the menu's hint row
        {"img/system/title.png", 1038 + 12, 490, 40, 20},   // the records' title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        Sheet s = decode(c.sheet);
        ASSERT_GT(s.w, 0);
        int light = 0;
        std::set<int> rows;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) {
                const uint8_t* p = s.at(x, y);
                if (p[3] == 255 && p[0] > 150 && p[1] > 150 && p[2] > 150) {
                    ++light;
                    rows.insert(y);
                }
            }
        EXPECT_GT(light, 40);
        EXPECT_GT(rows.size(), 11u) << "taller than a 3 x 5 word at the panels' scale";
    }
}

TEST_F(StandinLook, HighlightsLeaveTheWordsTheyMarkInSight) {
    // The pause menu's blinking bar and the key configuration's bar are drawn over the words
    // they mark: only their edges are drawn, their inside is clear.
    struct Case {
        const char* sheet;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"img/system/mapview.png", 640, 170, 154, 20},
        {"img/system/config.png", 640, 509, 155, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        Sheet s = decode(c.sheet);
        ASSERT_GT(s.w, 0);
        int edge = 0, inside = 0;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) {
                const bool border = x < c.x + 4 || y < c.y + 4 || x >= c.x + c.w - 4 || y >= c.y + c.h - 4;
                (border ? edge : inside) += s.at(x, y)[3] != 0;
            }
        EXPECT_EQ(inside, 0);
        EXPECT_GT(edge, c.w + c.h) << "the bar shows";
    }
}
