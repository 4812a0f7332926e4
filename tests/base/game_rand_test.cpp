#include <gtest/gtest.h>

#include "base/game_rand.h"

// The first values of the 15-bit generator started at 1, as the game has always drawn them.
TEST(GameRand, SequenceFromUnseededStart) {
    GameRand::Reset();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int v : expected) EXPECT_EQ(GameRand::Next(), v);
}

TEST(GameRand, ResetRestartsAndStaysInFifteenBits) {
    GameRand::Reset();
    int first = GameRand::Next();
    for (int i = 0; i < 100000; ++i) {
        int v = GameRand::Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, GameRand::kRandMax);
    }
    GameRand::Reset();
    EXPECT_EQ(GameRand::Next(), first);
}
