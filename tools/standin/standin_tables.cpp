/*
 * Lays out the pictures and sounds of the set as data: for each sheet its path, size, look and the
 * rectangles with a picture or words of their own, and for each sound its path and a flag. The
 * region builders in the unnamed namespace run while imageTable builds its static list on the
 * first call; mapChipCells gives the cells of the map chips' sheet separately. The public
 * functions return references to lists that are built once and live until the program ends. A
 * region holds its words as a plain pointer, so the text must live as long as the table: literals
 * do, and the built map names are kept in static storage for it.
 */
#include "standin_tables.h"

#include <string>

namespace standin {

namespace {

using L = Look;

// Takes the first list by value, so the caller's list stays as it was and the copy is the one that
// grows. The order is kept, with all of b after all of a; imageTable relies on this to list the
// record plates after the panel they lie on.
std::vector<Region> joined(std::vector<Region> a, const std::vector<Region>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
using R = Region;
constexpr Shape kPanel = Shape::Panel, kPlate = Shape::Plate, kWords = Shape::Words, kFrame = Shape::Frame;

// The system sheet: the HUD's pieces and the game-over picture.
std::vector<Region> hudRegions() {
    std::vector<Region> r;
    for (int t = 0; t <= 10; ++t) r.push_back({68 * t, 0, 68, 68, Shape::ToolIcon, t, nullptr});
    r.push_back({680, 0, 68, 68, Shape::ToolIcon, 12, nullptr});
    r.push_back({0, 88, 24, 24, Shape::Heart, 0, nullptr});
    r.push_back({24, 88, 25, 25, Shape::HeartEmpty, 0, nullptr});
    r.push_back({0, 113, 218, 72, Shape::HudFrame, 0, nullptr});
    r.push_back({318, 158, 52, 15, Shape::HudFrame, 1, nullptr});  // the frame's end, grown with the energy
    r.push_back({0, 185, 300, 10, Shape::Bar, 0, nullptr});
    r.push_back({300, 185, 300, 10, Shape::Bar, 1, nullptr});
    r.push_back({0, 195, 48, 27, Shape::ToolIcon, 100, nullptr});  // the mushroom counter's icon
    r.push_back({0, 256, 640, 480, kPanel, 1, "GAME OVER"});
    // The game-over picture starts at y 256 of the sheet, so 330 is the height within that picture
    // and the words lie at y 586 to 616. Moving the panel means changing the 256 in both lines.
    // Here and in the other tables a panel is listed before the pieces that lie on it.
    r.push_back({213, 256 + 330, 300, 30, kWords, 1, "PRESS Z TO RETRY"});  // the item key by default
    return r;
}

// The item window.
std::vector<Region> itemWindowRegions() {
    // In the game's language, as the tools' own windows name them.
    static const char* const kTools[] = {"ドリル", "シビレ弾", "爆弾", "のびーるアーム", "お地蔵", "カベ歩きぐつ",
                                         "ハイパーダッシュぐつ", "ジェット"};
    // The first rectangles are the window and its loose pieces; the name plates follow from the
    // loops below. The tall landscape starts at y 655, exactly where the two columns of plates end
    // (400 + 5 * 51), so a sixth row of plates would run into what lies under them.
    std::vector<Region> r = {{0, 0, 640, 400, kPanel, 0, "アイテム"}, {640, 0, 100, 30, kFrame, 0, nullptr},
                             {0, 458, 50, 50, Shape::Ring, 0, nullptr}, {0, 508, 345, 67, kPlate, 2, nullptr},
                             {0, 575, 347, 80, kPanel, 0, nullptr},     {0, 655, 390, 544, Shape::Landscape, 6, nullptr},
                             {836, 400, 75, 49, Shape::ToolIcon, 101, nullptr},
                             {836, 449, 43, 27, Shape::ToolIcon, 102, nullptr},
                             {885, 414, 23, 23, kWords, 0, "X"}};
    // Two columns of five plates, 51 pixels apart: tools 0 to 4 at x 348, tools 5 to 7 at x 591
    // from the top again. The second column's last two places, y 553 (400 + 3 * 51) and y 604, go
    // to the two items that are no tools.
    for (int i = 0; i < 5; ++i) r.push_back({348, 400 + 51 * i, 245, 51, kPlate, 0, kTools[i]});
    for (int i = 5; i < 8; ++i) r.push_back({591, 400 + 51 * (i - 5), 245, 51, kPlate, 0, kTools[i]});
    r.push_back({591, 553, 245, 51, kPlate, 0, "回復アイテム"});
    r.push_back({591, 604, 245, 51, kPlate, 0, "帰り玉"});
    // Ten larger name cells, 66 pixels apart, in the order of the plates: c 0 to 7 take the tool
    // names, 8 and 9 the two items. The bounds test on c comes first because kTools has only eight
    // names. The last cell starts at 658 + 66 * 9 = 1252 and ends at 1318, inside the sheet's
    // 1360.
    for (int c = 0; c < 10; ++c) r.push_back({392, 658 + 66 * c, 345, 66, kWords, 0, c < 8 ? kTools[c] : c == 8 ? "回復アイテム" : "帰り玉"});
    return r;
}

// The title and the file select.
std::vector<Region> titleRegions() {
    // Positions are absolute on the sheet, also for pieces that lie on a panel. The file panel
    // covers x 0 to 594 and y 480 to 862, and its three frames stand 189 pixels apart (27, 216,
    // 405) from y 566, so they must be moved along with it.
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
            {594, 481, 444, 444, Shape::Ring, 0, nullptr},
            {1038, 480, 454, 446, kPanel, 0, "記録"}};
}

// The records window's plates, one behind each achievement's line and one behind the play time.
std::vector<Region> recordPlates() {
    // The base 1038, 480 repeats the corner of the last panel in titleRegions, so the two places
    // must change together. Plates 442 wide set in by 6 leave the same 6 pixels on the right of
    // that 454-wide panel.
    std::vector<Region> r;
    for (int i = 0; i < 9; ++i) r.push_back({1038 + 6, 480 + 40 + 40 * i, 442, 34, Shape::Frame, 2, nullptr});
    // This plate goes on in the same 40-pixel step: a tenth turn of the loop would also give 480 +
    // 40 + 40 * 9 = 880. It stands apart because it takes number 3 where the others take 2.
    r.push_back({1038 + 6, 480 + 400, 442, 34, Shape::Frame, 3, nullptr});
    return r;
}

// The options, the key configuration and its two boxes.
std::vector<Region> configRegions() {
    // For the two digit strips the number matches the width of one character: 150 pixels for ten
    // characters is 15 each, and 220 for eleven, the colon included, is 20. A longer string needs
    // a wider rectangle. In the reset box, 102 and 147 are heights counted from the box's top at y
    // 960.
    std::vector<Region> r = {
        {640, 0, 150, 26, Shape::Digits, 15, "0123456789"},
        {640, 25, 240, 270, kPanel, 0, nullptr},
        {880, 25, 124, 124, Shape::Ring, 1, nullptr},
        {640, 324, 58, 38, kPlate, 1, "ON"},
        {748, 324, 58, 38, kPlate, 0, "OFF"},
        {640, 480, 220, 28, Shape::Digits, 20, "0123456789:"},
        {640, 509, 155, 28, kFrame, 1, nullptr},
        {0, 480, 640, 480, Shape::Landscape, 7, nullptr},
        {0, 960, 380, 200, kPanel, 0, "RESET EVERY KEY"},
        {100, 960 + 102, 180, 22, kWords, 1, "YES"},
        {100, 960 + 147, 180, 22, kWords, 1, "NO"},
        {380, 960, 380, 200, kPanel, 1, "KEYS RESET"},
    };
    // The options' rows, each label beside its cursor.
    static const char* const kRows[] = {"MUSIC", "SOUNDS", "KEYS", "FILTER", "BACK"};
    // The rows start at the top of the options panel (y 25) and stand 60 apart, so the fifth
    // covers y 265 to 295 and ends exactly on the panel's lower edge. A sixth would need a taller
    // panel.
    for (int i = 0; i < 5; ++i) r.push_back({650, 25 + 60 * i, 110, 30, kWords, 1, kRows[i]});
    // The key configuration: its title, buttons, and a label and a slot for each key.
    r.push_back({20, 480 + 14, 400, 30, kWords, 1, "KEY CONFIGURATION"});
    // The three buttons lie above the key rows, which begin at y 587. SET shares its x and width
    // with the key slots below, so the two stay in one column.
    r.push_back({52, 540, 120, 28, kPlate, 0, "BACK"});
    r.push_back({215, 540, 120, 28, kPlate, 0, "SET"});
    r.push_back({510, 540, 120, 28, kPlate, 0, "RESET"});
    static const char* const kKeys[] = {"UP", "DOWN", "LEFT", "RIGHT", "USE TOOL", "JUMP",
                                        "DASH", "ITEMS", "NEXT TOOL", "LAST TOOL", "PAUSE"};
    // One turn for each name in kKeys, so the count and the array must grow together; a larger
    // count alone would read past its end. The last row covers y 887 to 915, still on the 480-high
    // backdrop that ends at y 960.
    for (int i = 0; i < 11; ++i) {
        r.push_back({40, 587 + 30 * i, 170, 28, kWords, 1, kKeys[i]});
        r.push_back({215, 587 + 30 * i, 120, 28, kPanel, 0, nullptr});
    }
    return r;
}

// The shop's menu, its list of goods with their prices, the cursor and the message panel; the
// labels in the game's language, as the shop's lines are.
std::vector<Region> shopRegions() {
    // The menu panel ends at x 537 (289 + 248), where the goods panel begins. Both corners are
    // written out again as 289 and 537 in the loops below, which place their labels by an offset
    // inside the panel.
    std::vector<Region> r = {
        {289, 0, 248, 261, kPanel, 0, "なんでも屋"},
        {537, 0, 442, 354, kPanel, 0, "キノコと交換"},
        {501, 261, 36, 35, Shape::Ring, 1, nullptr},
        {425, 354, 599, 108, kPanel, 0, nullptr},
    };
    static const char* const kMenu[] = {"ヒント", "買い物", "さよなら"};
    for (int i = 0; i < 3; ++i) r.push_back({289 + 80, 60 + 48 * i + 5, 150, 24, kWords, 1, kMenu[i]});
    static const char* const kGoods[] = {"回復アイテム", "帰り玉", "秘蔵のキノコ", "休んでセーブ", "やめる"};
    static const char* const kPrices[] = {"100", "100", "999", "10", nullptr};
    // kGoods and kPrices are read with the same index, so their entries must keep the same order
    // and number. Each turn lists the row's backing first and then what lies on it; row 2, for
    // example, has its backing at y 192 and its label at y 195.
    for (int i = 0; i < 5; ++i) {
        r.push_back({537 + 130, 110 + 40 * i + 2, 290, 30, Shape::Frame, 2, nullptr});
        r.push_back({537 + 134, 110 + 40 * i + 5, 190, 24, kWords, 1, kGoods[i]});
        // The last row leaves the shop and costs nothing. Its price is null, which leaves out both
        // the mushroom and the number instead of passing on a word region without words.
        if (kPrices[i]) {
            r.push_back({537 + 318, 110 + 40 * i + 6, 40, 22, Shape::ToolIcon, 100, nullptr});  // a mushroom
            r.push_back({537 + 352, 110 + 40 * i + 5, 64, 24, kWords, 1, kPrices[i]});
        }
    }
    return r;
}

// The common objects: each thing the stage shows from the sheet, one picture each.
std::vector<Region> commonObjectRegions() {
    using T = Shape;
    // The number's meaning goes with the shape: for a Thing it is one of the k constants, for a
    // ToolIcon an icon number. Icon numbers 100, 101 and 102 are used in the HUD and item window
    // tables too, so a picture that appears on several sheets is named alike on each.
    std::vector<Region> r = {
        {0, 0, 40, 80, T::Thing, kWarpDoor, nullptr},      {40, 0, 40, 80, T::Thing, kWitch, nullptr},
        {120, 0, 40, 40, T::Thing, kSignPost, nullptr},    {160, 0, 80, 80, T::Thing, kLockedDoor, nullptr},
        {240, 0, 40, 40, T::ToolIcon, 101, nullptr},       {320, 0, 80, 80, T::Thing, kSavePoint, nullptr},
        {400, 0, 40, 40, T::ToolIcon, 100, nullptr},       {400, 40, 40, 40, T::ToolIcon, 102, nullptr},
        {520, 0, 40, 40, T::Thing, kCucumber, nullptr},    {520, 40, 40, 40, T::Thing, kLifeItem, nullptr},
        {560, 0, 40, 40, T::Thing, kItemBlock, nullptr},   {600, 0, 40, 40, T::Thing, kItemBlockUsed, nullptr},
        {560, 40, 40, 40, T::Thing, kEnergyUp, nullptr},   {640, 0, 80, 80, T::Thing, kWorldGate, nullptr},
        {0, 160, 480, 360, kPanel, 0, nullptr},            {481, 161, 83, 83, T::Ring, 1, nullptr},
        {200, 560, 40, 80, T::Thing, kCollector, nullptr}, {0, 560, 58, 58, T::Thing, kBigLifeItem, nullptr},
    };
    // Twelve icons in one row of 80-pixel cells, with the icon number equal to the column; icon 11
    // starts at x 880 and ends at 960, inside the sheet's 1040.
    for (int t = 0; t < 12; ++t) r.push_back({80 * t, 80, 80, 80, T::ToolIcon, t, nullptr});
    // Counts up from kArrowRight, so the four arrow constants must stay consecutive with
    // kArrowRight first. The cells must lie in the same order, from x 520 to x 760.
    for (int a = 0; a < 4; ++a) r.push_back({520 + 80 * a, 280, 80, 80, T::Thing, kArrowRight + a, nullptr});
    const Region more[] = {
        {81, 561, 100, 50, T::Thing, kEndingFriend, nullptr},
        {0, 520, 120, 40, T::Thing, kLift, nullptr},           {120, 520, 120, 40, T::Thing, kLift, nullptr},
        {240, 520, 120, 40, T::Thing, kLiftTurning, nullptr},  {360, 520, 120, 40, T::Thing, kLiftFalling, nullptr},
        {600, 160, 80, 40, T::Thing, kLiftFalling, nullptr},   {680, 160, 80, 40, T::Thing, kLiftTurning, nullptr},
        {760, 160, 80, 40, T::Thing, kLiftTurning, nullptr},   {840, 160, 80, 40, T::Thing, kLift, nullptr},
        {920, 160, 80, 40, T::Thing, kLift, nullptr},
        {600, 360, 57, 160, T::Thing, kGateLeafV, nullptr},    {680, 360, 80, 114, T::Thing, kGateLeafH, nullptr},
        {600, 200, 80, 80, T::Thing, kWind, nullptr},          {680, 200, 80, 80, T::Thing, kFanOn, nullptr},
        {760, 200, 80, 80, T::Thing, kFanOff, nullptr},        {840, 200, 80, 80, T::Thing, kWind, nullptr},
        {840, 0, 40, 40, T::Thing, kFireSpout, nullptr},       {720, 40, 40, 40, T::Thing, kCarryBlock, nullptr},
        {720, 0, 120, 40, T::Thing, kWarpBlock, nullptr},
    };
    // Copies the second group behind the entries made by the loops, so the local array may end
    // with the function. Several things are named twice or more here, such as the lifts, because
    // the sheet holds them in more than one place.
    r.insert(r.end(), std::begin(more), std::end(more));
    return r;
}

// The world select: the map with every world's picture and name, the lock, the frame, the marker.
std::vector<Region> worldSelectRegions() {
    // The three pieces beside the map start at x 640, 762 and 884, which leaves two clear pixels
    // between neighbours (640 + 120 = 760, 762 + 120 = 882).
    return {{0, 0, 640, 480, Shape::Landscape, 10, nullptr},
            {640, 0, 120, 120, kPlate, 0, "LOCKED"},
            {762, 0, 120, 120, kFrame, 5, nullptr},
            {884, 0, 61, 61, Shape::Ring, 1, nullptr}};
}

// The pause menu and the world maps.
std::vector<Region> pauseRegions() {
    // The two 640 by 400 landscapes have the same number and stand one above the other. The two
    // word blocks are alike in size, 148 by 69, and each holds three entries parted by bars, which
    // comes to 23 pixels for each entry.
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
                             {640, 170, 154, 20, kFrame, 1, nullptr}};
    static const char* const kWorlds[] = {"WORLD 1", "WORLD 2", "WORLD 3", "WORLD 4", "WORLD 5"};
    // The plates follow the frame that ends at y 190 and stand 27 apart without a gap, so the
    // fifth ends at 191 + 5 * 27 = 326.
    for (int i = 0; i < 5; ++i) r.push_back({642, 191 + 27 * i, 253, 27, kPlate, 1, kWorlds[i]});
    return r;
}

// A world's map-name sheet: the card and one name plate a map, four a row.
// Only the cells of the world's maps are named; world 0 (the witch's house) shows the seventh
// cell of world 1's sheet for all of its maps, which world 1's six maps leave free.
std::vector<Region> mapNameRegions(int world) {
    // How many maps each world has, indexed by world; world must be 0 to 5, as nothing checks it.
    // The same index picks the list of names below.
    static const int kMaps[6] = {2, 6, 12, 15, 20, 20};
    // The regions keep only c_str() pointers into these strings, so the strings must outlive the
    // returned list. As locals they would be gone by the time a picture is drawn from the table.
    static std::vector<std::string> names[6];
    std::vector<std::string>& own = names[world];
    // Fills the list on the first call for a world and leaves it alone afterwards. All names have
    // to be in place before the first c_str() is taken: a later push_back may move the strings and
    // leave the pointers handed out before it dangling.
    if (own.empty())
        for (int m = 1; m <= kMaps[world]; ++m) own.push_back("ROOM " + std::to_string(world) + "-" + std::to_string(m));
    std::vector<Region> r = {{0, 0, 299, 179, kPanel, 0, "NOW ENTERING"}};
    // Maps count from 1 and cells from 0, hence the m - 1. Map 12 has row 11 / 4 = 2 and column 11
    // % 4 = 3, so its plate is at x 732, y 338. From the fourth row on plates are 78 high while
    // the step stays 79; with 20 maps the last row covers y 496 to 574, inside the sheet's 600.
    for (int m = 1; m <= kMaps[world]; ++m) {
        int row = (m - 1) / 4;
        r.push_back({244 * ((m - 1) % 4), 180 + 79 * row, 244, row < 3 ? 79 : 78, kPlate, 0, own[m - 1].c_str()});
    }
    // The seventh cell by the same reckoning: 6 / 4 = 1 and 6 % 4 = 2 give x 488 and y 180 + 79 =
    // 259. If world 1 got a seventh map, its plate would fall on this one.
    if (world == 1) r.push_back({488, 259, 244, 79, kPlate, 0, "WITCH HOUSE"});
    return r;
}

// The enemies' figures larger than a cell and the enemies' heavy things.
std::vector<Region> enemyRegions() {
    // Packs a hue and the size of one cell into the region's single number: hue in the lowest
    // three digits, width in the next two, height above them. cells(355, 48, 48) gives 4848355.
    // The hue must stay below 1000 and the width below 100, or one part would spill into the next.
    const auto cells = [](int hue, int w, int h) { return hue + 1000 * w + 100000 * h; };
    // Each creature rectangle is a whole number of its cells in both directions: 192 by 96 at 48
    // by 48 is four by two, 160 by 100 at 40 by 50 also four by two, and 240 by 40 six in a row. A
    // new strip should keep to that, so no cell is cut off.
    return {
        {200, 0, 80, 80, Shape::Thing, kCrusher, nullptr},
        {280, 0, 80, 80, Shape::Thing, kCrate, nullptr},
        {40, 80, 240, 40, Shape::Thing, kSpikeStrip, nullptr},
        {40, 120, 240, 40, Shape::Thing, kStoneStrip, nullptr},
        {120, 160, 192, 96, Shape::Creatures, cells(355, 48, 48), nullptr},  // the swaying flyer
        {120, 256, 192, 96, Shape::Creatures, cells(8, 48, 48), nullptr},  // the flyer
        {640, 0, 192, 96, Shape::Creatures, cells(20, 48, 48), nullptr},     // a rabbit, stunned last
        {640, 192, 192, 96, Shape::Creatures, cells(40, 48, 48), nullptr},   // the other rabbit
        {832, 0, 160, 56, Shape::Creatures, cells(12, 40, 56), nullptr},     // the jumper
        {360, 120, 160, 100, Shape::Creatures, cells(350, 40, 50), nullptr}, // the straight flyer
        // The walkers' and flyers' strips of 40-pixel cells: three frames left, three right.
        {360, 0, 240, 40, Shape::Creatures, cells(15, 40, 40), nullptr},
        {360, 80, 240, 40, Shape::Creatures, cells(30, 40, 40), nullptr},
        {360, 240, 240, 40, Shape::Creatures, cells(36, 40, 40), nullptr},
        {360, 280, 240, 40, Shape::Creatures, cells(340, 40, 40), nullptr},  // the big doll's dolls
        {360, 40, 120, 40, Shape::Creatures, cells(24, 40, 40), nullptr},    // the bouncing flyer
    };
}

// The map chips' sheet: the blocks and switches the stage objects draw from it.
std::vector<Region> mapChipRegions() {
    using T = Shape;
    // These rectangles share the sheet with the cells listed in mapChipCells, and none of them
    // touches one of those cells. Compare a new entry with both lists, since a thing and a chip on
    // the same pixels would spoil each other.
    return {
        {80, 400, 240, 40, T::Thing, kCrumbleBlock, nullptr}, {0, 400, 40, 40, T::Thing, kRockBlock, nullptr},
        {40, 160, 40, 40, T::Thing, kHiddenBlock, nullptr},   {360, 0, 40, 40, T::Thing, kDashBlock, nullptr},
        {240, 120, 40, 40, T::Thing, kBeltLeft, nullptr},     {280, 120, 40, 40, T::Thing, kBeltRight, nullptr},
        {440, 120, 80, 40, T::Thing, kOneTimeOn, nullptr},    {440, 160, 80, 40, T::Thing, kOneTimeOff, nullptr},
        {400, 240, 40, 40, T::Thing, kOneTimeBlock, nullptr}, {0, 200, 80, 40, T::Thing, kHoldSwitch, nullptr},
        {80, 200, 40, 40, T::Thing, kHoldBlockOff, nullptr},  {120, 200, 40, 40, T::Thing, kHoldBlockOn, nullptr},
        {360, 120, 80, 40, T::Thing, kTimedAppear, nullptr},  {360, 160, 80, 40, T::Thing, kTimedHidden, nullptr},
        {360, 200, 80, 40, T::Thing, kTimedMove, nullptr},    {360, 320, 40, 40, T::Thing, kMoveBlock, nullptr},
        {200, 40, 80, 40, T::Thing, kColourSwitchRed, nullptr}, {280, 40, 80, 40, T::Thing, kColourSwitchBlue, nullptr},
        {360, 40, 80, 40, T::Thing, kColourSwitchYellow, nullptr}, {520, 280, 40, 40, T::Thing, kNearBlock, nullptr},
    };
}

}  // namespace

const std::vector<ChipCell>& mapChipCells() {
    // The lambda runs once, on the first call; later calls return the same list, so references to
    // it stay valid.
    static const std::vector<ChipCell> cells = [] {
        std::vector<ChipCell> v;
        // Adds the chips first to last, both included, as a row of 40-pixel cells going right from
        // x, y. Each cell keeps its chip number c: run(6, 10, 0, 40, ...) gives five cells at x 0
        // to 160, numbered 6 to 10.
        auto run = [&](int first, int last, int x, int y, Chip k) {
            for (int c = first; c <= last; ++c) v.push_back({x + 40 * (c - first), y, k, c});
        };
        run(1, 5, 0, 0, Chip::Ground);
        run(6, 10, 0, 40, Chip::Ledge);
        run(11, 13, 0, 80, Chip::Ground);
        run(14, 16, 0, 120, Chip::Ledge);
        v.push_back({200, 0, Chip::Ice, 20});
        v.push_back({240, 0, Chip::Spring, 21});
        v.push_back({360, 240, Chip::Appearing, 26});
        v.push_back({360, 280, Chip::Vanishing, 27});
        run(31, 34, 200, 160, Chip::Spikes);
        // Six switch blocks from x 200 (40 * 40 - 1400) to x 400, even chips open and odd ones
        // shut. Their last number is the pair, not the chip: (c - 40) / 2 gives 0, 0, 1, 1, 2, 2,
        // so the open and shut block of a pair share it. Chip 43 is at x 320, shut, with number 1.
        for (int c = 40; c <= 45; ++c)
            v.push_back({40 * c - 1400, 80, c % 2 ? Chip::SwitchShut : Chip::SwitchOpen, (c - 40) / 2});
        v.push_back({80, 160, Chip::Ladder, 50});
        v.push_back({120, 160, Chip::Hook, 51});
        run(60, 62, 0, 240, Chip::Ground);
        run(63, 65, 0, 280, Chip::Ground);
        run(66, 68, 0, 320, Chip::Ledge);
        // This group runs down instead of right, so run does not fit: x stays 120 and y goes 240,
        // 280, 320 for chips 72 to 74.
        for (int c = 72; c <= 74; ++c) v.push_back({120, 40 * c - 2640, Chip::Ground, c});
        run(75, 77, 160, 240, Chip::Ground);
        run(78, 80, 160, 280, Chip::Ledge);
        run(81, 89, 122, 360, Chip::Ground);  // this row starts two pixels in
        run(90, 98, 0, 440, Chip::Ledge);
        run(99, 100, 440, 240, Chip::Ground);
        run(101, 103, 400, 280, Chip::Ground);
        run(104, 106, 400, 320, Chip::Ledge);
        v.push_back({560, 280, Chip::Lock, 0});
        return v;
    }();
    return cells;
}

// Sizes cover the largest source rectangle the game takes from each sheet, rounded
// up. Background layers keep the layer sizes the maps declare, so wrapped scrolling
// meets at the sheet's edge.
const std::vector<ImageEntry>& imageTable() {
    // Built once, on the first call. The paths are also keys: drawShooterStagePictures and
    // drawTenguPictures compare them letter by letter, so a path changed only here would silently
    // lose the pictures they draw. The sizes bound those drawings too; the last plate of the staff
    // roll ends at y 1700 on a sheet 1720 high.
    static const std::vector<ImageEntry> table = {
        // Front end.
        {"img/system/title.png", 1760, 1560, L::Panels, 0, {}, joined(titleRegions(), recordPlates())},
        {"img/system/config.png", 1520, 1200, L::Panels, 0, {}, configRegions()},
        {"img/system/worldselect.png", 1040, 640, L::Panels, 0, {}, worldSelectRegions()},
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
        {"img/mapchip.png", 800, 560, L::MapChips, 0, {}, mapChipRegions()},
        {"img/enemy.png", 1040, 520, L::Enemies, 0, {}, enemyRegions()},
        {"img/commonobj.png", 1040, 720, L::Objects, 0, {}, commonObjectRegions()},
        {"img/kobbel.png", 560, 640, L::Player, 0, {}, {}},
        {"img/kobbelitem.png", 480, 160, L::PlayerTools, 0, {}, {}},
        {"img/system/main.png", 1040, 1240, L::Panels, 0, {}, hudRegions()},
        {"img/system/vimmel.png", 1040, 480, L::Panels, 0, {}, shopRegions()},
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
        // The band that slides over the screen as a boss fight starts.
        {"img/boss/cutin01.png", 800, 640, L::Panels, 0, {}, {{0, 480, 760, 135, kPanel, 1, "勝負！"}}},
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
    return table;
}

const std::vector<SoundEntry>& soundEffectTable() {
    // The flag is written by hand beside each name and is true for the Ogg file only, the
    // game-over jingle at the end. makeEffectWav starts over at index 58 (29 pitches, single and
    // paired), so the 57 effects before the jingle can all sound different when numbered by their
    // place here.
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
    // Twelve pieces, all Ogg. makeLoopSamples picks its root note by index * 5 % 12, which differs
    // for each index from 0 to 11; numbered by place, a thirteenth piece would share the first
    // one's root and differ only in where its arpeggio starts.
    static const std::vector<SoundEntry> table = {
        {"BGM/w1.ogg", true},      {"BGM/w2.ogg", true},     {"BGM/w3.ogg", true},
        {"BGM/w4.ogg", true},      {"BGM/w5.ogg", true},     {"BGM/wselect.ogg", true},
        {"BGM/title.ogg", true},   {"BGM/boss01.ogg", true}, {"BGM/boss04.ogg", true},
        {"BGM/boss04_2.ogg", true}, {"BGM/boss05.ogg", true}, {"BGM/enkai.ogg", true},
    };
    return table;
}

}  // namespace standin
