// The carriable blocks: picked up with DASH only when the player is exactly flush with a side,
// carried 25 px ahead by pose, kept through a one-frame release of DASH and dropped after two,
// dropped with the player's speed and in the poses that cannot hold it, one at a time; the warp
// block's push, its drop near the map's edges and the warp over several blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;
using ObjectStage::add;
using K = cKobbel;

namespace {

constexpr int kCarry = 58;
constexpr int kWarp = 59;

class CarryBlocks : public ObjectStage::StageTest {
protected:
    CarryBlocks() : StageTest(2000.0f, 2000.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        addRow(Tile::Block, 0, 40, 12);  // floor top at 480
    }

    static float hw() { return static_cast<float>(K::halfWidth); }
    static float hh() { return static_cast<float>(K::halfHeight); }

    // A block lying on the floor with its centre at x.
    static cEnemyObjectBase* block(int code, float x) {
        cEnemyObjectBase* b = add(code, x, 460.0f);
        EXPECT_NE(b, nullptr);
        return b;
    }
    // The player on the floor, its right side (side +1) or left side (side -1) `gap` px from
    // the block's near side.
    static void besideBlock(const cEnemyObjectBase* b, float side, float gap = 0.0f) {
        standOn(b->x - side * (20.0f + hw() + gap), 12);
    }

    static void frame(uint16_t buttons) { stageFrame(buttons); }

    // Carries a block picked up from its left side: DASH down for two frames first.
    static void pickUpFromLeft(cEnemyObjectBase* b) {
        besideBlock(b, 1.0f);
        frame(Button::DASH);
        frame(Button::DASH);
        ASSERT_EQ(b->state, 1);
        ASSERT_EQ(K::riding, 1);
    }
};

}  // namespace

TEST_F(CarryBlocks, WalkingIntoABlockWithDashHeldPicksItUpInTheFrameThePlayerComesFlush) {
    for (int code : {kCarry, kWarp}) {
        SCOPED_TRACE(code);
        cEnemyObjectBase* b = block(code, 500.0f);
        ASSERT_EQ(b->solid, 1);
        ASSERT_EQ(b->shootable, 0);
        standOn(400.0f, 12);
        frame(Button::DASH);
        int frames = 0;
        while (b->state == 0 && frames < 120) {
            EXPECT_LT(K::hitRight, 480.0f) << "not touching yet before frame " << frames;
            frame(Button::RIGHT | Button::DASH);
            ++frames;
        }
        ASSERT_EQ(b->state, 1) << "picked up";
        EXPECT_GT(frames, 5);
        EXPECT_EQ(K::nextX, 480.0f - hw()) << "in the frame the collision pass left the player flush";
        EXPECT_EQ(b->x, 500.0f);
        EXPECT_EQ(b->solid, 0);
        EXPECT_EQ(b->vy, 0.0f);
        EXPECT_EQ(K::riding, 1);
        // From the next frame it rides 25 px in front of the centre committed the frame before.
        const float px = K::x, py = K::y;
        frame(Button::RIGHT | Button::DASH);
        EXPECT_EQ(b->x, px + 25.0f);
        EXPECT_EQ(b->y, py);
        EXPECT_EQ(b->boxLeft, px + 5.0f);
        end();
        SetUp();
    }
}

TEST_F(CarryBlocks, APickUpNeedsAnExactSideContactAtTheBlocksHeightWithDashHeldAndNoStatueOrHyperDash) {
    struct Case {
        const char* name;
        float side;    // +1 player on the left, -1 on the right
        float gap;     // px between the player's side and the block's
        float raise;   // the player lifted by this much from the floor
        uint16_t before;  // DASH down in the frame before
        int statue, hyper;
        bool picks;
    };
    const Case cases[] = {
        {"flush on its left", 1.0f, 0.0f, 0.0f, Button::DASH, 0, 0, true},
        {"flush on its right", -1.0f, 0.0f, 0.0f, Button::DASH, 0, 0, true},
        {"half a pixel away", 1.0f, 0.5f, 0.0f, Button::DASH, 0, 0, false},
        {"half a pixel into it", 1.0f, -0.5f, 0.0f, Button::DASH, 0, 0, false},
        {"DASH only pressed this frame", 1.0f, 0.0f, 0.0f, 0, 0, 0, false},
        {"in the statue form", 1.0f, 0.0f, 0.0f, Button::DASH, 1, 0, false},
        {"in a hyper dash", 1.0f, 0.0f, 0.0f, Button::DASH, 0, 1, false},
        {"feet at the block's top", 1.0f, 0.0f, 40.0f, Button::DASH, 0, 0, true},
        {"feet above the block's top", 1.0f, 0.0f, 40.5f, Button::DASH, 0, 0, false},
    };
    for (int code : {kCarry, kWarp}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (code == kCarry ? " (carry block)" : " (warp block)"));
            cEnemyObjectBase* b = block(code, 500.0f);
            besideBlock(b, c.side, c.gap);
            K::setPosition(K::x, K::y - c.raise);
            K::statueForm = static_cast<uint8_t>(c.statue);
            K::hyperDash = static_cast<uint8_t>(c.hyper);
            setButtons(Button::DASH, c.before);
            ObjectStage::interact(b);
            EXPECT_EQ(b->state, c.picks ? 1 : 0);
            EXPECT_EQ(K::riding, c.picks ? 1 : 0);
            EXPECT_EQ(b->solid, c.picks ? 0 : 1);
            K::stop();
            cObjectManager::deleteStageLists();
            addRow(Tile::Block, 0, 40, 12);
        }
    }
}

TEST_F(CarryBlocks, TheWarpBlockIsNotPickedUpAtMoreThanEightPixelsAFrame) {
    for (float speed : {8.0f, 8.5f, -8.0f, -8.5f}) {
        SCOPED_TRACE(speed);
        cEnemyObjectBase* b = block(kWarp, 500.0f);
        besideBlock(b, 1.0f);
        K::vx = speed;
        setButtons(Button::DASH, Button::DASH);
        ObjectStage::interact(b);
        EXPECT_EQ(b->state, speed >= -8.0f && speed <= 8.0f ? 1 : 0);
        K::stop();
        cObjectManager::deleteStageLists();
    }
}

TEST_F(CarryBlocks, ACarriedBlockRidesTwentyFivePixelsAheadByPoseAndStaysPutInOtherPoses) {
    struct Case {
        int pose;
        float dx;  // 0: stays where it is
    };
    const Case cases[] = {{0, 25.0f},  {2, 25.0f},  {4, 25.0f},  {6, 25.0f},  {8, 25.0f},  {16, 25.0f},
                          {1, -25.0f}, {3, -25.0f}, {5, -25.0f}, {7, -25.0f}, {9, -25.0f}, {17, -25.0f},
                          {10, 0.0f},  {11, 0.0f},  {14, 0.0f},  {22, 0.0f},  {26, 0.0f},  {29, 0.0f}};
    cEnemyObjectBase* b = block(kCarry, 500.0f);
    b->state = 1;
    b->solid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        b->x = 123.0f;
        b->y = 456.0f;
        K::setPosition(700.0f, 300.0f);
        K::pose = c.pose;
        ObjectStage::move(b);
        EXPECT_EQ(b->x, c.dx == 0.0f ? 123.0f : 700.0f + c.dx);
        EXPECT_EQ(b->y, c.dx == 0.0f ? 456.0f : 300.0f);
    }
}

TEST_F(CarryBlocks, AOneFrameReleaseOfDashKeepsTheBlockAndATwoFrameReleaseDropsIt) {
    for (int code : {kCarry, kWarp}) {
        SCOPED_TRACE(code);
        cEnemyObjectBase* b = block(code, 500.0f);
        pickUpFromLeft(b);
        frame(0);  // released: neither held nor idle
        EXPECT_EQ(b->state, 1);
        frame(Button::DASH);  // down again: pressed, not held
        frame(Button::DASH);
        EXPECT_EQ(b->state, 1) << "a one-frame release does not drop it";
        frame(0);
        EXPECT_EQ(b->state, 1);
        frame(0);  // up this frame and the one before
        EXPECT_EQ(b->state, 0) << "dropped on the second frame up";
        EXPECT_EQ(b->solid, 1);
        EXPECT_EQ(K::riding, 0);
        end();
        SetUp();
    }
}

TEST_F(CarryBlocks, ADroppedBlockStepsNinePixelsForwardAndSlidesOnWithThePlayersSpeed) {
    for (float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(dir);
        cEnemyObjectBase* b = block(kCarry, 500.0f);
        b->state = 1;
        b->solid = 0;
        K::riding = 1;
        standOn(700.0f, 12);
        K::vx = dir * 2.6f;
        K::pose = dir > 0 ? 2 : 3;
        ObjectStage::move(b);
        const float carriedX = b->x;
        EXPECT_EQ(carriedX, 700.0f + dir * 25.0f);
        setButtons(0, 0);
        ObjectStage::interact(b);
        EXPECT_EQ(b->state, 0);
        EXPECT_EQ(b->x, carriedX + dir * 9.0f);
        EXPECT_EQ(b->vx, dir * 2.6f) << "thrown with the player's speed";
        // It then falls to the floor and slides to rest with friction, in the throw's direction.
        K::setPosition(100.0f, 300.0f);
        const float dropX = b->x;
        for (int f = 0; f < 60; ++f) ObjectStage::stepObject(b);
        EXPECT_EQ(b->vx, 0.0f);
        EXPECT_GT(dir * (b->x - dropX), 20.0f);
        EXPECT_LT(dir * (b->x - dropX), 60.0f);
        EXPECT_EQ(b->y, 460.0f) << "on the floor";
        cObjectManager::deleteStageLists();
        addRow(Tile::Block, 0, 40, 12);
    }
}

TEST_F(CarryBlocks, ClimbingDuckingClingingAndBeingHurtDropTheBlock) {
    struct Case {
        const char* name;
        int pose;
        int climbing, wall, hurt;
        float step;  // the drop's step forward
    };
    const Case cases[] = {
        {"ducking to the right", 18, 0, 0, 0, 9.0f},
        {"ducking to the left", 19, 0, 0, 0, -9.0f},
        {"climbing", 27, 1, 0, 0, -9.0f},
        {"clinging to a wall", 2, 0, 1, 0, 9.0f},
        {"hurt", 16, 0, 0, 1, 0.0f},
        {"still walking", 2, 0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* b = block(kCarry, 500.0f);
        b->state = 1;
        b->solid = 0;
        b->x = 700.0f;
        K::riding = 1;
        K::setPosition(650.0f, 300.0f);
        K::vx = 1.5f;
        K::pose = c.pose;
        K::climbing = static_cast<uint8_t>(c.climbing);
        K::wallMode = static_cast<uint8_t>(c.wall);
        K::invincible = static_cast<uint8_t>(c.hurt);
        setButtons(Button::DASH, Button::DASH);
        ObjectStage::interact(b);
        const bool drops = c.climbing || c.wall || c.hurt || c.pose == 18 || c.pose == 19;
        EXPECT_EQ(b->state, drops ? 0 : 1);
        EXPECT_EQ(K::riding, drops ? 0 : 1);
        EXPECT_EQ(b->solid, drops ? 1 : 0);
        EXPECT_EQ(b->x, 700.0f + c.step);
        EXPECT_EQ(b->vx, drops ? 1.5f : 0.0f);
        K::stop();
        cObjectManager::deleteStageLists();
    }
}

TEST_F(CarryBlocks, OnlyOneBlockIsCarriedAtATime) {
    // Flush with two blocks at once: the first in list order is taken.
    cEnemyObjectBase* left = block(kCarry, 460.0f);
    cEnemyObjectBase* right = block(kWarp, 460.0f + 40.0f + 2.0f * hw());
    standOn(460.0f + 20.0f + hw(), 12);
    setButtons(Button::DASH, Button::DASH);
    ObjectStage::interact(left);
    ObjectStage::interact(right);
    EXPECT_EQ(left->state, 1);
    EXPECT_EQ(right->state, 0);
    // Carrying one, another flush block is left alone, whichever runs first.
    for (int f = 0; f < 3; ++f) {
        ObjectStage::interact(right);
        ObjectStage::interact(left);
        left->x = 0.0f;  // carried elsewhere; the player stays flush with the other
        left->rebuildBox();
        EXPECT_EQ(right->state, 0);
    }
    // Once it is dropped, the other can be taken.
    left->state = 0;
    ObjectStage::interact(right);
    EXPECT_EQ(right->state, 1);
}

TEST_F(CarryBlocks, AWarpBlockDroppedByAMapEdgeStaysInsideIt) {
    struct Case {
        const char* name;
        int pose;
        float x, expected;
    };
    const Case cases[] = {
        {"right, clear of the edge", 0, 1900.0f, 1909.0f},
        {"right, by the edge: 60 px behind", 0, 1951.0f, 1891.0f},
        {"left, clear of the edge", 1, 40.0f, 31.0f},
        {"left, by the edge: back where it was", 1, 29.0f, 29.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* b = block(kWarp, 500.0f);
        b->state = 1;
        b->solid = 0;
        b->x = c.x;
        K::riding = 1;
        K::setPosition(c.x - 25.0f, 300.0f);
        K::pose = 18 + c.pose;  // ducking drops it
        setButtons(Button::DASH, Button::DASH);
        ObjectStage::interact(b);
        EXPECT_EQ(b->state, 0);
        EXPECT_EQ(b->x, c.expected);
        K::stop();
        cObjectManager::deleteStageLists();
    }
}

TEST_F(CarryBlocks, APlayerOnTheSameFloorReachingIntoAWarpBlockPushesItFlush) {
    cEnemyObjectBase* b = block(kWarp, 500.0f);
    standOn(500.0f - 20.0f - hw() + 3.0f, 12);  // 3 px into its left side
    setButtons(0, 0);
    ObjectStage::interact(b);
    EXPECT_EQ(b->x, K::hitRight + 20.0f);
    standOn(b->x + 20.0f + hw() - 3.0f, 12);  // 3 px into its right side
    ObjectStage::interact(b);
    EXPECT_EQ(b->x, K::hitLeft - 20.0f);
    // A player in the air beside it pushes nothing.
    const float x = b->x;
    K::setPosition(b->x - 20.0f - hw() + 3.0f, 400.0f);
    ObjectStage::interact(b);
    EXPECT_EQ(b->x, x);
}

TEST_F(CarryBlocks, DownOnAWarpBlockPutsThePlayerOnTheLastOtherWarpBlockInListOrder) {
    std::vector<cEnemyObjectBase*> warps;
    for (float x : {300.0f, 700.5f, 1100.7f}) warps.push_back(block(kWarp, x));
    block(kCarry, 900.0f);
    struct Case {
        size_t from, to;
        int pose;
        int endPose;  // the ducking pose, flipped once per other block
    };
    const Case cases[] = {{0, 2, 0, 18}, {2, 1, 1, 19}, {1, 2, 2, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        for (cEnemyObjectBase* w : warps) ObjectStage::interact(w);  // all lying, boxes rebuilt
        cEnemyObjectBase* from = warps[c.from];
        standOn(from->x, 11);
        K::pose = c.pose;
        K::vx = 1.0f;
        K::riding = 0;
        setButtons(Button::DOWN, 0);
        ObjectStage::interact(from);
        const cEnemyObjectBase* to = warps[c.to];
        EXPECT_EQ(K::x, static_cast<float>(static_cast<int>(to->x)));
        EXPECT_EQ(K::y, static_cast<float>(static_cast<int>(to->y - 55.0f)));
        EXPECT_EQ(K::nextX, K::x);
        EXPECT_EQ(K::vx, 0.0f);
        EXPECT_EQ(K::vy, -5.0f);
        EXPECT_EQ(K::pose, c.endPose);
        EXPECT_EQ(from->state, 0) << "back to lying after its warp";
        setButtons(0, 0);
    }
}

TEST_F(CarryBlocks, ALoneWarpBlockOrAHeldDownOrAHurtPlayerDoesNotWarp) {
    cEnemyObjectBase* lone = block(kWarp, 500.0f);
    ObjectStage::interact(lone);
    standOn(500.0f, 11);
    setButtons(Button::DOWN, 0);
    ObjectStage::interact(lone);
    EXPECT_EQ(K::x, 500.0f);
    EXPECT_EQ(K::vy, 0.0f);
    EXPECT_EQ(lone->state, 0);

    cEnemyObjectBase* other = block(kWarp, 900.0f);
    ObjectStage::interact(other);
    setButtons(Button::DOWN, Button::DOWN);  // held, not pressed
    ObjectStage::interact(lone);
    EXPECT_EQ(K::x, 500.0f);
    K::invincible = 1;
    setButtons(Button::DOWN, 0);
    ObjectStage::interact(lone);
    EXPECT_EQ(K::x, 500.0f);
    K::invincible = 0;
    K::toolBusy = 1;
    ObjectStage::interact(lone);
    EXPECT_EQ(K::x, 500.0f);
    K::toolBusy = 0;
    ObjectStage::interact(lone);
    EXPECT_EQ(K::x, 900.0f);
}
