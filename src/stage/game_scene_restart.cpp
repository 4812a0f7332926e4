// Building the current map afresh (new game, loaded slot, retry) and the way back to the title.
#include "frame/scene_state.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/boss_base.h"
#include "story/talk_window.h"

namespace {
constexpr int kNoTool = 20;
}  // namespace

void cGameScene::restartMap() {
    // Whatever the lists still hold goes; callers have mostly emptied them already.
    cObjectManager::deleteStageLists();

    // No pan carries over; a stored pan request stays for the next map change.
    cCameraState::resetPan();

    // The player starts the map fresh: life and energy full, standing still, no action running.
    cKobbel::reset();

    windowCursor = 0;
    cTalkWindow::close();

    hudEnergyLength = static_cast<int32_t>(cKobbel::maxEnergy);
    pauseOpen = 0;
    itemWindowOpen = 0;
    gameOver = 0;
    bossActive = 0;
    talkActive = 0;
    confirmOpen = 0;
    shooterMode = 0;
    pauseTimer = 0;
    confirmTimer = 0;
    confirmRow = 0;

    cStageState::createMapObject();
    cStageState::titleCard = 1;
    cStageState::titleTimer = kTitleCardFrames;
    cStageState::loadMapData();

    cKobbel::setPosition(static_cast<float>(truncCoord(cStageState::startX)),
                         static_cast<float>(truncCoord(cStageState::startY)));
    // The view goes on the player as a map change puts it (the camera's step clamps it to the
    // map), so the first frame's tile window holds the floor the player starts on, wherever the
    // view was before.
    cCameraState::x = cStageState::startX - 320.0f;
    cCameraState::y = cStageState::startY - 240.0f;
}

void cGameScene::returnToTitle() {
    if (currentBgmId != 0) {
        LunaSound::Release(bgmHandle);
        bgmHandle = LunaSound::kNone;
        currentBgmId = 0;
    }
    confirmOpen = 0;
    pauseOpen = 0;
    cKobbel::currentTool = cSaveData::toolOwned[0] == 1 ? 0 : kNoTool;
    pauseRow = 0;
    pauseTimer = 0;
    confirmTimer = 0;

    clearStageObjects();
    // No boss of this play is read once the title shows; it is deleted at the frame's end.
    retireCurrentBoss();
    releaseWorldSheets(cStageState::world);
    CTexture::FreeKept({});  // no world follows the title
    cKobbel::stop();
    cKobbel::reset();

    cTitleScreen::loadSprites();
    cTitleScreen::enter();
    currentScene = 0;
}
