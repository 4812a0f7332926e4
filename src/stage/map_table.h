#pragma once
// The maps the game has: one map class per world and map, 75 in all, kept as one table of the
// values in which they differ.
#include <cstdint>

// What a map's load does beyond its background sheets and music.
enum MapExtra : uint32_t {
    kMapExtraNone = 0,
    kMapExtraCameraLeft = 1u << 0,      // camera x = 0
    kMapExtraShooterStage = 1u << 1,    // staff-roll sheet, shooter mode on, the flying tool
    kMapExtraTitleMusicEnd = 1u << 2,   // title music, the story sheet, shooter mode off, fade 0
    kMapExtraDriftStart = 1u << 3,      // the extra world's layers start at 200
    kMapExtraShopPortrait = 1u << 4,    // the shop character's portrait into slot 22
    kMapExtraExtraEnding = 1u << 5,     // the extra boss's portrait and the extra ending sheet
    kMapExtraResetsPan = 1u << 6,       // entering the map clears the camera's pan and request
};

struct MapClassInfo {
    int world;
    int map;
    const char* backSheet;   // sprite slot 2
    const char* frontSheet;  // sprite slot 3
    bool setsLayers;         // the load sets the layer sizes below; else they stay as built
    float backWidth, backHeight, frontWidth, frontHeight;
    int32_t bgmId;           // cMapBase::bgmId
    uint32_t extras;         // MapExtra bits
};

constexpr int kWorldCount = 6;
constexpr int kMapClassCount = 75;

// Maps in world w (0 for a world outside 0..5).
int mapsInWorld(int world);
// True when (world, map) names one of the game's maps (maps are numbered from 1).
bool isKnownMap(int world, int map);
// The table entry of a map, nullptr outside the table.
const MapClassInfo* findMapClass(int world, int map);
// Entry i of the table, 0 to 74, in world and map order; nullptr outside.
const MapClassInfo* mapClassAt(int index);
