// The crumbling floor's timing and the statue breaking through at once, the rock broken by the
// drill and the blast but not by the stun shot or the arm, the hidden block revealed only from
// below, and the dash block: stopped at its side, sent flying by a hyper dash at a random angle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "base/game_rand.h"
#include "base/pack_fs.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "support/pack_test_files.h"
#include "support/player_test_stage.h"
#include "support/sound_test_files.h"

using namespace PlayerStage;
using ObjectStage::add;
using K = cKobbel;

namespace {

// Puts a 40 px block at (400, 400), places the player or a shot by writing their fields, and steps
// the block alone with interact. No collision pass runs, so a test must itself leave the player as
// that pass would: y is the committed position, nextY the one being tried, hitTop and hitBottom
// the box. The player is shared static state, so statueForm and hyperDash are set back by hand.
// Loops that need a new block drop the old one with deleteStageLists, or rebuild the stage where
// shots and effects would pile up.
class Blocks : public ObjectStage::StageTest {
protected:
    Blocks() : StageTest(2000.0f, 2000.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        GameRand::Reset();
    }

    static float hw() { return static_cast<float>(K::halfWidth); }
    static float hh() { return static_cast<float>(K::halfHeight); }
    // The player left by the collision pass exactly on the block's top.
    static void standOn(const cEnemyObjectBase* b, float dx = 0.0f) {
        K::setPosition(b->x + dx, b->boxTop - hh());
        K::vx = K::vy = 0.0f;
    }
    static void awayFrom(const cEnemyObjectBase* b) { K::setPosition(b->x + 400.0f, b->y - 200.0f); }
    static cPlayerBullet* shot(int kind, float x, float y) {
        // Turns a stun shot into another kind by changing kind and drawKind alone, so the shots
        // compared keep the same radius and differ in nothing but what the block makes of them.
        cPlayerBullet* s = ObjectStage::addStunShot(x, y);
        s->kind = kind;
        s->drawKind = kind;
        return s;
    }
};

// The crumbling floor's two sounds loaded from a folder of the test's own.
class CrumblingSounds : public Blocks {
protected:
    static constexpr int kFirst = 22;  // "SE/floorbrake_first.wav"
    static constexpr int kBreak = 7;   // "SE/floorbrake.wav"
    void SetUp() override {
        Blocks::SetUp();
        // Noted before the chdir below so that TearDown can return; gtest runs TearDown even when
        // an assertion here ends SetUp early.
        ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        ASSERT_TRUE(PackFileSystem::Initialize());
        for (int index : {kFirst, kBreak})
            dir_.write(std::string("data/") + seFileName(index), soundTestWav(22050, 1, 22050, 1000, 50));
        PackFileSystem::RegisterPack(0, dir_.at("data").c_str(), dir_.at("data.bin").c_str());
        LunaSound::SetSlotCount(8);
        ASSERT_TRUE(LunaSound::Start());
        initResourceTables();
        // Clearing the handles first makes the two assertions below fail if a load leaves its
        // entry untouched, instead of passing on an old handle.
        for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
        for (int index : {kFirst, kBreak}) loadSoundEffect(index, seFileName(index));
        ASSERT_NE(seHandleTable[kFirst], LunaSound::kNone);
        ASSERT_NE(seHandleTable[kBreak], LunaSound::kNone);
    }
    void TearDown() override {
        for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
        LunaSound::Stop();
        PackFileSystem::Shutdown();
        // An empty oldDir_ means no directory was noted. The way back is taken here because dir_
        // is destroyed after TearDown, and the process should have left its folder by then.
        if (oldDir_[0]) {
            EXPECT_EQ(chdir(oldDir_), 0);
        }
        Blocks::TearDown();
    }
    static bool plays(int index) { return LunaSound::IsPlaying(seHandleTable[index]); }
    PackTestDir dir_;
    char oldDir_[4096] = {};
};

}  // namespace

TEST_F(Blocks, ACrumblingFloorGivesWay90FramesAfterTheFirstStandAndIsGoneTenLater) {
    // The first stand starts a timer that no longer needs the player: interaction n leaves it at
    // n, the 90th clears solid and the 100th sets removed, whether he stays or not.
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "the player stays" : "the player walks off");
        cEnemyObjectBase* b = add(25, 400.0f, 400.0f);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->solid, 1);
        standOn(b);
        ObjectStage::interact(b);
        EXPECT_EQ(b->state, 1);
        EXPECT_EQ(b->timer, 1);
        if (!stays) awayFrom(b);
        for (int f = 2; f <= 89; ++f) ObjectStage::interact(b);
        EXPECT_EQ(b->timer, 89);
        EXPECT_EQ(b->solid, 1) << "still solid in the 89th frame";
        ObjectStage::interact(b);
        EXPECT_EQ(b->solid, 0) << "passable from the 90th frame";
        EXPECT_EQ(b->removed, 0);
        for (int f = 91; f <= 99; ++f) ObjectStage::interact(b);
        EXPECT_EQ(b->removed, 0);
        ObjectStage::interact(b);
        EXPECT_EQ(b->removed, 1) << "gone at frame 100";
        cObjectManager::deleteStageLists();
    }
}

TEST_F(Blocks, TheStatueBreaksThroughInItsLandingFrameOnAWholeOrCrackedBlock) {
    // The statue does not wait out the timer: one interaction takes it to 90, from 0 on a whole
    // block or from 10 on a cracked one.
    for (int cracked : {0, 1}) {
        SCOPED_TRACE(cracked ? "cracked block" : "whole block");
        cEnemyObjectBase* b = add(25, 400.0f, 400.0f);
        if (cracked) {
            standOn(b);
            for (int f = 0; f < 10; ++f) ObjectStage::interact(b);
            ASSERT_EQ(b->state, 1);
        }
        K::statueForm = 1;
        standOn(b);
        ObjectStage::interact(b);
        EXPECT_EQ(b->state, 1);
        EXPECT_EQ(b->timer, 90);
        EXPECT_EQ(b->solid, 0) << "gives way in the same frame";
        // Without this the next pass would crack its block as a statue and reach 90 before the
        // cracked case is set up.
        K::statueForm = 0;
        cObjectManager::deleteStageLists();
    }
}

TEST_F(CrumblingSounds, TheStatueBreaksThroughInItsLandingFrameWithBothSoundsInThatFrame) {
    if (!LunaSound::HasDevice()) GTEST_SKIP() << "no audio device";
    cEnemyObjectBase* b = add(25, 400.0f, 400.0f);
    awayFrom(b);
    ObjectStage::interact(b);
    EXPECT_FALSE(plays(kFirst));
    EXPECT_FALSE(plays(kBreak));
    // The landing frame: the collision pass has just put the statue on the block's top.
    K::statueForm = 1;
    standOn(b);
    ObjectStage::interact(b);
    EXPECT_EQ(b->solid, 0) << "gives way in the landing frame";
    EXPECT_TRUE(plays(kFirst)) << "the crack";
    EXPECT_TRUE(plays(kBreak)) << "the break, in the same frame";
    K::statueForm = 0;
}

TEST_F(Blocks, AFloorOnlyCracksWhenThePlayerIsExactlyOnItsTop) {
    cEnemyObjectBase* b = add(25, 400.0f, 400.0f);
    standOn(b);
    K::hitBottom -= 0.5f;
    ObjectStage::interact(b);
    EXPECT_EQ(b->state, 0);
    // The height is right here and the player's left edge is at 420, the block's right edge;
    // touching edges do not count as overlap.
    standOn(b, 20.0f + hw());  // beside it, edges touching
    ObjectStage::interact(b);
    EXPECT_EQ(b->state, 0);
}

TEST_F(Blocks, TheRockBreaksOnlyUnderTheDrillAndTheBlastWithinReach) {
    struct Case {
        const char* name;
        int kind;
        float dx;
        bool breaks;
    };
    // Reach is the block's half width of 20 plus the shot's radius of 8, and the limit is
    // included: a shot at 428 breaks the rock and one at 428.5 does not.
    const Case cases[] = {
        {"drill edge on it", ShotKind::kDrillEdge, 0.0f, true},
        {"drill edge at the edge of reach", ShotKind::kDrillEdge, 28.0f, true},
        {"drill edge just beyond reach", ShotKind::kDrillEdge, 28.5f, false},
        {"bomb blast", ShotKind::kExplosion, 10.0f, true},
        {"stun shot", ShotKind::kStunShot, 0.0f, false},
        {"stretching arm", ShotKind::kArm, 0.0f, false},
        {"bomb still falling", ShotKind::kBomb, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* b = add(50, 400.0f, 400.0f);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->deflectsShots, 1) << "a hook for the arm";
        shot(c.kind, 400.0f + c.dx, 400.0f);  // radius 8: reach 28
        ObjectStage::interact(b);
        EXPECT_EQ(b->removed, c.breaks ? 1 : 0);
        EXPECT_EQ(countEffects(24), c.breaks ? 4 : 0);
        EXPECT_EQ(countEffects(9), c.breaks ? 3 : 0);
        end();
        begin(2000.0f, 2000.0f);
    }
}

TEST_F(Blocks, AnInactiveShotBreaksNothingAndTwoShotsRepeatTheDebris) {
    cEnemyObjectBase* b = add(50, 400.0f, 400.0f);
    shot(ShotKind::kDrillEdge, 400.0f, 400.0f)->active = 0;
    ObjectStage::interact(b);
    EXPECT_EQ(b->removed, 0);
    shot(ShotKind::kDrillEdge, 400.0f, 400.0f);
    shot(ShotKind::kExplosion, 400.0f, 400.0f);
    ObjectStage::interact(b);
    EXPECT_EQ(b->removed, 1);
    // Each active shot in reach adds its own 4 and 3 effects, even though the first has already
    // broken the rock: 2 * 4 = 8 and 2 * 3 = 6. The inactive one adds none.
    EXPECT_EQ(countEffects(24), 8);
    EXPECT_EQ(countEffects(9), 6);
}

TEST_F(Blocks, AHiddenBlockAppearsOnlyToARisingPlayerFromBelow) {
    cEnemyObjectBase* b = add(31, 400.0f, 400.0f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->solid, 0);
    // From the side while rising: the committed top is above the block's bottom.
    K::setPosition(400.0f - 20.0f - hw() + 2.0f, 400.0f);
    K::vy = -3.0f;
    ObjectStage::interact(b);
    EXPECT_EQ(b->state, 0);
    // From above, falling into it.
    K::setPosition(400.0f, 400.0f - 20.0f - hh() - 1.0f);
    K::nextY += 5.0f;
    K::vy = 5.0f;
    ObjectStage::interact(b);
    EXPECT_EQ(b->state, 0);
    // From below, falling: nothing.
    K::setPosition(400.0f, 420.0f + hh());
    // nextY goes up into the block while vy points down, so it is the sign of vy that decides.
    K::nextY -= 4.0f;
    K::vy = 1.0f;
    ObjectStage::interact(b);
    EXPECT_EQ(b->state, 0);
    // From below, rising into it with the committed top right at its bottom.
    K::setPosition(410.0f, 420.0f + hh());
    K::nextY -= 4.0f;
    K::vy = -4.0f;
    ObjectStage::interact(b);
    EXPECT_EQ(b->state, 1);
    EXPECT_EQ(b->solid, 1);
    EXPECT_EQ(K::vy, 0.0f);
    // The player is put back to where his top meets the block's bottom: the 4 px are taken off
    // nextY, and the hit box spans 420 to 420 + 2 * hh.
    EXPECT_EQ(K::y, 420.0f + hh());
    EXPECT_EQ(K::nextY, K::y);
    EXPECT_EQ(K::hitTop, 420.0f);
    EXPECT_EQ(K::hitBottom, 420.0f + 2.0f * hh());
    EXPECT_EQ(countEffects(5), 1);
}

TEST_F(Blocks, AHiddenBlockPushesAWallClingingPlayerOffTheWall) {
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        cEnemyObjectBase* b = add(31, 400.0f, 400.0f);
        K::setPosition(405.0f, 420.0f + hh());
        K::nextY -= 3.0f;
        K::vy = -2.0f;
        K::wallMode = 1;
        K::wallContact = 1;
        K::wallSide = side;
        ObjectStage::interact(b);
        EXPECT_EQ(b->state, 1);
        EXPECT_EQ(K::wallMode, 0);
        EXPECT_EQ(K::wallContact, 0);
        // A player on side 0 is nudged to the right and one on side 1 to the left, the committed
        // and the tried position alike.
        const float expected = side == 0 ? 405.0f + 0.1f : 405.0f - 0.1f;
        EXPECT_EQ(K::x, expected);
        EXPECT_EQ(K::nextX, expected);
        cObjectManager::deleteStageLists();
    }
}

TEST_F(Blocks, WalkingIntoADashBlockStopsThePlayerAtItsSide) {
    cEnemyObjectBase* b = add(16, 400.0f, 400.0f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, 16);
    // solid is 0 although the block stops the player: it does so itself, in its own interaction.
    EXPECT_EQ(b->solid, 0);
    for (float dir : {-1.0f, 1.0f}) {
        // The player is 3 px deep in the block's side and moving further in; nextX must come back
        // to 20 + hw from the centre, where the edges just touch.
        K::setPosition(400.0f + dir * (20.0f + hw() - 3.0f), 400.0f);
        K::vx = -dir * 3.0f;
        ObjectStage::interact(b);
        EXPECT_EQ(K::nextX, 400.0f + dir * (20.0f + hw()));
        EXPECT_EQ(K::vx, 0.0f);
        EXPECT_EQ(b->state, 0);
    }
}

TEST_F(Blocks, AHyperDashSendsTheDashBlockFlyingAtARandomAngle) {
    for (int pose : {21, 20}) {
        SCOPED_TRACE(pose);
        GameRand::Reset();
        // Takes the number the block is going to draw, then rewinds the sequence so that the block
        // draws the same one.
        const int r = GameRand::Next();
        GameRand::Reset();
        cEnemyObjectBase* b = add(16, 400.0f, 400.0f);
        const float side = pose == 21 ? 1.0f : -1.0f;  // dashing left from its right side
        K::setPosition(400.0f + side * (20.0f + hw() - 3.0f), 400.0f);
        K::hyperDash = 1;
        K::pose = pose;
        const float nextX = K::nextX;
        ObjectStage::interact(b);
        EXPECT_EQ(b->state, 1);
        EXPECT_EQ(b->solid, 0);
        // With 65536 to a turn and 32768 pointing left, a left dash gives 17876 to 44875, around
        // left, and a right dash -9000 to 17999, around 0. A negative angle is stored as it is,
        // not wrapped.
        const int expected = pose == 21 ? r % 27000 + 17876 : r % 27000 - 9000;
        EXPECT_EQ(b->param, expected);
        EXPECT_EQ(K::nextX, nextX) << "the dash goes on";
        EXPECT_EQ(b->x, 400.0f + LunaAngle::Cos(expected) * 14.0f) << "flies in the frame it broke";
        EXPECT_EQ(b->y, 400.0f + LunaAngle::Sin(expected) * 14.0f);
        const float x1 = b->x;
        K::hyperDash = 0;
        ObjectStage::interact(b);
        EXPECT_EQ(b->x, x1 + LunaAngle::Cos(expected) * 14.0f);
        cObjectManager::deleteStageLists();
    }
}

TEST_F(Blocks, ThePlayerLandsOnADashBlockAndBumpsItFromBelow) {
    cEnemyObjectBase* b = add(16, 400.0f, 400.0f);
    K::setPosition(400.0f, 380.0f - hh());
    // nextY and hitBottom move together to stand for a 4 px fall in progress; the bottom at 384
    // must be lifted back to the block's top at 380, which also ends inAir.
    K::nextY += 4.0f;
    K::hitBottom += 4.0f;
    K::vy = 4.0f;
    K::inAir = 1;
    ObjectStage::interact(b);
    EXPECT_EQ(K::nextY, 380.0f - hh());
    EXPECT_EQ(K::inAir, 0);

    K::setPosition(400.0f, 420.0f + hh());
    // The hit box alone is moved up into the block this time. The player ends 0.1 px clear of the
    // bottom edge rather than touching it, with no upward speed left.
    K::hitTop -= 3.0f;
    K::hitBottom -= 3.0f;
    K::vy = -3.0f;
    K::inAir = 1;
    ObjectStage::interact(b);
    EXPECT_EQ(K::nextY, 420.0f + hh() + 0.1f);
    EXPECT_GE(K::vy, 0.0f);
}
