/*
 * Keeps the game's sheets, effects, music and font in tables that the rest of the code reaches by
 * number. initResourceTables must come first, because the slot table is empty until then and
 * loadSprite finds no slot to fill. A slot's texture and batch are made by loadSprite, used by the
 * draw functions and dropped together through freeSlot. Effects are loaded into their handle table
 * and then given their volume by a separate call, while music has one handle and one current id
 * that playBgm keeps in step.
 */
#include "frame/resources.h"

#include <cstring>

#include "frame/font.h"
#include "kit/platform.h"
#include "kit/sound.h"

std::vector<cSpriteSlot> spriteSlotTable;
std::vector<CFontSprite2D*> fontTable;
// All 58 entries are written out, since entries left out of the initialiser would start as 0
// instead of all ones.
uint32_t seHandleTable[kSeHandleCount] = {
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu};
uint32_t bgmHandle = LunaSound::kNone;
// No track has id 0, so 0 stands for no music: playBgm(0) returns at once at the start, and later
// it releases the running track.
int currentBgmId = 0;
int mainCamera = -1;
int musicVolumeSetting = 70;
int effectVolumeSetting = 70;

namespace {

// Entry 28, "SE/windswitch.wwav", is spelt as the game's own table spells it: the name is kept.
const char* const kSeFiles[kSeHandleCount] = {
    "SE/jump.wav",           "SE/playerdamage.wav",   "SE/save.wav",           "SE/kinoko.wav",
    "SE/bane.wav",           "SE/switch.wav",         "SE/keyget.wav",         "SE/floorbrake.wav",
    "SE/itemfocus.wav",      "SE/itemwindow.wav",     "SE/menu.wav",           "SE/menufocus.wav",
    "SE/dooropen.wav",       "SE/rockbrake.wav",      "SE/itemget.wav",        "SE/drill.wav",
    "SE/sibireshot.wav",     "SE/nobiruarm.wav",      "SE/jet.wav",            "SE/bakudan.wav",
    "SE/noronoro.wav",       "SE/itembuy.wav",        "SE/floorbrake_first.wav", "SE/blockopen.wav",
    "SE/jijiku.wav",         "SE/chakuti.wav",        "SE/headhit.wav",        "SE/sacrifise.wav",
    "SE/windswitch.wwav",    "SE/switch_count.wav",   "SE/switch_count2.wav",  "SE/bom_set.wav",
    "SE/switch_counton.wav", "SE/wind.wav",           "SE/camera.wav",         "SE/jizou.wav",
    "SE/lifeup.wav",         "SE/enemysibire.wav",    "SE/hdash.wav",          "SE/hdashhit.wav",
    "SE/moppahammer.wav",    "SE/worlddecide.wav",    "SE/kalvohit.wav",       "SE/kalvobrake.wav",
    "SE/caution.wav",        "SE/fire.wav",           "SE/kalvodash.wav",      "SE/kalvrayougan.wav",
    "SE/kalvradamage.wav",   "SE/staffbrake.wav",     "SE/chibijump.wav",      "SE/chibicharge.wav",
    "SE/chibimove.wav",      "SE/chibiroll.wav",      "SE/chibidefeat.wav",    "SE/enemyshot_short.wav",
    "SE/Boss_death01.wav",   "BGM/gameover.ogg",
};

// The ids have gaps (6, 7, 11 and 12 have no track), so the id is stored beside the track and
// searched for, not used as an array index.
struct BgmTrack {
    int id;
    const char* track;
};
const BgmTrack kBgmTracks[] = {
    {1, "BGM/w1.ogg"},      {2, "BGM/w2.ogg"},      {3, "BGM/w3.ogg"},        {4, "BGM/w4.ogg"},
    {5, "BGM/w5.ogg"},      {8, "BGM/wselect.ogg"}, {9, "BGM/title.ogg"},     {10, "BGM/boss01.ogg"},
    {13, "BGM/boss04.ogg"}, {14, "BGM/boss04_2.ogg"}, {15, "BGM/boss05.ogg"}, {16, "BGM/enkai.ogg"},
};

// Whether decoded sheets are kept for the next load of the same file (see keepLoadedSheets).
bool sheetReuse = true;

// The pointer leads into the vector, so it must not be kept across initResourceTables, which
// reassigns the table.
cSpriteSlot* slotAt(int slot) {
    if (slot < 0 || slot >= static_cast<int>(spriteSlotTable.size())) return nullptr;
    return &spriteSlotTable[slot];
}

// Clearing both pointers matters: loadSprite tests the texture to decide on reuse, and would
// otherwise read the name of a released one.
void freeSlot(cSpriteSlot& s) {
    CTexture::Release(s.texture);
    CSprite2D::Release(s.sprite);
    s.texture = nullptr;
    s.sprite = nullptr;
}

}  // namespace

const char* seFileName(int index) {
    if (index < 0 || index >= kSeHandleCount) return nullptr;
    return kSeFiles[index];
}

const char* bgmTrackName(int id) {
    for (const BgmTrack& t : kBgmTracks)
        if (t.id == id) return t.track;
    return nullptr;
}

// The old entries are overwritten without being released, and mainCamera loses its handle, so this
// belongs before the first load and before the camera is created.
void initResourceTables() {
    spriteSlotTable.assign(kSpriteSlotCount, cSpriteSlot{});
    fontTable.assign(2, nullptr);
    mainCamera = -1;
}

// The name is printed before the slot is checked, so a call with a slot outside the table still
// leaves its line in the output.
void loadSprite(int slot, const char* name, int vertexBudget) {
    KitPlatform::PrintStdout("【loadSprite】 filename: %s\n\n", name ? name : "");
    cSpriteSlot* s = slotAt(slot);
    if (!s) return;
    // Asked for the file it holds, a slot keeps its decoded sheet; a new batch is made as before.
    if (sheetReuse && name && s->texture && std::strcmp(CTexture::Name(s->texture), name) == 0) {
        // Only the batch is replaced, which lets the same sheet come back with a different
        // vertexBudget without decoding it again.
        CSprite2D::Release(s->sprite);
        s->sprite = CSprite2D::Create(vertexBudget, 1, false);
        CSprite2D::SetTexture(s->sprite, 0, s->texture);
        return;
    }
    // Another sheet replaces it: what the slot held is released first, so the two never take
    // memory together (a sheet another slot holds stays, and is taken from there).
    freeSlot(*s);
    // With a null name or a failed load the slot still gets its batch, bound to a null texture.
    // The reuse test then fails, so asking for the same file again makes a new attempt.
    s->texture = name ? CTexture::CreateFromFile(name, 14, 0) : nullptr;
    s->sprite = CSprite2D::Create(vertexBudget, 1, false);
    if (!s->texture) KitPlatform::PrintStdout("【 ! loadSprite Failed】");
    CSprite2D::SetTexture(s->sprite, 0, s->texture);
}

// Switching it off also affects slots already filled: the next loadSprite of the same file skips
// the reuse branch, frees the slot and creates the texture again.
void keepLoadedSheets(bool on) {
    sheetReuse = on;
    if (!on) CTexture::FreeKept({});
}

bool loadedSheetsKept() { return sheetReuse; }

void releaseSprite(int slot) {
    if (cSpriteSlot* s = slotAt(slot)) freeSlot(*s);
    KitPlatform::PrintStdout("【releaseSprite】\n");
}

// The batch takes the target rectangle and depth before the source rectangle, the reverse of this
// function's own order.
void drawSprite(int slot, const RectF& src, const RectF& dst, float z, uint32_t argb) {
    if (cSpriteSlot* s = slotAt(slot)) CSprite2D::DrawRect(s->sprite, dst, z, src, argb, 1);
}

void drawSpriteRotated(int slot, const RectF& src, const RectF& dst, float z, int angle, float offX, float offY,
                       uint32_t argb) {
    if (cSpriteSlot* s = slotAt(slot)) CSprite2D::DrawRectRotated(s->sprite, dst, z, src, argb, angle, offX, offY, 1);
}

// Asking for the track already current leaves it playing without a restart. For another id the old
// handle is released before the new one is made; an id without a track, such as 6, leaves the
// handle at kNone. The volume is read here, so a changed musicVolumeSetting reaches the music
// through this function at the next change of track.
void playBgm(int id) {
    if (id == currentBgmId) return;
    if (bgmHandle != LunaSound::kNone) LunaSound::Release(bgmHandle);
    bgmHandle = LunaSound::kNone;
    if (const char* track = bgmTrackName(id)) bgmHandle = LunaSound::CreateFromFile(track, 1, 1, 0, 1);
    LunaSound::SetVolume(bgmHandle, static_cast<float>(musicVolumeSetting), 0);
    LunaSound::PlayLooped(bgmHandle, -1, 0, 0);
    // The id is recorded even when no handle was made, so repeating the same id does not try
    // again.
    currentBgmId = id;
}

void playSoundEffect(int index) {
    if (index >= 0 && index < kSeHandleCount) LunaSound::Play(seHandleTable[index], 0);
}

// Covers the handles in the table at this moment; an effect loaded afterwards needs another call.
void applySeVolume() {
    for (uint32_t handle : seHandleTable) LunaSound::SetVolume(handle, static_cast<float>(effectVolumeSetting), 0);
}

// The reference writes the new handle straight into the table. No volume is set here, so callers
// follow a batch of loads with applySeVolume, as loadCommonResources does.
void loadSoundEffect(int index, const char* file) {
    if (index < 0 || index >= kSeHandleCount) return;
    uint32_t& handle = seHandleTable[index];
    LunaSound::Release(handle);
    handle = LunaSound::CreateFromFile(file, 0, 1, 1, 1);
}

// Does nothing until the font in entry 0 is loaded, so early calls are harmless.
void drawText(const char* text, int x, int y, float z) {
    if (fontTable.empty() || !fontTable[0]) return;
    fontTable[0]->PutText(text, x, y, z, 0xFFFFFFFFu);
}
