// The HUD, the tool selection with CHANGEF/CHANGEB and the item window.
#include <cstdio>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/sound.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kSystemSheet = 9;
constexpr int kItemWindowSheet = 12;
constexpr int kSeItemFocus = 8;
constexpr int kSeItemWindow = 9;
constexpr int kExtraWorld = 5;


// The first four numbers are the source rectangle on the sheet, the next four the target on the
// screen; windowQuad uses the same order.
void hudQuad(float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh,
             uint32_t argb = 0xFFFFFFFFu) {
    drawSprite(kSystemSheet, RectF{sx, sy, sw, sh}, RectF{dx, dy, dw, dh}, kDepth, argb);
}

void windowQuad(float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh,
                uint32_t argb = 0xFFFFFFFFu) {
    drawSprite(kItemWindowSheet, RectF{sx, sy, sw, sh}, RectF{dx, dy, dw, dh}, kDepth, argb);
}

void printNumber(const char* format, int value, int x, int y) {
    // The longest int takes 11 characters and a terminator, so 24 bytes are enough for a plain %d.
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    drawText(text, x, y, kDepth);
}

// The energy a tool needs before its bar turns to the warning colour.
bool energyAboveNeed(int tool, float energy) {
    switch (tool) {
    case 0: return energy > 40.0f;
    case 1: return energy > 5.0f;
    case 2: return energy > 20.0f;
    case 3:
    case 4: return energy > 50.0f;
    case 5: return energy > 0.0f;
    case 6: return energy > 40.0f;
    case 7: return energy > 20.0f;
    default: return false;
    }
}

// The owned flag of a selectable tool: the extra-world set in world 5 (its return item too),
// the normal set elsewhere.
bool owned(int tool) {
    if (tool < 0 || tool > 9) return false;
    const uint8_t* flags = cStageState::world == kExtraWorld ? cSaveData::extraToolOwned : cSaveData::toolOwned;
    return flags[tool] != 0;
}

// What the window lets the player choose: tools 0 to 7 by the world's set, 8 and 9 by the normal flags.
bool choosable(int tool) {
    if (tool < 0 || tool > 9) return false;
    if (tool >= 8) return cSaveData::toolOwned[tool] != 0;
    return owned(tool);
}

// Steps to the next owned tool among 0 to 7; tools 8 and 9 can be picked only in the window.
// Owning 0, 2 and 5 outside the extra world, 2 goes to 5, and 5 finds neither 6 nor 7 and returns
// 0.
int cycleForward(int tool) {
    int t = tool + 1;
    if (t >= 9) t = 0;
    for (int i = t; i <= 7; ++i) {
        if (owned(i)) return i;
    }
    if (cStageState::world != kExtraWorld) return 0;
    // In the extra world tool 0 may be missing, so the search wraps and takes the first owned
    // tool.
    for (int i = 0; i <= 7; ++i) {
        if (owned(i)) return i;
    }
    return 0;
}

// Mirrors cycleForward. Owning 0, 2 and 5 outside the extra world, 0 becomes -1, then 7, and the
// loop stops at 5; from 2 it tries 1, finds nothing and returns 0.
int cycleBackward(int tool) {
    int t = tool - 1;
    if (t == -1 || t == 8) t = 7;
    if (t == 9) t = owned(9) ? 9 : 0;
    // The loop below stops at 1, so tool 0 is settled here: if it is not owned, the search
    // restarts from 7.
    if (t == 0) t = owned(0) ? 0 : 7;
    for (int i = t; i >= 1; --i) {
        if (owned(i)) return i;
    }
    if (cStageState::world != kExtraWorld) return 0;
    if (owned(0)) return 0;
    for (int i = 7; i >= 2; --i) {
        if (owned(i)) return i;
    }
    return 7;
}

}  // namespace

void cGameScene::drawHud() {
    const int world = cStageState::world;
    // As bossPhase rises the HUD goes in steps: this counter at 1, the energy bar and life at 2,
    // the frame and most tool pictures at 4.
    if (!(world == 4 && cStageState::map >= 18) && bossPhase < 1) {
        hudQuad(0, 195, 48, 27, 530, 5, 48, 27);
        char text[24];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(cKobbel::mushrooms));
        drawText(text, 580, 9, kDepth);
    }

    // Moves the bar's alpha back and forth by 4. The turn comes after the limit is passed: 150
    // climbs to 242, then falls to 146 and rises again, always within a byte.
    if (hudPulseFalling == 0) {
        hudPulse += 4;
        if (hudPulse > 240) hudPulseFalling = 1;
    } else {
        hudPulse -= 4;
        if (hudPulse < 150) hudPulseFalling = 0;
    }

    // A loss drains the bar by 5 per frame, while a gain shows at once. With length 100 and energy
    // 62 it goes 95, 90 and so on to 65; the next step gives 60, which the second test lifts to
    // 62.
    if (cKobbel::energy < static_cast<float>(hudEnergyLength)) hudEnergyLength -= 5;
    if (static_cast<float>(hudEnergyLength) <= cKobbel::energy) hudEnergyLength = static_cast<int32_t>(cKobbel::energy);

    // The sheet holds the normal bar at x 0 and the warning bar at x 300; shooter mode uses the
    // normal one whatever the energy.
    const float barX = shooterMode != 0 || energyAboveNeed(cKobbel::currentTool, cKobbel::energy) ? 0.0f : 300.0f;
    const float length = static_cast<float>(hudEnergyLength);
    if (bossPhase < 2) hudQuad(barX, 185, length, 10, 73, 54, length, 10, whiteAlpha(hudPulse));
    if (bossPhase < 4) hudQuad(0, 113, 218, 72, 5, 7, 218, 72);
    if (bossPhase < 2) {
        const float e = cKobbel::maxEnergy;
        if (e <= 150.0f) {
            hudQuad(368, 158, 2, 15, 223, 52, 2, 15);
        } else {
            // The bar starts at x 73, so its end at 150 energy is 223. For a maximum of 200, grow
            // is 50: the piece is 52 wide, taken from source x 318, and ends at 275, just behind a
            // full bar.
            const float grow = e - 150.0f;
            hudQuad(368.0f - grow, 158, grow + 2.0f, 15, 223, 52, grow + 2.0f, 15);
        }
    }

    const int tool = cKobbel::currentTool;
    if (tool >= 0 && tool <= 10 && bossPhase < 4) {
        hudQuad(68.0f * static_cast<float>(tool), 0, 68, 68, 7, 9, 68, 68);
    } else if (tool == 12) {
        // Tool 12 shares the picture of tool 10 (68 * 10 = 680) and, unlike tools 0 to 10, keeps
        // it at bossPhase 4 and above.
        hudQuad(680, 0, 68, 68, 7, 9, 68, 68);
    }

    if (bossPhase < 2) {
        // The holders for the maximum are queued first and the filled ones for the current life
        // after them, 28 pixels apart: the third holder is at x 206.
        for (int i = 0; i < cKobbel::maxLife; ++i) {
            hudQuad(24, 88, 25, 25, 150.0f + 28.0f * static_cast<float>(i), 5, 25, 25, whiteAlpha(220));
        }
        for (int i = 0; i < cKobbel::life; ++i) {
            hudQuad(0, 88, 24, 24, 151.0f + 28.0f * static_cast<float>(i), 5, 24, 24);
        }
    }
}

void cGameScene::updateToolSelect() {
    // The else keeps one call from opening and closing the window. After opening, the same call
    // goes on to the cursor code below.
    if (buttonPressed(Button::IWINDOW) && itemWindowOpen == 0) {
        itemWindowOpen = 1;
        playSoundEffect(kSeItemWindow);
        windowCursor = cKobbel::currentTool;
    } else if (buttonPressed(Button::JUMP) && itemWindowOpen == 1) {
        itemWindowOpen = 0;
        playSoundEffect(kSeItemFocus);
    }

    if (itemWindowOpen == 0) {
        if (cKobbel::currentTool <= 10 && cKobbel::toolBusy == 0) {
            if (buttonPressed(Button::CHANGEF)) {
                playSoundEffect(kSeItemFocus);
                cKobbel::currentTool = cycleForward(cKobbel::currentTool);
            }
            if (buttonPressed(Button::CHANGEB)) {
                playSoundEffect(kSeItemFocus);
                cKobbel::currentTool = cycleBackward(cKobbel::currentTool);
            }
        }
        return;
    }

    // A frame in which ITEM is pressed does not move the cursor, so the tool chosen is the one
    // that was highlighted.
    if (cKobbel::currentTool <= 10 && !buttonPressed(Button::ITEM)) {
        if (buttonPressed(Button::DOWN)) {
            playSoundEffect(kSeItemFocus);
            ++windowCursor;
            // The cursor stays in its column of five: 4 becomes 5 and wraps to 0, 9 becomes 10 and
            // wraps to 5. In the other order 10 would become 5 and then 0.
            if (windowCursor == 5) windowCursor = 0;
            if (windowCursor == 10) windowCursor = 5;
        }
        if (buttonPressed(Button::UP)) {
            playSoundEffect(kSeItemFocus);
            --windowCursor;
            // This test must precede the one for -1; otherwise moving up from 0 would give -1,
            // then 4, then 9, in the wrong column.
            if (windowCursor == 4) windowCursor = 9;
            if (windowCursor == -1) windowCursor = 4;
        }
        if (buttonPressed(Button::LEFT) || buttonPressed(Button::RIGHT)) {
            playSoundEffect(kSeItemFocus);
            // Either direction switches to the same row of the other column, 2 to 7 or 7 to 2.
            windowCursor += windowCursor < 5 ? 5 : -5;
        }
    }
    // An entry that is not owned is ignored and the window stays open.
    if (buttonPressed(Button::ITEM) && choosable(windowCursor)) {
        cKobbel::currentTool = windowCursor;
        itemWindowOpen = 0;
        playSoundEffect(kSeItemWindow);
    }
}

void cGameScene::drawItemWindow() {
    if (itemWindowOpen == 0) return;

    ++windowFrame;
    const int32_t f = windowFrame;
    if (f < 144) {
        windowQuad(0, 655.0f + static_cast<float>(f), 390, 400, 250, 40, 390, 400);
    } else if (f <= 544) {
        const float ff = static_cast<float>(f);
        // The 544-high backdrop scrolls through a 400-high view, so from 144 on it is drawn in two
        // parts. At f 244 the last 300 rows go to y 40 and the first 100 rows follow at y 340.
        windowQuad(0, ff + 655.0f, 390, 544.0f - ff, 250, 40, 390, 544.0f - ff);
        windowQuad(0, 655, 390, ff - 144.0f, 250, 584.0f - ff, 390, ff - 144.0f);
    }
    // Frame 544 shows the picture from its first row again, just as 0 would, so the restart makes
    // no jump.
    if (windowFrame > 543) windowFrame = 0;

    windowQuad(0, 0, 640, 400, 0, 40, 640, 400);

    for (int i = 0; i <= 7; ++i) {
        if (!owned(i)) continue;
        // Tools 0 to 4 fill the left column and 5 to 7 the top of the right one; 8 and 9 continue
        // it below at 90 + 51 * 3 = 243 and 294.
        if (i <= 4) {
            const float row = 51.0f * static_cast<float>(i);
            windowQuad(348, 400.0f + row, 245, 51, 80, 90.0f + row, 245, 51);
        } else {
            const float row = 51.0f * static_cast<float>(i - 5);
            windowQuad(591, 400.0f + row, 245, 51, 325, 90.0f + row, 245, 51);
        }
    }
    if (cSaveData::toolOwned[8] != 0) {
        windowQuad(591, 553, 245, 51, 325, 243, 245, 51);
        printNumber("%d", cSaveData::healItemCount, 540, 253);
    }
    if (cSaveData::toolOwned[9] != 0) {
        windowQuad(591, 604, 245, 51, 325, 294, 245, 51);
        printNumber("%d", cSaveData::returnItemCount, 540, 304);
    }

    const int c = windowCursor;
    if (c < 5) {
        windowQuad(640, 0, 100, 30, 0, 100.0f + 50.0f * static_cast<float>(c), 100, 30);
    } else {
        // Subtracting 150 brings tool 5 back to the top row: 50 * 5 - 150 = 100, the same height
        // as tool 0.
        windowQuad(640, 0, 100, 30, 320, 50.0f * static_cast<float>(c) - 150.0f, 100, 30);
    }

    // The mask keeps the remainder, so 65400 goes on to 64 and the turning stays even; a turn
    // takes about 328 frames.
    markerAngle = (markerAngle + 200) & 0xFFFF;  // one turn every 65536 units
    const int t = cKobbel::currentTool;
    const RectF marker = t <= 4 ? RectF{250, 90.0f + 48.0f * static_cast<float>(t), 50, 50}
                                : RectF{570, 48.0f * static_cast<float>(t) - 150.0f, 50, 50};
    drawSpriteRotated(kItemWindowSheet, RectF{0, 458, 50, 50}, marker, kDepth, markerAngle, 0, 0,
                      whiteAlpha(240));

    textScroll += 0.5f;
    const float s = textScroll;
    // A 67-high strip that moves down half a pixel per frame and re-enters at the top. At s 20 its
    // first 47 rows are at y 372 and its last 20 rows at y 352.
    windowQuad(0, s + 508.0f, 345, 67.0f - s, 31, s + 352.0f, 345, 67.0f - s);
    windowQuad(0, 575.0f - s, 345, s, 31, 352, 345, s);
    if (textScroll >= 67.0f) textScroll = 0.0f;

    windowQuad(0, 575, 347, 80, 30, 345, 347, 80);
    if (c >= 0 && c <= 9 && cSaveData::toolOwned[c] != 0) {
        windowQuad(392, 658.0f + 66.0f * static_cast<float>(c), 345, 66, 32, 350, 345, 66);
    }

    const int world = cStageState::world;
    // Keys are counted per world from 1, so world 0 has no entry and must not reach the index
    // world - 1.
    if (world >= 1 && world <= 5) {
        windowQuad(836, 400, 75, 49, 390, 360, 75, 49);
        printNumber("%d", cSaveData::keyCount[world - 1], 470, 370);
    }
    windowQuad(836, 449, 43, 27, 510, 365, 43, 27);
    windowQuad(885, 414, 23, 23, 555, 373, 23, 23);
    printNumber("%d", cKobbel::ufoCount, 585, 370);
}
