// Every stand-in picture is at least as large as the furthest source rectangle the game
// takes from it, so a sheet cannot shrink below what the game draws. Widths and heights
// are right and bottom edges (x + w, y + h); where a cell comes from a frame counter or
// a number, the comment gives the largest value it reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "support/standin_scratch.h"

namespace fs = std::filesystem;

namespace {

// One row of the table: a resource and the least size it may have. The two limits are independent,
// and different rectangles may set them.
struct MinimumSize {
    const char* name;
    // Exclusive edges in pixels, so a rectangle at x with width w needs a sheet at least x + w
    // wide.
    int width, height;
    // Printed with a failure, so that whoever sees a sheet fall short learns which drawing sets
    // the limit. It is not parsed, so the numbers in it and the limits beside it have to be
    // changed together.
    const char* what;  // the rectangles that reach the right and bottom edges
};

// For the title, the logo gives the width, 1453 + 294 = 1747, and the reward background gives the
// height, 1041 + 480 = 1521. Divisions in the notes are whole-number ones: 17 / 9 + 8 is 9, so the
// falling cell of the player ends at 9 x 50 + 50 = 500. Fractions are rounded up: a scroll of
// 440.008 plus 640 needs 1081 columns. When the game draws from further out on a sheet, raise the
// limit here as well.
const MinimumSize kMinimumSizes[] = {
    // Front end.
    {"img/system/title.png", 1747, 1521,
     "logo (1453, 40, 294, 171); background with the UFO rewards (slide 640, 1041, 640, 480)"},
    {"img/system/config.png", 1004, 1160,
     "options row cursor (880, 25, 124, 124); key-configuration dialog boxes (0 or 380, 960, 380, 200)"},
    {"img/system/worldselect.png", 945, 480, "marker (884, 0, 61, 61); map (0, 0, 640, 480)"},
    // Background layers: the layer sizes the maps declare, over which the 640 x 480
    // window wraps or is clamped.
    {"img/BG/BG_01.png", 2048, 512, "world 0 and 1 back layer 2048 x 512"},
    {"img/BG/BG_front.png", 2048, 512, "world 0 and 1 front layer 2048 x 512"},
    {"img/BG/BG_02.png", 1024, 512, "world 2 back layer 1024 x 512"},
    {"img/BG/BG_02_front.png", 1024, 512, "world 2 front layer 1024 x 512"},
    {"img/BG/BG_03.png", 640, 1024, "world 3 back layer 640 x 1024"},
    {"img/BG/BG_03_front.png", 640, 1280, "world 3 front layer 640 x 1280"},
    {"img/BG/BG_04.png", 1024, 1024, "world 4 back layer: x up to 384, split vertically past y 544"},
    {"img/BG/BG_04_front.png", 1024, 512, "world 4 front layer: x up to 384, y up to 32"},
    {"img/BG/BG_04_sky_back.png", 1024, 490, "shooter-stage window from y 10, 480 high, x wrapped at 1024"},
    {"img/BG/BG_04_sky_front.png", 1024, 490, "shooter-stage window from y 10, 480 high, x wrapped at 1024"},
    {"img/BG/BG_05.png", 2048, 512, "world 5 back layer 2048 x 512"},
    {"img/BG/BG_05_front.png", 2048, 512, "world 5 front layer 2048 x 512"},
    // World sheets.
    {"img/mapchip.png", 600, 480, "red colour lock (560, 280, 40, 40); chip 98 (40 x 98 - 3600, 440, 40, 40)"},
    {"img/enemy.png", 992, 440,
     "hopper cell (952, 0, 40, 56); mini-oni maker (240, 360, 80, 80) and spin cell (200, 400, 40, 40)"},
    {"img/commonobj.png", 1000, 680,
     "turning lift after landing (920, 160, 80, 40); growing-spark effect (520, 640, 40, 40)"},
    {"img/kobbel.png", 500, 600,
     "falling cell ((17 / 9 + 8) x 50, row, 50, 60) and item get (450, 120); carrying dash row 540"},
    {"img/kobbelitem.png", 445, 92,
     "arm hand to the right (424, 40, 21, 26); arm hand to the left (24, 66, 21, 26)"},
    {"img/system/main.png", 748, 736, "shooter-shot tool icon (680, 0, 68, 68); game-over fade (0, 256, 640, 480)"},
    {"img/system/vimmel.png", 1024, 462, "shop message frame (425, 354, 599, 108)"},
    {"img/system/itemselect.png", 911, 1318,
     "key icon (836, 400, 75, 49); text cell of cursor 9 (392, 658 + 66 x 9, 345, 66)"},
    {"img/fronteffect.png", 720, 960, "ending picture (80, 480, 640, 480); flash (80, 0, 640, 480)"},
    {"img/addeffect.png", 1153, 915,
     "explosion at frame 24 ((24 / 4) x 128 + 257, 288, 128, 128); ring (0, 776, 139, 139)"},
    {"img/system/mapname01.png", 976, 338, "name of map 4 (732, 180, 244, 79); world 0 cell (488, 259, 244, 79)"},
    {"img/system/mapname02.png", 976, 417, "name of map 12 (732, 338, 244, 79)"},
    {"img/system/mapname03.png", 976, 495, "name of map 12 (732, 338, 244, 79); map 15 (488, 417, 244, 78)"},
    {"img/system/mapname04.png", 976, 574, "name of map 20 (732, 496, 244, 78)"},
    {"img/system/mapname05.png", 976, 574, "name of map 20 (732, 496, 244, 78)"},
    {"img/system/mapview.png", 974, 1024,
     "pause question panel (807, 0, 167, 101); world 3 map view (436, 801, 245, 223)"},
    {"img/system/mapview2.png", 387, 207, "world 5 marker (355, 1, 32, 32); map view (0, 0, 347, 207)"},
    // The world's boss sheet (slot 16) also holds the tall walker and the dolls.
    {"img/lutessa.png", 280, 240, "tall walker and doll cells (35 x 7, 195, 35, 45)"},
    {"img/moppa.png", 480, 400,
     "rabbit boss pose 6 ((47 / 8 + 6) x 40, 100, 40, 60) and pose 8 (400, 240, 80, 80); poses 3 to 5 row 340"},
    {"img/zefaquilla.png", 400, 512,
     "tengu pose 1 (11 / 3 x 80 + 80, 240, 80, 80); camera frame (100, 324, 188, 188)"},
    {"img/kalvra.png", 554, 512,
     "hit-point bar refilled to 121 (312, 497, 2 x 121, 15); bar frame (301, 465, 211, 32)"},
    {"img/gonda.png", 1024, 800,
     "command panels (768, 212 + 60 x 4, 256, 60); giant smash cell (240, 720, 80, 80)"},
    {"img/kalvhrabullet.png", 502, 512, "lava band (452, 60, 50, 452); lava pillar (0, 185, 80, 326)"},
    {"img/gondabullet.png", 505, 248, "small bullet (434, 0, 71, 71); big bullet (185, 0, 248, 248)"},
    {"img/boss/cutin01.png", 760, 615, "cut-in strip (0, 480, 760, 135)"},
    // Talk portraits, 500 high.
    {"img/talk/st_kobbel.png", 1800, 2000, "faces 1 to 24, six 300-wide a row"},
    {"img/talk/st_vimmel.png", 2100, 1500, "shop faces 6 to 11 in one row of 350; faces 1 to 18 of 300"},
    {"img/talk/st_moppa.png", 2100, 1500, "shop faces 6 to 11 in one row of 350; faces 1 to 18 of 300"},
    {"img/talk/st_zefa.png", 2100, 1500, "shop faces 6 to 11 in one row of 350; faces 1 to 18 of 300"},
    {"img/talk/st_kalvra.png", 2100, 1500, "shop faces 6 to 11 in one row of 350; faces 1 to 18 of 300"},
    {"img/talk/st_gonda.png", 2100, 1500, "shop faces 6 to 11 in one row of 350; collector (0, 1000, 350, 500)"},
    {"img/talk/st_lutessa.png", 1800, 1500, "second portrait: faces 1 to 18, six 300-wide a row"},
    {"img/talk/st_quilla.png", 1800, 1500, "second portrait: faces 1 to 18, six 300-wide a row"},
    {"img/talk/mwindow.png", 550, 256, "message frame (0, 0, 550, 114); collector frame (0, 142, 546, 114)"},
    // Story pictures.
    {"img/system/staffroll.png", 900, 1700, "plate 32 (300 x 2, 100 x 10, 300, 100); large plate (0, 1500, 750, 200)"},
    {"img/system/baldrogonda.png", 640, 480, "the two onis (0, 0, 640, 480)"},
    {"img/system/ED.png", 640, 960, "lower half of the ending picture (0, 480, 640, 480)"},
    {"img/system/enakai.png", 1081, 680,
     "party picture (scroll, 200, 640, 480): the scroll stops at 440.008 after float steps of 0.2 from 50"},
};

// Width and height from a PNG's header chunk; false when the bytes are no PNG.
bool pngSize(const std::vector<uint8_t>& b, int* width, int* height) {
    // The eight fixed bytes that open a PNG file.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach just past the height: signature 8, chunk length 4, chunk type 4, width 4,
    // height 4. This check comes first because the reads below index the bytes without looking at
    // the size, and it also turns away an empty load.
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[i] != kSignature[i]) return false;
    // PNG requires IHDR to be the first chunk, so its type sits at a fixed offset and no search
    // through chunks is needed.
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    // PNG stores numbers with the high byte first. The bytes 00 00 06 D3 give 6 x 256 + 211 =
    // 1747.
    auto be32 = [&](size_t o) {
        // Widened to unsigned before the shift: a byte would otherwise be promoted to int, and a
        // high byte of 0x80 or more would be shifted into the sign bit.
        return (static_cast<uint32_t>(b[o]) << 24) | (static_cast<uint32_t>(b[o + 1]) << 16) |
               (static_cast<uint32_t>(b[o + 2]) << 8) | b[o + 3];
    };
    // The width follows the chunk type at byte 16, and the height comes four bytes later.
    uint32_t w = be32(16), h = be32(20);
    // PNG allows neither a zero size nor one above 2^31 - 1. The upper limit also makes the
    // conversions to int below exact.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    // The outputs are written on this path alone, so after a false result the caller still has its
    // own starting values.
    return true;
}

using standin_test::load;

// Writes a fresh stand-in set and reads it through the game's file system.
using StandinSheetSizes = standin_test::FreshSet;

}  // namespace

// Compares the size in each sheet's header with its row in the table. The pixels are not decoded,
// so this says nothing about what is drawn in the rectangles, just that there is room for them.
TEST_F(StandinSheetSizes, EverySheetHoldsEveryRectangleTheGameTakesFromIt) {
    for (const MinimumSize& m : kMinimumSizes) {
        // Names the sheet and the rectangles behind its limits in any failure up to the end of
        // this round of the loop.
        SCOPED_TRACE(std::string(m.name) + ": " + m.what);
        int width = 0, height = 0;
        // A sheet that is missing or is no PNG ends the whole test here, because there is no size
        // to compare. A sheet that is merely too small does not: the two checks below record it
        // and the loop goes on, so one run lists the small sheets together.
        ASSERT_TRUE(pngSize(load(m.name), &width, &height));
        // Larger is allowed, since the limits say what the game needs and not how big a sheet must
        // be. Width and height are checked apart so that the message shows which edge falls short.
        EXPECT_GE(width, m.width);
        EXPECT_GE(height, m.height);
    }
}
