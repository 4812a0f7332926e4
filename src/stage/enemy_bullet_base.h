#pragma once
// Enemy bullets of the shooter stage, from the preallocated enemy-bullet pool.
#include <cstdint>

class cEnemyBulletBase {
public:
    cEnemyBulletBase() = default;
    virtual ~cEnemyBulletBase() = default;

    // Slot 0: position from integers.
    virtual void setPosition(int* px, int* py);

    // Called by the passes for active bullets in shooter mode.
    void move();
    void draw();

    uint8_t started = 0;  // set with active at launch; the player is hit only while both are 1
    uint8_t active = 0;
    int32_t frames = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t radius = 8;
    int32_t motion = 0;  // 3 for launched bullets; 100 = none
    int32_t sprite = 0;  // 2 for launched bullets; 100 = none
    int32_t angle = 0;
    int32_t angleStep = 0;
    float speed = 0.0f;
    float accel = 0.0f;
};
