#pragma once
// The shop character.
#include <cstdint>

struct cVimmel {
    static uint8_t shown;  // on the current map
    static int32_t x, y;

    static void setPosition(int px, int py);
    static void update();  // every frame that is not a game-over frame
    static void draw();
};
