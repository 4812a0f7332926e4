#include "screens/options_screen.h"

#include <cstdio>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/save_data.h"

int32_t cOptionsScreen::row = 0;
uint16_t cOptionsScreen::cursorAngle = 0;
int32_t cOptionsScreen::ornamentAngle = 0;

namespace {

constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr uint32_t kOrnamentColour = 0xFAFFFFFFu;
constexpr int kTitleSheet = 0;
constexpr int kConfigSheet = 1;

constexpr int kSeKeyGet = 6;  // also the sample of the effect volume
constexpr int kSeItemFocus = 8;
constexpr int kSeItemWindow = 9;

constexpr int kRowMusic = 0;
constexpr int kRowEffects = 1;
constexpr int kRowKeyConfig = 2;
constexpr int kRowFilter = 3;
constexpr int kRowBack = 4;
constexpr int kRowCount = 5;

constexpr int32_t kTurn = 65536;
constexpr int kPlaySecondsCap = 3599999;  // where the main loop's play clock stops

bool pressed(uint16_t button) { return (cInputState::pressed & button) != 0; }

void playSe(int index) { LunaSound::Play(seHandleTable[index], 0); }

// LEFT and RIGHT on a volume row: steps of 10 within 0 to 100. A value off the grid (from the
// save file) stays off it until it meets a limit. Returns whether either key was pressed.
bool stepVolume(int& volume) {
    const bool left = pressed(Button::LEFT), right = pressed(Button::RIGHT);
    if (left && volume >= 10) volume -= 10;
    if (right && volume < 91) volume += 10;
    return left || right;
}

void setTextureFilter(uint8_t on) {
    cSaveData::textureFilter = on;
    Luna3D::SetTextureFilter(on != 0);
    playSe(kSeKeyGet);
}

void leaveToTitle() {
    playSe(kSeItemWindow);
    applySeVolume();
    // The title slides its picture back in from here.
    for (int i = 0; i < 4; ++i) cTitleScreen::plateX[i] = 1100 + 80 * i - cTitleScreen::backgroundSlide;
    cTitleScreen::logoX = -300;
    currentScene = 0;
}

void titleQuad(float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh) {
    drawSprite(kTitleSheet, RectF{sx, sy, sw, sh}, RectF{dx, dy, dw, dh}, kDepth, kOpaque);
}

void configQuad(float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh) {
    drawSprite(kConfigSheet, RectF{sx, sy, sw, sh}, RectF{dx, dy, dw, dh}, kDepth, kOpaque);
}

// A volume as three digits from the digit row at the top of the config sheet.
void drawVolume(int volume, float y) {
    const int digits[3] = {volume / 100 % 10, volume / 10 % 10, volume % 10};
    for (int i = 0; i < 3; ++i)
        configQuad(230.0f + 17.0f * i, y, 15, 26, 640.0f + 15.0f * static_cast<float>(digits[i]), 0, 15, 26);
}

void drawPlayTime() {
    const std::string text = formatPlayTime(cSaveData::playSeconds);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const int cell = (c >= '0' && c <= '9') ? c - '0' : 10;
        configQuad(400.0f + 25.0f * static_cast<float>(i), 400, 20, 28, 640.0f + 20.0f * static_cast<float>(cell), 480,
                   20, 28);
    }
}

CSprite2D* batchOf(int slot) {
    if (spriteSlotTable.size() <= static_cast<size_t>(slot)) return nullptr;
    return spriteSlotTable[slot].sprite;
}

}  // namespace

std::string formatPlayTime(int seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds > kPlaySecondsCap) seconds = kPlaySecondsCap;
    // Room for any int, though the clamp above keeps it to nine characters.
    char text[48];
    std::snprintf(text, sizeof text, "%03d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void cOptionsScreen::update() {
    draw();

    if (pressed(Button::DOWN)) {
        ++row;
        playSe(kSeItemFocus);
    }
    if (pressed(Button::UP)) {
        --row;
        playSe(kSeItemFocus);
    }
    if (row >= kRowCount) row = 0;
    if (row < 0) row = kRowCount - 1;

    switch (row) {
        case kRowMusic:
            if (stepVolume(cSaveData::bgmVolume)) LunaSound::SetVolume(bgmHandle, static_cast<float>(cSaveData::bgmVolume), 0);
            break;
        case kRowEffects:
            // Only the sample takes the new volume now; the others when the screen is left.
            if (stepVolume(cSaveData::seVolume)) {
                LunaSound::SetVolume(seHandleTable[kSeKeyGet], static_cast<float>(cSaveData::seVolume), 0);
                playSe(kSeKeyGet);
            }
            break;
        case kRowKeyConfig:
            if (pressed(Button::ITEM)) {
                playSe(kSeItemWindow);
                currentScene = 2;
            }
            break;
        case kRowFilter:
            // With both keys in one frame the filter ends on.
            if (pressed(Button::LEFT)) setTextureFilter(0);
            if (pressed(Button::RIGHT)) setTextureFilter(1);
            break;
        default:
            break;
    }

    if ((row == kRowBack && pressed(Button::ITEM)) || pressed(Button::JUMP)) leaveToTitle();
}

void cOptionsScreen::draw() {
    CSprite2D* titleBatch = batchOf(kTitleSheet);
    CSprite2D* configBatch = batchOf(kConfigSheet);
    CSprite2D::ClearBatch(titleBatch);
    CSprite2D::ClearBatch(configBatch);

    int32_t& slide = cTitleScreen::backgroundSlide;
    if (slide > 0) slide -= 8;
    titleQuad(0, 0, 640, 480, static_cast<float>(slide), cTitleScreen::ufoRewardsComplete ? 1041.0f : 0.0f, 640, 480);

    // The angle wraps to the same picture at a whole turn, and never reaches it.
    ornamentAngle += 50;
    if (ornamentAngle >= kTurn) ornamentAngle -= kTurn;
    drawSpriteRotated(kTitleSheet, RectF{594, 481, 444, 444},
                      RectF{static_cast<float>(-slide - 200), -190, 444, 444}, kDepth, ornamentAngle, 0, 0,
                      kOrnamentColour);

    configQuad(100, 120, 240, 270, 640, 25, 240, 270);
    drawVolume(cSaveData::bgmVolume, 124);
    drawVolume(cSaveData::seVolume, 182);
    if (cSaveData::textureFilter)
        configQuad(280, 300, 58, 38, 640, 324, 58, 38);
    else
        configQuad(280, 300, 58, 38, 748, 324, 58, 38);

    cursorAngle = static_cast<uint16_t>(cursorAngle + 300);
    drawSpriteRotated(kConfigSheet, RectF{880, 25, 124, 124},
                      RectF{40, 94.0f + 60.0f * static_cast<float>(row), 80, 80}, kDepth, cursorAngle, 0, 0, kOpaque);

    drawPlayTime();

    CSprite2D::UploadBatch(titleBatch);
    CSprite2D::UploadBatch(configBatch);
    if (!Luna3D::BeginScene()) return;
    Luna3D::SetBlendMode(1);
    CSprite2D::DrawBatch(titleBatch);
    CSprite2D::DrawBatch(configBatch);
    Luna3D::EndScene();
}
