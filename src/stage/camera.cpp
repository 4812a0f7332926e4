#include "stage/camera.h"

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

// Following the player, the pan and the shake come with the camera work.
void updateCamera() {}
