#pragma once
// The base of every stage object a map places: enemies, lifts, blocks, switches, currents, items.
#include <cstdint>

class cEnemyObjectBase {
public:
    cEnemyObjectBase() = default;
    virtual ~cEnemyObjectBase() = default;

    // The eighteen operations, in slot order.
    virtual void setPosition(int* px, int* py);  // 0: place and rebuild the box
    virtual void move();                         // 1: per-frame motion (update pass)
    virtual void moveWithGravity();              // 2
    virtual void moveJumping(float jumpSpeed);   // 3
    virtual void reserve1();                     // 4
    virtual void reserve2();                     // 5
    virtual void moveCircling(int angleStep);    // 6
    virtual void moveWithFriction();             // 7
    virtual void moveTowardPlayer();             // 8
    virtual void moveStraight();                 // 9
    virtual void updateStun();                   // 10
    virtual void interact();                     // 11: reaction to the player (interaction pass)
    virtual void collideSolids();                // 12
    virtual void turnAtLedge();                  // 13
    virtual void applyWinds();                   // 14
    virtual void checkStunShot();                // 15
    virtual void checkStunShotInBox();           // 16
    virtual void draw();                         // 17

    // Rebuilds the box from the position and the half sizes.
    void rebuildBox() {
        boxTop = y - halfHeight;
        boxLeft = x - halfWidth;
        boxRight = x + halfWidth;
        boxBottom = y + halfHeight;
    }

    uint8_t removed = 0;   // cullObjects deletes the object at the start of the next frame
    uint8_t onScreen = 0;  // near the view: drawn and tested by the player
    int32_t timer = 0;
    int32_t animCounter = 0;
    int32_t state = 0;
    int32_t drawVariant = 0;
    float contactRadius = 20.0f;
    float halfWidth = 20.0f;
    float halfHeight = 20.0f;
    int32_t kind = 0;
    int32_t angle = 0;
    int32_t param = 0;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float maxFallSpeed = 6.5f;
    float boxTop = 0.0f;
    float boxLeft = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
    float activationMarginX = 640.0f;
    float activationMarginY = 480.0f;
    uint8_t harmful = 0;
    uint8_t solid = 0;
    uint8_t ledgeAhead = 0;
    uint8_t deflectsShots = 0;
    int32_t stunCounter = 0;
    int32_t stunPeriod = 280;
    uint8_t stunned = 0;
    uint8_t shootable = 1;
};
