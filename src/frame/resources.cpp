#include "frame/resources.h"

#include "kit/sound.h"

// Placeholder tables until the sprite slots and sound tables land.
std::vector<cSpriteSlot> spriteSlotTable;
std::vector<CFontSprite2D*> fontTable;
uint32_t seHandleTable[58] = {
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu};
uint32_t bgmHandle = LunaSound::kNone;
int currentBgmId = 0;
int mainCamera = -1;

void initResourceTables() {
    spriteSlotTable.assign(90, cSpriteSlot{});
    fontTable.assign(2, nullptr);
    mainCamera = -1;
}
void loadSprite(int, const char*, int) {}
void releaseSprite(int) {}
void drawSprite(int, const RectF&, const RectF&, float, uint32_t) {}
void drawSpriteRotated(int, const RectF&, const RectF&, float, int, float, float, uint32_t) {}
void playBgm(int) {}
void applySeVolume() {}
void loadCommonResources() {}
void releaseCommonResources() {}
void drawText(const char*, int, int, float) {}
