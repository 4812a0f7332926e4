#pragma once
// Player shots (drill edge, stun shot, arm, bomb, explosion, burst, shooter shot) from the shot pool.
#include <cstdint>

class cPlayerBullet {
public:
    cPlayerBullet() = default;
    virtual ~cPlayerBullet() = default;

    // Slot 0: position from integers.
    virtual void setPosition(int* px, int* py);

    // Called by the passes for active shots.
    void update();
    void draw();

    uint8_t active = 0;
    int32_t timer = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t phase = 0;
    int32_t radius = 8;
    int32_t kind = 0;
    int32_t drawKind = 0;
    int32_t spreadAngle = 0;
    int32_t variant = 0;
    int32_t spin = 0;
    float fall = 0.0f;
    float vx = 0.0f;
};
