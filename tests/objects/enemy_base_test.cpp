// The stage-object base on small tile stages: landing, head bumps and walls against tiles, solid
// objects and solid events, the map bounds, ledges, the stun shot, the angle of circling, the
// default picture, and the player meeting stunned and live walkers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "story/event_base.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;

namespace {

constexpr int kWalkerCode = 1;  // 32 by 40, falls under gravity
constexpr int kHopperCode = 3;
constexpr int kStunSpark = 24;

// Adds nothing to the stage test; it gives the tests of this file a suite name of their own.
class ObjectBase : public ObjectStage::StageTest {
protected:
};

// A solid event shaped as the item block: 40 by 40, standing height 20.
cEventObjectBase* addBlockEvent(float x, float y, int32_t param) {
    // The event is handed to the list in cObjectManager::events; no test here deletes it.
    auto* e = new cEventObjectBase();
    e->halfWidth = e->halfHeight = e->standHeight = 20;
    // setPosition takes pointers to whole numbers, so any fraction of x and y is cut off first.
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    e->setPosition(&ix, &iy);
    e->active = 1;
    e->solid = 1;
    e->param = param;
    cObjectManager::events.push_back(e);
    return e;
}

}  // namespace

TEST_F(ObjectBase, TileLandingHeadBumpAndSidePushByDepth) {
    // One tile at (400..440, 400..440); a 32 by 40 object at x 410, left of its centre.
    struct Case {
        const char* name;
        Tile tile;
        float y, vy;               // before
        float wantX, wantY, wantVx, wantVy;
    };
    // The depth below the tile's top decides. At y 387 the bottom is at 407, 7 px deep, and the
    // object is set on top at 400 - 20 = 380. At 387.5 it is 7.5 px deep, which counts as a side
    // hit: 4 px away from the tile and vx turned round. Rising, the top at 437 is inside the tile,
    // and the object goes to 464, 4 px clear of the bottom at 440, with vy 0.1. A platform only
    // knows the landing.
    const Case cases[] = {
        {"block, bottom 7.0 below the top: lands", Tile::Block, 387.0f, 1.0f, 410.0f, 380.0f, 1.0f, 0.0f},
        {"block, landing needs no falling", Tile::Block, 387.0f, -2.0f, 410.0f, 380.0f, 1.0f, 0.0f},
        {"platform, bottom 7.0 below: lands", Tile::Platform, 387.0f, 1.0f, 410.0f, 380.0f, 1.0f, 0.0f},
        {"block, 7.5 below: pushed 4 px aside", Tile::Block, 387.5f, 1.0f, 406.0f, 387.5f, -1.0f, 1.0f},
        {"platform, 7.5 below: left alone", Tile::Platform, 387.5f, 1.0f, 410.0f, 387.5f, 1.0f, 1.0f},
        {"block, rising into its bottom: head bump", Tile::Block, 457.0f, -2.0f, 410.0f, 464.0f, 1.0f, 0.1f},
        {"platform, rising through it: nothing", Tile::Platform, 457.0f, -2.0f, 410.0f, 457.0f, 1.0f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, so that just one tile and one object are on it.
        end();
        begin();
        addTile(c.tile, 10, 10);
        cEnemyObjectBase* o = ObjectStage::addPlain(410.0f, c.y, 16.0f, 20.0f);
        o->vx = 1.0f;
        o->vy = c.vy;
        // Called without a move before it, so any change of place comes from the collision alone,
        // not from vx or vy.
        ObjectStage::collideSolids(o);
        EXPECT_EQ(o->x, c.wantX);
        EXPECT_EQ(o->y, c.wantY);
        EXPECT_EQ(o->vx, c.wantVx);
        EXPECT_EQ(o->vy, c.wantVy);
        EXPECT_EQ(o->boxBottom, o->y + 20.0f);  // the box follows
    }
}

TEST_F(ObjectBase, WalkerReversesAtAWallOnItsRowAndStepsBack4PxWhateverItsSpeed) {
    struct Case {
        float speed;  // signed: the wall is on the side it walks to
    };
    for (const Case c : {Case{0.5f}, Case{3.0f}, Case{-0.5f}, Case{-2.0f}}) {
        SCOPED_TRACE(c.speed);
        end();
        begin();
        // The wall tile on the walker's row comes before the floor row, as a map loads them.
        addTile(Tile::Block, c.speed > 0 ? 12 : 7, 10);
        // Row 11 has its top at 440, where a walker 20 px in half height stands with its centre at
        // 420.
        addRow(Tile::Block, 5, 15, 11);
        // The wall in column 12 begins at 480 and 465 + 16 = 481; the one in column 7 ends at 320
        // and 335 - 16 = 319.
        const float startX = c.speed > 0 ? 465.0f : 335.0f;  // its front edge 1 px into the wall
        cEnemyObjectBase* w = ObjectStage::add(kWalkerCode, startX, 420.0f, 0, c.speed, 0);
        ASSERT_TRUE(w);
        ObjectStage::stepObject(w);
        // The walker moves first and is then pushed back by a fixed 4 px: at speed 0.5 it ends at
        // 465 + 0.5 - 4 = 461.5, at speed 3 at 464.
        EXPECT_EQ(w->x, startX + c.speed + (c.speed > 0 ? -4.0f : 4.0f));
        EXPECT_EQ(w->vx, -c.speed);
        EXPECT_EQ(w->y, 420.0f);  // the floor put it back on top
        EXPECT_EQ(w->vy, 0.0f);
    }
}

TEST_F(ObjectBase, SolidObjectsPlaceAWalkerFlushOrCarryIt) {
    struct Case {
        const char* name;
        float x, y, vx, vy;
        float wantX, wantY, wantVx;
    };
    // A 40 by 40 solid object at (480..520, 400..440).
    const Case cases[] = {
        {"walking right into it", 470.0f, 420.0f, 2.0f, 0.0f, 464.0f, 420.0f, -2.0f},
        {"walking left into it", 530.0f, 420.0f, -2.0f, 0.0f, 536.0f, 420.0f, 2.0f},
        {"falling onto it", 500.0f, 385.0f, 1.0f, 3.0f, 500.0f, 380.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin();
        cEnemyObjectBase* w = ObjectStage::addPlain(c.x, c.y, 16.0f, 20.0f);
        w->vx = c.vx;
        w->vy = c.vy;
        // The default half size is 20 px each way, which gives the box 480 to 520 by 400 to 440.
        cEnemyObjectBase* block = ObjectStage::addPlain(500.0f, 420.0f);
        block->solid = 1;
        ObjectStage::collideSolids(w);
        // Unlike a tile, which pushes by a fixed 4 px, a solid object places the walker edge to
        // edge: 480 - 16 = 464 on the left and 520 + 16 = 536 on the right. Falling, it comes to
        // rest at 400 - 20 = 380.
        EXPECT_EQ(w->x, c.wantX);
        EXPECT_EQ(w->y, c.wantY);
        EXPECT_EQ(w->vx, c.wantVx);
    }
    // An object does not collide with itself, solid as it is.
    end();
    begin();
    // It overlaps its own box completely, so without the exception it would be pushed or turned by
    // itself.
    cEnemyObjectBase* self = ObjectStage::addPlain(500.0f, 420.0f);
    self->solid = 1;
    self->vx = 1.0f;
    ObjectStage::collideSolids(self);
    EXPECT_EQ(self->x, 500.0f);
    EXPECT_EQ(self->vx, 1.0f);
}

TEST_F(ObjectBase, SolidEventsAndTheHitItemBlock) {
    struct Case {
        const char* name;
        int32_t param;  // 1: the item block has been hit
        float x, y, vx, vy;
        float wantX, wantY;
    };
    // The block event at (480..520, 400..440).
    const Case cases[] = {
        {"lands on a block", 0, 500.0f, 382.0f, 0.0f, 3.0f, 500.0f, 380.0f},
        {"lands on a hit block", 1, 500.0f, 382.0f, 0.0f, 3.0f, 500.0f, 380.0f},
        // A walker that gravity has just moved 0.3 px down reaches below the block's bottom.
        {"stopped at the side of a block", 0, 470.0f, 420.3f, 2.0f, 0.3f, 464.0f, 420.3f},
        {"passes through the side of a hit block", 1, 470.0f, 420.3f, 2.0f, 0.3f, 470.0f, 420.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin();
        // With param 1 the block still carries from above, where 382 + 20 = 402 is put back to
        // 400, but its sides are open. With param 0 the side stops the walker flush at 480 - 16 =
        // 464.
        addBlockEvent(500.0f, 420.0f, c.param);
        cEnemyObjectBase* w = ObjectStage::addPlain(c.x, c.y, 16.0f, 20.0f);
        w->vx = c.vx;
        w->vy = c.vy;
        ObjectStage::collideSolids(w);
        EXPECT_EQ(w->x, c.wantX);
        EXPECT_EQ(w->y, c.wantY);
    }
}

TEST_F(ObjectBase, MapBoundsKeepObjectsInsideTheTileColumnsAndAboveTheBottom) {
    // The stage is 1280 by 960; the object 32 by 40.
    struct Case {
        const char* name;
        float x, y, vx, vy;
        float wantX, wantY, wantVx, wantVy;
    };
    // The box may reach from -40, one tile left of the map, to 1280 - 40 = 1240. With a half width
    // of 16 the centre stays between -24 and 1224. Touching the left limit exactly already turns
    // the object round. At the bottom the centre stops at 960 - 20 = 940 and vy becomes 0.
    const Case cases[] = {
        {"past the left edge", -30.0f, 400.0f, -1.0f, 0.0f, -24.0f, 400.0f, 1.0f, 0.0f},
        {"left edge exactly at -40", -24.0f, 400.0f, -1.0f, 0.0f, -24.0f, 400.0f, 1.0f, 0.0f},
        {"right limit 40 px inside the width", 1230.0f, 400.0f, 1.0f, 0.0f, 1224.0f, 400.0f, -1.0f, 0.0f},
        {"inside", 600.0f, 400.0f, 1.0f, 2.0f, 600.0f, 400.0f, 1.0f, 2.0f},
        {"below the bottom", 600.0f, 950.0f, 1.0f, 6.0f, 600.0f, 940.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stage. The objects left from earlier cases are not solid, so they do
        // not get in the way.
        cEnemyObjectBase* o = ObjectStage::addPlain(c.x, c.y, 16.0f, 20.0f);
        o->vx = c.vx;
        o->vy = c.vy;
        ObjectStage::collideSolids(o);
        EXPECT_EQ(o->x, c.wantX);
        EXPECT_EQ(o->y, c.wantY);
        EXPECT_EQ(o->vx, c.wantVx);
        EXPECT_EQ(o->vy, c.wantVy);
        // The box has to be rebuilt after the object was put back, or later tests would use its
        // old place.
        EXPECT_EQ(o->boxLeft, c.wantX - 16.0f);
    }
}

TEST_F(ObjectBase, TurnAtLedgeLooksForASurfaceExactlyUnderTheLeadingCorner) {
    // Floor tiles from x 200 to 440, tops at 440; a solid object beyond them, its top at 440 too.
    struct Case {
        const char* name;
        float x, y, vx;
        float wantVx;
    };
    // The corner is 16 px ahead of the centre and 20 px below it. At 424 it is at 440, at 216 it
    // is at 200, and both edges of the floor still count; at 430 it is at 446, over nothing, and
    // vx turns round. The height has to match exactly: 419.9 + 20 = 439.9 is not 440, so an object
    // in the air turns too.
    const Case cases[] = {
        {"on the floor", 300.0f, 420.0f, 1.0f, 1.0f},
        {"corner on the last tile's right edge", 424.0f, 420.0f, 1.0f, 1.0f},
        {"corner past the floor", 430.0f, 420.0f, 1.0f, -1.0f},
        {"corner on the first tile's left edge", 216.0f, 420.0f, -1.0f, -1.0f},
        {"corner left of the floor", 210.0f, 420.0f, -1.0f, 1.0f},
        {"in the air", 300.0f, 419.9f, 1.0f, -1.0f},
        {"onto a solid object", 600.0f, 420.0f, 1.0f, 1.0f},
    };
    addRow(Tile::Block, 5, 10, 11);
    // Its box spans 600 to 640 with the top at 460 - 20 = 440, so the corner at 600 + 16 = 616
    // finds it.
    cEnemyObjectBase* ground = ObjectStage::addPlain(620.0f, 460.0f);
    ground->solid = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* o = ObjectStage::addPlain(c.x, c.y, 16.0f, 20.0f);
        o->vx = c.vx;
        o->turnAtLedge();
        EXPECT_EQ(o->vx, c.wantVx);
        // ledgeAhead is 1 exactly in the cases where vx was turned round.
        EXPECT_EQ(o->ledgeAhead, c.wantVx == c.vx ? 0 : 1);
    }
    // Standing still: no corner, nothing found, and only the sign of zero flips.
    cEnemyObjectBase* still = ObjectStage::addPlain(300.0f, 420.0f, 16.0f, 20.0f);
    still->turnAtLedge();
    EXPECT_EQ(still->vx, 0.0f);
    // Minus zero equals zero in a comparison, so only the sign bit shows that vx was negated.
    EXPECT_TRUE(std::signbit(still->vx));
    EXPECT_EQ(still->x, 300.0f);
    EXPECT_EQ(still->y, 420.0f);
}

TEST_F(ObjectBase, AHopperLandedByCollideSolidsJumpsAgainAtOnce) {
    addRow(Tile::Block, 5, 15, 11);
    cEnemyObjectBase* h = ObjectStage::add(kHopperCode, 400.0f, 380.0f, 0, 0.0f, 0);
    ASSERT_TRUE(h);
    int frames = 0;
    // The body runs once before vy is looked at, since a vy of 0 is what ends the loop: landing
    // sets it. The count of 200 keeps a hopper that never lands from hanging the test.
    do {
        ObjectStage::stepObject(h);
    } while (h->vy != 0.0f && ++frames < 200);
    ASSERT_LT(frames, 200);
    EXPECT_EQ(h->y + h->halfHeight, 440.0f);  // landed flush
    const float landedY = h->y;
    // Only the move, with no collision after it: one call both sets vy to -6 and moves the hopper
    // up by it, with no frame of rest between.
    ObjectStage::move(h);
    EXPECT_EQ(h->vy, -6.0f);
    EXPECT_EQ(h->y, landedY - 6.0f);
}

TEST_F(ObjectBase, StunShotReachesExactly30Px) {
    struct Case {
        float dx, dy;
        bool stuns;
    };
    // The reach is a circle with its edge included: 18 and 24 give exactly 30. 22 and 22 give
    // about 31.1 and miss, although each is below 30 by itself.
    const Case cases[] = {{18.0f, 24.0f, true}, {30.0f, 0.0f, true}, {0.0f, -30.0f, true},
                          {30.01f, 0.0f, false}, {22.0f, 22.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        end();
        begin();
        cEnemyObjectBase* o = ObjectStage::addPlain(400.0f, 400.0f);
        cPlayerBullet* s = ObjectStage::addStunShot(400.0f + c.dx, 400.0f + c.dy);
        o->checkStunShot();
        EXPECT_EQ(o->stunned, c.stuns ? 1 : 0);
        // A shot that hits changes its kind from 1 to 15 and leaves 6 sparks; one that misses
        // stays as it was.
        EXPECT_EQ(s->kind, c.stuns ? 15 : 1);
        EXPECT_EQ(countEffects(kStunSpark), c.stuns ? 6 : 0);
    }
}

TEST_F(ObjectBase, EveryStunShotInReachIsSpentAndBecomesABurstInPicture) {
    cEnemyObjectBase* o = ObjectStage::addPlain(400.0f, 400.0f);
    // Already stunned and part of the way through, so that a new hit can be seen to restart the
    // count.
    o->stunned = 1;
    o->stunCounter = 100;
    cPlayerBullet* a = ObjectStage::addStunShot(410.0f, 400.0f);
    cPlayerBullet* b = ObjectStage::addStunShot(390.0f, 410.0f);
    // This shot and the next lie right on the object, well within reach. They are passed over
    // because one is not active and the other is not of the stun kind.
    cPlayerBullet* asleep = ObjectStage::addStunShot(400.0f, 400.0f);
    asleep->active = 0;
    cPlayerBullet* drill = ObjectStage::addStunShot(400.0f, 400.0f);
    drill->kind = drill->drawKind = 0;
    o->checkStunShot();
    EXPECT_EQ(o->stunned, 1);
    EXPECT_EQ(o->stunCounter, 0);  // a new hit restarts the count
    for (cPlayerBullet* s : {a, b}) {
        EXPECT_EQ(s->kind, 15);
        EXPECT_EQ(s->drawKind, 15);  // drawn as a burst, not as a stun shot standing still
    }
    // 6 sparks for each of the two shots: the search does not stop at the first hit.
    EXPECT_EQ(countEffects(kStunSpark), 12);
    EXPECT_EQ(asleep->kind, 1);
    EXPECT_EQ(drill->kind, 0);

    // Not shootable: the distance test passes it by; the box test does not ask.
    cEnemyObjectBase* tall = ObjectStage::addPlain(600.0f, 400.0f, 13.0f, 52.0f);
    tall->shootable = 0;
    // The shot is 40 px above the centre, past the 30 px of the distance test, but inside the box,
    // which spans 348 to 452 in height.
    cPlayerBullet* c = ObjectStage::addStunShot(600.0f, 360.0f);
    tall->checkStunShot();
    EXPECT_EQ(tall->stunned, 0);
    tall->checkStunShotInBox();
    EXPECT_EQ(tall->stunned, 1);
    EXPECT_EQ(c->kind, 15);
    EXPECT_EQ(c->drawKind, 15);
    EXPECT_EQ(countEffects(kStunSpark), 12);  // the box test spawns no sparks
}

TEST_F(ObjectBase, StunLastsItsPeriodCountedByUpdateStun) {
    cEnemyObjectBase* o = ObjectStage::addPlain(400.0f, 400.0f);
    o->stunned = 1;
    o->x = 410.0f;  // moved since the box was built: the count rebuilds it
    // 279 calls leave the object stunned; the 280th, made below, ends the stun and sets the count
    // back to 0.
    for (int f = 1; f < 280; ++f) o->updateStun();
    EXPECT_EQ(o->stunned, 1);
    // 410 - 20 = 390: the box follows the new x, although nothing but updateStun was called.
    EXPECT_EQ(o->boxLeft, 390.0f);
    o->updateStun();
    EXPECT_EQ(o->stunned, 0);
    EXPECT_EQ(o->stunCounter, 0);
}

TEST_F(ObjectBase, CirclingMovesAlongTheOldAngleAndTheAngleStaysWithinOneTurn) {
    struct Case {
        int32_t angle, step, want;
    };
    // A full turn is 65536 units and the sum is brought into 0 to 65535: 65000 + 1000 = 66000
    // becomes 464, and -16384 becomes 49152. INT_MAX twice gives 65534, the true remainder, which
    // a plain 32-bit sum could not be trusted to reach, as it would overflow.
    const Case cases[] = {
        {65000, 1000, 464},           {0, -1, 65535},           {16384, 16384, 32768},
        {INT_MAX, INT_MAX, 65534},    {INT_MIN, -1, 65535},     {-16384, 0, 49152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " + " << c.step);
        cEnemyObjectBase* o = ObjectStage::addPlain(400.0f, 400.0f);
        o->vx = 2.0f;
        o->angle = c.angle;
        o->moveCircling(c.step);
        EXPECT_EQ(o->angle, c.want);
        // The move uses the angle from before the step: in the first case it goes along 65000, not
        // along the new 464.
        EXPECT_EQ(o->x, 400.0f + LunaAngle::Cos(c.angle) * 2.0f);
        EXPECT_EQ(o->y, 400.0f + LunaAngle::Sin(c.angle) * 2.0f);
    }
    // Turning every frame for a long stay never leaves the turn.
    cEnemyObjectBase* o = ObjectStage::addPlain(400.0f, 400.0f);
    // Added up without wrapping this would be 3,000,000,000, beyond the largest 32-bit signed
    // number.
    for (int f = 0; f < 100000; ++f) o->moveCircling(30000);
    EXPECT_GE(o->angle, 0);
    EXPECT_LT(o->angle, 65536);
}

TEST_F(ObjectBase, APlayerStandsOnAStunnedWalkerAndIsHurtByALiveOne) {
    addRow(Tile::Block, 0, 30, 12);  // floor tops at 480
    cEnemyObjectBase* stunned = ObjectStage::add(kWalkerCode, 400.0f, 460.0f, 0, 0.0f, 0);
    ASSERT_TRUE(stunned);
    // The stun is set by hand, with no shot needed. The walker's top is then at 460 - 20 = 440,
    // and the player above has to fall onto it.
    stunned->stunned = 1;
    stunned->onScreen = 1;
    cKobbel::setPosition(400.0f, 380.0f);
    cKobbel::inAir = 1;
    bool stood = false;
    for (int f = 0; f < 60 && !stood; ++f) {
        hold(0);
        step();
        // The player must rest on the walker's own top, not on the floor at 480 below it, so being
        // on the ground is not enough.
        stood = cKobbel::onGround == 1 && cKobbel::hitBottom == stunned->boxTop;
    }
    EXPECT_TRUE(stood);
    EXPECT_EQ(cKobbel::life, 5);

    // It wakes up under the player's feet: no longer a platform, the player sinks into it.
    stunned->stunned = 0;
    // Stops at the first loss of life, or after 20 frames if the walker does not hurt the player.
    for (int f = 0; f < 20 && cKobbel::life == 5; ++f) {
        hold(0);
        step();
    }
    EXPECT_EQ(cKobbel::life, 4);
}

TEST_F(ObjectBase, ALiveWalkerHurtsThePlayerItWalksInto) {
    addRow(Tile::Block, 0, 30, 12);
    standOn(400.0f, 12);
    // 20 px to the right of the player and walking left, so the two boxes already overlap and one
    // step is enough.
    cEnemyObjectBase* w = ObjectStage::add(kWalkerCode, 420.0f, 460.0f, 0, -1.0f, 0);
    ASSERT_TRUE(w);
    w->onScreen = 1;
    hold(0);
    step();
    EXPECT_EQ(cKobbel::life, 4);
    // The hit also makes the player invincible.
    EXPECT_EQ(cKobbel::invincible, 1);
}

TEST_F(ObjectBase, DefaultPictureWalksThroughThreeCellsAndBlinksWhileStunned) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5}));
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    struct Case {
        const char* name;
        int variant;
        float vx;
        int drawsBefore;
        uint8_t stunned;
        int stunCounter;
        RectF src, dst;
        uint32_t colour;
    };
    const RectF walkDst{280.0f, 330.0f, 40.0f, 40.0f};  // (400, 400) less the view, less 20
    // Each cell lasts 8 draws, so three cells make a round of 24; after 23 draws the next one, the
    // 24th, shows the first cell again. Facing right the cells start at 480, 520 and 560, and a vx
    // of 0 counts as right; facing left the first is at 360 and the second at 400. A stunned
    // object is drawn with alpha 0x64 on even counts and opaque on odd ones. The large picture is
    // 80 px wide, so its corner is at 400 - 100 - 40 = 260 and 400 - 50 - 40 = 310.
    const Case cases[] = {
        {"first cell facing right", 0, 1.0f, 0, 0, 0, {480, 0, 40, 40}, walkDst, 0xFFFFFFFFu},
        {"second cell after eight draws", 0, 1.0f, 8, 0, 0, {520, 0, 40, 40}, walkDst, 0xFFFFFFFFu},
        {"third cell", 7, 0.0f, 16, 0, 0, {560, 0, 40, 40}, walkDst, 0xFFFFFFFFu},
        {"back to the first after 24", 0, 1.0f, 23, 0, 0, {480, 0, 40, 40}, walkDst, 0xFFFFFFFFu},
        {"facing left", 0, -1.0f, 8, 0, 0, {400, 0, 40, 40}, walkDst, 0xFFFFFFFFu},
        {"second walker row", 1, -1.0f, 0, 0, 0, {360, 80, 40, 40}, walkDst, 0xFFFFFFFFu},
        {"stunned, even count: dimmed, still walking", 0, 1.0f, 8, 1, 4, {520, 0, 40, 40}, walkDst,
         0x64FFFFFFu},
        {"stunned, odd count: opaque", 0, 1.0f, 0, 1, 5, {480, 0, 40, 40}, walkDst, 0xFFFFFFFFu},
        {"large picture", 6, 1.0f, 0, 0, 0, {200, 0, 80, 80}, {260, 310, 80, 80}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that its count of draws starts from nothing.
        cEnemyObjectBase* o = ObjectStage::addPlain(400.0f, 400.0f);
        o->drawVariant = c.variant;
        o->vx = c.vx;
        for (int i = 0; i < c.drawsBefore; ++i) o->draw();
        // Set after the earlier draws, so that those walk through the cells as for a live object.
        o->stunned = c.stunned;
        o->stunCounter = c.stunCounter;
        // Drops the pictures queued by the earlier draws, so that exactly one is left to check.
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src.x, c.src.x);
        EXPECT_EQ(quads[0].src.y, c.src.y);
        EXPECT_EQ(quads[0].src.w, c.src.w);
        EXPECT_EQ(quads[0].dst.x, c.dst.x);
        EXPECT_EQ(quads[0].dst.y, c.dst.y);
        EXPECT_EQ(quads[0].dst.w, c.dst.w);
        EXPECT_EQ(quads[0].z, 32767.0f);
        EXPECT_EQ(quads[0].argb, c.colour);
    }
    device.stop();
}
