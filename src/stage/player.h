#pragma once
// The player record (a static record: one kappa per run).
#include <cstdint>

struct cKobbel {
    static float x, y;          // committed position
    static int maxLife;
    static float maxEnergy;
    static int currentTool;
    static int mushrooms;
    static int ufoCount;

    static void setPosition(float px, float py);
};
