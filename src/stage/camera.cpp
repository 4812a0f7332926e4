/*
 * Places the top-left corner of the 640 by 480 view on the map. Each updateCamera call either
 * follows the player or runs a pan, then adds any shake, and shooter mode finally pins the view to
 * 0, 0. The pan reads the active pan fields, while requestCameraPan fills only the pending ones
 * and raises panRequested.
 */
#include "stage/camera.h"

#include <algorithm>

#include "base/game_rand.h"
#include "kit/angle.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/player.h"

float cCameraState::x = 0.0f;
float cCameraState::y = 0.0f;
float cCameraState::shakeAmplitude = 0.0f;
int32_t cCameraState::reserved = 0;
int32_t cCameraState::shakeFrames = 0;
int32_t cCameraState::panAngle = 0;
int32_t cCameraState::panCounter = 0;
float cCameraState::panSpeed = 0.0f;
int32_t cCameraState::panMode = 0;
int32_t cCameraState::pendingPanMode = 0;
float cCameraState::pendingPanSpeed = 0.0f;
int32_t cCameraState::pendingPanAngle = 0;
float cCameraState::pendingPanX = 0.0f;
float cCameraState::pendingPanY = 0.0f;
uint8_t cCameraState::panRequested = 0;

// Leaves the view position and a running shake as they are.
void cCameraState::resetPan() {
    panAngle = 0;
    panCounter = 0;
    panSpeed = 0.0f;
    panMode = 0;
    pendingPanMode = 0;
    pendingPanSpeed = 0.0f;
    pendingPanAngle = 0;
    pendingPanX = 0.0f;
    pendingPanY = 0.0f;
}

void requestCameraPan(float speed, int32_t angle, float viewX, float viewY) {
    cCameraState::pendingPanSpeed = speed;
    cCameraState::pendingPanMode = 1;
    cCameraState::pendingPanAngle = angle;
    cCameraState::pendingPanX = viewX;
    cCameraState::pendingPanY = viewY;
    cCameraState::panRequested = 1;
}

namespace {

// The view's range on a map: one tile column and row beyond the map's origin up to the far
// edge. A map narrower than the view (or lower) keeps the view at its near edge.
float farEdge(float mapSize, float viewSize) { return std::max(-40.0f, mapSize - viewSize - 40.0f); }

// Neighbouring ranges agree where they meet: on a map 2000 wide, x is -40 at px 280 and 1320 at px
// 1640 by either rule. A player outside the map leaves that axis unchanged.
void follow(float W, float H) {
    using C = cCameraState;
    const float px = cKobbel::x;
    const float py = cKobbel::y;
    if (0.0f <= px && px <= 280.0f) C::x = -40.0f;
    if (280.0f <= px && px <= W - 360.0f) C::x = px - 320.0f;
    if (W - 360.0f <= px && px <= W) C::x = farEdge(W, 640.0f);
    if (0.0f <= py && py <= 200.0f) C::y = -40.0f;
    if (200.0f <= py && py <= H - 280.0f) C::y = py - 240.0f;
    if (H - 280.0f <= py && py <= H) C::y = farEdge(H, 480.0f);
}

void pan(float W, float H) {
    using C = cCameraState;
    C::panCounter += 1;
    // The first 29 calls after a reset hold the view still; the 30th moves it.
    if (C::panCounter < 30) return;
    C::x += LunaAngle::Cos(C::panAngle) * C::panSpeed;
    C::y += LunaAngle::Sin(C::panAngle) * C::panSpeed;
    // A pan may show the bottom row that following hides.
    C::x = std::clamp(C::x, -40.0f, farEdge(W, 640.0f));
    // On a map 960 high a pan reaches y 480, where following stops at 440. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    C::y = std::clamp(C::y, -40.0f, std::max(-40.0f, H - 480.0f));
}

}  // namespace

// Covers following and panning alike, hence the larger of the two bottom limits. Shake is added
// after those limits and may go past them.
ViewReach viewReach() {
    if (cGameScene::shooterMode == 1) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float W = currentMap ? currentMap->width : 0.0f;
    const float H = currentMap ? currentMap->height : 0.0f;
    return {-40.0f, farEdge(W, 640.0f), -40.0f, std::max(farEdge(H, 480.0f), H - 480.0f)};
}

void updateCamera() {
    using C = cCameraState;
    const float W = currentMap ? currentMap->width : 0.0f;
    const float H = currentMap ? currentMap->height : 0.0f;
    if (cGameScene::shooterMode == 0 && C::panMode == 0 && currentMap) follow(W, H);
    if (C::panMode == 1 && currentMap) pan(W, H);
    // Comes after follow, which rewrites the position, so there an offset lasts one frame. Each
    // axis moves by at most shakeAmplitude.
    if (C::shakeFrames > 0) {
        C::shakeFrames -= 1;
        const int r1 = gameRand();
        const int r2 = gameRand();
        C::x += LunaAngle::Cos(2 * r1) * C::shakeAmplitude;
        C::y += LunaAngle::Sin(2 * r2) * C::shakeAmplitude;
    }
    // Has to stay last, so that it overrides pan and shake too. The shake countdown and its two
    // random draws still happen in this mode.
    if (cGameScene::shooterMode == 1) {
        C::x = 0.0f;
        C::y = 0.0f;
    }
}
