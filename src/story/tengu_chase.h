#pragma once
// The boss of world 3 (map code 452): two tengu reporters who chase the player up a tall map.
// One object carries both flyers: flyer 1 in the common record (x, y, aimAngle, pose, timer as
// its cycle counter), flyer 2 in fields of its own. After the talk both fly along aims they
// renew toward the player; flyer 1 throws gusts (code 78), flyer 2 takes photographs whose
// frame closes on the player (code 77). Stun shots and explosions stop a flyer for a moment; a
// player who falls out of the view starts the chase again on map 12 of the world. Achievement 3
// when the player reaches the top without the statue form.
#include <cstdint>

#include "story/boss_base.h"

class Boss03 final : public cBossBase {
public:
    Boss03();

    void setPosition(int* px, int* py) override;
    void update() override;
    void interact() override;
    void draw() override;

    int32_t flyer2Timer = 0;  // flyer 2's cycle counter
    int32_t flyer2AimAngle = 18000;
    int32_t flyer2Pose = 0;
    int32_t flyer2PrevPose = 0;
    int32_t flyer2AnimCounter = 0;
    int32_t flyer1MoveCount = 0;  // frames each flyer has moved since its last aim
    int32_t flyer2MoveCount = 0;
    int32_t fallTimer = 0;  // frames since the player fell out of the view
    uint8_t fellOff = 0;
    uint8_t flyer1Stunned = 0;
    uint8_t flyer2Stunned = 0;
    int32_t flyer1StunTimer = 0;
    int32_t flyer2StunTimer = 0;
    float flyer2X = 240.0f;
    float flyer2Y = 120.0f;

    // Phases and states.
    static constexpr int kWaitPhase = 0;
    static constexpr int kTalkPhase = 1;
    static constexpr int kChasePhase = 2;
    static constexpr int kChase = 2;
    static constexpr int kFastChase = 3;

    // Where a fall starts the chase again.
    static constexpr int kRestartWorld = 3;
    static constexpr int kRestartMap = 12;
    static constexpr float kRestartX = 960.0f;
    static constexpr float kRestartY = 240.0f;
};
