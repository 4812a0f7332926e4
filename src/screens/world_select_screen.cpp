/*
 * Runs the screen where the player picks the next world, from the fade out of play to the start of
 * the chosen map. While transitionActive is set, updateTransition counts the fade that
 * drawTransitionFade paints over the game, then clears the stage, loads the sheet into slot 10 and
 * sets scene 4. From then on update draws, keeps the cursor within 0 to lastWorld and on ITEM
 * calls enterWorld, which releases that sheet and sets scene 6. As drawing comes first, a cursor
 * move shows in the next picture.
 */
#include "screens/world_select_screen.h"

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/vexa.h"

int32_t cWorldSelectScreen::transitionFrames = 0;
int32_t cWorldSelectScreen::cursor = 0;
int32_t cWorldSelectScreen::lastWorld = 4;
int32_t cWorldSelectScreen::frameX = 0;
int32_t cWorldSelectScreen::frameY = 0;
uint16_t cWorldSelectScreen::markerAngle = 0;
bool cWorldSelectScreen::transitionActive = false;

// World 0 upper left, worlds 1 to 4 along the lower row, the extra world upper right.
const WorldTile cWorldSelectScreen::kTiles[kWorldCount] = {
    {20, 176}, {52, 314}, {190, 314}, {328, 314}, {466, 314}, {496, 176},
};

const WorldStart cWorldSelectScreen::kStarts[kWorldCount] = {
    {520, 1000}, {420, 1100}, {1400, 1160}, {1000, 3840}, {1160, 1800}, {2440, 1840},
};

namespace {

constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr int kFadeSlot = 13;
constexpr int kSeItemFocus = 8;
constexpr int kSeWorldDecide = 41;
constexpr int kStatueTool = 4;
constexpr int kNoTool = 20;
constexpr int kExtraWorld = 5;



// Looked up afresh for each picture, since enterWorld releases the sheet and updateTransition
// loads it again. Null when the table does not reach the slot.
CSprite2D* sheetBatch() {
    const size_t slot = static_cast<size_t>(cWorldSelectScreen::kSheetSlot);
    return slot < spriteSlotTable.size() ? spriteSlotTable[slot].sprite : nullptr;
}

// Takes the destination first and the source second, the reverse of drawSprite.
void quad(float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh) {
    drawSprite(cWorldSelectScreen::kSheetSlot, RectF{sx, sy, sw, sh}, RectF{dx, dy, dw, dh}, kDepth, kOpaque);
}

void lockPlate(int world) {
    const WorldTile& t = cWorldSelectScreen::kTiles[world];
    quad(static_cast<float>(t.x), static_cast<float>(t.y), 120, 120, 640, 0, 120, 120);
}

// A world number as the screen uses it: a saved world outside the six (a hand-edited
// or broken slot) counts as world 0, where the wrap would have put the cursor anyway.
int32_t worldOrZero(int world) { return world >= 0 && world < cWorldSelectScreen::kWorldCount ? world : 0; }

// Indexes kStarts unchecked, so it relies on update having just wrapped the cursor. World, map and
// start are stored before loadWorldSheets and restartMap, which take no arguments.
void enterWorld() {
    for (int& state : cSaveData::switchState) state = 0;
    playSoundEffect(kSeWorldDecide);
    releaseSprite(cWorldSelectScreen::kSheetSlot);
    const int world = cWorldSelectScreen::cursor;
    cStageState::startX = cWorldSelectScreen::kStarts[world].x;
    cStageState::startY = cWorldSelectScreen::kStarts[world].y;
    cStageState::world = world;
    cStageState::map = 1;
    loadWorldSheets();
    cGameScene::restartMap();
    if (world == kExtraWorld) cKobbel::currentTool = cSaveData::extraToolOwned[kStatueTool] == 1 ? kStatueTool : kNoTool;
    currentScene = 6;
}

}  // namespace

// Progress 2 gives world 3. From progress 4 on the reward stage alone decides: stage 3 gives world
// 4, stage 4 gives world 5.
int32_t cWorldSelectScreen::lastWorldFor(int storyProgress, int rewardStage) {
    if (storyProgress >= 4) return rewardStage >= 4 ? 5 : 4;
    // A progress below 0 only comes from a broken slot; world 0 stays open then.
    if (storyProgress < 0) return 0;
    return storyProgress + 1;
}

void cWorldSelectScreen::update() {
    draw();
    if (buttonPressed(Button::RIGHT)) {
        ++cursor;
        playSoundEffect(kSeItemFocus);
    }
    if (buttonPressed(Button::LEFT)) {
        --cursor;
        playSoundEffect(kSeItemFocus);
    }
    if (buttonPressed(Button::UP) && cursor >= 1) {
        cursor = 0;
        playSoundEffect(kSeItemFocus);
    }
    // A lone RIGHT from world 0 has already made the cursor 1, so it does not step twice. With
    // only world 0 open, the 1 set here wraps back to 0 below.
    if (buttonPressed(Button::DOWN | Button::RIGHT) && cursor == 0) {
        cursor = 1;
        playSoundEffect(kSeItemFocus);
    }
    lastWorld = lastWorldFor(cSaveData::storyProgress, cVexa::rewardStage);
    // With lastWorld 3, RIGHT from 3 gives 4 and lands on 0, while LEFT from 0 gives -1 and lands
    // on 3.
    if (cursor > lastWorld) cursor = 0;
    if (cursor < 0) cursor = lastWorld;
    if (buttonPressed(Button::ITEM)) enterWorld();
}

void cWorldSelectScreen::draw() {
    CSprite2D* batch = sheetBatch();
    CSprite2D::ClearBatch(batch);
    quad(0, 0, 640, 480, 0, 0, 640, 480);

    const WorldTile& tile = kTiles[worldOrZero(cursor)];
    frameX = tile.x;
    frameY = tile.y;
    const float fx = static_cast<float>(frameX);
    const float fy = static_cast<float>(frameY);
    quad(fx, fy, 120, 120, 762, 0, 120, 120);
    markerAngle = static_cast<uint16_t>(markerAngle + 300);
    drawSpriteRotated(kSheetSlot, RectF{884, 0, 61, 61}, RectF{fx + 60, fy + 60, 61, 61}, kDepth, markerAngle, 0, 0,
                      kOpaque);

    // These limits repeat those of lastWorldFor for worlds 3 to 5, so a change to one needs the
    // other.
    if (cSaveData::storyProgress < 2) lockPlate(3);
    if (cSaveData::storyProgress < 3) lockPlate(4);
    if (cSaveData::storyProgress < 4 || cVexa::rewardStage < 4) lockPlate(5);

    CSprite2D::UploadBatch(batch);
    if (!Luna3D::BeginScene()) return;
    Luna3D::SetBlendMode(1);
    CSprite2D::DrawBatch(batch);
    Luna3D::EndScene();
}

void cWorldSelectScreen::updateTransition() {
    if (!transitionActive) return;
    // The 60th call with the fade active falls through and switches scenes; the earlier 59 only
    // count.
    if (++transitionFrames < kTransitionFrames) return;
    transitionActive = false;
    transitionFrames = 0;
    cursor = worldOrZero(cStageState::world);
    cKobbel::stop();
    clearStageObjects();
    cCameraState::resetPan();
    releaseWorldSheets(cStageState::world);
    freeKeptWorldOwnSheets();  // the sheets of every world wait for the world chosen
    loadSprite(kSheetSlot, "img/system/worldselect.png", 600);
    currentScene = 4;
    // If this music is already the current one it plays on without a restart.
    if (currentBgmId == kBgmId) return;
    if (bgmHandle != LunaSound::kNone) LunaSound::Release(bgmHandle);
    bgmHandle = LunaSound::CreateFromFile("BGM/wselect.ogg", 1, 1, 0, 1);
    LunaSound::SetVolume(bgmHandle, static_cast<float>(cSaveData::bgmVolume), 0);
    LunaSound::PlayLooped(bgmHandle, -1, 0, 0);
    currentBgmId = kBgmId;
}

void cWorldSelectScreen::drawTransitionFade() {
    if (!transitionActive) return;
    // Runs from 5 at frame 0 to 241 at frame 59, the last one drawn. The value has to stay below
    // 256: a longer fade reaching frame 63 would give 257, and the shift would leave an alpha of
    // 1.
    const uint32_t alpha = static_cast<uint32_t>(4 * transitionFrames + 5);
    drawSprite(kFadeSlot, RectF{0, 0, 40, 40}, RectF{0, 0, 640, 480}, kDepth, (alpha << 24) | 0xFFFFFFu);
}
