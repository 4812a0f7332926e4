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

    static int pose;            // even faces right, odd faces left
    static uint8_t toolBusy;    // a tool is running
    static uint8_t toolLock;    // the tool holds the controls
    static uint8_t inUpdraft;   // a rising current holds the player this frame

    static void setPosition(float px, float py);

    // The per-frame steps the in-game scene calls.
    static void updateControl();   // normal control; moves the next position by the speed
    static void updateShooter();   // shooter-mode control
    static void collide();         // collisions with tiles, objects, events and bullets
    static void commitPosition();  // the next position becomes the position
    static void draw();
    static void stop();            // speed 0
};
