#pragma once
// Sprite slots, sound-effect handles and the music handle.
#include <cstdint>
#include <vector>

#include "kit/graphics.h"

class CFontSprite2D;

struct cSpriteSlot {
    CTexture* texture = nullptr;
    CSprite2D* sprite = nullptr;
};

extern std::vector<cSpriteSlot> spriteSlotTable;  // 90 slots
extern std::vector<CFontSprite2D*> fontTable;      // entry 0 is the game font
extern uint32_t seHandleTable[58];
extern uint32_t bgmHandle;
extern int currentBgmId;
extern int mainCamera;
// The volumes (0 to 100) music and effects are played at; the progress record's
// bgmVolume and seVolume are these two.
extern int musicVolumeSetting;
extern int effectVolumeSetting;

void initResourceTables();
// Loads a sheet into a slot with a fresh batch. A slot asked for the file it holds keeps its
// decoded sheet, and a sheet another slot holds is shared, so each file is decoded once.
void loadSprite(int slot, const char* name, int vertexBudget);
void releaseSprite(int slot);
// Whether sheets are kept for a load of the same file (on by default): off, every load decodes
// its file afresh, as the measurements compare against.
void keepLoadedSheets(bool on);
bool loadedSheetsKept();
void drawSprite(int slot, const RectF& src, const RectF& dst, float z, uint32_t argb);
void drawSpriteRotated(int slot, const RectF& src, const RectF& dst, float z, int angle, float offX, float offY,
                       uint32_t argb);
void playBgm(int id);
// Plays sound effect `index` of the table once (nothing outside the table).
void playSoundEffect(int index);
// Opaque white with an alpha of 0 to 255: the colour of a quad faded by alpha alone.
inline uint32_t whiteAlpha(int32_t alpha) { return (static_cast<uint32_t>(alpha & 0xFF) << 24) | 0xFFFFFFu; }
void applySeVolume();
// Loads a sound effect into its table entry, releasing what the entry held first,
// so reloading a world's sounds never leaks a sound slot.
void loadSoundEffect(int index, const char* file);
void drawText(const char* text, int x, int y, float z);

constexpr int kSpriteSlotCount = 90;
constexpr int kSeHandleCount = 58;
constexpr int kGameOverJingle = 57;  // the game-over jingle, played as an effect
// File of sound-effect index i (0 to 57), nullptr outside the table.
const char* seFileName(int index);
// Track of a music id, nullptr for an id without one.
const char* bgmTrackName(int id);
