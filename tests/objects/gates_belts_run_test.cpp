// The gates, belts, extending blocks and currents on the stand-in maps, met in the real main loop,
// headless: walking right from the first arrival of 2_3 the player goes through the gate that
// opens that way, is carried by the belts, jumps the gate that does not and reaches the exits
// unhurt; in 4_2 the rising current beside the shelf lifts the player onto it; in 3_8 the block
// growing up beside the shelf carries the player onto it; in 2_6 a jump goes up through the
// shelf's up gate and a drop through its down gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "support/game_run.h"

namespace {

class GatesBeltsRun : public GameRun {
protected:
    void enter(int world, int map, float x, float y) {
        restartAt(world, map, x, y);
        frames(5);
    }
    static cEnemyObjectBase* find(int kind, int state) {
        for (cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == kind && o->state == state) return o;
        return nullptr;
    }
    // Holds `walk` and jumps whenever the player has not moved on for a while, until its centre
    // has passed x (or the frames run out); whether it got there.
    bool walkPast(float x, uint16_t walk, int maxFrames, const std::function<void()>& each = {}) {
        float lastX = cKobbel::x;
        int still = 0, jumping = 0;
        for (int f = 0; f < maxFrames; ++f) {
            const bool past = walk == Button::RIGHT ? cKobbel::x > x : cKobbel::x < x;
            if (past) return true;
            if (jumping > 0) {
                --jumping;
                frame(static_cast<uint16_t>(walk | (jumping > 2 ? Button::JUMP : 0)));
            } else {
                frame(walk);
            }
            if (each) each();
            still = std::abs(cKobbel::x - lastX) < 0.5f ? still + 1 : 0;
            lastX = cKobbel::x;
            if (still >= 8 && jumping == 0 && cKobbel::onGround == 1) jumping = 40;
        }
        return false;
    }
};

}  // namespace

TEST_F(GatesBeltsRun, TheWayThroughTheGatesAndOverTheBeltsOf2_3) {
    startGame(0);
    enter(2, 3, 120.0f, 320.0f);
    ASSERT_EQ(cStageState::world, 2);
    cEnemyObjectBase* passRight = find(33, 6);
    cEnemyObjectBase* passLeft = find(33, 4);
    ASSERT_TRUE(passRight && passLeft);
    int rightSwing = 0, leftSwing = 0;
    float carried = 0.0f;
    const int life = cKobbel::life;
    ASSERT_TRUE(walkPast(1300.0f, Button::RIGHT, 1200, [&] {
        rightSwing = std::max(rightSwing, passRight->angle);
        leftSwing = std::max(leftSwing, passLeft->angle);
    }));
    EXPECT_EQ(rightSwing, 12000) << "the first gate opened for the player";
    EXPECT_EQ(leftSwing, 0) << "the second gate was jumped, never opened";
    EXPECT_EQ(cKobbel::life, life);
    // Standing on the belts running right, the player is carried along.
    putPlayer(760.0f, 880.0f);
    frames(3);
    const float x0 = cKobbel::x;
    frames(20);
    carried = cKobbel::x - x0;
    EXPECT_EQ(carried, 20.0f);
}

TEST_F(GatesBeltsRun, TheUpdraftOf4_2LiftsThePlayerOntoTheShelfBesideIt) {
    startGame(0);
    enter(4, 2, 1880.0f, 1800.0f);
    // Into the current's column (x 680 to 760) from its left, held there by steering against
    // the way the player drifts, then over the shelf (top 1680, from x 760) once high enough.
    putPlayer(640.0f, 1920.0f);
    frames(2);
    int f = 0;
    while (cKobbel::x < 700.0f && f++ < 120) frame(Button::RIGHT);
    float highest = cKobbel::y;
    for (int i = 0; i < 240 && !(cKobbel::onGround == 1 && cKobbel::y < 1700.0f); ++i) {
        uint16_t steer = 0;
        if (cKobbel::y < 1620.0f) steer = Button::RIGHT;
        else if (cKobbel::x > 725.0f) steer = Button::LEFT;
        else if (cKobbel::x < 705.0f) steer = Button::RIGHT;
        frame(steer);
        highest = std::min(highest, cKobbel::y);
    }
    EXPECT_LT(highest + 30.0f, 1680.0f);
    EXPECT_EQ(cKobbel::y, 1650.0f) << "standing on the shelf";
    EXPECT_GT(cKobbel::x, 760.0f);
}

TEST_F(GatesBeltsRun, TheBlockOf3_8CarriesThePlayerUpToTheShelf) {
    startGame(0);
    enter(3, 8, 480.0f, 1440.0f);
    cEnemyObjectBase* block = find(57, 8);
    ASSERT_TRUE(block);
    // Wait beside it for the start of a cycle, then stand on it.
    int f = 0;
    while (block->timer != 200 && f++ < 400) frame(0);
    putPlayer(block->x, 1560.0f);
    // Up past the shelf's top (1440) and across before the block sinks again.
    for (int i = 0; i < 62; ++i) frame(0);
    EXPECT_LT(cKobbel::y + 30.0f, 1440.0f);
    for (int i = 0; i < 40; ++i) frame(Button::RIGHT);
    EXPECT_EQ(cKobbel::y, 1410.0f) << "standing on the shelf";
    EXPECT_GT(cKobbel::x, 1040.0f);
}

TEST_F(GatesBeltsRun, TheShelfOf2_6IsJumpedOntoThroughOneGateAndLeftThroughTheOther) {
    startGame(0);
    enter(2, 6, 120.0f, 1640.0f);
    cEnemyObjectBase* up = find(34, 8);
    cEnemyObjectBase* down = find(34, 2);
    ASSERT_TRUE(up && down);
    // Under the up gate, a full jump: through it, and onto it (top 1640).
    putPlayer(up->x, 1760.0f);
    frames(2);
    for (int i = 0; i < 14; ++i) frame(Button::JUMP);
    frames(40);
    EXPECT_EQ(cKobbel::y, 1610.0f) << "standing on the up gate";
    // Along the shelf to the down gate, and through it to the floor.
    int f = 0;
    while (cKobbel::x < down->x && f++ < 200) frame(Button::RIGHT);
    frames(60);
    EXPECT_EQ(cKobbel::y, 1730.0f) << "back on the floor";
    // A jump from below the down gate meets a ceiling.
    putPlayer(down->x, 1760.0f);
    frames(2);
    float highest = cKobbel::y;
    for (int i = 0; i < 30; ++i) {
        frame(i < 14 ? Button::JUMP : 0);
        highest = std::min(highest, cKobbel::y);
    }
    EXPECT_EQ(highest, down->boxBottom + 30.0f);
}
