#pragma once
// Player shots (drill edge, stun shot, arm, bomb, explosion, burst, shooter shot) from the shot pool.
#include <cstdint>

// Behaviour kinds; other objects read them to decide what a shot does to them. A launch gives
// the picture (drawKind) the same number; a hit or an explosion changes both.
namespace ShotKind {
constexpr int32_t kDrillEdge = 0;
constexpr int32_t kStunShot = 1;
constexpr int32_t kArm = 2;
constexpr int32_t kBomb = 4;
constexpr int32_t kExplosion = 14;
constexpr int32_t kBurst = 15;  // a spent stun shot
constexpr int32_t kShooterShot = 20;
}  // namespace ShotKind

// Steps of the stretching arm.
namespace ArmPhase {
constexpr int32_t kOut = 0;
constexpr int32_t kBack = 1;
constexpr int32_t kPull = 3;
}  // namespace ArmPhase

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
    int32_t timer = 0;  // frames since launch (the arm counts back down)
    float x = 0.0f;
    float y = 0.0f;
    int32_t phase = 0;   // arm: ArmPhase; bomb 0
    int32_t radius = 8;  // contact radius for other objects' tests
    int32_t kind = 0;
    int32_t drawKind = 0;
    int32_t spreadAngle = 0;  // direction of the shooter shot
    int32_t variant = 0;      // picture variant of the shooter shot
    int32_t spin = 0;         // rotation of the shooter shot's picture
    float fall = 0.0f;        // vertical speed of the stun shot and the bomb
    float vx = 0.0f;          // horizontal speed, the launch direction

private:
    void updateDrillEdge();
    void updateStunShot();
    void updateArm();
    void updateBomb();
    void updateShooterShot();
    void burst();
    void endArm();
    void drawArm();
};

// Takes the next slot of the shot pool (1 to 399 in turn, whatever the slot holds) and launches
// a shot of a kind at a centre in map pixels; direction is the horizontal speed of the stun
// shot, the arm and the bomb.
void spawnPlayerBullet(float x, float y, int kind, int drawKind, int direction);
