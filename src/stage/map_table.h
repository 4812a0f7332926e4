#pragma once
// The maps the game has: one class per world and map, 75 in all.

// True when (world, map) names one of the game's maps (maps are numbered from 1).
bool isKnownMap(int world, int map);
