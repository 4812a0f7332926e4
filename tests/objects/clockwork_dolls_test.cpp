// The clockwork dolls: their values; the walk against walls, springs and solid objects; the
// explosions on the player (knock-back), on breakable blocks and on the doll boss by age, and
// at the map's edges; the stunned doll going off at its next move; the big doll's period and
// its limit of the boss's dolls; their pictures and odd map values.
#include <gtest/gtest.h>

#include <limits>

#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/clockwork_doll.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "story/boss_base.h"
#include "story/doll_boss.h"
#include "story/event_base.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using ObjectStage::add;

namespace {

// The effect kind passed to countEffects. Tests take the count before a step and compare with it
// afterwards, because bursts from earlier cases may still be in play.
constexpr int kBurst = 6;

// Fixture with a 4000 by 2000 map. The player starts out of every doll's reach, so a test that
// wants contact has to bring her in itself.
class Dolls : public ObjectStage::StageTest {
protected:
    Dolls() : StageTest(4000.0f, 2000.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        playerFarAway();
    }
    void TearDown() override {
        // A boss made by a test stays reachable through currentBoss, and dolls of age 60 and over
        // react to her, so she must not be left for the next test. She is retired first so that
        // the freeing step can cover her too.
        retireCurrentBoss();
        freeRetiredBosses();
        StageTest::TearDown();
    }
    static void playerFarAway() { cKobbel::setPosition(3000.0f, 100.0f); }
    // Counts only objects not marked removed: a removed object stays in stageObjects until
    // cullObjects runs, so counting by kind alone would include exploded dolls.
    static int countKind(int32_t kind) {
        int n = 0;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kind && o->removed == 0 ? 1 : 0;
        return n;
    }
    // The doll boss, stunned for `timer` frames, at (x, y).
    static Boss01* stunnedBoss(float x, float y, int32_t timer) {
        // The new boss is not returned by createEnemy here but picked up from currentBoss. The
        // result is null if that is missing or of another type, so callers must check it.
        createEnemy(450, x, y, 0, 0.0f, 0);
        auto* boss = dynamic_cast<Boss01*>(currentBoss);
        if (!boss) return nullptr;
        // State and previous state are set alike so that the stun reads as already under way, with
        // timer giving how far it has run.
        boss->state = Boss01::kStunned;
        boss->prevState = Boss01::kStunned;
        boss->timer = timer;
        return boss;
    }
};

}  // namespace

TEST_F(Dolls, EachCodeBuildsItsDollWithItsValues) {
    struct Case {
        int code;
        float radius, hw, hh;
        int kind, variant, stunPeriod;
        float marginX, marginY;
    };
    const Case cases[] = {
        {51, 17, 20, 20, 51, 1, 280, 3540, 3580},
        {99, 17, 20, 20, 99, 1, 280, 3540, 3580},
        {98, 30, 40, 40, 98, 0, 180, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cEnemyObjectBase* o = add(c.code, 400.0f, 400.0f, 0, -2.0f, 0);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->contactRadius, c.radius);
        EXPECT_EQ(o->halfWidth, c.hw);
        EXPECT_EQ(o->halfHeight, c.hh);
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->drawVariant, c.variant);
        EXPECT_EQ(o->stunPeriod, c.stunPeriod);
        EXPECT_EQ(o->activationMarginX, c.marginX);
        EXPECT_EQ(o->activationMarginY, c.marginY);
        EXPECT_EQ(o->harmful, 1);
        EXPECT_EQ(o->shootable, 1);
        EXPECT_EQ(o->solid, 0);
        EXPECT_EQ(o->vx, -2.0f);
        o->removed = 1;
    }
}

// Three separate dolls check the wall, the spring and the ceiling. A doll's half size is 20, so
// one resting on the floor at 440 has its centre at 420.
TEST_F(Dolls, ADollWalksTheFloorTurnsAtAWallAndBouncesOnASpring) {
    // As a map's tiles come, row by row from the top: the wall before the floor under it.
    addTile(Tile::Block, 5, 10);     // a wall on the floor, x 200..240
    addRow(Tile::Block, 0, 40, 11);  // floor top at 440
    cEnemyObjectBase* d = add(51, 400.0f, 420.0f, 0, -2.0f, 0);
    ASSERT_TRUE(d);
    // From 400 at 2 px a frame the doll needs about 70 steps to bring its left side to 240; the
    // limit of 200 only ends the loop if it never turns.
    int frames = 0;
    while (d->vx < 0.0f && frames++ < 200) {
        ObjectStage::stepObject(d);
        // Height and fall speed are checked only while it still walks left, which leaves out the
        // step in which it turns.
        if (d->vx < 0.0f) {
            ASSERT_EQ(d->y, 420.0f) << "walks on the floor's top";
            ASSERT_EQ(d->vy, 0.0f);
        }
    }
    ASSERT_EQ(d->vx, 2.0f) << "turned";
    EXPECT_EQ(d->x, 240.0f + 20.0f) << "snapped to the wall's right side";
    EXPECT_EQ(d->boxLeft, 240.0f);
    EXPECT_EQ(d->removed, 0);
    ObjectStage::stepObject(d);
    // The step of the turn ends at the snapped position, 260; the new speed is first applied in
    // the step after it, giving 262.
    EXPECT_EQ(d->x, 262.0f);

    // A spring tile throws it up 11 px a frame.
    addTile(Tile::Spring, 20, 10);  // x 800..840, top at 400
    // Centre 380 puts the doll's underside exactly on the spring's top at 400, so the first step
    // already counts as a landing.
    cEnemyObjectBase* s = add(51, 820.0f, 380.0f, 0, 0.0f, 0);
    ASSERT_TRUE(s);
    ObjectStage::stepObject(s);
    EXPECT_EQ(s->vy, -11.0f);
    EXPECT_EQ(s->y, 380.0f);
    ObjectStage::stepObject(s);
    // The landing step only sets the speed. In the next one gravity of 0.3 is added before the
    // move, so the doll rises 10.7 px rather than 11.
    EXPECT_EQ(s->y, 380.0f + (-11.0f + 0.3f));

    // From below, a solid tile stops its rise.
    addTile(Tile::Block, 30, 3);  // x 1200..1240, y 120..160
    // The doll's top starts at 162, just 2 px under the tile's bottom at 160, so a rise of about 5
    // px would enter it. It is put back to 180, which is 160 + 20, and given a slight downward
    // speed instead of zero.
    cEnemyObjectBase* r = add(51, 1220.0f, 182.0f, 0, 0.0f, 0);
    ASSERT_TRUE(r);
    r->vy = -5.0f;
    ObjectStage::stepObject(r);
    EXPECT_EQ(r->vy, 0.1f);
    EXPECT_EQ(r->y, 180.0f);
}

TEST_F(Dolls, DollsTurnAtSolidObjectsByTheirRules) {
    addRow(Tile::Block, 0, 40, 11);  // floor top at 440
    struct Case {
        const char* name;
        int code;
        float objY;  // a 40 by 40 solid object at x 300
        int32_t objState;
        bool wantTurn;
    };
    // Landed on the floor, a doll's box is level with a block standing on the same floor: the
    // boss's doll walks through it, the big doll's doll turns at a box spanning its height.
    const Case cases[] = {
        {"boss doll, block on the floor", 51, 420.0f, 0, false},
        {"boss doll, block raised 10 px", 51, 410.0f, 0, true},
        {"boss doll, raised object of state 1", 51, 410.0f, 1, false},
        {"big doll's doll, block on the floor", 99, 420.0f, 0, true},
        {"big doll's doll, raised object of state 1", 99, 410.0f, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object covers x 280 to 320, so a doll touching its right side has its centre at 340.
        cEnemyObjectBase* o = ObjectStage::addPlain(300.0f, c.objY);
        o->solid = 1;
        o->state = c.objState;
        cEnemyObjectBase* d = add(c.code, 400.0f, 420.0f, 0, -2.0f, 0);
        ASSERT_TRUE(d);
        // 80 steps of 2 px make 160 px. A doll that passes through ends near 240, beyond the
        // object's centre; one that turns gets to 340 after 30 steps and spends the rest walking
        // back to the right.
        for (int f = 0; f < 80; ++f) ObjectStage::stepObject(d);
        EXPECT_EQ(d->vx > 0.0f, c.wantTurn);
        if (c.wantTurn) {
            EXPECT_GE(d->x, 340.0f) << "put beside it, then walked back";
        } else {
            EXPECT_LT(d->x, 300.0f);
        }
        // Neither outcome may lift the doll: walking through the object must not put it on top,
        // and turning must not push it off the floor.
        EXPECT_EQ(d->y, 420.0f);
        o->removed = 1;
        d->removed = 1;
        // The object has to leave the list before the next case, since each case places its own at
        // the same x and a leftover could turn the wrong doll.
        cullObjects();
    }
}

TEST_F(Dolls, SolidEventsCarryDollsAndAHitItemBlockLetsThemThroughBelowAndBeside) {
    struct Case {
        const char* name;
        int32_t param;  // 1: the item block has been hit
        float x, y, vx, vy;
        float wantX, wantY, wantVx;
    };
    // The block event at (480..520, 400..440); each case one frame of the doll's move and
    // interaction, in the air.
    const Case cases[] = {
        {"lands on a block", 0, 500.0f, 379.0f, 0.0f, 3.0f, 500.0f, 380.0f, 0.0f},
        {"lands on a hit block", 1, 500.0f, 379.0f, 0.0f, 3.0f, 500.0f, 380.0f, 0.0f},
        {"turns at the side of a block", 0, 460.0f, 430.0f, 2.0f, 0.0f, 460.0f, 430.3f, -2.0f},
        {"passes the side of a hit block", 1, 460.0f, 430.0f, 2.0f, 0.0f, 462.0f, 430.3f, 2.0f},
        {"bumps its head under a block", 0, 500.0f, 462.0f, 0.0f, -5.0f, 500.0f, 460.0f, 0.0f},
        {"rises through a hit block", 1, 500.0f, 462.0f, 0.0f, -5.0f, 500.0f, 462.0f + (-5.0f + 0.3f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test owns this event. It is lent to cObjectManager::events for one case, and must be
        // taken out of that list before it is deleted.
        auto* e = new cEventObjectBase();
        e->halfWidth = e->halfHeight = e->standHeight = 20;
        int ix = 500, iy = 420;
        e->setPosition(&ix, &iy);
        e->active = 1;
        e->solid = 1;
        e->param = c.param;
        cObjectManager::events.push_back(e);
        cEnemyObjectBase* d = add(51, c.x, c.y, 0, c.vx, 0);
        ASSERT_TRUE(d);
        d->vy = c.vy;
        // Gravity of 0.3 comes into each move. Landing: 379 + 3.3 = 382.3 puts the underside below
        // 400, so the doll is set to 380. Side: 462 puts its right side at 482, past 480, so it
        // goes back to 460 and turns. Head: 462 - 4.7 = 457.3 puts its top above 440, so it is set
        // to 460 and its rise ends.
        ObjectStage::stepObject(d);
        EXPECT_EQ(d->x, c.wantX);
        EXPECT_EQ(d->y, c.wantY);
        EXPECT_EQ(d->vx, c.wantVx);
        d->removed = 1;
        cullObjects();
        // The event was pushed last and so is the one popped. Popping before the delete keeps the
        // list from holding a dangling pointer.
        cObjectManager::events.pop_back();
        delete e;
    }
}

// The push goes by the sign of the horizontal distance alone: anything above zero, even 0.01,
// sends her right, while exactly zero counts as left. The reach includes its limit, so contact at
// 29 px sets the doll off.
TEST_F(Dolls, ADollTouchingThePlayerExplodesAndKnocksHerBack14) {
    struct Case {
        const char* name;
        float dx, dy;  // the player relative to the doll
        float wantVx;
    };
    // Reach 12 + 17.
    const Case cases[] = {
        {"right", 29.0f, 0.0f, 14.0f}, {"left", -29.0f, 0.0f, -14.0f},
        {"exactly under", 0.0f, 29.0f, -14.0f}, {"a hair right, above", 0.01f, -20.0f, 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* d = add(51, 600.0f, 600.0f, 0, -2.0f, 0);
        ASSERT_TRUE(d);
        const int bursts = countEffects(kBurst);
        cKobbel::setPosition(d->x + c.dx, d->y + c.dy);
        // Both speeds start nonzero to show that the knock-back replaces vx instead of adding to
        // it, and leaves vy as it was.
        cKobbel::vx = 1.0f;
        cKobbel::vy = 2.0f;
        ObjectStage::interact(d);
        EXPECT_EQ(d->removed, 1);
        EXPECT_EQ(countEffects(kBurst), bursts + 1);
        EXPECT_EQ(cKobbel::vx, c.wantVx);
        EXPECT_EQ(cKobbel::vy, 2.0f);
    }
    // The big doll's doll has the same radius of 17, so at 30 px, one more than the reach, it
    // stays and her speed is untouched.
    cEnemyObjectBase* d = add(99, 600.0f, 600.0f, 0, -3.0f, 0);
    cKobbel::setPosition(d->x + 30.0f, d->y);
    cKobbel::vx = 1.0f;
    ObjectStage::interact(d);
    EXPECT_EQ(d->removed, 0) << "just out of reach";
    EXPECT_EQ(cKobbel::vx, 1.0f);
}

TEST_F(Dolls, FromAge60ADollBreaksABreakableBlockAndTheBigDollsDollAtAnyAge) {
    struct Case {
        int code;
        int32_t age;  // after this frame
        bool wantBreak;
    };
    for (const Case c : {Case{51, 59, false}, Case{51, 60, true}, Case{99, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " at age " << c.age);
        cEnemyObjectBase* block = add(50, 600.0f, 600.0f, 0, 0.0f, 0);
        ASSERT_TRUE(block);
        ASSERT_EQ(block->kind, 50);
        cEnemyObjectBase* d = add(c.code, 630.0f, 600.0f, 0, 0.0f, 0);
        ASSERT_TRUE(d);
        // The interaction raises the timer before it looks at the age, so the value set is one
        // less: 59 becomes 60 within the call and the block breaks, while 58 becomes 59 and
        // nothing happens.
        d->timer = c.age - 1;
        const int bursts = countEffects(kBurst);
        ObjectStage::interact(d);
        EXPECT_EQ(d->timer, c.age);
        EXPECT_EQ(block->removed, c.wantBreak ? 1 : 0);
        EXPECT_EQ(d->removed, c.wantBreak ? 1 : 0);
        // Doll and block go together but make a single burst, not one each.
        EXPECT_EQ(countEffects(kBurst), bursts + (c.wantBreak ? 1 : 0));
        block->removed = 1;
        d->removed = 1;
        cullObjects();
    }
}

// Only code 51 affects the boss: the doll of code 99 touches her at age 500 without result. A hit
// on an already stunned boss starts her count again at 0 instead of being ignored.
TEST_F(Dolls, FromAge60ADollStunsTheDollBossAndRestartsHer3600Frames) {
    struct Case {
        int code;
        int32_t age;
        bool wantStun;
    };
    for (const Case c : {Case{51, 59, false}, Case{51, 60, true}, Case{99, 500, false}}) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " at age " << c.age);
        // Her timer starts at 2000 so that a restart is visible as 0 and an ignored doll as an
        // unchanged 2000.
        Boss01* boss = stunnedBoss(1000.0f, 600.0f, 2000);
        ASSERT_TRUE(boss);
        ASSERT_EQ(boss->contactRadius, 20);
        cGameScene::bossActive = 0;  // the test does not look at it
        // 37 px is exactly the sum of the two radii and still counts as contact; the doll placed
        // at 38 px further down does not touch her.
        cEnemyObjectBase* d = add(c.code, 1000.0f + 37.0f, 600.0f, 0, -2.0f, 0);  // reach 20 + 17
        ASSERT_TRUE(d);
        d->timer = c.age - 1;
        ObjectStage::interact(d);
        EXPECT_EQ(d->removed, c.wantStun ? 1 : 0);
        EXPECT_EQ(boss->state, Boss01::kStunned);
        EXPECT_EQ(boss->timer, c.wantStun ? 0 : 2000);
        d->removed = 1;
        if (!c.wantStun) continue;
        // Her stun counts from the hit again: 3600 frames more.
        for (int f = 1; f < 3600; ++f) {
            boss->update();
            ASSERT_EQ(boss->state, Boss01::kStunned) << f;
        }
        boss->update();
        EXPECT_EQ(boss->state, Boss01::kApproach);
        EXPECT_EQ(boss->bonusKept, 0);
    }
    // Out of reach, or with no boss at all, nothing happens.
    cEnemyObjectBase* far = add(51, 1000.0f + 38.0f, 600.0f, 0, -2.0f, 0);
    // Old enough to stun her, so distance alone decides here, and below only the absence of a
    // boss.
    far->timer = 100;
    ObjectStage::interact(far);
    EXPECT_EQ(far->removed, 0);
    retireCurrentBoss();
    ASSERT_EQ(currentBoss, nullptr);
    cEnemyObjectBase* lone = add(51, 1000.0f, 600.0f, 0, -2.0f, 0);
    lone->timer = 100;
    ObjectStage::interact(lone);
    EXPECT_EQ(lone->removed, 0);
}

// A stun shot only marks the doll in the interaction pass. The explosion follows in its next move,
// ahead of the contact check with the player.
TEST_F(Dolls, AStunnedDollGoesOffAtItsNextMoveWithoutKnockingAnyoneBack) {
    cEnemyObjectBase* d = add(51, 600.0f, 600.0f, 0, -2.0f, 0);
    ASSERT_TRUE(d);
    cPlayerBullet* shot = ObjectStage::addStunShot(d->x - 30.0f, d->y);
    ObjectStage::interact(d);
    ASSERT_EQ(d->stunned, 1);
    EXPECT_EQ(shot->kind, 15);
    EXPECT_EQ(d->removed, 0);

    // The player walks into it in the next frame.
    cKobbel::setPosition(d->x + 10.0f, d->y);
    cKobbel::vx = 1.0f;
    const int bursts = countEffects(kBurst);
    const float x = d->x;
    // The player stands 10 px to its right, well within 29, so an ordinary contact would have set
    // her vx to 14. The doll also goes off before its walk of 2 px, which is why x must not
    // change.
    ObjectStage::stepObject(d);
    EXPECT_EQ(d->removed, 1);
    EXPECT_EQ(d->x, x) << "it went off where it was";
    EXPECT_EQ(countEffects(kBurst), bursts + 1);
    EXPECT_EQ(cKobbel::vx, 1.0f);
}

// The limit is reached when the doll's side touches the edge, not when its centre does: 20 - 20 =
// 0 on the left, 3980 + 20 = 4000 on the right and 1980 + 20 = 2000 at the bottom. There is no
// limit above the map.
TEST_F(Dolls, ADollLeavingTheMapIsRemovedSilently) {
    // The map is 4000 by 2000.
    struct Case {
        const char* name;
        float x, y;
        bool wantGone;
    };
    const Case cases[] = {
        {"left edge", 20.0f, 600.0f, true},       {"just inside the left", 20.5f, 600.0f, false},
        {"right edge", 3980.0f, 600.0f, true},    {"bottom", 600.0f, 1980.0f, true},
        {"above the top stays", 600.0f, -500.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* d = add(51, 0.0f, 0.0f, 0, 0.0f, 0);
        d->x = c.x;
        d->y = c.y;
        const int bursts = countEffects(kBurst);
        // Only the interaction runs, so no movement or gravity shifts the position before it is
        // compared with the edge.
        ObjectStage::interact(d);
        EXPECT_EQ(d->removed, c.wantGone ? 1 : 0);
        // Going off at an edge makes the same burst as a hit.
        EXPECT_EQ(countEffects(kBurst), bursts + (c.wantGone ? 1 : 0));
        d->removed = 1;
    }
}

TEST_F(Dolls, TheBigDollMakesADollEvery240FramesWhileThePlayerIsLevelOrBelow) {
    cEnemyObjectBase* big = add(98, 1000.0f, 600.0f, 0, 0.0f, 0);  // aligned: centre (1020, 620)
    ASSERT_TRUE(big);
    cKobbel::setPosition(400.0f, big->y);
    // 239 calls make nothing and the 240th makes the doll. Equal height counts as level, so the
    // player standing at big->y is enough.
    for (int f = 1; f < 240; ++f) ObjectStage::interact(big);
    EXPECT_EQ(countKind(99), 0);
    ObjectStage::interact(big);
    ASSERT_EQ(countKind(99), 1);
    const cEnemyObjectBase* made = cObjectManager::stageObjects.back();
    EXPECT_EQ(made->x, big->x);
    EXPECT_EQ(made->y, big->y);
    EXPECT_EQ(made->vx, -3.0f);
    EXPECT_EQ(made->state, 0);
    EXPECT_EQ(big->timer, 0);

    // While the player is above it the timer runs on; the doll comes on her first frame level.
    cKobbel::setPosition(400.0f, big->y - 0.5f);
    // The 240 frames pass during this wait without a doll, and the timer is not reset at that
    // point. Being overdue gives one doll when she comes level again, not several, and the count
    // restarts from 0.
    for (int f = 0; f < 400; ++f) ObjectStage::interact(big);
    EXPECT_EQ(countKind(99), 1);
    EXPECT_EQ(big->timer, 400);
    cKobbel::setPosition(400.0f, big->y + 300.0f);
    ObjectStage::interact(big);
    EXPECT_EQ(countKind(99), 2);
    EXPECT_EQ(big->timer, 0);

    // It never moves, whatever its frames.
    for (int f = 0; f < 10; ++f) ObjectStage::move(big);
    EXPECT_EQ(big->x, 1020.0f);
    EXPECT_EQ(big->y, 620.0f);
}

// The limit counts dolls of code 51 only. Nine allow another and ten do not, while thirty of the
// big doll's own kind make no difference.
TEST_F(Dolls, TheBigDollStopsWhileTenBossDollsAreOnTheMap) {
    cEnemyObjectBase* big = add(98, 1000.0f, 600.0f, 0, 0.0f, 0);
    ASSERT_TRUE(big);
    cKobbel::setPosition(400.0f, big->y);
    struct Case {
        int bossDolls;
        int ownDolls;
        bool wantDoll;
    };
    for (const Case c : {Case{9, 0, true}, Case{10, 0, false}, Case{11, 0, false}, Case{0, 30, true}}) {
        SCOPED_TRACE(testing::Message() << c.bossDolls << " boss dolls, " << c.ownDolls << " of its own");
        std::vector<cEnemyObjectBase*> placed;
        for (int i = 0; i < c.bossDolls; ++i) placed.push_back(add(51, 200.0f + 50.0f * i, 300.0f, 0, 0.0f, 0));
        for (int i = 0; i < c.ownDolls; ++i) placed.push_back(add(99, 200.0f + 50.0f * i, 200.0f, 0, 0.0f, 0));
        const size_t before = cObjectManager::stageObjects.size();
        // One frame short of the period, so the single call below is the one that decides.
        big->timer = 239;
        ObjectStage::interact(big);
        // The timer restarts even when the limit withholds the doll, so the next try comes a full
        // period later. This differs from a player standing above it, when the timer runs on.
        EXPECT_EQ(big->timer, 0);
        EXPECT_EQ(cObjectManager::stageObjects.size(), before + (c.wantDoll ? 1 : 0));
        if (c.wantDoll) placed.push_back(cObjectManager::stageObjects.back());
        for (cEnemyObjectBase* o : placed) o->removed = 1;
        // The placed dolls and any new one must be gone before the next case, or they would count
        // toward its limit.
        cullObjects();
    }
}

TEST_F(Dolls, OwnPictures) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5, 16}));
    struct Case {
        const char* name;
        int code;
        float vx;
        int draws;
        float srcX, srcY, srcW, srcH;
        float dstX, dstY, dstW, dstH;
        int slot;
    };
    // Each at (400, 300) in map pixels (the big doll aligned to (420, 320)), the view at (100, 50).
    const Case cases[] = {
        {"doll walking left", 51, -2.0f, 1, 0, 195, 35, 45, 283, 227, 35, 45, 16},
        {"doll walking left, cell 3", 51, -2.0f, 30, 105, 195, 35, 45, 283, 227, 35, 45, 16},
        {"doll walking right, wrapped", 51, 2.0f, 40, 140, 195, 35, 45, 283, 227, 35, 45, 16},
        {"big doll's doll left", 99, -3.0f, 10, 400, 280, 40, 40, 280, 230, 40, 40, 5},
        {"big doll's doll standing", 99, 0.0f, 1, 480, 280, 40, 40, 280, 230, 40, 40, 5},
        {"big doll's doll right, wrapped", 99, 3.0f, 30, 480, 280, 40, 40, 280, 230, 40, 40, 5},
        {"big doll", 98, 0.0f, 1, 0, 0, 40, 40, 280, 230, 80, 80, 5},
    };
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    // The view's corner is subtracted from the map position: a doll at (400, 300) has its centre
    // at (300, 250) on screen, so a 40 px picture starts at (280, 230). The big doll's centre is
    // at (320, 270) and its 40 px source is drawn 80 px wide, which starts at (280, 230) as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* o = add(c.code, 400.0f, 300.0f, 0, c.vx, 0);
        ASSERT_TRUE(o);
        if (c.code == 98) {
            // One draw short of the wrap: the draw below must bring the counter back to 0.
            o->animCounter = 39;
        } else {
            // Set so that the single draw below stands for the given draw in a row, without
            // calling draw that often. The cast is to a reference, so a wrong type throws instead
            // of giving a null pointer.
            dynamic_cast<ClockworkDollBase&>(*o).animFrame = static_cast<uint32_t>(c.draws - 1);
        }
        // Clears the quads of earlier cases, so that exactly one is expected from this draw.
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src, (RectF{c.srcX, c.srcY, c.srcW, c.srcH}));
        EXPECT_EQ(quads[0].dst, (RectF{c.dstX, c.dstY, c.dstW, c.dstH}));
        EXPECT_FALSE(quads[0].rotated);
        EXPECT_EQ(quads[0].argb, 0xFFFFFFFFu);
        EXPECT_EQ(quads[0].z, 32767.0f);
        EXPECT_EQ(quads[0].batch, spriteSlotTable[c.slot].sprite);
        if (c.code == 98) {
            EXPECT_EQ(o->animCounter, 0);
        }
        o->removed = 1;
    }
    device.stop();
}

TEST_F(Dolls, OddMapValuesNeverCrash) {
    const float speeds[] = {0.0f, -1e30f, 1e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int32_t values[] = {0, 1, -1, INT32_MIN, INT32_MAX};
    addRow(Tile::Block, 0, 40, 11);
    addTile(Tile::Spring, 12, 10);
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5, 16}));
    createEnemy(450, 900.0f, 400.0f, 0, 0.0f, 0);
    // The player stands 20 px from where the dolls are made, within their reach of 29, and a boss
    // is present, so contact code meets the odd values as well as the movement.
    cKobbel::setPosition(1000.0f, 420.0f);
    for (int code : {51, 98, 99}) {
        for (float v : speeds) {
            // Each value is given for both integer arguments, with every speed and code: 3 * 5 * 5
            // = 75 objects at one spot. No result is compared; the test passes by getting through
            // the passes.
            for (int32_t p : values) add(code, 1000.0f, 400.0f, p, v, p);
        }
    }
    ObjectStage::runPasses(600);
    SUCCEED();
    device.stop();
}
