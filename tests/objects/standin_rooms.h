#pragma once
// Tests on the build's stand-in rooms: they run in the build folder, where the set lies, with
// every switch colour off, and load one room at a time onto a fresh stage.
#include <gtest/gtest.h>

class StandinRoomTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The room's objects and tiles, as the game loads them, on a fresh stage.
    static void load(int world, int map);

private:
    char old_[4096] = {};
};
