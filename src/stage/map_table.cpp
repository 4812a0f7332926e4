/*
 * Builds one row per map on first use and then hands out pointers to rows, looked up by world and
 * map or by flat index. A row starts as its world's shared values, and applyExceptions then
 * overwrites the few that differ. Lookups check their arguments before touching the table. The
 * rows live until the program ends, so a pointer to one can be kept.
 */
#include "stage/map_table.h"

#include <array>

namespace {

// World 0 (around the witch's house) has maps 0_1 and 0_2; world 5 is the extra world.
constexpr int kMapsInWorld[kWorldCount] = {2, 6, 12, 15, 20, 20};

constexpr int totalMaps() {
    int n = 0;
    for (int c : kMapsInWorld) n += c;
    return n;
}
// 2 + 6 + 12 + 15 + 20 + 20 = 75. A changed count stops the build here, before table() could write
// past the array or leave blank rows at its end.
static_assert(totalMaps() == kMapClassCount, "one map class per world and map");

// Sums the maps of the earlier worlds: world 2 starts at 2 + 6 = 8. The world is not checked, so
// callers must pass a valid one.
constexpr int firstIndexOf(int world) {
    int n = 0;
    for (int w = 0; w < world; ++w) n += kMapsInWorld[w];
    return n;
}

// Background sheets of each world and the layer sizes its loads set.
struct WorldLook {
    const char* back;
    const char* front;
    bool setsLayers;
    float backW, backH, frontW, frontH;
};
constexpr WorldLook kWorldLook[kWorldCount] = {
    {"img/BG/BG_01.png", "img/BG/BG_front.png", true, 2048, 512, 2048, 512},
    {"img/BG/BG_01.png", "img/BG/BG_front.png", true, 2048, 512, 2048, 512},
    {"img/BG/BG_02.png", "img/BG/BG_02_front.png", true, 1024, 512, 1024, 512},
    {"img/BG/BG_03.png", "img/BG/BG_03_front.png", true, 640, 1024, 640, 1280},
    {"img/BG/BG_04.png", "img/BG/BG_04_front.png", false, 1024, 512, 1024, 512},
    {"img/BG/BG_05.png", "img/BG/BG_05_front.png", true, 2048, 512, 2048, 512},
};

constexpr int32_t worldMusic(int world) { return world <= 1 ? 1 : world; }

MapClassInfo plainEntry(int world, int map) {
    const WorldLook& l = kWorldLook[world];
    MapClassInfo e{world, map, l.back, l.front, l.setsLayers, l.backW, l.backH, l.frontW, l.frontH,
                   worldMusic(world), kMapExtraNone};
    if (world == 5) e.extras |= kMapExtraDriftStart;
    return e;
}

// The maps whose values differ from their world's.
void applyExceptions(std::array<MapClassInfo, kMapClassCount>& t) {
    // Gives a reference, so writes change the row in t. Maps count from 1, hence the - 1: (4, 19)
    // is 35 + 19 - 1 = 53.
    auto at = [&](int world, int map) -> MapClassInfo& { return t[firstIndexOf(world) + map - 1]; };

    at(0, 1).extras |= kMapExtraCameraLeft;
    at(0, 2).setsLayers = false;  // keeps the built 1024 by 512 sizes

    for (int m : {1, 2}) at(0, m).extras |= kMapExtraResetsPan;
    for (int m = 2; m <= 6; ++m) at(1, m).extras |= kMapExtraResetsPan;
    for (int m = 1; m <= 4; ++m) at(2, m).extras |= kMapExtraResetsPan;

    MapClassInfo& sky = at(4, 19);
    sky.backSheet = "img/BG/BG_04_sky_back.png";
    sky.frontSheet = "img/BG/BG_04_sky_front.png";
    sky.setsLayers = true;
    sky.backWidth = 1024;
    sky.backHeight = 480;
    sky.frontWidth = 1024;
    sky.frontHeight = 480;
    sky.bgmId = 14;
    sky.extras |= kMapExtraShooterStage;

    MapClassInfo& end = at(4, 20);
    end.backSheet = kWorldLook[3].back;
    end.frontSheet = kWorldLook[3].front;
    end.setsLayers = false;
    end.extras |= kMapExtraTitleMusicEnd;  // its music id stays the world's

    at(5, 14).extras |= kMapExtraShopPortrait;
    at(5, 19).extras |= kMapExtraExtraEnding;
}

const std::array<MapClassInfo, kMapClassCount>& table() {
    // Built on the first call, so the rows are ready even when another file's global asks for one
    // during start-up.
    static const std::array<MapClassInfo, kMapClassCount> t = [] {
        std::array<MapClassInfo, kMapClassCount> r{};
        int i = 0;
        for (int w = 0; w < kWorldCount; ++w)
            for (int m = 1; m <= kMapsInWorld[w]; ++m) r[i++] = plainEntry(w, m);
        applyExceptions(r);
        return r;
    }();
    return t;
}

}  // namespace

int mapsInWorld(int world) { return world >= 0 && world < kWorldCount ? kMapsInWorld[world] : 0; }

bool isKnownMap(int world, int map) { return map >= 1 && map <= mapsInWorld(world); }

// Without the check a wrong pair could land on another world's row: (0, 3) would give index 2,
// which is map (1, 1).
const MapClassInfo* findMapClass(int world, int map) {
    if (!isKnownMap(world, map)) return nullptr;
    return &table()[firstIndexOf(world) + map - 1];
}

const MapClassInfo* mapClassAt(int index) {
    if (index < 0 || index >= kMapClassCount) return nullptr;
    return &table()[index];
}
