/*
 * Carries the stage from one map to the next and scrolls the two background layers behind it. A
 * request makes updateMapChange cover the picture step by step, swap objects, map, player and
 * camera at the darkest step, then uncover it; drawMapChange paints that fade and the title card.
 * drawBackground gathers map, camera and player values into a BackgroundView, has
 * updateBackgroundOffsets turn them into scroll offsets, and draws from those. The state is static
 * and carries over between calls, and drawing also advances timers and offsets, so an extra draw
 * in a frame speeds the animation up.
 */
#include "stage/stage_state.h"

#include <algorithm>

#include "frame/resources.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/maps.h"
#include "stage/object_manager.h"
#include "stage/player.h"

int32_t cStageState::lineCounter = 0;
int cStageState::world = 1;
int cStageState::map = 1;
float cStageState::startX = 420.0f;
float cStageState::startY = 1200.0f;
uint8_t cStageState::changeRequested = 0;
int32_t cStageState::fadeStep = 0;
// Starts set with a timer of 0, so unless a map change restarts the timer, the first drawMapChange
// that reaches the card draws it at alpha 0 and clears this flag.
uint8_t cStageState::titleCard = 1;
int32_t cStageState::titleTimer = 0;
int32_t cStageState::frontLayerWidth = 1024;
int32_t cStageState::backLayerWidth = 1024;
int32_t cStageState::frontLayerHeight = 1024;
int32_t cStageState::backLayerHeight = 1024;
int32_t cStageState::frontScrollX = 0;
int32_t cStageState::backScrollX = 0;
int32_t cStageState::frontScrollY = 0;
int32_t cStageState::backScrollY = 0;
// Floats, because small steps add up here: at speed 2 the front gains 0.4 and the back 0.2 a call,
// which whole numbers would lose.
float cStageState::frontDrift = 0.0f;
float cStageState::backDrift = 0.0f;
int32_t cStageState::glowAlpha = 255;
uint8_t cStageState::glowRising = 0;

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kFrontEffectSlot = 13;
constexpr int kMapNameSlot = 15;


}  // namespace

// ---- map change -------------------------------------------------------------------------

void updateMapChange() {
    // Without a request each call takes one step off the fade. The swap below clears the request
    // but leaves fadeStep at its peak, so the new map is uncovered from there.
    if (cStageState::changeRequested != 1) {
        if (cStageState::fadeStep > 0) --cStageState::fadeStep;
        return;
    }
    ++cStageState::fadeStep;
    if (cStageState::fadeStep < kMapChangeDarkest) return;

    // Objects are cleared while the old map still exists; createMapObject deletes it.
    clearStageObjects();
    cStageState::createMapObject();
    cStageState::loadMapData();
    cKobbel::stop();
    cKobbel::setPosition(static_cast<float>(truncCoord(cStageState::startX)),
                         static_cast<float>(truncCoord(cStageState::startY)));
    // Centres the 640 by 480 view on the start point: (420, 1200) gives a camera at (100, 960). A
    // requested pan then replaces this position, so it has to come second.
    cCameraState::x = cStageState::startX - 320.0f;
    cCameraState::y = cStageState::startY - 240.0f;
    cKobbel::pose = (cKobbel::pose & 1) ? 1 : 0;
    if (cCameraState::panRequested) {
        cCameraState::panSpeed = cCameraState::pendingPanSpeed;
        cCameraState::panMode = cCameraState::pendingPanMode;
        cCameraState::panAngle = cCameraState::pendingPanAngle;
        cCameraState::x = cCameraState::pendingPanX;
        cCameraState::y = cCameraState::pendingPanY;
    }
    cCameraState::panCounter = 0;
    cStageState::changeRequested = 0;
    cStageState::titleTimer = kTitleCardFrames;
    cStageState::titleCard = 1;
}

void cStageState::createMapObject() {
    // The new map is built before the old one goes, so a pair outside the table (a save file
    // can hold one) never leaves the stage without a map: play falls back to map 1_1.
    cMapBase* next = createMapClass(world, map);
    if (!next) {
        world = 1;
        map = 1;
        next = createMapClass(world, map);
    }
    delete currentMap;
    currentMap = next;
    currentMap->load();
    // Looked up after the possible fallback, so the extras belong to the map that was really
    // built.
    const MapClassInfo* info = findMapClass(world, map);
    if (info && (info->extras & kMapExtraResetsPan)) cCameraState::resetPan();
}

// Hidden above 180, steady at 240 from 180 down to 30, then fading by 7 a tick: 29 gives 203, 10
// gives 70, and 0 or less gives 0.
int mapCardAlpha(int32_t timer) {
    if (timer > 180) return 0;
    if (timer >= 30) return 240;
    return std::clamp(7 * timer, 0, 255);
}

// Names sit four to a row in 244 by 79 cells starting at y 180. Map 6 becomes index 5, column 1,
// row 1, so its cell starts at (244, 259). Map numbers outside 1 to 20 use the nearest end, and
// world 0 has one fixed cell.
RectF mapNameCell(int world, int map) {
    if (world == 0) return RectF{488, 259, 244, 79};
    const int m = std::clamp(map, 1, 20) - 1;
    const int column = m % 4;
    const int row = m / 4;
    return RectF{244.0f * column, 180.0f + 79.0f * row, 244, row >= 3 ? 78.0f : 79.0f};
}

void cStageState::drawMapChange() {
    drawSprite(kFrontEffectSlot, RectF{0, 0, 40, 40}, RectF{0, 0, 640, 480}, kDepth,
               whiteAlpha(9 * std::clamp(fadeStep, 0, kMapChangeDarkest)));

    // The fade above is drawn in any case; the card and its timer stand still during a change and
    // in shooter mode.
    if (titleCard != 1 || changeRequested != 0 || cGameScene::shooterMode != 0) return;
    const uint32_t colour = whiteAlpha(mapCardAlpha(titleTimer));

    drawSprite(kMapNameSlot, RectF{0, 0, 299, 179}, RectF{10, 300, 299, 179}, kDepth, colour);
    // The timer drops here and again after the name, so a full pass costs two ticks: a timer of
    // 180 lasts 90 draws. The name keeps the alpha worked out before this first drop.
    --titleTimer;
    if (titleTimer <= 0) titleCard = 0;
    if (titleCard != 1) return;

    const RectF cell = mapNameCell(world, map);
    const RectF at{40, 350, 244, 79};
    const int32_t t = titleTimer;
    if (t >= 180) drawSprite(kMapNameSlot, cell, at, kDepth, colour);
    if (t >= 40 && t <= 180) drawSprite(kMapNameSlot, cell, at, kDepth, colour);
    if (t <= 40) drawSprite(kMapNameSlot, cell, at, kDepth, colour);
    --titleTimer;
    if (titleTimer <= 0) titleCard = 0;
}

// ---- background -------------------------------------------------------------------------

namespace {

int32_t whole(float v) { return truncCoord(v); }

// Brings an offset above `period` back by whole periods until it is not above it.
int32_t wrapAbove(int32_t v, int32_t period) { return v > period ? (v - 1) % period + 1 : v; }

// Share of the camera's travel that a layer follows. A 1024 layer on a 3200 map with a 640 view
// gives 384 / 3200 = 0.12, so the camera's last position, 2560, scrolls it 307, within its spare
// 384.
float ratio(float layer, float mapSize, float view) { return (layer - view) / std::max(layer, mapSize); }

// A 640 by 480 window of a layer from (sx, sy); when it runs past the layer's right edge the
// rest is taken from the layer's left edge.
void drawWrappedX(int slot, int32_t sx, int32_t sy, int32_t layerWidth, uint32_t colour) {
    const float x = static_cast<float>(sx);
    const float y = static_cast<float>(sy);
    if (sx <= layerWidth - 640) {
        drawSprite(slot, RectF{x, y, 640, 480}, RectF{0, 0, 640, 480}, kDepth, colour);
        return;
    }
    // Needs sx no greater than layerWidth, or this width turns negative. With a 1024 layer and sx
    // 600, 424 pixels come from the right end and 216 from the left.
    const float first = static_cast<float>(layerWidth - sx);
    drawSprite(slot, RectF{x, y, first, 480}, RectF{0, 0, first, 480}, kDepth, colour);
    drawSprite(slot, RectF{0, y, 640 - first, 480}, RectF{first, 0, 640 - first, 480}, kDepth, colour);
}

// The same split at the layer's bottom edge.
void drawWrappedY(int slot, int32_t sx, int32_t sy, int32_t layerHeight, uint32_t colour) {
    const float x = static_cast<float>(sx);
    const float y = static_cast<float>(sy);
    if (sy <= layerHeight - 480) {
        drawSprite(slot, RectF{x, y, 640, 480}, RectF{0, 0, 640, 480}, kDepth, colour);
        return;
    }
    // Only the vertical direction wraps, so sx must already fit. With a 1024 layer and sy 700, 324
    // rows come from the bottom and 156 from the top.
    const float first = static_cast<float>(layerHeight - sy);
    drawSprite(slot, RectF{x, y, 640, first}, RectF{0, 0, 640, first}, kDepth, colour);
    drawSprite(slot, RectF{x, 0, 640, 480 - first}, RectF{0, first, 640, 480 - first}, kDepth, colour);
}

// The player's horizontal speed, which drives the extra world's drift.
float playerSpeedX() { return cKobbel::vx; }

}  // namespace

void updateBackgroundOffsets(const BackgroundView& v) {
    using S = cStageState;
    const float W = v.mapWidth, H = v.mapHeight;
    const float fw = v.frontWidth, bw = v.backWidth, fh = v.frontHeight, bh = v.backHeight;
    const bool world4Plain = v.world == 4 && v.map != 20;
    const bool endMap = v.world == 4 && v.map == 20;

    if (fw > W) S::frontLayerWidth = whole(fw);
    if (bw > W) S::backLayerWidth = whole(bw);
    if (fh > H) S::frontLayerHeight = whole(fh);
    if (bh > H) S::backLayerHeight = whole(bh);

    // Shooter mode is left out so that world 4 keeps its previous offsets and can add to them
    // below.
    if (world4Plain && !v.shooterMode) {
        S::frontScrollX = whole(ratio(fw, W, 640) * v.cameraX);
        S::backScrollX = whole(ratio(bw, W, 640) * v.cameraX);
    }

    if (!v.panRequested) {
        const bool parallax = v.world == 0 || v.world == 1 || v.world == 2 || v.world == 5;
        if (parallax) {
            const float p = v.playerX;
            const bool drifting = v.world == 5;
            // The margins 280 and 360 add up to the view width of 640. Between them the layers
            // follow the player; beyond them they hold the edge value, 140 and 56 on the left
            // being 0.5 and 0.2 times 280. World 5 adds up speed instead and simply stops outside
            // the range.
            if (p > 280.0f && p < W - 360.0f) {
                if (drifting) {
                    S::frontDrift += 0.2f * v.playerVx;
                    S::backDrift += 0.1f * v.playerVx;
                    S::frontScrollX = whole(S::frontDrift);
                    S::backScrollX = whole(S::backDrift);
                } else {
                    S::frontScrollX = whole(0.5f * p);
                    S::backScrollX = whole(0.2f * p);
                }
            } else if (!drifting && p > W - 360.0f) {
                S::frontScrollX = whole(0.5f * (W - 360.0f));
                S::backScrollX = whole(0.2f * (W - 360.0f));
            } else if (!drifting && p < 280.0f) {
                S::frontScrollX = 140;
                S::backScrollX = 56;
            }
            // Must match the layer widths drawBackground wraps at for worlds 0 to 2. In world 2 an
            // offset of 1500 becomes 476.
            const int32_t period = (v.world == 2 || v.world == 5) ? 1024 : 2048;
            S::frontScrollX = wrapAbove(S::frontScrollX, period);
            S::backScrollX = wrapAbove(S::backScrollX, period);
        }
        if (world4Plain) {
            const float py = v.playerY;
            // The same holding at the edges, vertically: 200 and 280 add up to the view height of
            // 480, and 80 is 0.4 times 200.
            if (py > 200.0f && py < H - 280.0f) S::backScrollY = whole(0.4f * py);
            else if (py > H - 280.0f) S::backScrollY = whole(0.4f * (H - 280.0f));
            else if (py < 200.0f) S::backScrollY = 80;
            S::frontScrollX = wrapAbove(S::frontScrollX, 1024);
        }
    } else {
        // During a pan the layers follow the camera, since the player's position no longer tells
        // what is in view.
        S::frontScrollX = whole(0.5f * v.cameraX);
        S::backScrollX = whole(0.2f * v.cameraX);
    }

    if (v.shooterMode) {
        // In world 4 without a pan these steps build up from call to call, moving the front 8 and
        // the back 3 pixels each time.
        S::frontScrollX += 8;
        S::backScrollX += 3;
    }
    if (v.world == 3 || endMap) {
        S::frontScrollX = 0;
        S::backScrollX = 0;
    }

    const bool fullVertical = v.world == 0 || v.world == 1 || v.world == 2 || v.world == 3 || v.world == 5 || endMap;
    if (fullVertical || world4Plain) S::frontScrollY = whole(ratio(fh, H, 480) * v.cameraY);
    if (fullVertical) S::backScrollY = whole(ratio(bh, H, 480) * v.cameraY);

    if (!v.shooterMode) {
        if (world4Plain || v.world == 5) {
            // These layers are drawn without a horizontal wrap, so the 640 window must end inside
            // them: a 1024 layer stops at 384. Worlds 0 to 2 wrap instead and are not capped.
            S::frontScrollX = std::min(S::frontScrollX, whole(fw - 640.0f));
            S::backScrollX = std::min(S::backScrollX, whole(bw - 640.0f));
        }
        if (fullVertical) {
            S::frontScrollY = std::min(S::frontScrollY, whole(fh - 480.0f));
            S::backScrollY = std::min(S::backScrollY, whole(bh - 480.0f));
        }
    }
}

void cStageState::drawBackground() {
    if (!currentMap) return;
    BackgroundView v;
    v.world = world;
    v.map = map;
    v.mapWidth = currentMap->width;
    v.mapHeight = currentMap->height;
    v.backWidth = currentMap->backWidth;
    v.backHeight = currentMap->backHeight;
    v.frontWidth = currentMap->frontWidth;
    v.frontHeight = currentMap->frontHeight;
    v.cameraX = cCameraState::x;
    v.cameraY = cCameraState::y;
    v.playerX = cKobbel::x;
    v.playerY = cKobbel::y;
    v.playerVx = playerSpeedX();
    v.panRequested = cCameraState::panRequested != 0;
    v.shooterMode = cGameScene::shooterMode != 0;
    // Must run before the drawing below, which reads the offsets it stores.
    updateBackgroundOffsets(v);

    const uint32_t opaque = 0xFFFFFFFFu;
    if (world == 3 || world == 5 || (world == 4 && map == 20)) {
        drawSprite(2, RectF{static_cast<float>(backScrollX), static_cast<float>(backScrollY), 640, 480},
                   RectF{0, 0, 640, 480}, kDepth, opaque);
        drawSprite(3, RectF{static_cast<float>(frontScrollX), static_cast<float>(frontScrollY), 640, 480},
                   RectF{0, 0, 640, 480}, kDepth, opaque);
        return;
    }
    if (cGameScene::shooterMode) {
        // The shooter step comes after the earlier wrap and can pass the edge again: 1020 + 8 =
        // 1028 becomes 4.
        backScrollX = wrapAbove(backScrollX, 1024);
        frontScrollX = wrapAbove(frontScrollX, 1024);
        drawWrappedX(2, backScrollX, 10, 1024, opaque);
        drawWrappedX(3, frontScrollX, 10, 1024, opaque);
        return;
    }
    if (world == 0 || world == 1 || world == 2) {
        const int32_t layer = world == 2 ? 1024 : 2048;
        drawWrappedX(2, backScrollX, backScrollY, layer, opaque);
        drawWrappedX(3, frontScrollX, frontScrollY, layer, opaque);
        return;
    }
    if (world == 4) {
        // The back layer's vertical offset is not capped for these maps, so it is drawn with the
        // wrap at the bottom edge.
        drawWrappedY(2, backScrollX, backScrollY, 1024, opaque);
        // The front layer's alpha swings between 160 and 253, one step a draw, so each direction
        // takes 93 draws. glowRising remembers the direction between the two limits.
        if (glowAlpha >= 253) glowRising = 0;
        if (glowAlpha <= 160) glowRising = 1;
        glowAlpha += glowRising ? 1 : -1;
        drawSprite(3, RectF{static_cast<float>(frontScrollX), static_cast<float>(frontScrollY), 640, 480},
                   RectF{0, 0, 640, 480}, kDepth, whiteAlpha(std::clamp(glowAlpha, 0, 255)));
    }
}
