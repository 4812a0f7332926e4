#pragma once
// The in-game scene: its flags and counters decide each frame which parts of the stage run.
#include <cstdint>
#include <vector>

struct cGameScene {
    static int32_t eventMode;  // 0 none, 1 an event or talk holds play, 2 an item-get window
    static uint8_t bossActive;
    static uint8_t talkActive;
    static uint8_t pauseOpen;
    static int32_t pauseRow;
    static int32_t pauseTimer;
    static int32_t confirmTimer;
    static int32_t confirmRow;
    static int32_t gameOverTimer;
    static uint8_t confirmOpen;
    static int32_t hudPulse;  // 150 at start
    static uint8_t hudPulseFalling;
    static int32_t hudEnergyLength;  // 100 at start
    static int32_t pauseFrame;
    static uint8_t itemWindowOpen;
    static int32_t windowCursor;
    static int32_t markerAngle;
    static int32_t windowFrame;
    static uint8_t pauseBlinkFalling;
    static int32_t pauseBlink;
    static float textScroll;
    static uint8_t gameOver;
    static uint8_t shooterMode;
    static int32_t bossPhase;

    // The whole in-game frame (scene 6 of the main loop).
    static void update();
    // Queues and renders the picture; called only by update.
    static void draw();

    // Which parts of a frame run, by the flags as they stand when each is tested.
    static bool stageStepAllowed();
    static bool toolSelectAllowed();
    static bool pauseMenuAllowed();
    // The two trading characters step in every frame that is not a game-over frame.
    static bool tradingCharactersRun();

    // The render order of the picture's layers for the current world, map and flags.
    // Entries are sprite slots, or one of the markers below.
    static constexpr int kBlendAlpha = -1;
    static constexpr int kBlendAdditive = -2;
    static constexpr int kTextBatch = -3;
    // With talkAndBossLayers, the talk portraits' and the boss's layers are listed whatever the
    // talk and boss flags say (the batches a frame's drawing may fill).
    static void layerOrder(std::vector<int>& out, bool talkAndBossLayers = false);

    // HUD, tool selection and item window.
    static void drawHud();
    static void updateToolSelect();
    static void drawItemWindow();
    // Pause menu, game over, retry and return to title.
    static void updatePauseMenu();
    static void drawPauseMenu();
    static void restartMap();
    static void updateGameOver();
    static void drawGameOverFade();
    static void retryFromSave();
    static void returnToTitle();
};

// The number keys 1 to 4 (held) set the speed; called only by cGameScene::update.
void updateSpeedKeys();
// The rule of the speed keys for keys 1 to 4 given as down or up: the last key down wins.
void applySpeedKeys(const bool keyDown[4]);
