/*
 * Runs the title picture, its four-entry menu and the file-select window laid over it. A step
 * draws first and reads the buttons afterwards, so a press shows in the next frame's picture. Menu
 * and window share one set of static fields: fileSelectOpen decides which of the two takes input,
 * and drawing the window also writes the chosen slot to cSaveData. The sheets and start positions
 * come from loadSprites, the slot summaries and music from enter. Choosing a slot releases the
 * sheets, so loadSprites has to run again before the title is next shown.
 */
#include "screens/title_screen.h"

#include <cstdio>

#include "frame/app_frame.h"
#include "frame/font.h"
#include "frame/scene_state.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "screens/options_screen.h"
#include "screens/records_screen.h"
#include "stage/game_scene.h"
#include "stage/save_data.h"
#include "stage/world_sheets.h"

// The plates start 80 pixels apart, so at 8 pixels a frame they arrive ten frames after one
// another.
int32_t cTitleScreen::plateX[4] = {660, 740, 820, 900};
int32_t cTitleScreen::windowWidth = 0;
int32_t cTitleScreen::windowHeight = 0;
int32_t cTitleScreen::backgroundSlide = 640;
int32_t cTitleScreen::fileCursor = 0;
uint8_t cTitleScreen::fileSelectOpen = 0;
int32_t cTitleScreen::openFrames = 0;
uint8_t cTitleScreen::deleteMode = 0;
int32_t cTitleScreen::logoX = -300;
int32_t cTitleScreen::logoY = 280;
int32_t cTitleScreen::menuCursor = 0;
int32_t cTitleScreen::blinkAlpha = 50;
uint8_t cTitleScreen::blinkFalling = 0;
uint8_t cTitleScreen::ufoRewardsComplete = 0;

namespace {

constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr int kTitleSheet = 0;
constexpr int kConfigSheet = 1;
constexpr int kTitleBgmId = 9;

// Sound-effect handles of the menus.
constexpr int kSeSave = 2;
constexpr int kSeItemFocus = 8;
constexpr int kSeItemWindow = 9;
constexpr int kSeMenuFocus = 11;
constexpr int kSeBomb = 19;

constexpr int32_t kWindowFullWidth = 594;
constexpr int32_t kWindowFullHeight = 382;
// Counting stops here; the value only has to be able to reach kFramesBeforeChoice.
constexpr int32_t kOpenFramesCap = 11;
constexpr int32_t kFramesBeforeChoice = 3;




CSprite2D* titleBatch() {
    if (spriteSlotTable.size() <= static_cast<size_t>(kTitleSheet)) return nullptr;
    return spriteSlotTable[kTitleSheet].sprite;
}

CFontSprite2D* gameFont() { return fontTable.empty() ? nullptr : fontTable[0]; }

// Takes the screen rectangle first and the sheet rectangle second, the reverse of drawSprite's
// order.
void quad(float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh, uint32_t argb = kOpaque) {
    drawSprite(kTitleSheet, RectF{sx, sy, sw, sh}, RectF{dx, dy, dw, dh}, kDepth, argb);
}

// The label of one slot: a new slot (and one that never left the first map) reads "NewData",
// a slot at the witch's house names it, any other shows its world and map.
void drawSlotLabel(int slot) {
    const int index = cSaveData::slotSummaryIndex(slot);
    const int world = cSaveData::slotWorld[index];
    const int map = cSaveData::slotMap[index];
    // Slots lie 189 pixels apart, as in drawFileSelect: labels at 80, 269 and 458 sit 33 pixels
    // inside the frames at 47, 236 and 425.
    const int x = 80 + 189 * slot;
    if ((world == 0 && map == 0) || (world == 1 && map == 1)) {
        drawText("NewData", x, 180, kDepth);
    } else if (world == 0 && map == 1) {
        drawText("ヴィメルの家", x, 180, kDepth);
    } else {
        char line[32];
        std::snprintf(line, sizeof line, "World　%u", static_cast<unsigned>(world));
        drawText(line, x, 180, kDepth);
        std::snprintf(line, sizeof line, "Stage　%u", static_cast<unsigned>(map));
        drawText(line, x, 220, kDepth);
    }
}

void drawFileSelect() {
    // The slot under the cursor is the one play would use. While the delete button has the
    // cursor the last slot stays chosen: a cursor value is no slot number.
    if (cTitleScreen::fileCursor >= 0 && cTitleScreen::fileCursor <= 2) cSaveData::slot = cTitleScreen::fileCursor;
    // From 0 the width passes 594 on the twentieth draw, when 600 is cut back to 594.
    cTitleScreen::windowWidth += 30;
    if (cTitleScreen::windowWidth > kWindowFullWidth) cTitleScreen::windowWidth = kWindowFullWidth;
    cTitleScreen::windowHeight += 15;
    if (cTitleScreen::windowHeight > kWindowFullHeight) cTitleScreen::windowHeight = kWindowFullHeight;
    // The source stays the full 594 wide while the target grows, so the picture starts squeezed
    // and stretches out.
    quad(20, 50, static_cast<float>(cTitleScreen::windowWidth), 382, 0, 480, 594, 382);
    // Slot frame and labels wait for the full width, but updateFileSelect does not: a slot can be
    // chosen while the window is still growing.
    if (cTitleScreen::windowWidth != kWindowFullWidth) return;

    const uint32_t frame = whiteAlpha(cTitleScreen::blinkAlpha);
    const int32_t cursor = cTitleScreen::fileCursor;
    if (cursor >= 0 && cursor <= 2) {
        const float sourceX = cTitleScreen::deleteMode ? 168.0f : 0.0f;
        quad(47.0f + 189.0f * static_cast<float>(cursor), 136, 168, 178, sourceX, 862, 168, 178, frame);
    } else if (cursor == cTitleScreen::kDeleteButton) {
        quad(425, 345, 168, 60, 336, 863, 168, 60, frame);
    }
    for (int slot = 0; slot < 3; ++slot) drawSlotLabel(slot);
}

// The file-select window's step; runs also in the frame the window opened.
void updateFileSelect() {
    int32_t& cursor = cTitleScreen::fileCursor;
    if (cTitleScreen::openFrames < kOpenFramesCap) ++cTitleScreen::openFrames;
    // LEFT and RIGHT are ignored on the delete button; a step from 10 would give a cursor that is
    // neither slot nor button.
    if (cursor < cTitleScreen::kDeleteButton) {
        if (buttonPressed(Button::RIGHT)) {
            ++cursor;
            playSoundEffect(kSeMenuFocus);
        }
        if (buttonPressed(Button::LEFT)) {
            --cursor;
            playSoundEffect(kSeMenuFocus);
        }
    }
    if (buttonPressed(Button::DOWN)) {
        cursor = cTitleScreen::kDeleteButton;
        cTitleScreen::openFrames = 0;
        playSoundEffect(kSeMenuFocus);
    }
    if (buttonPressed(Button::UP) && cursor == cTitleScreen::kDeleteButton) {
        cursor = 0;
        playSoundEffect(kSeMenuFocus);
    }
    // Only the exact value 3 wraps, since a test for anything above 2 would also catch the delete
    // button's 10.
    if (cursor == 3) cursor = 0;
    if (cursor < 0) cursor = 2;

    // The ITEM press that opens the window reaches this function in the same frame with openFrames
    // at 1, so the minimum of 3 keeps it from also loading slot 0. The result is taken once;
    // resetting openFrames further down does not change it in this frame.
    const bool ready = cTitleScreen::openFrames >= kFramesBeforeChoice;
    if (buttonPressed(Button::JUMP) && ready && !cTitleScreen::deleteMode) {
        cTitleScreen::fileSelectOpen = 0;
        cTitleScreen::menuCursor = 0;
        playSoundEffect(kSeMenuFocus);
    }
    if (buttonPressed(Button::ITEM) && ready && cursor < 4) {
        if (!cTitleScreen::deleteMode) {
            // loadSlot is given no slot number, so the choice has to be stored before the call.
            cSaveData::slot = cursor;
            playSoundEffect(kSeSave);
            releaseSprite(kTitleSheet);
            releaseSprite(kConfigSheet);
            cSaveData::loadSlot();
            loadWorldSheets();
            cGameScene::restartMap();
            currentScene = 6;
        } else {
            // Delete mode stays on after an erase, so further slots can be erased until UP or JUMP
            // ends it.
            playSoundEffect(kSeBomb);
            cSaveData::eraseSlot(cursor);
        }
    }
    // Stands after the test that closes the window. In the other order, one JUMP would leave
    // delete mode and close the window as well.
    if (cTitleScreen::deleteMode && buttonPressed(Button::UP | Button::JUMP)) {
        cTitleScreen::deleteMode = 0;
        cTitleScreen::openFrames = 0;
        playSoundEffect(kSeMenuFocus);
    }
    // Stands after the slot choice on purpose of order: it moves the cursor to 0 and turns delete
    // mode on, so placed earlier the same ITEM press could erase slot 0 at once.
    if (buttonPressed(Button::ITEM) && cursor == cTitleScreen::kDeleteButton) {
        cTitleScreen::deleteMode = 1;
        cTitleScreen::openFrames = 0;
        cursor = 0;
        playSoundEffect(kSeMenuFocus);
    }
}

void updateMenu() {
    int32_t& cursor = cTitleScreen::menuCursor;
    if (buttonPressed(Button::DOWN)) {
        ++cursor;
        playSoundEffect(kSeItemFocus);
    }
    if (buttonPressed(Button::UP)) {
        --cursor;
        playSoundEffect(kSeItemFocus);
    }
    if (cursor < 0) cursor = 3;
    if (cursor > 3) cursor = 0;
    if (!buttonPressed(Button::ITEM)) return;
    switch (cursor) {
        case 0:
            cTitleScreen::fileSelectOpen = 1;
            cTitleScreen::windowWidth = 0;
            cTitleScreen::openFrames = 0;
            cTitleScreen::fileCursor = 0;
            playSoundEffect(kSeItemWindow);
            break;
        case 1:
            cOptionsScreen::row = 0;
            currentScene = 1;
            playSoundEffect(kSeItemWindow);
            break;
        case 2:
            cRecordsScreen::frames = 0;
            cRecordsScreen::width = 0;
            cRecordsScreen::height = 0;
            currentScene = 3;
            playSoundEffect(kSeItemWindow);
            break;
        case 3:
            AppFrame::RequestExit();
            break;
        default:
            break;
    }
}

}  // namespace

void cTitleScreen::loadSprites() {
    loadSprite(kTitleSheet, "img/system/title.png", 600);
    loadSprite(kConfigSheet, "img/system/config.png", 600);
    // Puts background, plates and logo back to their starts, so the slide-in plays again after
    // each load.
    backgroundSlide = 640;
    plateX[0] = 660;
    plateX[1] = 740;
    plateX[2] = 820;
    plateX[3] = 900;
    logoX = -300;
    logoY = 280;
}

void cTitleScreen::enter() {
    menuCursor = 0;
    fileSelectOpen = 0;
    deleteMode = 0;
    openFrames = 0;
    cSaveData::readSlotHeaders();
    // Coming back with the title music still current leaves it playing without a restart.
    // Otherwise the old handle is released before it is overwritten, as bgmHandle holds the only
    // reference kept here.
    if (currentBgmId == kTitleBgmId) return;
    if (bgmHandle != LunaSound::kNone) LunaSound::Release(bgmHandle);
    bgmHandle = LunaSound::CreateFromFile("BGM/title.ogg", 1, 1, 0, 1);
    LunaSound::SetVolume(bgmHandle, static_cast<float>(cSaveData::bgmVolume), 0);
    LunaSound::PlayLooped(bgmHandle, -1, 0, 0);
    currentBgmId = kTitleBgmId;
}

void cTitleScreen::update() {
    draw();
    if (blinkFalling)
        blinkAlpha -= 5;
    else
        blinkAlpha += 5;
    // After the first rise from 50, the alpha swings between 70 and 240 in steps of 5, 34 frames
    // each way.
    if (blinkAlpha < 71) blinkFalling = 0;
    if (blinkAlpha >= 240) blinkFalling = 1;
    if (!fileSelectOpen) updateMenu();
    if (fileSelectOpen) updateFileSelect();
}

void cTitleScreen::draw() {
    CSprite2D* batch = titleBatch();
    CFontSprite2D* font = gameFont();
    CSprite2D::ClearBatch(batch);
    if (font) font->BeginText(0);

    if (backgroundSlide < 640) backgroundSlide += 8;
    // The logo stops at the first step past its limit: from -300 it ends at 20 after 64 frames, or
    // with the rewards complete at 302 after 86.
    if (ufoRewardsComplete) {
        if (logoX < 300) logoX += 7;
        logoY = 30;
    } else {
        if (logoX < 20) logoX += 5;
        logoY = 280;
    }
    quad(0, 0, 640, 480, static_cast<float>(backgroundSlide), ufoRewardsComplete ? 1041.0f : 0.0f, 640, 480);

    // Both loops run before drawing. A resting plate goes from 404 to 396 here and back to 404
    // below, so it is drawn at 404. The selected one slides on from 396 to 316, where the test
    // against 320 stops it.
    for (int32_t& x : plateX) {
        if (x > 400) x -= 8;
    }
    for (int i = 0; i < 4; ++i) {
        int32_t& x = plateX[i];
        if (i == menuCursor) {
            if (x > 320 && x < 400) x -= 8;
        } else if (x < 400) {
            x += 8;
        }
    }
    for (int i = 0; i < 4; ++i)
        quad(static_cast<float>(plateX[i]), 200.0f + 70.0f * i, 172, 45, 1280, 45.0f * i, 172, 45);

    quad(static_cast<float>(logoX), static_cast<float>(logoY), 294, 171, 1453, 40, 294, 171);
    quad(230, 205.0f + 68.0f * static_cast<float>(menuCursor), 59, 39, 1540, 0, 59, 39);

    if (fileSelectOpen) drawFileSelect();

    // The batch is complete only now, after the window's quads. Text is rendered after the batch
    // so that the slot labels lie on top of the window.
    CSprite2D::UploadBatch(batch);
    if (font) font->EndText();
    if (!Luna3D::BeginScene()) return;
    Luna3D::SetBlendMode(1);
    CSprite2D::DrawBatch(batch);
    if (font) font->RenderText();
    Luna3D::EndScene();
}
