#pragma once
// The progress and settings record, with the slot and global save files.
#include <cstdint>

struct cSaveData {
    static uint8_t textureFilter;
    static int saveCount;
    static int slot;
    static int& seVolume;   // the sound service's effect volume setting
    static int& bgmVolume;  // and its music volume setting
    static uint8_t toolOwned[12];
    static uint8_t extraToolOwned[12];
    static int returnItemCount;
    static int healItemCount;
    static int switchState[3];
    static int ufoFlagCount;
    static uint8_t ufoTaken[40];
    static uint8_t keyTaken[60];
    static uint8_t doorOpened[60];
    static int keyCount[5];
    static uint8_t energyUpTaken[20];
    // Summaries of the three slots for the file select, kept in the order slot 1, slot 2, slot 0:
    // slot s is at slotWorld[slotSummaryIndex(s)].
    static int slotWorld[3];
    static int slotMap[3];
    static int storyProgress;
    static int playFrames;
    static int playSeconds;
    static int globalReserve;
    static int achievements[10];
    static uint8_t worldChanged;
    static uint8_t eventFlags[10];

    // The writers return whether the file was written; a failure is said in the log and on
    // standard error, and the old file is kept.
    static void loadSlot();
    static bool saveSlot();
    static void loadGlobal();
    static bool saveGlobal();
    static void readSlotHeaders();
    static bool eraseSlot(int slot);
    static void resetToNewGame();
    static bool saveAtEnding();
    static bool saveAfterExtraBoss();

    static int slotSummaryIndex(int slot);  // -1 for a slot number outside 0..2
};
