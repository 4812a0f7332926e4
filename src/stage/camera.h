#pragma once
// The camera: the view's top-left corner in map pixels, shake and scripted pan.
#include <cstdint>

struct cCameraState {
    static float x;
    static float y;
    static float shakeAmplitude;
    static int32_t reserved;
    static int32_t shakeFrames;
    static int32_t panAngle;
    static int32_t panCounter;
    static float panSpeed;
    static int32_t panMode;  // 0 follow the player, 1 scripted pan
    static int32_t pendingPanMode;
    static float pendingPanSpeed;
    static int32_t pendingPanAngle;
    static float pendingPanX;
    static float pendingPanY;
    static uint8_t panRequested;

    static void resetPan();
};

// Once per stage step, after the player's position commit and the boss's update.
void updateCamera();
// How far the view's top-left corner goes on the current map as following and pans move it (a
// shake's pixel or two aside); the origin alone in shooter mode.
struct ViewReach {
    float minX, maxX, minY, maxY;
};
ViewReach viewReach();
void requestCameraPan(float speed, int32_t angle, float viewX, float viewY);

// A map position in view space (the camera's view at the top left of the screen).
inline float toViewX(float mapX) { return mapX - cCameraState::x; }
inline float toViewY(float mapY) { return mapY - cCameraState::y; }
