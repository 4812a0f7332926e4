#include "stage/save_data.h"

// Placeholder record until the save files are written; start values as the constructor gives them.
uint8_t cSaveData::textureFilter = 0;
int cSaveData::saveCount = 0;
int cSaveData::slot = 0;
int cSaveData::seVolume = 70;
int cSaveData::bgmVolume = 70;
uint8_t cSaveData::toolOwned[12] = {};
uint8_t cSaveData::extraToolOwned[12] = {};
int cSaveData::returnItemCount = 0;
int cSaveData::healItemCount = 0;
int cSaveData::switchState[3] = {};
int cSaveData::ufoFlagCount = 40;
uint8_t cSaveData::ufoTaken[40] = {};
uint8_t cSaveData::keyTaken[60] = {};
uint8_t cSaveData::doorOpened[60] = {};
int cSaveData::keyCount[5] = {};
uint8_t cSaveData::energyUpTaken[20] = {};
int cSaveData::slotWorld[3] = {};
int cSaveData::slotMap[3] = {};
int cSaveData::storyProgress = 0;
int cSaveData::playFrames = 0;
int cSaveData::playSeconds = 0;
int cSaveData::globalReserve = 0;
int cSaveData::achievements[10] = {};
uint8_t cSaveData::worldChanged = 0;
uint8_t cSaveData::eventFlags[10] = {};

void cSaveData::loadSlot() {}
void cSaveData::saveSlot() {}
void cSaveData::loadGlobal() {}
void cSaveData::saveGlobal() {}
void cSaveData::readSlotHeaders() {}
void cSaveData::eraseSlot(int) {}
void cSaveData::resetToNewGame() {}
void cSaveData::saveAtEnding() {}
void cSaveData::saveAfterExtraBoss() {}
