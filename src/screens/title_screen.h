#pragma once
// The title screen and the file select (main-loop scene 0).
#include <cstdint>

struct cTitleScreen {
    static int32_t plateX[4];       // x of the four menu plates
    static int32_t windowWidth;     // file-select window width, grows to 594
    static int32_t windowHeight;    // grows to 382; not used for drawing
    static int32_t backgroundSlide; // source x of the background on the title sheet
    static int32_t fileCursor;      // 0 to 2 a save slot, kDeleteButton the delete button
    static uint8_t fileSelectOpen;
    static int32_t openFrames;      // frames since the window opened or the last reset, up to 11
    static uint8_t deleteMode;
    static int32_t logoX, logoY;
    static int32_t menuCursor;      // 0 start, 1 options, 2 records, 3 quit
    static int32_t blinkAlpha;      // alpha of the slot frame
    static uint8_t blinkFalling;
    // Set by cSaveData::readSlotHeaders when a slot has finished the UFO rewards.
    static uint8_t ufoRewardsComplete;

    static constexpr int32_t kDeleteButton = 10;

    // Sheets 0 and 1 and the start positions of the sliding picture, plates and logo.
    static void loadSprites();
    // Back to the menu, the slot summaries read again, the title music started unless it plays.
    static void enter();
    // The scene step: draws, then reads the pressed mask.
    static void update();
    // The picture; called first by update.
    static void draw();
};
