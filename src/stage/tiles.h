#pragma once
// The tiles' pictures: where each chip lies on the map-chip sheet (sprite slot 4).
#include "kit/graphics.h"
#include "stage/map_hit_object.h"

// Tile kinds other code tests.
enum TileKind : int32_t {
    kTileBlock = 1,
    kTileSpikes = 5,
    kTileIce = 20,
    kTileSpring = 21,
    kTileAppearing = 26,
    kTileVanishing = 27,
    kTileInvisible = 28,
    kTileSwitchColour0 = 40,
    kTileSwitchColour1 = 42,
    kTileSwitchColour2 = 44,
    kTileLadder = 50,
    kTileHook = 51,
};

// Top-left corner of a chip's 40 by 40 cell on the map-chip sheet; false for a chip that
// draws nothing (the invisible block among them).
bool tileChipCell(int32_t chip, float& x, float& y);
