#include "stage/game_scene.h"

#include <algorithm>

#include "frame/scene_state.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/input.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/scene_text.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "story/vexa.h"
#include "story/vimmel.h"

int32_t cGameScene::eventMode = 0;
uint8_t cGameScene::bossActive = 0;
uint8_t cGameScene::talkActive = 0;
uint8_t cGameScene::pauseOpen = 0;
int32_t cGameScene::pauseRow = 0;
int32_t cGameScene::pauseTimer = 0;
int32_t cGameScene::confirmTimer = 0;
int32_t cGameScene::confirmRow = 0;
int32_t cGameScene::gameOverTimer = 0;
uint8_t cGameScene::confirmOpen = 0;
int32_t cGameScene::hudPulse = 150;
uint8_t cGameScene::hudPulseFalling = 0;
int32_t cGameScene::hudEnergyLength = 100;
int32_t cGameScene::pauseFrame = 0;
uint8_t cGameScene::itemWindowOpen = 0;
int32_t cGameScene::windowCursor = 0;
int32_t cGameScene::markerAngle = 0;
int32_t cGameScene::windowFrame = 0;
uint8_t cGameScene::pauseBlinkFalling = 0;
int32_t cGameScene::pauseBlink = 0;
float cGameScene::textScroll = 0.0f;
uint8_t cGameScene::gameOver = 0;
uint8_t cGameScene::shooterMode = 0;
int32_t cGameScene::bossPhase = 0;

namespace {

// DirectInput scan codes of the number keys 1 to 4.
constexpr int kSpeedKeyCodes[4] = {2, 3, 4, 5};

// Guards the uses of currentBoss. It is asked again before each one, because a step in between may
// end the fight.
bool bossRuns() { return cGameScene::bossActive == 1 && currentBoss != nullptr; }

// The blend and text markers are negative, so they give null here instead of an index, as do slots
// past the end of the table.
CSprite2D* slotBatch(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= spriteSlotTable.size()) return nullptr;
    return spriteSlotTable[static_cast<size_t>(slot)].sprite;
}

}  // namespace

void applySpeedKeys(const bool keyDown[4]) {
    for (int i = 0; i < 4; ++i) {
        // Key 1 sets 60 and 1, key 4 sets 240 and 4. With 1 and 3 held, 60 is set first and 180
        // replaces it; with no key down the speed stays as it was.
        if (keyDown[i]) setGameSpeed(60 * (i + 1), i + 1);
    }
}

void updateSpeedKeys() {
    bool down[4];
    for (int i = 0; i < 4; ++i) down[i] = LunaInput::IsKeyDown(kSpeedKeyCodes[i]);
    applySpeedKeys(down);
}

bool cGameScene::stageStepAllowed() {
    return pauseOpen == 0 && itemWindowOpen == 0 && talkActive == 0 && eventMode == 0;
}

bool cGameScene::toolSelectAllowed() {
    // itemWindowOpen is not tested, because updateToolSelect also has to run while the window is
    // open in order to move its cursor and close it.
    return shooterMode == 0 && !cWorldSelectScreen::transitionActive && pauseOpen == 0 && talkActive == 0 &&
           eventMode == 0 && cKobbel::toolBusy == 0 && cKobbel::toolLock == 0;
}

bool cGameScene::pauseMenuAllowed() {
    // pauseOpen is not tested, so updatePauseMenu keeps running while the pause menu is open.
    return !cWorldSelectScreen::transitionActive && itemWindowOpen == 0 && talkActive == 0 && eventMode == 0;
}

bool cGameScene::tradingCharactersRun() { return gameOver == 0; }

void cGameScene::update() {
    updateSpeedKeys();
    cullObjects();
    draw();

    if (!tradingCharactersRun()) {  // a game-over frame runs only the game-over screen
        updateGameOver();
        cObjectManager::flushDeferredDeletes();
        return;
    }

    if (stageStepAllowed()) {
        if (shooterMode == 1) {
            cKobbel::updateShooter();
        } else if (shooterMode == 0) {
            cKobbel::updateControl();
        }
        updateObjects();
        cKobbel::collide();
        interactObjects();
        if (bossRuns()) currentBoss->interact();
        // The position is committed after collide and after the objects and the boss have
        // interacted; the boss's own update and the camera come later and work from the committed
        // position.
        cKobbel::commitPosition();
        if (bossRuns()) currentBoss->update();
        updateCamera();
        updateMapChange();
        cWorldSelectScreen::updateTransition();
    }

    cVimmel::update();
    cVexa::update();

    // If this opens the item window, pauseMenuAllowed is false on the next line, so one frame
    // cannot open both.
    if (toolSelectAllowed()) updateToolSelect();
    if (pauseMenuAllowed()) updatePauseMenu();

    // Objects that a teardown set aside during this frame are no longer running.
    cObjectManager::flushDeferredDeletes();
}

void cGameScene::layerOrder(std::vector<int>& out, bool talkAndBossLayers) {
    const int world = cStageState::world;
    const int map = cStageState::map;
    out.clear();
    out.push_back(kBlendAlpha);
    for (int s : {2, 3, 4, 6, 5, 9, 16}) out.push_back(s);
    if (world == 4) out.push_back(17);
    out.push_back(7);
    out.push_back(8);
    out.push_back(kBlendAdditive);
    out.push_back(14);
    if ((world == 4 || world == 5) && (bossActive == 1 || talkAndBossLayers)) out.push_back(28);
    out.push_back(kBlendAlpha);
    if (shooterMode == 1) out.push_back(29);
    for (int s : {18, 12, 20, 26}) out.push_back(s);
    if (world == 5 && map == 19) {
        out.push_back(30);
        out.push_back(31);
    }
    if (talkActive == 1 || talkAndBossLayers) {
        for (int s : {21, 22, 23}) out.push_back(s);
    }
    if (world == 0 || world == 5) {
        out.push_back(22);
        out.push_back(27);
    }
    for (int s : {15, 11, 25}) out.push_back(s);
    out.push_back(kTextBatch);
    out.push_back(13);
}

namespace {
// The slots of a layer list, each once (slot 22 may be rendered twice).
void slotsOf(const std::vector<int>& layers, std::vector<int>& slots) {
    slots.clear();
    for (int step : layers) {
        if (step >= 0 && std::find(slots.begin(), slots.end(), step) == slots.end()) slots.push_back(step);
    }
}
}  // namespace

void cGameScene::draw() {
    std::vector<int> layers;
    layers.reserve(48);
    std::vector<int> slots;
    slots.reserve(48);
    // Phase 1: empty the batches the picture may use and begin the text batch. The drawing may
    // start or end a talk or a fight (a boss's draw does), so the batches of the talk portraits and
    // of the boss's layer are emptied whichever way the flags stand now: quads left in them while
    // they were not rendered would otherwise show in the next picture that renders them.
    layerOrder(layers, true);
    slotsOf(layers, slots);
    for (int slot : slots) CSprite2D::ClearBatch(slotBatch(slot));
    beginSceneText();

    // Phase 2: queue the quads.
    cStageState::drawBackground();
    drawObjects();
    drawHud();
    cKobbel::draw();
    cVimmel::draw();
    cVexa::draw();
    if (bossRuns()) currentBoss->draw();
    drawPauseMenu();
    drawItemWindow();
    if (gameOver != 0) drawGameOverFade();
    cStageState::drawMapChange();
    cWorldSelectScreen::drawTransitionFade();

    // Phase 3: the layer list again, as the drawing has left the flags (a boss's draw may start
    // a talk or end its fight), then upload and render in that order.
    layerOrder(layers);
    slotsOf(layers, slots);
    for (int slot : slots) CSprite2D::UploadBatch(slotBatch(slot));
    endSceneText();
    if (!Luna3D::BeginScene()) return;
    for (int step : layers) {
        switch (step) {
        case kBlendAlpha:
            Luna3D::SetBlendMode(1);
            break;
        case kBlendAdditive:
            Luna3D::SetBlendMode(2);
            break;
        case kTextBatch:
            renderSceneText();
            break;
        default:
            CSprite2D::DrawBatch(slotBatch(step));
            break;
        }
    }
    Luna3D::EndScene();
}
