#pragma once
// Stage state: current world and map, map change and its fade, start position.

struct cStageState {
    static int world;   // 0 to 5
    static int map;
    static float startX, startY;
};
