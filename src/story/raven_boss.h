#pragma once
// The boss of world 4 (map code 453): the raven. The last-battle event after her fight reads
// whether she was beaten without damage (cBossBase::bonusKept) while she is still the current
// boss.
#include "story/boss_base.h"

class Boss04 final : public cBossBase {};
