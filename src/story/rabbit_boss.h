#pragma once
// The boss of world 2 (map code 451): a rabbit who dances in her room, walks in when the player
// comes near, talks and asks mushrooms for what she knows. Paid in full she hands the statue
// suit over; paid in part, refused or offered mushrooms the player does not have, she fights:
// she chases, throws bouncing balls, swings mallets, jumps and calls rabbits, and only landing
// on one of her own spike blocks brings her down, dropping the suit.
#include <cstdint>

#include "story/boss_base.h"

class Boss02 final : public cBossBase {
public:
    Boss02();

    void update() override;
    void interact() override;
    void collideSolids() override;
    void draw() override;

    // Queues her body and, in the fight, the pointer round the player when she is far away.
    void drawSprite();

    float distanceX = 0.0f;  // |x - player x|, refreshed by interact
    float distanceY = 0.0f;  // |y - player y|
    int32_t bargain = kNoBargain;
    int32_t menuCursor = 0;  // row 0..2 of the bargain menu
    float savedViewX = 0.0f;  // the view's x when the talk started
    bool clearFaded = false;  // the stage clear's fade has been shown

    // Outcomes of the bargain; 1 to 3 are also the level of the fight.
    static constexpr int32_t kNoBargain = 100;
    static constexpr int32_t kPaidInFull = 0;
    static constexpr int32_t kPaidHalf = 1;
    static constexpr int32_t kRefused = 2;
    static constexpr int32_t kCannotPay = 3;

    // Steps of her talk before the fight (pose), then her states and poses.
    static constexpr int32_t kWaiting = 0;
    static constexpr int32_t kWalkIn = 2;
    static constexpr int32_t kMenu = 3;
    static constexpr int32_t kAnswer = 4;
    static constexpr int32_t kCutIn = 5;
    static constexpr int32_t kChase = 6;
    static constexpr int32_t kBalls = 7;
    static constexpr int32_t kMallets = 8;
    static constexpr int32_t kJump = 9;
    static constexpr int32_t kRabbits = 10;  // also the pose of the defeat talk
    static constexpr int32_t kHandOver = 19;
    static constexpr int32_t kDown = 20;
    static constexpr int32_t kStageClear = 21;

    // Where balls give way to rabbit waves: waves while she is right of it.
    static constexpr float kWaveLine = 2320.0f;
    static constexpr int kRabbitLimit = 26;  // no rabbit is called while this many exist
};
