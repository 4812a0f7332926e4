#pragma once
// The world select (main-loop scene 4) and the white fade that leads into it from play. The
// gate, the return item, the bosses and the story events start the fade by setting
// transitionActive; the in-game stage step runs it for 60 frames, then switches scenes.
#include <cstdint>

struct WorldTile {
    int32_t x, y;  // top-left of the world's 120 by 120 tile on the screen
};

struct WorldStart {
    float x, y;  // the player's start on the world's map 1, in map pixels
};

struct cWorldSelectScreen {
    static int32_t transitionFrames;  // frames of the running fade, 0 to 60
    static int32_t cursor;            // world under the cursor, 0 to 5
    static int32_t lastWorld;         // highest world that can be chosen, recomputed every frame
    static int32_t frameX, frameY;    // the selection frame
    static uint16_t markerAngle;      // the marker's spin, 300 a frame
    static bool transitionActive;

    static constexpr int32_t kWorldCount = 6;
    static constexpr int32_t kTransitionFrames = 60;
    static constexpr int kSheetSlot = 10;
    static constexpr int kBgmId = 8;

    static const WorldTile kTiles[kWorldCount];
    static const WorldStart kStarts[kWorldCount];

    // The scene step: draws, then moves the cursor and on ITEM enters the chosen world.
    static void update();
    // The picture; called first by update.
    static void draw();
    // The last step of the in-game stage step: runs the fade and at its end switches to the screen.
    static void updateTransition();
    // The fade's quad, queued last in the in-game picture.
    static void drawTransitionFade();

    // The highest world the player may choose for a story progress and UFO reward stage: the
    // world after the furthest one reached, the extra world only with the rewards paid.
    static int32_t lastWorldFor(int storyProgress, int rewardStage);
};
