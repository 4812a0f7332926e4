/*
 * Builds a map object from its row of the map class table and carries out what the row asks for on
 * loading. The constructor takes over only plain numbers; sheets, layer sizes and music wait until
 * load is called. Both load and release are steered by the row's extras bits. Much of what load
 * does lands in state shared with the rest of the game, such as sprite slots, the camera, the
 * player's tool and shooter mode.
 */
#include "stage/maps.h"

#include "frame/resources.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/stage_state.h"

namespace {
constexpr int kBackgroundBudget = 600;
constexpr int kPortraitBudget = 100;
constexpr int32_t kTitleMusic = 9;
constexpr int kFlyingTool = 12;
constexpr int kNoTool = 20;
constexpr int kEndingPose = 6;
constexpr float kDriftStart = 200.0f;
constexpr size_t kStaffRollSlot = 29;
}  // namespace

// The row is kept by reference, so it must outlive the map.
cTableMap::cTableMap(const MapClassInfo& info) : info_(info) {
    worldGroup = info.world == 0 ? 0 : 1;
    world = info.world;
    reserved = 0;
    bgmId = info.bgmId;
}

void cTableMap::load() {
    loadSprite(2, info_.backSheet, kBackgroundBudget);
    loadSprite(3, info_.frontSheet, kBackgroundBudget);
    // Without setsLayers a new map keeps the base class sizes, 1024 by 512 for both layers.
    if (info_.setsLayers) {
        backWidth = info_.backWidth;
        backHeight = info_.backHeight;
        frontWidth = info_.frontWidth;
        frontHeight = info_.frontHeight;
    }

    const uint32_t x = info_.extras;
    // The ending map plays the title music whatever its own music id says.
    playBgm((x & kMapExtraTitleMusicEnd) ? kTitleMusic : bgmId);

    if (x & kMapExtraCameraLeft) cCameraState::x = 0.0f;
    if (x & kMapExtraShooterStage) {
        loadSprite(static_cast<int>(kStaffRollSlot), "img/system/staffroll.png", kBackgroundBudget);
        cGameScene::shooterMode = 1;
        cKobbel::currentTool = kFlyingTool;
    } else if (kStaffRollSlot < spriteSlotTable.size() && spriteSlotTable[kStaffRollSlot].texture) {
        // Only the shooter stage draws the staff-roll sheet: the maps after it let it go.
        releaseSprite(static_cast<int>(kStaffRollSlot));
    }
    // Shooter mode stays on after the shooter stage's load; a map with neither bit leaves it as
    // found.
    if (x & kMapExtraTitleMusicEnd) {
        loadSprite(17, "img/zefaquilla.png", kBackgroundBudget);
        cGameScene::shooterMode = 0;
        cKobbel::currentTool = kNoTool;
        cKobbel::pose = kEndingPose;
        cStageState::fadeStep = 0;
    }
    if (x & kMapExtraDriftStart) {
        cStageState::frontScrollX = 200;
        cStageState::backScrollX = 200;
        cStageState::frontDrift = kDriftStart;
        cStageState::backDrift = kDriftStart;
    }
    if (x & kMapExtraShopPortrait) loadSprite(22, "img/talk/st_vimmel.png", kPortraitBudget);
    if (x & kMapExtraExtraEnding) {
        loadSprite(22, "img/talk/st_gonda.png", kPortraitBudget);
        loadSprite(24, "img/system/exending.png", kPortraitBudget);
    }
}

void cTableMap::release() {
    releaseSprite(2);
    releaseSprite(3);
    const uint32_t x = info_.extras;
    if (x & kMapExtraShooterStage) releaseSprite(29);
    if (x & kMapExtraShopPortrait) releaseSprite(22);
    if (x & kMapExtraExtraEnding) {
        releaseSprite(22);
        releaseSprite(24);
    }
}

cMapBase* createMapClass(int world, int map) {
    const MapClassInfo* info = findMapClass(world, map);
    // Nothing here keeps the new object, so the caller takes it over, with load still to be
    // called.
    return info ? new cTableMap(*info) : nullptr;
}
