/*
 * Steps a linear congruential generator; from state 1 the first result is 41.
 */
#include "base/game_rand.h"

#include <cstdint>

namespace {
uint32_t randState = 1;
}

int GameRand::Next() {
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

void GameRand::Reset(unsigned state) { randState = state; }
