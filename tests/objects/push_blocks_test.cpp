// The crate: resting on solid and platform tiles, pushed at half the player's speed, stopped
// flush against a wall tile or a solid object with the player flush against it.
#include <gtest/gtest.h>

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

class Crates : public ObjectStage::StageTest {
protected:
    Crates() : StageTest(2000.0f, 2000.0f) {}
    static float hw() { return static_cast<float>(K::halfWidth); }
    static void playerAway() { K::setPosition(1500.0f, 200.0f); }
};

}  // namespace

TEST_F(Crates, ACrateFallsFourPixelsAFrameAndRestsOnSolidAndPlatformTiles) {
    for (Tile floor : {Tile::Block, Tile::Platform}) {
        SCOPED_TRACE(floor == Tile::Block ? "solid floor" : "platform floor");
        // SetUp() has already begun a stage, and the second round must not keep the first round's
        // floor, so both rounds start over.
        end();
        begin(2000.0f, 2000.0f);
        addRow(floor, 5, 15, 12);  // top at 480
        playerAway();
        cEnemyObjectBase* c = add(30, 380.0f, 380.0f)  /* centre (400, 400) */;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->solid, 0) << "not solid for the player's collision pass";
        ObjectStage::interact(c);
        EXPECT_EQ(c->y, 404.0f);
        // The first call took it from 400 to 404; 36 px remain, which is 9 calls at 4 px. The
        // other 21 show that it stays at rest.
        for (int f = 0; f < 30; ++f) ObjectStage::interact(c);
        EXPECT_EQ(c->y, 440.0f);
        EXPECT_EQ(c->boxBottom, 480.0f);
    }
}

TEST_F(Crates, WalkingIntoACrateHalvesTheSpeedAndPutsItFlushAgainstThePlayer) {
    addRow(Tile::Block, 5, 30, 12);
    cEnemyObjectBase* c = add(30, 380.0f, 420.0f)  /* centre (400, 440) */;
    for (float dir : {1.0f, -1.0f}) {
        // Places the player's leading edge 2 px inside the crate's side, whichever way he walks:
        // the crate measures 40 px from centre to side. Walking right, he must send it from 400 to
        // 402.
        K::setPosition(c->x - dir * (40.0f + hw() - 2.0f), 460.0f);
        K::vx = dir * 2.8f;
        const float l = K::hitLeft, r = K::hitRight;
        ObjectStage::interact(c);
        EXPECT_FLOAT_EQ(K::vx, dir * 1.4f);
        EXPECT_EQ(c->x, dir > 0 ? r + 40.0f : l - 40.0f);
        EXPECT_EQ(c->y, 440.0f);
    }
    // Standing still beside it pushes nothing.
    const float x = c->x;
    K::setPosition(c->x - 40.0f - hw() + 2.0f, 460.0f);
    K::vx = 0.0f;
    ObjectStage::interact(c);
    EXPECT_EQ(c->x, x);
}

// A hyper dash into a crate: the push halves the speed and puts the crate flush against the
// player's leading side, and the dash's rebound then flips the speed. The two sides' tests are
// read as one choice, so the flipped speed does not push the crate a second time, to the other
// side (see docs/ARCHITECTURE.md, readings).
TEST_F(Crates, AHyperDashIntoACrateSpringsBackAndLeavesItOnTheFarSide) {
    addRow(Tile::Block, 5, 30, 12);
    cEnemyObjectBase* c = add(30, 380.0f, 420.0f)  /* centre (400, 440) */;
    for (float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(dir);
        K::setPosition(c->x - dir * (40.0f + hw() - 2.0f), 460.0f);
        K::vx = dir * 13.0f;
        K::currentTool = 6;
        K::hyperDash = 1;
        K::toolBusy = K::toolLock = 1;
        K::pose = dir > 0 ? 20 : 21;
        const float l = K::hitLeft, r = K::hitRight;
        ObjectStage::interact(c);
        EXPECT_EQ(K::hyperDash, 0) << "the dash ends against the crate";
        EXPECT_FLOAT_EQ(K::vx, -dir * 10.4f) << "and the player springs back";
        EXPECT_EQ(c->x, dir > 0 ? r + 40.0f : l - 40.0f) << "the crate stays on the side it was pushed from";
    }
}

TEST_F(Crates, ACratePushedIntoAWallTileStopsFlushAndSoDoesThePlayer) {
    addRow(Tile::Block, 5, 30, 12);
    addTile(Tile::Block, 15, 11);  // wall from x 600 to 640, rows 440..480
    addTile(Tile::Platform, 12, 11);  // a platform at the crate's height is no wall
    cEnemyObjectBase* c = add(30, 380.0f, 420.0f)  /* centre (400, 440) */;
    float lastX = c->x;
    for (int f = 0; f < 200; ++f) {
        // Put back 1 px into the crate before each call, so it advances 1 px at a time: 400 to 560
        // takes 160 of the 200 calls, and the rest press it against the wall.
        K::setPosition(c->x - 40.0f - hw() + 1.0f, 460.0f);
        K::vx = 2.8f;
        ObjectStage::interact(c);
        lastX = c->x;
    }
    EXPECT_EQ(lastX, 600.0f - 40.0f);
    EXPECT_EQ(K::nextX, 560.0f - 40.0f - hw());
    EXPECT_EQ(c->y, 440.0f);
}

TEST_F(Crates, ACratePushedIntoASolidObjectStopsFlush) {
    addRow(Tile::Block, 5, 30, 12);
    cEnemyObjectBase* wall = ObjectStage::addPlain(700.0f, 440.0f, 20.0f, 40.0f);
    // addPlain() doesn't set this flag, and the crate is to be stopped by a solid object.
    wall->solid = 1;
    cEnemyObjectBase* c = add(30, 380.0f, 420.0f)  /* centre (400, 440) */;
    // The solid object's left edge is at 700 - 20 = 680, so the crate has 240 px to go, from 400
    // to 640. The remaining 160 calls push against the stop.
    for (int f = 0; f < 400; ++f) {
        K::setPosition(c->x - 40.0f - hw() + 1.0f, 460.0f);
        K::vx = 2.8f;
        ObjectStage::interact(c);
    }
    EXPECT_EQ(c->x, 680.0f - 40.0f);
    EXPECT_EQ(K::nextX, 640.0f - 40.0f - hw());
}
