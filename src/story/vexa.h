#pragma once
// The UFO collector: she pays a reward each time the player has found enough UFOs.
#include <cstdint>

struct cVexa {
    static int rewardStage;  // rewards paid so far, 0..5 (kept in the slot file)

    static uint8_t shown;  // on the current map
    static float x, y;
    static int32_t halfWidth, halfHeight;  // 20, 40: the talk zone
    static uint8_t talking;
    static int32_t lineCounter;  // 0-2 greeting, 10-14 reward lines, 20-22 come-back lines

    static void setPosition(int px, int py);
    static void update();  // every frame that is not a game-over frame
    static void draw();
    // The reward step of one talk: lineCounter 10 when it pays, 20 when the count is short.
    static void giveUfoReward();
    // The line of lineCounter at the current reward stage; nullptr where the talk ends.
    static const char* line(int counter);
};
