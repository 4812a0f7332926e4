#include "standin_tables.h"

#include <string>

namespace standin {

namespace {

using L = Look;
using R = Region;
constexpr Shape kPanel = Shape::Panel, kPlate = Shape::Plate, kWords = Shape::Words, kFrame = Shape::Frame;

// The system sheet: the HUD's pieces and the game-over picture.
std::vector<Region> hudRegions() {
    // A row reads x, y, width, height, shape, value and words, in sheet pixels; nullptr stands for
    // a shape without words.
    std::vector<Region> r;
    for (int t = 0; t <= 10; ++t) r.push_back({68 * t, 0, 68, 68, Shape::ToolIcon, t, nullptr});
    r.push_back({680, 0, 68, 68, Shape::ToolIcon, 12, nullptr});
    r.push_back({0, 88, 24, 24, Shape::Heart, 0, nullptr});
    r.push_back({24, 88, 25, 25, Shape::HeartEmpty, 0, nullptr});
    r.push_back({0, 113, 218, 72, Shape::HudFrame, 0, nullptr});
    r.push_back({318, 158, 52, 15, Shape::HudFrame, 1, nullptr});  // the frame's end, grown with the energy
    // The frame above ends at y 113 + 72 = 185, exactly where the two bar strips begin. The normal
    // bar takes x 0 to 300 and the warning bar x 300 to 600, so a wider strip would run into its
    // neighbour.
    r.push_back({0, 185, 300, 10, Shape::Bar, 0, nullptr});
    r.push_back({300, 185, 300, 10, Shape::Bar, 1, nullptr});
    r.push_back({0, 195, 48, 27, Shape::ToolIcon, 100, nullptr});  // the mushroom counter's icon
    r.push_back({0, 256, 640, 480, kPanel, 1, "GAME OVER"});
    return r;
}

// The item window.
std::vector<Region> itemWindowRegions() {
    // This order sets both the position of each name plate and that of the matching words further
    // down, so the two loops over the plates and the loop over the words must agree with it.
    static const char* const kTools[] = {"DRILL", "STUN SHOT", "BOMB", "ARM", "STATUE", "WALL SHOES", "DASH SHOES",
                                         "WATER JET"};
    std::vector<Region> r = {{0, 0, 640, 400, kPanel, 0, "ITEMS"}, {640, 0, 100, 30, kFrame, 0, nullptr},
                             {0, 458, 50, 50, Shape::Ring, 0, nullptr}, {0, 508, 345, 67, kPlate, 2, nullptr},
                             {0, 575, 347, 80, kPanel, 0, nullptr},     {0, 655, 390, 544, Shape::Landscape, 6, nullptr},
                             {836, 400, 75, 49, Shape::ToolIcon, 101, nullptr},
                             {836, 449, 43, 27, Shape::ToolIcon, 102, nullptr},
                             {885, 414, 23, 23, kWords, 0, "X"}};
    // The first five tools fill the left column, from y 400 to y 400 + 51 * 4 = 604.
    for (int i = 0; i < 5; ++i) r.push_back({348, 400 + 51 * i, 245, 51, kPlate, 0, kTools[i]});
    // The other three tools start the right column again at y 400, hence i - 5; they take y 400,
    // 451 and 502, and the two item plates follow at 553 and 604. A ninth tool would land on the
    // HEAL ITEM plate.
    for (int i = 5; i < 8; ++i) r.push_back({591, 400 + 51 * (i - 5), 245, 51, kPlate, 0, kTools[i]});
    r.push_back({591, 553, 245, 51, kPlate, 0, "HEAL ITEM"});
    r.push_back({591, 604, 245, 51, kPlate, 0, "RETURN ITEM"});
    // Ten lines of words, 66 pixels apart, from y 658 to 658 + 66 * 10 = 1318, inside the sheet's
    // height of 1360. kTools has only eight names, so c = 8 and c = 9 must take the two literals
    // instead of reading past its end.
    for (int c = 0; c < 10; ++c) r.push_back({392, 658 + 66 * c, 345, 66, kWords, 0, c < 8 ? kTools[c] : c == 8 ? "HEAL ITEM" : "RETURN ITEM"});
    return r;
}

// The title and the file select.
std::vector<Region> titleRegions() {
    // The file panel covers y 480 to 862. The three frames on it, 189 pixels apart, use value 3,
    // the gold outline drawn on a panel, while the frames from y 862 down stand off the panel and
    // use the clear kinds, 0 and 1. A frame moved on or off the panel needs its value changed to
    // match.
    return {{0, 0, 1280, 480, Shape::Landscape, 0, nullptr},
            {0, 1041, 1280, 480, Shape::Landscape, 7, nullptr},
            {1280, 0, 172, 45, kPlate, 1, "START"},
            {1280, 45, 172, 45, kPlate, 1, "OPTIONS"},
            {1280, 90, 172, 45, kPlate, 1, "RECORDS"},
            {1280, 135, 172, 45, kPlate, 1, "QUIT"},
            {1540, 0, 59, 39, Shape::Ring, 1, nullptr},
            {1453, 40, 294, 171, kPanel, 1, "MOSSCART"},
            {0, 480, 594, 382, kPanel, 0, "SELECT A FILE"},
            {27, 566, 168, 178, kFrame, 3, nullptr},
            {216, 566, 168, 178, kFrame, 3, nullptr},
            {405, 566, 168, 178, kFrame, 3, nullptr},
            {405, 775, 168, 60, kPlate, 0, "DELETE"},
            {0, 862, 168, 178, kFrame, 0, nullptr},
            {168, 862, 168, 178, kFrame, 1, nullptr},
            {336, 863, 168, 60, kFrame, 0, nullptr},
            {594, 481, 444, 444, Shape::Ring, 0, nullptr}};
}

// The pause menu and the world maps.
std::vector<Region> pauseRegions() {
    std::vector<Region> r = {{0, 0, 640, 400, Shape::Landscape, 8, nullptr},
                             {0, 400, 640, 400, Shape::Landscape, 8, nullptr},
                             {643, 523, 300, 110, kPanel, 0, nullptr},
                             {32, 800, 403, 39, kPanel, 0, "MAP"},
                             {0, 839, 244, 125, kPanel, 0, "MAP"},
                             {436, 801, 245, 223, kPanel, 0, "MAP"},
                             {681, 801, 179, 222, kPanel, 0, "MAP"},
                             {0, 805, 32, 32, Shape::Ring, 1, nullptr},
                             {640, 0, 167, 101, kPanel, 0, nullptr},
                             {640, 101, 148, 69, kWords, 0, "RESUME|RETRY|TITLE"},
                             {807, 0, 167, 101, kPanel, 0, nullptr},
                             {789, 101, 148, 69, kWords, 0, "SURE|YES|NO"},
                             {640, 170, 154, 20, kPlate, 2, nullptr}};
    static const char* const kWorlds[] = {"WORLD 1", "WORLD 2", "WORLD 3", "WORLD 4", "WORLD 5"};
    // Five plates of 27 pixels run from y 191 to 326, starting just below the plate that ends at y
    // 170 + 20 = 190.
    for (int i = 0; i < 5; ++i) r.push_back({642, 191 + 27 * i, 253, 27, kPlate, 1, kWorlds[i]});
    return r;
}

// A world's map-name sheet: the card and one name plate a map, four a row.
std::vector<Region> mapNameRegions(int world) {
    // Region keeps only a pointer to its words, so the strings made here are static and outlive
    // the call. The array is indexed by the world number itself, which must be 0 to 5; the image
    // table uses 1 to 5.
    static std::vector<std::string> names[6];
    std::vector<std::string>& own = names[world];
    // The list is filled completely before a c_str() is taken and never grows again. Another
    // push_back could move the strings and leave the pointers in earlier regions dangling.
    if (own.empty())
        for (int m = 1; m <= 20; ++m) own.push_back(std::to_string(world) + "-" + std::to_string(m));
    std::vector<Region> r = {{0, 0, 299, 179, kPanel, 0, "NOW ENTERING"}};
    for (int m = 1; m <= 20; ++m) {
        int row = (m - 1) / 4;
        // Maps count from 1, so m - 1 gives column and row. Map 7 is in column 2 of row 1, at x
        // 488 and y 180 + 79 = 259. Map 20 is in column 3 of row 4, at x 732 and y 496, and with
        // its height of 78 it ends at y 574, inside the 1000 x 600 sheet.
        r.push_back({244 * ((m - 1) % 4), 180 + 79 * row, 244, row < 4 ? 79 : 78, kPlate, 0, own[m - 1].c_str()});
    }
    return r;
}

}  // namespace

// Sizes cover the largest source rectangle the game takes from each sheet, rounded
// up. Background layers keep the layer sizes the maps declare, so wrapped scrolling
// meets at the sheet's edge.
const std::vector<ImageEntry>& imageTable() {
    // A row gives name, width, height, look, colour family, flat cells and regions. As an example
    // of the sizes, the regions of title.png reach x 1453 + 294 = 1747 and y 1041 + 480 = 1521,
    // which become 1760 and 1560, the next multiples of 40. A region added or moved further out
    // needs a larger sheet. The names of title.png, kobbel.png and mapchip.png are also compared
    // in set_builder.cpp, so a change to one of them has to be made there as well.
    static const std::vector<ImageEntry> table = {
        // Front end.
        {"img/system/title.png", 1760, 1560, L::Panels, 0, {}, titleRegions()},
        {"img/system/config.png", 1520, 1200, L::Panels, 0, {}, {{0, 480, 640, 480, Shape::Landscape, 7, nullptr}}},
        {"img/system/worldselect.png", 1040, 640, L::Panels, 0, {},
         {{0, 0, 640, 480, Shape::Landscape, 1, nullptr},
          {640, 0, 120, 120, kPlate, 0, "LOCKED"},
          {762, 0, 120, 120, kFrame, 5, nullptr},
          {884, 0, 61, 61, Shape::Ring, 1, nullptr}}},
        // Background layers.
        {"img/BG/BG_01.png", 2048, 512, L::FarLayer, 1, {}, {}},
        {"img/BG/BG_front.png", 2048, 512, L::NearLayer, 1, {}, {}},
        {"img/BG/BG_02.png", 1024, 512, L::FarLayer, 2, {}, {}},
        {"img/BG/BG_02_front.png", 1024, 512, L::NearLayer, 2, {}, {}},
        {"img/BG/BG_03.png", 640, 1024, L::FarLayer, 3, {}, {}},
        {"img/BG/BG_03_front.png", 640, 1280, L::NearLayer, 3, {}, {}},
        {"img/BG/BG_04.png", 2048, 1024, L::FarLayer, 4, {}, {}},
        {"img/BG/BG_04_front.png", 2048, 1280, L::NearLayer, 4, {}, {}},
        {"img/BG/BG_04_sky_back.png", 1024, 520, L::FarLayer, 6, {}, {}},
        {"img/BG/BG_04_sky_front.png", 1024, 520, L::NearLayer, 6, {}, {}},
        {"img/BG/BG_05.png", 2048, 512, L::FarLayer, 5, {}, {}},
        {"img/BG/BG_05_front.png", 2048, 512, L::NearLayer, 5, {}, {}},
        // World sheets.
        {"img/mapchip.png", 800, 560, L::MapChips, 0, {}, {}},
        {"img/enemy.png", 1040, 520, L::Enemies, 0, {}, {}},
        {"img/commonobj.png", 1040, 720, L::Objects, 0, {}, {}},
        {"img/kobbel.png", 560, 640, L::Player, 0, {}, {}},
        {"img/kobbelitem.png", 480, 160, L::PlayerTools, 0, {}, {}},
        {"img/system/main.png", 1040, 1240, L::Panels, 0, {}, hudRegions()},
        {"img/system/vimmel.png", 1040, 480, L::Panels, 0, {}, {}},
        {"img/system/itemselect.png", 1040, 1360, L::Panels, 0, {}, itemWindowRegions()},
        // (0, 0) darkens the screen for the map-change and world-select fades; (40, 0)
        // is the white backdrop and white fade of the endings.
        {"img/fronteffect.png", 760, 960, L::Glows, 0, {{0, 0, 0x000000FFu}, {40, 0, 0xFFFFFFFFu}}, {}},
        {"img/addeffect.png", 1280, 960, L::Glows, 0, {}, {}},
        {"img/particle.png", 640, 480, L::Glows, 0, {}, {}},
        {"img/system/mapname01.png", 1000, 600, L::Panels, 0, {}, mapNameRegions(1)},
        {"img/system/mapname02.png", 1000, 600, L::Panels, 0, {}, mapNameRegions(2)},
        {"img/system/mapname03.png", 1000, 600, L::Panels, 0, {}, mapNameRegions(3)},
        {"img/system/mapname04.png", 1000, 600, L::Panels, 0, {}, mapNameRegions(4)},
        {"img/system/mapname05.png", 1000, 600, L::Panels, 0, {}, mapNameRegions(5)},
        {"img/system/mapview.png", 1040, 1040, L::Panels, 0, {}, pauseRegions()},
        {"img/system/mapview2.png", 640, 480, L::Panels, 0, {}, {{0, 0, 347, 207, kPanel, 0, "MAP"}}},
        // Bosses and their bullets, each boss in a colour of its own.
        {"img/lutessa.png", 1040, 1040, L::Boss, 0, {}, {}},
        {"img/moppa.png", 1040, 1040, L::Boss, 1, {}, {}},
        {"img/zefaquilla.png", 1040, 1040, L::Boss, 2, {}, {}},
        {"img/kalvra.png", 1040, 1040, L::Boss, 3, {}, {}},
        {"img/gonda.png", 1040, 1040, L::Boss, 4, {}, {}},
        {"img/kalvhrabullet.png", 560, 560, L::Bullets, 0, {}, {}},
        {"img/gondabullet.png", 560, 560, L::Bullets, 1, {}, {}},
        {"img/boss/cutin01.png", 800, 640, L::Panels, 0, {}, {}},
        // Talk window: six 300-wide or five 350-wide portraits a row, 500 high.
        {"img/talk/st_kobbel.png", 1800, 2000, L::Portraits, 0, {}, {}},
        {"img/talk/st_vimmel.png", 2120, 1520, L::Portraits, 1, {}, {}},
        {"img/talk/st_moppa.png", 2120, 1520, L::Portraits, 2, {}, {}},
        {"img/talk/st_zefa.png", 2120, 1520, L::Portraits, 3, {}, {}},
        {"img/talk/st_kalvra.png", 2120, 1520, L::Portraits, 4, {}, {}},
        {"img/talk/st_lutessa.png", 2120, 1520, L::Portraits, 5, {}, {}},
        {"img/talk/st_quilla.png", 2120, 1520, L::Portraits, 6, {}, {}},
        {"img/talk/st_gonda.png", 2120, 1520, L::Portraits, 7, {}, {}},
        // The message frames; the game writes the lines over them.
        {"img/talk/mwindow.png", 600, 280, L::Panels, 0, {},
         {{0, 0, 550, 114, kPanel, 0, nullptr}, {0, 142, 546, 114, kPanel, 0, nullptr}}},
        // Story pictures.
        {"img/system/staffroll.png", 920, 1720, L::Panels, 0, {}, {}},
        {"img/system/exending.png", 640, 480, L::Panels, 0, {}, {}},
        {"img/system/baldrogonda.png", 640, 960, L::Picture, 5, {}, {}},
        {"img/system/ED.png", 640, 960, L::Picture, 1, {}, {}},
        // The party picture's 640-wide window scrolls in float steps to a little past x 440.
        {"img/system/enakai.png", 1120, 680, L::Picture, 2, {}, {}},
    };
    // The table is const once built, so the threads of addPictures can read it at the same time
    // without a lock.
    return table;
}

const std::vector<SoundEntry>& soundEffectTable() {
    // makeEffectWav takes its pitch from index % 29 and its pattern from index / 29: save.wav
    // (index 2) is a single beep and bom_set.wav (index 31) a rising pair from the same pitch.
    // That gives 58 different tones, and the 57 WAV rows fit within them; a WAV at index 58 would
    // sound like index 0. The last row is Ogg and gets the jingle instead.
    static const std::vector<SoundEntry> table = {
        {"SE/jump.wav", false},           {"SE/playerdamage.wav", false},   {"SE/save.wav", false},
        {"SE/kinoko.wav", false},         {"SE/bane.wav", false},           {"SE/switch.wav", false},
        {"SE/keyget.wav", false},         {"SE/floorbrake.wav", false},     {"SE/itemfocus.wav", false},
        {"SE/itemwindow.wav", false},     {"SE/menu.wav", false},           {"SE/menufocus.wav", false},
        {"SE/dooropen.wav", false},       {"SE/rockbrake.wav", false},      {"SE/itemget.wav", false},
        {"SE/drill.wav", false},          {"SE/sibireshot.wav", false},     {"SE/nobiruarm.wav", false},
        {"SE/jet.wav", false},            {"SE/bakudan.wav", false},        {"SE/noronoro.wav", false},
        {"SE/itembuy.wav", false},        {"SE/floorbrake_first.wav", false}, {"SE/blockopen.wav", false},
        {"SE/jijiku.wav", false},         {"SE/chakuti.wav", false},        {"SE/headhit.wav", false},
        {"SE/sacrifise.wav", false},      {"SE/windswitch.wwav", false},    {"SE/switch_count.wav", false},
        {"SE/switch_count2.wav", false},  {"SE/bom_set.wav", false},        {"SE/switch_counton.wav", false},
        {"SE/wind.wav", false},           {"SE/camera.wav", false},         {"SE/jizou.wav", false},
        {"SE/lifeup.wav", false},         {"SE/enemysibire.wav", false},    {"SE/hdash.wav", false},
        {"SE/hdashhit.wav", false},       {"SE/moppahammer.wav", false},    {"SE/worlddecide.wav", false},
        {"SE/kalvohit.wav", false},       {"SE/kalvobrake.wav", false},     {"SE/caution.wav", false},
        {"SE/fire.wav", false},           {"SE/kalvodash.wav", false},      {"SE/kalvrayougan.wav", false},
        {"SE/kalvradamage.wav", false},   {"SE/staffbrake.wav", false},     {"SE/chibijump.wav", false},
        {"SE/chibicharge.wav", false},    {"SE/chibimove.wav", false},      {"SE/chibiroll.wav", false},
        {"SE/chibidefeat.wav", false},    {"SE/enemyshot_short.wav", false}, {"SE/Boss_death01.wav", false},
        {"BGM/gameover.ogg", true},
    };
    return table;
}

const std::vector<SoundEntry>& musicTable() {
    // makeLoopSamples raises the root by index * 5 % 12 semitones, which differs for each of these
    // twelve rows: w1 gets 0, w2 gets 5 and wselect gets 25 % 12 = 1. A thirteenth track would
    // share w1's root, though its arpeggio would begin at another step. addSounds encodes each row
    // here as Ogg without looking at the flag.
    static const std::vector<SoundEntry> table = {
        {"BGM/w1.ogg", true},      {"BGM/w2.ogg", true},     {"BGM/w3.ogg", true},
        {"BGM/w4.ogg", true},      {"BGM/w5.ogg", true},     {"BGM/wselect.ogg", true},
        {"BGM/title.ogg", true},   {"BGM/boss01.ogg", true}, {"BGM/boss04.ogg", true},
        {"BGM/boss04_2.ogg", true}, {"BGM/boss05.ogg", true}, {"BGM/enkai.ogg", true},
    };
    return table;
}

}  // namespace standin
