// The pause menu with its map view, the game-over screen and the retry from the save.
#include <iterator>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kSystemSheet = 9;
constexpr int kMapNameSheet = 15;
constexpr int kMapViewSheet = 26;
constexpr int kExtraMapViewSheet = 27;
constexpr int kSeMenu = 10;
constexpr int kSeMenuFocus = 11;
constexpr int kEscapeKey = 1;  // DirectInput scan code
constexpr int kShooterTool = 12;

// The two stripe layers' scroll offsets of the pause screen.
int32_t stripeOffset1 = 0;
int32_t stripeOffset2 = 0;


void quad(int slot, RectF src, RectF dst, uint32_t argb = 0xFFFFFFFFu) { drawSprite(slot, src, dst, kDepth, argb); }

// The screen pixel of the marker's centre when the player's map position adds nothing. A map's
// index in its table is its number minus one.
struct BasePoint {
    int x, y;
};
const BasePoint kWorld1Points[] = {{192, 300}, {268, 300}, {340, 300}, {130, 300}, {419, 300}, {486, 300}};
const BasePoint kWorld2Points[] = {{179, 346}, {242, 346}, {297, 346}, {142, 346}, {117, 346}, {290, 300},
                                   {252, 300}, {161, 303}, {100, 300}, {278, 260}, {194, 260}, {114, 260}};
const BasePoint kWorld3Points[] = {{80, 337},  {122, 337}, {41, 337},  {79, 300},  {79, 208},
                                   {123, 246}, {41, 246},  {124, 209}, {41, 209},  {173, 353},
                                   {172, 230}, {207, 230}, {250, 230}, {226, 217}};
const BasePoint kWorld4Points[] = {{178, 198}, {135, 198}, {91, 198},  {48, 198},  {48, 239},  {91, 239},
                                   {135, 239}, {178, 239}, {48, 284},  {91, 284},  {135, 284}, {178, 284},
                                   {63, 328},  {63, 361},  {178, 328}, {178, 361}, {91, 328},  {132, 419}};
const BasePoint kWorld5Points[] = {{139, 374}, {95, 374},  {30, 338},  {234, 374}, {30, 257},
                                   {30, 207},  {131, 207}, {234, 207}, {256, 256}, {233, 323},
                                   {97, 256},  {184, 256}, {94, 301},  {143, 330}, {184, 301},
                                   {323, 207}, {323, 270}, {323, 334}, {165, 317}};

// One world's source rectangles, label position and base points. pointCount must match points, as
// drawWorldMap uses it to bound the map index.
struct WorldView {
    int slot;
    RectF view;
    int markerSlot;
    RectF marker;
    RectF label;
    float labelX, labelY;
    const BasePoint* points;
    int pointCount;
};

const WorldView kWorldViews[] = {
    {kMapViewSheet, {32, 800, 403, 39}, kMapViewSheet, {0, 805, 32, 32}, {642, 191, 253, 27}, 30, 210,
     kWorld1Points, static_cast<int>(std::size(kWorld1Points))},
    {kMapViewSheet, {0, 839, 244, 125}, kMapViewSheet, {0, 805, 32, 32}, {642, 218, 253, 27}, 30, 210,
     kWorld2Points, static_cast<int>(std::size(kWorld2Points))},
    {kMapViewSheet, {436, 801, 245, 223}, kMapViewSheet, {0, 805, 32, 32}, {642, 245, 253, 27}, 340, 220,
     kWorld3Points, static_cast<int>(std::size(kWorld3Points))},
    {kMapViewSheet, {681, 801, 179, 222}, kMapViewSheet, {0, 805, 32, 32}, {642, 272, 253, 27}, 340, 220,
     kWorld4Points, static_cast<int>(std::size(kWorld4Points))},
    {kExtraMapViewSheet, {0, 0, 347, 207}, kExtraMapViewSheet, {355, 1, 32, 32}, {642, 299, 253, 27}, 394, 220,
     kWorld5Points, static_cast<int>(std::size(kWorld5Points))},
};
// Top-left screen corner of each view, in the order of kWorldViews, since both are indexed by
// world - 1.
const float kViewPositions[][2] = {{130, 300}, {100, 260}, {40, 197}, {40, 197}, {30, 207}};

// The map view, the player's marker and the world's label.
void drawWorldMap() {
    const int world = cStageState::world;
    const int map = cStageState::map;
    // Keeps world - 1 inside the five table entries.
    if (world < 1 || world > 5) return;
    if (world == 4 && cGameScene::shooterMode != 0) return;
    const WorldView& v = kWorldViews[world - 1];
    quad(v.slot, v.view, RectF{kViewPositions[world - 1][0], kViewPositions[world - 1][1], v.view.w, v.view.h});

    // Maps without a base point (3_15, 4_19, 4_20, 5_20) show no marker.
    if (map >= 1 && map <= v.pointCount) {
        const BasePoint& b = v.points[map - 1];
        float mx = static_cast<float>(b.x) - 16.0f;
        float my = static_cast<float>(b.y) - 16.0f;
        const bool fixedMarker = (world == 3 && map == 14) || (world == 4 && map == 18) || (world == 5 && map == 19);
        if (!fixedMarker) {
            // One view pixel stands for 60 map pixels. On map 1 of world 1, a player at x 1200
            // adds 20 to 192 - 16, so the marker's left edge lies at 196.
            mx += cKobbel::x / 60.0f;
            my += cKobbel::y / 60.0f;
        }
        quad(v.markerSlot, v.marker, RectF{mx, my, 32, 32}, whiteAlpha(cGameScene::pauseBlink));
    }
    quad(kMapViewSheet, v.label, RectF{v.labelX, v.labelY, 253, 27});
}

void drawMapName() {
    const int world = cStageState::world;
    if (world == 4 && cGameScene::shooterMode != 0) return;
    RectF cell = mapNameCell(world, cStageState::map);
    cell.h = 78;
    float x = 350, y = 220;
    if (world == 3 || world == 4) y = 320;
    if (world == 5) {
        x = 360;
        y = 320;
    }
    quad(kMapNameSheet, cell, RectF{x, y, 244, 78});
}

}  // namespace

// Runs in order: open, close, then input for either the menu or the confirmation. MENU serves for
// both opening and closing, and pauseTimer tells the two apart.
void cGameScene::updatePauseMenu() {
    const bool menuPressed = buttonPressed(Button::MENU);
    // Held Escape opens it again every frame, which keeps it on its first row.
    if ((menuPressed || LunaInput::IsKeyDown(kEscapeKey)) && cStageState::changeRequested == 0 &&
        !cWorldSelectScreen::transitionActive) {
        pauseRow = 0;
        pauseOpen = 1;
        if (pauseTimer == 0) playSoundEffect(kSeMenu);
        confirmTimer = 0;
    }
    // The opening press finds pauseTimer at 0, so the test for more than 2 keeps it from closing
    // the menu in the same call.
    if (menuPressed && (pauseOpen == 1 || confirmOpen == 1) && pauseTimer > 2) {
        pauseOpen = 0;
        confirmOpen = 0;
        pauseTimer = 0;
    }
    if (pauseOpen == 0) return;

    if (confirmOpen == 0) {
        // drawPauseMenu advances this timer too, earlier in each frame. It stands at 1 after the
        // opening frame, then 3, 5, 7 and 9; from 10 on only the drawing counts it, up to 15.
        if (pauseTimer < 10) ++pauseTimer;
        if (buttonPressed(Button::DOWN)) {
            ++pauseRow;
            playSoundEffect(kSeMenuFocus);
        }
        if (buttonPressed(Button::UP)) {
            --pauseRow;
            playSoundEffect(kSeMenuFocus);
        }
        if (pauseRow > 2) pauseRow = 0;
        if (pauseRow < 0) pauseRow = 2;
        if (buttonPressed(Button::ITEM)) {
            if (pauseRow == 0) {
                pauseOpen = 0;
                pauseTimer = 0;
            } else if (pauseRow == 1) {
                // Without a save there is nothing to retry, so the confirmation stays closed and
                // only the focus sound plays.
                if (cSaveData::saveCount > 0) {
                    confirmOpen = 1;
                    // The cursor starts on the refusing row, so a second hasty ITEM press does not
                    // give up the current play.
                    confirmRow = 1;
                } else {
                    playSoundEffect(kSeMenuFocus);
                }
            } else {
                confirmOpen = 1;
                confirmRow = 1;
            }
        }
        return;
    }

    // drawPauseMenu counts confirmTimer up from the 0 set at opening, so the window ignores input
    // for its first two frames. Held Escape zeroes it every frame and so blocks the answer.
    if (confirmOpen == 0 || confirmTimer <= 2) return;
    if (buttonPressed(Button::DOWN)) {
        ++confirmRow;
        playSoundEffect(kSeMenuFocus);
    }
    if (buttonPressed(Button::UP)) {
        --confirmRow;
        playSoundEffect(kSeMenuFocus);
    }
    if (confirmRow > 1) confirmRow = 0;
    if (confirmRow < 0) confirmRow = 1;
    if (buttonPressed(Button::ITEM)) {
        if (confirmRow == 0) {
            if (pauseRow == 1) {
                // The menu is closed before the reload, so its flags do not carry into the
                // restarted map.
                confirmOpen = 0;
                pauseOpen = 0;
                pauseTimer = 0;
                retryFromSave();
            } else if (pauseRow == 2) {
                returnToTitle();
            }
        } else {
            // Refusing closes the whole menu rather than going back to its rows. The confirmation
            // thus opens once per opening of the menu at most, and confirmTimer needs its reset
            // only there.
            confirmOpen = 0;
            pauseOpen = 0;
            pauseTimer = 0;
        }
    } else if (buttonPressed(Button::JUMP)) {
        confirmOpen = 0;
        pauseOpen = 0;
        pauseTimer = 0;
    }
}

// Besides queuing quads, this advances the timers, stripes and blink, and updatePauseMenu reads
// the timers. A second call in a frame would speed up the animation and the input delays.
void cGameScene::drawPauseMenu() {
    if (pauseOpen == 1) {
        ++pauseFrame;
        // The wrap falls on an even number, so the every-second-frame rhythm below runs on
        // unbroken.
        if (pauseFrame % 1000 == 0) pauseFrame = 0;
        if (pauseFrame % 2 == 0) {
            ++stripeOffset1;
            if (stripeOffset1 >= 640) stripeOffset1 = 0;
        }
        // stripeOffset1 keeps each value for two frames, so this passes on two frames in eight:
        // the second layer moves 2 pixels while the first moves 4.
        if (stripeOffset1 % 4 == 0) {
            ++stripeOffset2;
            if (stripeOffset2 >= 640) stripeOffset2 = 0;
        }
        const float s1 = static_cast<float>(stripeOffset1);
        const float s2 = static_cast<float>(stripeOffset2);
        quad(kMapViewSheet, RectF{0, 0, 640, 400}, RectF{s1, 40, 640, 400}, whiteAlpha(150));
        // A second copy one screen width to the left fills the gap the first leaves as it slides
        // right.
        quad(kMapViewSheet, RectF{0, 0, 640, 400}, RectF{s1 - 640.0f, 40, 640, 400}, whiteAlpha(150));
        quad(kMapViewSheet, RectF{0, 400, 640, 400}, RectF{s2, 40, 640, 400}, whiteAlpha(20));
        quad(kMapViewSheet, RectF{0, 400, 640, 400}, RectF{s2 - 639.0f, 40, 640, 400}, whiteAlpha(20));

        quad(kMapViewSheet, RectF{643, 523, 300, 110}, RectF{20, 200, 600, 220});

        if (pauseBlinkFalling == 0) {
            // Climbs 9 a frame and is clamped to 255 on the 29th step from 0 (28 steps give 252),
            // then falls the same way. The map marker and the row highlights share this pulse.
            pauseBlink += 9;
            if (pauseBlink >= 255) {
                pauseBlink = 255;
                pauseBlinkFalling = 1;
            }
        } else {
            pauseBlink -= 9;
            if (pauseBlink <= 0) {
                pauseBlink = 0;
                pauseBlinkFalling = 0;
            }
        }

        drawWorldMap();
        drawMapName();

        if (pauseTimer < 15) ++pauseTimer;
        const float n = static_cast<float>(pauseTimer);
        // The window grows out of a small box: at n 1 it is 27 by 17 at (110, 122), at n 15 it has
        // its full 167 by 101 at (40, 80). Its rows show only from then on.
        quad(kMapViewSheet, RectF{640, 0, 167, 101}, RectF{115.0f - 5.0f * n, 125.0f - 3.0f * n, 10.0f * n + 17.0f,
                                                           6.0f * n + 11.0f});
        if (pauseTimer >= 15) {
            // While the confirmation is open, this highlight stays steady and the blinking one
            // marks the confirmation's row.
            const uint32_t alpha = confirmOpen == 0 ? whiteAlpha(pauseBlink) : 0xFFFFFFFFu;
            quad(kMapViewSheet, RectF{640, 101, 148, 69}, RectF{55, 103, 148, 69});
            quad(kMapViewSheet, RectF{640, 170, 154, 20},
                 RectF{47, 102.0f + 25.0f * static_cast<float>(pauseRow), 154, 20}, alpha);
        }
    }
    if (confirmOpen == 1) {
        if (confirmTimer < 15) ++confirmTimer;
        const float n = static_cast<float>(confirmTimer);
        quad(kMapViewSheet, RectF{807, 0, 167, 101}, RectF{115.0f + 7.0f * n, 125.0f - 3.0f * n, 10.0f * n + 17.0f,
                                                           6.0f * n + 11.0f});
        if (confirmTimer >= 15) {
            quad(kMapViewSheet, RectF{789, 101, 148, 69}, RectF{234, 103, 148, 69});
            quad(kMapViewSheet, RectF{640, 170, 154, 20},
                 RectF{226, 127.0f + 25.0f * static_cast<float>(confirmRow), 154, 20}, whiteAlpha(pauseBlink));
        }
    }
}

void cGameScene::updateGameOver() {
    if (gameOverTimer == 1) playSoundEffect(kGameOverJingle);
    if (gameOverTimer <= 100) ++gameOverTimer;
    const bool item = buttonPressed(Button::ITEM);
    // Outside shooter mode ITEM acts from 60 on: it reloads the save, or goes to the title when
    // none exists.
    if (shooterMode == 0 && gameOverTimer >= 60 && item) {
        if (cSaveData::saveCount > 0) {
            retryFromSave();
        } else {
            returnToTitle();
        }
    }
    if (!item) return;
    // An early press skips the wait: at 20 it moves the timer to 60, and the next press is then
    // accepted.
    if (gameOverTimer <= 100) gameOverTimer = 60;
    if (shooterMode != 0) {
        clearStageObjects();
        restartMap();
        // Mode, position, view and tool are set after restartMap so that they override whatever it
        // set up.
        shooterMode = 1;
        cKobbel::setPosition(240.0f, 80.0f);
        // The view the shooter stage is pinned to, rather than the one restartMap put on the start.
        cCameraState::x = 0.0f;
        cCameraState::y = 0.0f;
        cKobbel::currentTool = kShooterTool;
    }
}

void cGameScene::drawGameOverFade() {
    // Follows the timer: 60 gives 120, and the timer's last value, 101, gives exactly the cap of
    // 202.
    int32_t alpha = 2 * gameOverTimer;
    if (alpha > 202) alpha = 202;
    if (alpha < 0) alpha = 0;
    drawSprite(kSystemSheet, RectF{0, 256, 640, 480}, RectF{0, 0, 640, 480}, kDepth, whiteAlpha(alpha));
}

void cGameScene::retryFromSave() {
    // Remembered before loadSlot, which may put another world in cStageState.
    const int world = cStageState::world;
    clearStageObjects();
    cKobbel::stop();
    cSaveData::loadSlot();
    if (cStageState::world != world) {
        // The old world's sheets are released by the remembered number, and sheets are swapped
        // only when the world changed. restartMap comes last, once the saved world and its sheets
        // are in place.
        releaseWorldSheets(world);
        loadWorldSheets();
    }
    restartMap();
}
