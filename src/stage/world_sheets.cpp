/*
 * Works out from a world number which sprite sheets and sound effects that world needs, then loads
 * or releases them as a set. The two list builders read only constant tables, so loading and
 * releasing agree on a world's sounds when both get the same number. A release can leave textures
 * decoded under no slot; the next load claims those on its list and frees the rest, or
 * freeKeptWorldOwnSheets trims them earlier. Leaving a world also switches off its effects and
 * shots and clears the scene's flags.
 */
#include "stage/world_sheets.h"

#include <string>

#include "frame/scene_state.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/effect_base.h"
#include "stage/enemy_bullet_base.h"
#include "stage/player_bullet.h"
#include "stage/stage_state.h"

namespace {

constexpr WorldSheet kEveryWorldFirst[] = {
    {4, "img/mapchip.png", 1800},          {5, "img/enemy.png", 1500},
    {18, "img/particle.png", 1500},        {7, "img/kobbel.png", 400},
    {8, "img/kobbelitem.png", 600},        {9, "img/system/main.png", 600},
    {12, "img/system/itemselect.png", 600}, {26, "img/system/mapview.png", 600},
    {11, "img/system/vimmel.png", 100},    {6, "img/commonobj.png", 1000},
    {13, "img/fronteffect.png", 600},      {14, "img/addeffect.png", 4000},
};

// loadWorldSheets finds these by counting back from the end of the list, so worldSheetsFor has to
// append them after everything else.
constexpr WorldSheet kEveryWorldLast[] = {
    {20, "img/boss/cutin01.png", 100},
    {25, "img/talk/mwindow.png", 100},
    {21, "img/talk/st_kobbel.png", 100},
};

constexpr const char* kMapNames[6] = {
    "img/system/mapname01.png", "img/system/mapname01.png", "img/system/mapname02.png",
    "img/system/mapname03.png", "img/system/mapname04.png", "img/system/mapname05.png",
};
// Indexed by world, as the tables around it are; a null entry means the world loads nothing into
// that slot.
constexpr const char* kBossSheet[6] = {
    nullptr, "img/lutessa.png", "img/moppa.png", "img/zefaquilla.png", "img/kalvra.png", "img/gonda.png",
};
constexpr const char* kPortrait[6] = {
    "img/talk/st_vimmel.png", "img/talk/st_vimmel.png", "img/talk/st_moppa.png",
    "img/talk/st_zefa.png",   "img/talk/st_kalvra.png", nullptr,
};
constexpr const char* kSecondPortrait[6] = {
    nullptr, "img/talk/st_lutessa.png", nullptr, "img/talk/st_quilla.png", "img/talk/st_vimmel.png", nullptr,
};

// Release order of the slots the world's and the maps' loads fill.
constexpr int kReleaseOrder[] = {2,  3,  4,  5,  7,  8,  14, 18, 9,  6,  12, 13, 15, 16,
                                 20, 26, 17, 25, 21, 22, 23, 30, 31, 11, 24, 27, 28, 29};

constexpr uint32_t kNoHandle = 0xFFFFFFFFu;

}  // namespace

// A world outside 0 to 5 gets just the 15 common sheets, which also keeps the six-entry tables
// from being read out of range. World 5 gets 21: the first 12, the map name, the boss, four
// extras, no portraits, and the last 3.
std::vector<WorldSheet> worldSheetsFor(int world) {
    std::vector<WorldSheet> out(std::begin(kEveryWorldFirst), std::end(kEveryWorldFirst));
    if (world >= 0 && world <= 5) {
        out.push_back({15, kMapNames[world], 100});
        if (kBossSheet[world]) out.push_back({16, kBossSheet[world], 400});
        if (world == 4) out.push_back({28, "img/kalvhrabullet.png", 400});
        if (world == 5) {
            out.push_back({27, "img/system/mapview2.png", 600});
            out.push_back({28, "img/gondabullet.png", 400});
            out.push_back({30, "img/system/baldrogonda.png", 400});
            out.push_back({31, "img/system/enakai.png", 400});
        }
        if (kPortrait[world]) out.push_back({22, kPortrait[world], 100});
        if (kSecondPortrait[world]) out.push_back({23, kSecondPortrait[world], 100});
    }
    out.insert(out.end(), std::begin(kEveryWorldLast), std::end(kEveryWorldLast));
    return out;
}

// releaseWorldSheets walks this same list to find the handles to release, so a world's sound has
// to be listed here to go away with it.
std::vector<WorldSound> worldSoundsFor(int world) {
    switch (world) {
    case 2:
        return {{40, "SE/moppahammer.wav"}};
    case 3:
        return {{33, "SE/wind.wav"}, {34, "SE/camera.wav"}};
    case 4:
        return {{46, "SE/kalvodash.wav"}, {42, "SE/kalvohit.wav"},     {43, "SE/kalvobrake.wav"},
                {44, "SE/caution.wav"},   {45, "SE/fire.wav"},         {47, "SE/kalvrayougan.wav"},
                {48, "SE/kalvradamage.wav"}, {49, "SE/staffbrake.wav"}};
    case 5:
        return {{50, "SE/chibijump.wav"},       {51, "SE/chibicharge.wav"},  {52, "SE/chibimove.wav"},
                {53, "SE/chibiroll.wav"},       {54, "SE/chibidefeat.wav"},  {55, "SE/enemyshot_short.wav"},
                {56, "SE/Boss_death01.wav"},    {42, "SE/kalvohit.wav"},     {48, "SE/kalvradamage.wav"},
                {33, "SE/wind.wav"}};
    default:
        return {};
    }
}

void loadWorldSheets() {
    const int world = cStageState::world;
    const std::vector<WorldSheet> sheets = worldSheetsFor(world);
    // The sheets the world left behind (see releaseWorldSheets) that this world does not use go
    // before anything new is decoded; the ones it uses are taken as they are.
    std::vector<std::string> used;
    for (const WorldSheet& w : sheets) used.emplace_back(w.file);
    CTexture::FreeKept(used);
    // The world's own sheets come before its sounds, the shared last three after the volume.
    const size_t lastShared = sizeof(kEveryWorldLast) / sizeof(kEveryWorldLast[0]);
    // Adding lastShared to i avoids subtracting from an unsigned size. With world 5's 21 sheets
    // this loop takes indices 0 to 17, and the later one takes 18 to 20.
    for (size_t i = 0; i + lastShared < sheets.size(); ++i) loadSprite(sheets[i].slot, sheets[i].file, sheets[i].vertexBudget);
    for (const WorldSound& s : worldSoundsFor(world)) loadSoundEffect(s.index, s.file);
    applySeVolume();
    for (size_t i = sheets.size() - lastShared; i < sheets.size(); ++i)
        loadSprite(sheets[i].slot, sheets[i].file, sheets[i].vertexBudget);
    // With nothing named to keep, this frees whatever was held over for this load but not claimed
    // by a slot.
    CTexture::FreeKept({});
}

void freeKeptWorldOwnSheets() {
    std::vector<std::string> common;
    for (const WorldSheet& w : kEveryWorldFirst) common.emplace_back(w.file);
    for (const WorldSheet& w : kEveryWorldLast) common.emplace_back(w.file);
    CTexture::FreeKept(common);
}

void releaseWorldSheets(int world) {
    setGameSpeed(60, 1);
    // The released sheets stay decoded until the next world is loaded, which keeps the ones it
    // shares with this one (most of them) and frees the rest before it decodes its own.
    CTexture::KeepReleased(loadedSheetsKept());
    // Goes through the whole table whatever the world, so slots this world did not fill are
    // released too, such as 30 and 31 after world 2.
    for (int slot : kReleaseOrder) releaseSprite(slot);
    CTexture::KeepReleased(false);
    // Effects and shots are switched off in place through their flags; these loops neither delete
    // them nor take them out of their lists.
    for (cEffectObjectBase* fx : cObjectManager::effects) {
        fx->kind = 0;
        fx->active = 0;
    }
    for (cPlayerBullet* shot : cObjectManager::playerShots) shot->active = 0;
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) b->active = 0;
    cObjectManager::deleteStageLists();
    for (const WorldSound& s : worldSoundsFor(world)) {
        // A reference into the table, so the reset below writes the entry itself and a second
        // release of the same world skips it.
        uint32_t& handle = seHandleTable[s.index];
        if (handle != kNoHandle) LunaSound::Release(handle);
        handle = kNoHandle;
    }
    cGameScene::eventMode = 0;
    cGameScene::pauseOpen = 0;
    cGameScene::itemWindowOpen = 0;
    cGameScene::talkActive = 0;
    cGameScene::bossActive = 0;
}
