#pragma once
// The boss of world 1 (map code 450): a puppeteer who talks, shows the battle-start cut-in,
// walks to her post and sends clockwork dolls (code 51) while the player is level with her or
// below, homing dolls (code 61) while the player is 100 px above. A doll that reaches her stuns
// her for a minute; the bomb lying in her room ends the fight.
#include <cstdint>

#include "story/boss_base.h"

class Boss01 final : public cBossBase {
public:
    Boss01();

    void update() override;
    void interact() override;
    void draw() override;

    int32_t warningStep = 0;  // fade step 0..20 of the warning shown while the player is above

    // Her states.
    static constexpr int kWaiting = 0;
    static constexpr int kIntroTalk = 1;
    static constexpr int kApproach = 2;
    static constexpr int kFight = 3;
    static constexpr int kStunned = 4;
    static constexpr int kDefeatTalk = 10;
    static constexpr int kLeaving = 11;
};
