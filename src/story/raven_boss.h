#pragma once
// The boss of world 4 (map code 453): the raven. She waits until the player stands on ground,
// flies in while her talk runs, then fights three rounds in which she hovers level with the
// player and picks an attack at random (a charge, fireballs, bombs); she rages between rounds
// while her bar refills, and from the second round lava rises from the bottom of the map. When
// the third round's points are gone she goes berserk and flies off upward with the lava
// following. The last-battle event on the map above reads whether she was beaten without a hit
// (cBossBase::bonusKept) while she is still the current boss.
#include <cstdint>

#include "story/boss_base.h"

class Boss04 final : public cBossBase {
public:
    Boss04();

    void update() override;
    void interact() override;
    void draw() override;

    // One hit of n points. True when it emptied the round's points (the round or the berserk
    // then begins, and the frame's other shots pass her by).
    bool takeDamage(int n);

    int32_t messageStep = 0;  // fade step 0..20 of the player's line while she goes berserk
    int32_t chargeSide = 0;   // direction of the charge: 4 left, 6 right
    float lavaY = 0.0f;       // map y of the top of the lava's glowing band
    int32_t pulse = 255;      // alpha 140..224 pulsing the bar's fill and the lava band
    int32_t pulseStep = -3;
    int32_t hitPoints = 100;
    float distance = 0.0f;    // the last distance interact measured

    // Her phases.
    static constexpr int kWaiting = 0;
    static constexpr int kTalk = 1;
    static constexpr int kRound1 = 2;
    static constexpr int kRage1 = 3;
    static constexpr int kRound2 = 4;
    static constexpr int kRage2 = 5;
    static constexpr int kRound3 = 6;
    static constexpr int kBerserk = 7;
    static constexpr int kFlyingOff = 8;

    // Her attacks within a round (state 0 hovers and chooses).
    static constexpr int kHover = 0;
    static constexpr int kCharge = 1;
    static constexpr int kFireballs = 2;
    static constexpr int kBombs = 3;     // the aimed bombs of round 1, the volley later
    static constexpr int kBombRain = 4;
    static constexpr int kBigBomb = 5;

private:
    void hover(int round);
    void charge(int round);
    void fireRing();
    void aimedBombs();
    void aimedFireballs();
    void spinningFireballs();
    void bombVolley(int round);
    void bombRain(int round);
    void bigBomb();
    void rage(int refillTo, int nextPhase);
    void flyUp(float accel);
    void aimAtPlayer();
    void moveAlongAim(float step);
    void fireBallsAtPlayerSide(int32_t turn, float speed, int32_t angle);
    void drawBody();
    void drawLava();
    void drawBar();
};
