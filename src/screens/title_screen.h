#pragma once
// The title screen and the file select.
#include <cstdint>

struct cTitleScreen {
    static uint8_t ufoRewardsComplete;
    static void loadSprites();
    static void enter();
    static void update();
    static void draw();
};
