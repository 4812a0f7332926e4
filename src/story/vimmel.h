#pragma once
// The shop character: the witch who trades mushrooms for items, a life upgrade and a rest.
#include <cstdint>

struct cVimmel {
    static uint8_t shown;  // on the current map
    static float x, y;
    static int32_t halfWidth, halfHeight;  // 20, 40: the talk zone
    static int32_t keyDelay;     // frames since the last menu change, counted to 10
    static int32_t emblemAngle;  // the spinning cursor
    static int32_t face;         // portrait cell 1..11
    static uint8_t talking;
    static int32_t menuCursor;  // 0 hint, 1 shop, 2 leave
    static int32_t shopCursor;  // 0..4
    static uint8_t hintOpen;
    static int32_t textId;  // 0..16
    static uint8_t shopOpen;

    static void setPosition(int px, int py);
    static void update();  // every frame that is not a game-over frame
    static void draw();
    // The text of an id for the current world.
    static const char* text(int id);
};
