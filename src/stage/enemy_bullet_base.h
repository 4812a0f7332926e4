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

// Launches a bullet from the pool: slots 1 to 699 in turn, whatever the bullet in the slot is doing.
// The angle in angle units (65536 a turn, 0 right, 16384 down), the step added to it each frame,
// the speed in pixels a frame and what is added to the speed each frame.
void spawnEnemyBullet(float x, float y, int angle, int angleStep, float speed, float accel);
