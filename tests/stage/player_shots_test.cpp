// The player's shots: the pool's ring of slots, the stun shot's arc and bursts, the stretching
// arm going out, coming back and pulling, the bomb resting, blinking and exploding, the
// shooter shot, and the pictures each shot queues (the arm's band kept on its strip).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "story/event_base.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using K = cKobbel;

namespace {

// Tolerance for fall heights, which are built up from fractional steps such as 0.07 and so pick up
// rounding. Positions that move in whole pixels are compared exactly instead.
constexpr float kTol = 1e-3f;

// Fixture for the shot tests: a filled pool, the view at (0, 0) and the player standing at x 400
// on a floor whose top is y 800. Tests that need other surroundings clear the stage and place
// their own.
class PlayerShots : public ::testing::Test {
protected:
    void SetUp() override {
        begin();
        fillPlayerBulletPool();
        // The cursor is stepped before a slot is taken, so starting from 0 puts a test's first
        // launch in slot 1. Several tests read slot(1) directly and depend on this reset.
        cObjectManager::playerShotCursor = 0;
        cCameraState::x = 0.0f;
        cCameraState::y = 0.0f;
        addRow(Tile::Block, 0, 31, 20);  // floor with its top at y = 800
        standOn(400.0f, 20);
        step();
    }
    void TearDown() override { end(); }

    // One frame of play without drawing. Control runs before the objects, so a shot launched in a
    // step also makes its first move in it: the arm already stands 7 px out after its launch step.
    // The position is committed last, after collision and interaction have had their say.
    static void playStep() {
        K::updateControl();
        updateObjects();
        K::collide();
        interactObjects();
        K::commitPosition();
    }
    static cPlayerBullet* slot(int i) { return cObjectManager::playerShots[static_cast<size_t>(i)]; }

    // Puts an object with its centre at (x, y) on the stage list. setPosition takes int pointers,
    // so fractions of x and y are cut off. The pointer goes to the list and the tests never delete
    // it themselves; they use the returned one to adjust further fields.
    static cEnemyObjectBase* addObject(float x, float y, int kind, uint8_t solid) {
        auto* o = new cEnemyObjectBase();
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        o->setPosition(&ix, &iy);
        o->kind = kind;
        o->solid = solid;
        o->onScreen = 1;
        cObjectManager::stageObjects.push_back(o);
        return o;
    }
    static cEventObjectBase* addEvent(float x, float y, uint8_t solid) {
        auto* e = new cEventObjectBase();
        // Half sizes of 20 put the top of an event centred at y 620 at y 600, which the bomb's
        // resting height of 585 relies on.
        e->halfWidth = e->halfHeight = e->standHeight = 20;
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        e->setPosition(&ix, &iy);
        e->active = 1;
        e->solid = solid;
        cObjectManager::events.push_back(e);
        return e;
    }
    // Unlike addTile, which works in columns and rows, this places a tile by its centre at any
    // pixel, so a test can choose the exact distance at which the arm meets it. A hook tile gets
    // kind 51 as well as the armHook flag.
    static cMapHitObjectBase* addTileAt(float x, float y, uint8_t solid, uint8_t hook) {
        auto* t = new cMapHitObjectBase();
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        t->setPosition(&ix, &iy);
        t->kind = hook ? 51 : 1;
        t->solid = solid;
        t->armHook = hook;
        t->onScreen = 1;
        cObjectManager::mapHitObjects.push_back(t);
        return t;
    }
    // Starts the arm from the standing player facing right.
    static void startArm() {
        // Pose 0 makes the launch go right. Setting prevPose too keeps the pose of an earlier step
        // from counting as a change.
        K::pose = K::prevPose = 0;
        K::currentTool = 3;
        // A launch costs 50, so 100 is enough for it and leaves a remainder that can be checked.
        K::energy = 100.0f;
        setButtons(Button::ITEM, 0);
        playStep();
        // The button is let go after the launch step, so the steps that follow run with no item
        // press.
        setButtons(0, 0);
    }
};

}  // namespace

// The cursor runs from 1 to 399 and then returns to 1. Slots 0 and 400 exist in the pool but are
// not handed out, which is why they must still be inactive both before and after the wrap.
TEST_F(PlayerShots, PoolHas401ShotsAndThe400thLaunchReusesSlotOne) {
    ASSERT_EQ(cObjectManager::playerShots.size(), 401u);
    fillPlayerBulletPool();  // a second fill adds nothing
    ASSERT_EQ(cObjectManager::playerShots.size(), 401u);
    // The launch number is used as x, so the position found in a slot tells which launch filled
    // it.
    for (int i = 1; i <= 399; ++i) spawnPlayerBullet(static_cast<float>(i), 0.0f, ShotKind::kStunShot, ShotKind::kStunShot, 6);
    EXPECT_EQ(cObjectManager::playerShotCursor, 399);
    for (int i = 1; i <= 399; ++i) ASSERT_EQ(slot(i)->x, static_cast<float>(i));
    EXPECT_EQ(slot(0)->active, 0);
    EXPECT_EQ(slot(400)->active, 0);

    // Slot 1 still holds a live stun shot with some age: the launch takes it anyway.
    slot(1)->timer = 17;
    // Reuse has to reset the whole slot: the age of 17 goes back to 0, and kind, place and radius
    // become those of the bomb. A leftover timer would make the new shot end early.
    spawnPlayerBullet(5.0f, 6.0f, ShotKind::kBomb, ShotKind::kBomb, 0);
    EXPECT_EQ(cObjectManager::playerShotCursor, 1);
    EXPECT_EQ(slot(1)->kind, ShotKind::kBomb);
    EXPECT_EQ(slot(1)->timer, 0);
    EXPECT_EQ(slot(1)->x, 5.0f);
    EXPECT_EQ(slot(1)->radius, 4);
    EXPECT_EQ(slot(0)->active, 0);
    EXPECT_EQ(slot(400)->active, 0);

    // The map change switches every shot off.
    clearStageObjects();
    for (const cPlayerBullet* s : cObjectManager::playerShots) EXPECT_EQ(s->active, 0);
}

TEST_F(PlayerShots, StunShotFallsInAnArcAndBurstsOnItsThirtySecondFrame) {
    clearStageObjects();  // no floor for the shot to meet
    K::pose = K::prevPose = 0;
    K::currentTool = 1;
    setButtons(Button::ITEM, 0);
    // Control runs alone here, without the object update, so x0 and y0 are the true launch point
    // before any movement.
    K::updateControl();
    cPlayerBullet* shot = slot(1);
    ASSERT_EQ(shot->active, 1);
    const float x0 = shot->x;
    const float y0 = shot->y;
    EXPECT_EQ(y0, K::y - 5.0f);
    // The fall speed grows by 0.07 a frame, so after n frames the shot is 0.07 * n(n + 1) / 2
    // lower. For n = 5 that is 0.07 * 15 = 1.05.
    const float below[] = {0.07f, 0.21f, 0.42f, 0.70f, 1.05f};
    for (int f = 1; f <= 32; ++f) {
        shot->update();
        if (f <= 5) {
            EXPECT_NEAR(shot->y - y0, below[f - 1], kTol) << "frame " << f;
        }
        EXPECT_EQ(shot->radius, 16);
        // On frame 32 the kind has already changed, so the flight checks stop at 31.
        if (f < 32) {
            EXPECT_EQ(shot->kind, ShotKind::kStunShot) << "frame " << f;
            EXPECT_EQ(shot->x, x0 + 6.0f * f);
        }
    }
    EXPECT_EQ(shot->kind, ShotKind::kBurst);
    EXPECT_EQ(shot->drawKind, ShotKind::kBurst);
    // The timer restarts with the change of kind, because the burst counts its own 30 frames from
    // it.
    EXPECT_EQ(shot->timer, 0);
    // The burst stays where it burst and ends on its 30th frame.
    const float bx = shot->x;
    for (int f = 1; f <= 30; ++f) {
        shot->update();
        EXPECT_EQ(shot->active, f < 30 ? 1 : 0) << "burst frame " << f;
        EXPECT_EQ(shot->x, bx);
    }
}

TEST_F(PlayerShots, StunShotBurstsAtTheFirstSolidThing) {
    // The shot leaves (400, 765) at 6 px a frame; at frame 5 it is 33 px short of x 463 and
    // at frame 6 it is 27 px from it.
    struct Case {
        const char* name;
        std::function<void()> place;
        int burstFrame;  // 32: only by age
    };
    // The tile case follows from the radius of 16: at frame 10 the shot's right edge is 460 + 16 =
    // 476, short of the tile's 480, and at frame 11 it is 466 + 16 = 482. Platforms let the shot
    // through, and gates of kind 33 and 34 stop it even though their solid flag is 0.
    const Case cases[] = {
        {"solid tile from x 480", [] { addTile(Tile::Block, 12, 19); }, 11},
        {"platform tile", [] { addTile(Tile::Platform, 12, 19); }, 32},
        {"solid object", [] { addObject(463.0f, 765.0f, 0, 1); }, 6},
        {"gate kind 33", [] { addObject(463.0f, 765.0f, 33, 0); }, 6},
        {"gate kind 34", [] { addObject(463.0f, 765.0f, 34, 0); }, 6},
        {"object neither solid nor a gate", [] { addObject(463.0f, 765.0f, 30, 0); }, 32},
        {"solid event", [] { addEvent(463.0f, 765.0f, 1); }, 6},
        {"event that is not solid", [] { addEvent(463.0f, 765.0f, 0); }, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStageObjects();
        c.place();
        spawnPlayerBullet(400.0f, 765.0f, ShotKind::kStunShot, ShotKind::kStunShot, 6);
        // The cursor names the slot just filled, so the case does not depend on how many launches
        // came before it.
        cPlayerBullet* shot = slot(cObjectManager::playerShotCursor);
        int burst = 0;
        // The loop stops at the first burst frame. One more update would advance the burst's own
        // timer and spoil the check for 0 below.
        for (int f = 1; f <= 32 && burst == 0; ++f) {
            shot->update();
            if (shot->kind == ShotKind::kBurst) burst = f;
        }
        EXPECT_EQ(burst, c.burstFrame);
        EXPECT_EQ(shot->timer, 0);
    }
}

TEST_F(PlayerShots, ArmGoesOut385AndComesBackToThePlayer) {
    const float x0 = K::x;
    const float y0 = K::y;
    startArm();
    cPlayerBullet* arm = slot(1);
    ASSERT_EQ(arm->kind, ShotKind::kArm);
    EXPECT_EQ(K::pose, 22);
    EXPECT_EQ(K::armOut, 1);
    EXPECT_EQ(K::energy, 50.0f);
    EXPECT_EQ(arm->x, x0 + 7.0f);
    // startArm has already played the first frame, so the count begins at 1. The limit of 200 in
    // the loop keeps an arm that never comes back from hanging the test.
    int frames = 1;
    float furthest = arm->x;
    int turnFrame = 0;
    while (arm->active == 1 && frames < 200) {
        playStep();
        ++frames;
        furthest = std::max(furthest, arm->x);
        if (turnFrame == 0 && arm->phase == ArmPhase::kBack) turnFrame = frames;
        // Asked again after the step, because the step that ends the arm also frees the player and
        // clears the tool flags.
        if (arm->active == 1) {
            EXPECT_EQ(K::x, x0) << "the player stays put, frame " << frames;
            EXPECT_EQ(K::y, y0) << "and does not fall, frame " << frames;
            EXPECT_EQ(K::toolBusy, 1);
            EXPECT_EQ(K::toolLock, 1);
            EXPECT_EQ(arm->y, y0);
        }
    }
    // Out on 55 frames of 7 (the 55th turns it, and it steps back in the same update)...
    EXPECT_EQ(turnFrame, 55);
    // The arm reaches 385 on frame 55 but is back at 378 before the update returns, so 54 * 7 =
    // 378 is the furthest position a test can see between frames.
    EXPECT_EQ(furthest, x0 + 378.0f);
    // ...then back until it is within 30 of the player: 50 more frames.
    EXPECT_EQ(frames, 105);
    // 378 - 50 * 7 = 28 is the first distance below 30; one frame earlier the arm was still 35
    // away.
    EXPECT_EQ(arm->x, x0 + 28.0f);
    EXPECT_EQ(K::armOut, 0);
    EXPECT_EQ(K::toolBusy, 0);
    EXPECT_EQ(K::toolLock, 0);
    EXPECT_EQ(K::pose, 0);
}

TEST_F(PlayerShots, ArmHookedOnItsTwentiethFramePullsThePlayer140In20Frames) {
    const float x0 = K::x;
    // A hook 168 px ahead at the arm's height: 35 px away after 19 frames, 28 after 20.
    addTileAt(x0 + 168.0f, K::y, 0, 1);
    startArm();
    cPlayerBullet* arm = slot(1);
    for (int f = 2; f <= 19; ++f) playStep();
    EXPECT_EQ(arm->phase, ArmPhase::kOut);
    playStep();  // frame 20: hooked, and the first pull runs in the same update
    EXPECT_EQ(arm->phase, ArmPhase::kPull);
    // The first pull of 7 px happens in the hooking update itself, so the player has already moved
    // when the phase is first seen as kPull.
    EXPECT_EQ(K::x, x0 + 7.0f);
    EXPECT_EQ(K::jumpCount, K::jumpLimit + 1);
    const float hookX = arm->x;
    // Frame 20 gave 7 px and these 19 frames give 133, together 140. That is where the hand holds
    // on, so the arm ends when the player reaches it. The assert at the top of the loop proves it
    // does not end before frame 39.
    for (int f = 21; f <= 39; ++f) {
        ASSERT_EQ(arm->active, 1) << "frame " << f;
        playStep();
        EXPECT_EQ(arm->x, hookX) << "the hand holds on, frame " << f;
    }
    EXPECT_EQ(arm->active, 0);
    EXPECT_EQ(K::x, x0 + 140.0f);
    EXPECT_EQ(K::armOut, 0);
    EXPECT_EQ(K::toolBusy, 0);
    EXPECT_EQ(K::toolLock, 0);
    EXPECT_EQ(K::pose, 0);
    // Gravity acts again: the player settles back onto the floor where the pull left it.
    playStep();
    EXPECT_EQ(K::x, x0 + 140.0f);
    EXPECT_EQ(K::onGround, 1);
}

TEST_F(PlayerShots, ArmOutcomeByWhatItMeets) {
    // The arm is 200 px out from the player at (400, 770), 10 frames gone, when it meets this.
    struct Case {
        const char* name;
        std::function<void()> place;
        int phase;
    };
    // The arm moves to x 607 before it looks for hits, so distances count from there: the hook at
    // 630 is 23 away (limit 30), the tile at 620 is 13 away (limit 20), the tile at 632 is 25 away
    // and missed, and the event at 645 is 38 away (limit 40). Solid switches of kind 26 and 41 are
    // passed over.
    const Case cases[] = {
        {"nothing", [] {}, ArmPhase::kOut},
        {"hook tile within 30", [] { addTileAt(630.0f, 770.0f, 1, 1); }, ArmPhase::kPull},
        {"solid tile within 20", [] { addTileAt(620.0f, 770.0f, 1, 0); }, ArmPhase::kBack},
        {"solid tile 25 away", [] { addTileAt(632.0f, 770.0f, 1, 0); }, ArmPhase::kOut},
        {"pick-up item", [] { addObject(630.0f, 770.0f, 101, 0); }, ArmPhase::kBack},
        {"object that deflects shots", [] { addObject(630.0f, 770.0f, 0, 0)->deflectsShots = 1; }, ArmPhase::kPull},
        {"solid object", [] { addObject(630.0f, 770.0f, 0, 1); }, ArmPhase::kBack},
        {"solid switch kind 26", [] { addObject(630.0f, 770.0f, 26, 1); }, ArmPhase::kOut},
        {"solid switch kind 41", [] { addObject(630.0f, 770.0f, 41, 1); }, ArmPhase::kOut},
        {"solid event within 40", [] { addEvent(645.0f, 770.0f, 1); }, ArmPhase::kBack},
        {"event that is not solid", [] { addEvent(630.0f, 770.0f, 0); }, ArmPhase::kOut},
        {"hook, then a solid tile: the later hit wins",
         [] {
             // The order of these two calls is the case itself: tiles are tested in list order,
             // and the solid tile's kBack replaces the kPull set by the hook before it.
             addTileAt(630.0f, 770.0f, 1, 1);
             addTileAt(620.0f, 770.0f, 1, 0);
         },
         ArmPhase::kBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStageObjects();
        // The floor is put back for every case, so the "nothing" case also shows that a floor 30
        // px below the arm's centre does not turn it.
        addRow(Tile::Block, 0, 31, 20);
        c.place();
        // The arm is spawned directly here, not by control, so the state control would have set
        // must be filled in by hand. With armOut at 0 the arm would end on its first update.
        K::armOut = 1;
        K::pose = 22;
        // Both the committed and the next position are set, so the pull starts from 400 whichever
        // of them it reads.
        K::x = K::nextX = 400.0f;
        K::y = K::nextY = 770.0f;
        spawnPlayerBullet(600.0f, 770.0f, ShotKind::kArm, ShotKind::kArm, 7);
        cPlayerBullet* arm = slot(cObjectManager::playerShotCursor);
        arm->timer = 10;
        arm->update();
        EXPECT_EQ(arm->active, 1);
        EXPECT_EQ(arm->phase, c.phase);
        if (c.phase == ArmPhase::kBack) {
            EXPECT_EQ(arm->x, 600.0f);  // out 7 and back 7 in the same update
            // Like x, the timer ends where it began, because the turn and the first step back fall
            // in one update.
            EXPECT_EQ(arm->timer, 10);
        }
        if (c.phase == ArmPhase::kPull) {
            EXPECT_EQ(K::x, 407.0f);
        }
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
            // The item is taken to the hand and dragged along with it.
            if (o->kind == 101) {
                // The item must follow the arm's final place of 600, not the 607 where it was met
                // or its own 630.
                EXPECT_EQ(o->x, arm->x);
                EXPECT_EQ(o->y, arm->y);
            }
        }
    }
}

TEST_F(PlayerShots, ArmEndsWhenThePlayerLosesIt) {
    startArm();
    cPlayerBullet* arm = slot(1);
    ASSERT_EQ(arm->active, 1);
    K::damage(1);  // clears armOut
    EXPECT_EQ(K::pose, 16);
    // The arm finds armOut cleared and switches itself off. It leaves pose 16 alone, since
    // resetting it would cut the damage pose short.
    arm->update();
    EXPECT_EQ(arm->active, 0);
    EXPECT_EQ(K::pose, 16);
    // In the arm's own poses the player's pose turns back to standing.
    spawnPlayerBullet(600.0f, 770.0f, ShotKind::kArm, ShotKind::kArm, -7);
    arm = slot(cObjectManager::playerShotCursor);
    // Pose 23 is the arm's pose to the left, so it returns to standing pose 1; pose 22 returns to
    // 0. armOut is still 0 from the damage, so this second arm ends on its first update.
    K::pose = 23;
    arm->update();
    EXPECT_EQ(arm->active, 0);
    EXPECT_EQ(K::pose, 1);
}

TEST_F(PlayerShots, BombRestsOnAPlatformBlinksAndExplodes) {
    clearStageObjects();
    addTile(Tile::Platform, 10, 15);  // top at 600
    spawnPlayerBullet(420.0f, 560.0f, ShotKind::kBomb, ShotKind::kBomb, 0);
    cPlayerBullet* bomb = slot(1);
    // The fall speed grows by 0.2 a frame: steps of 0.2, 0.4, 0.6 and 0.8 from 560.
    const float falls[] = {560.2f, 560.6f, 561.2f, 562.0f};
    int restFrame = 0;
    for (int f = 1; f <= 179; ++f) {
        bomb->update();
        if (f <= 4) {
            EXPECT_NEAR(bomb->y, falls[f - 1], kTol) << "frame " << f;
        }
        EXPECT_EQ(bomb->radius, 15);
        // The bomb is set exactly onto the surface: platform top 600 less its radius of 15. From
        // then on neither its height nor its fall speed may change, or it would sink or jitter
        // while it waits.
        if (restFrame == 0 && bomb->y == 585.0f) restFrame = f;
        if (restFrame != 0) {
            EXPECT_EQ(bomb->y, 585.0f) << "frame " << f;
            EXPECT_EQ(bomb->fall, 0.0f);
        }
        ASSERT_EQ(bomb->kind, ShotKind::kBomb) << "frame " << f;
    }
    EXPECT_GT(restFrame, 0);
    // This is the 180th update, the one on which the bomb goes off. The timer restarts so the
    // explosion can count its 24 frames.
    bomb->update();
    EXPECT_EQ(bomb->kind, ShotKind::kExplosion);
    EXPECT_EQ(bomb->drawKind, ShotKind::kExplosion);
    EXPECT_EQ(bomb->timer, 0);
    for (int f = 1; f <= 24; ++f) {
        bomb->update();
        EXPECT_EQ(bomb->active, f < 24 ? 1 : 0) << "explosion frame " << f;
    }
}

TEST_F(PlayerShots, BombRestsOnSolidTilesObjectsAndEvents) {
    struct Case {
        const char* name;
        std::function<void()> place;
        float restY;
    };
    // All three surfaces have their top at y 600. The object's halfWidth is cut to 5 to show that
    // it plays no part: the box tested is as wide as the object is high, so the bomb at x 420
    // still lands on an object centred at 440.
    const Case cases[] = {
        {"solid tile", [] { addTile(Tile::Block, 10, 15); }, 585.0f},
        {"solid object, box by its half height", [] { addObject(440.0f, 620.0f, 0, 1)->halfWidth = 5.0f; }, 585.0f},
        {"solid event", [] { addEvent(430.0f, 620.0f, 1); }, 585.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStageObjects();
        c.place();
        spawnPlayerBullet(420.0f, 560.0f, ShotKind::kBomb, ShotKind::kBomb, 0);
        cPlayerBullet* bomb = slot(cObjectManager::playerShotCursor);
        for (int f = 0; f < 60; ++f) bomb->update();
        EXPECT_EQ(bomb->y, c.restY);
    }
    // Nothing under it: it falls on.
    clearStageObjects();
    // The same place as the solid object above but with solid at 0, so the bomb must pass y 585
    // and keep going.
    addObject(440.0f, 620.0f, 0, 0);
    spawnPlayerBullet(420.0f, 560.0f, ShotKind::kBomb, ShotKind::kBomb, 0);
    cPlayerBullet* bomb = slot(cObjectManager::playerShotCursor);
    for (int f = 0; f < 60; ++f) bomb->update();
    EXPECT_GT(bomb->y, 700.0f);
}

TEST_F(PlayerShots, ShooterShotSpreadsAroundStraightRight) {
    // The angle is drawn at random, so the launch is repeated to try the range more than once.
    for (int i = 0; i < 50; ++i) {
        spawnPlayerBullet(100.0f, 200.0f, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
        cPlayerBullet* shot = slot(cObjectManager::playerShotCursor);
        shot->update();
        EXPECT_GE(shot->spreadAngle, -2000);
        EXPECT_LT(shot->spreadAngle, 2000);
        const int angle = shot->spreadAngle;
        shot->update();
        shot->update();
        EXPECT_EQ(shot->spreadAngle, angle) << "chosen on the first frame only";
        // Three updates of 20 px in one unchanged direction give 60; a direction that changed
        // between them would fall short. A full turn is 65536, so 2000 is about 11 degrees, and 60
        // * cos(11) is about 58.9, which is why x gains more than 55.
        EXPECT_NEAR(std::hypot(shot->x - 100.0f, shot->y - 200.0f), 60.0f, 0.05f);
        EXPECT_GT(shot->x, 100.0f + 55.0f);
        EXPECT_EQ(shot->active, 1);
    }
}

// ---- pictures ------------------------------------------------------------------------------

namespace {

// Adds a drawing device and the sheets in slots 8 and 14 to the shot fixture, so tests can look at
// the quads a shot queues.
class PlayerShotPictures : public PlayerShots {
protected:
    void SetUp() override {
        PlayerShots::SetUp();
        initResourceTables();
        ASSERT_TRUE(device.start({8, 14}));
        // Set after the base SetUp, which puts the view at (0, 0). An offset view shows whether
        // draw subtracts it: a shot at (300, 200) must appear around (200, 150).
        cCameraState::x = 100.0f;
        cCameraState::y = 50.0f;
    }
    void TearDown() override {
        device.stop();
        PlayerShots::TearDown();
    }
    // Empties the record first, so the result holds this shot's quads alone. Drawing is not free
    // of side effects: it advances the spin of a shooter shot.
    static std::vector<KitTest::QuadRecord> drawn(cPlayerBullet* shot) {
        KitTest::ClearQuadRecords();
        shot->draw();
        return KitTest::QueuedQuads();
    }
    static bool onSheet(const KitTest::QuadRecord& q, int slot) { return q.batch == spriteSlotTable[slot].sprite; }
    StageTestDevice device;
};

// Compares exactly, with no tolerance. A failure is reported at these lines, so callers that loop
// over cases name the case with SCOPED_TRACE.
void expectRect(const RectF& r, float x, float y, float w, float h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

}  // namespace

TEST_F(PlayerShotPictures, EachKindsCellPlaceColourAndRadius) {
    struct Case {
        const char* name;
        int drawKind;
        int timer;
        int sheet;
        RectF src;
        RectF dst;  // relative to the shot's centre
        uint32_t argb;
        int radius;
    };
    // A bomb blinks after 120 on even timers, moving one 23 px cell from 80 to 103. The explosion
    // goes from 257 to 897, five cells of 128 further, which fits six cells of 4 frames; the burst
    // goes from 160 to 736, nine cells of 64, which fits ten cells of 3 frames.
    const Case cases[] = {
        {"stun shot", 1, 5, 8, {127, 0, 23, 23}, {-12, -12, 23, 23}, 0xFFFFFFFFu, 10},
        {"bomb", 4, 60, 8, {80, 0, 23, 23}, {-12, -8, 23, 23}, 0xFFFFFFFFu, 4},
        {"bomb at 120", 4, 120, 8, {80, 0, 23, 23}, {-12, -8, 23, 23}, 0xFFFFFFFFu, 4},
        {"bomb at 121 (odd)", 4, 121, 8, {80, 0, 23, 23}, {-12, -8, 23, 23}, 0xFFFFFFFFu, 4},
        {"bomb at 122 (even)", 4, 122, 8, {103, 0, 23, 23}, {-12, -8, 23, 23}, 0xFFFFFFFFu, 4},
        {"explosion at 0", 14, 0, 14, {257, 288, 128, 128}, {-64, -64, 128, 128}, 0xFFFFFFFFu, 40},
        {"explosion at 23", 14, 23, 14, {897, 288, 128, 128}, {-64, -64, 128, 128}, 0xFFFFFFFFu, 40},
        {"burst at 0", 15, 0, 14, {160, 158, 64, 64}, {-32, -32, 64, 64}, 0xDCFFFFFFu, 40},
        {"burst at 29", 15, 29, 14, {736, 158, 64, 64}, {-32, -32, 64, 64}, 0xDCFFFFFFu, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnPlayerBullet(300.0f, 200.0f, c.drawKind, c.drawKind, 0);
        cPlayerBullet* shot = slot(cObjectManager::playerShotCursor);
        // The timer is set after the launch, since the launch resets it to 0.
        shot->timer = c.timer;
        const auto quads = drawn(shot);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_TRUE(onSheet(quads[0], c.sheet));
        expectRect(quads[0].src, c.src.x, c.src.y, c.src.w, c.src.h);
        expectRect(quads[0].dst, 200.0f + c.dst.x, 150.0f + c.dst.y, c.dst.w, c.dst.h);
        EXPECT_EQ(quads[0].z, 32767.0f);
        EXPECT_EQ(quads[0].argb, c.argb);
        // No update has run, so these are the radii before flight: 10 for the stun shot and 4 for
        // the bomb, which become 16 and 15 once they are updated.
        EXPECT_EQ(shot->radius, c.radius);
    }
    // The drill's edge shows nothing.
    spawnPlayerBullet(300.0f, 200.0f, 0, 0, 0);
    EXPECT_TRUE(drawn(slot(cObjectManager::playerShotCursor)).empty());
}

TEST_F(PlayerShotPictures, ShooterShotTurnsAndPicksItsVariantOnItsFirstFrame) {
    spawnPlayerBullet(300.0f, 200.0f, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
    cPlayerBullet* shot = slot(1);
    shot->timer = 1;
    // The starting spin is read from the shot rather than assumed; the checks below look at the
    // 1200 that each draw adds.
    const int spin0 = shot->spin;
    auto quads = drawn(shot);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(onSheet(quads[0], 14));
    EXPECT_TRUE(quads[0].rotated);
    EXPECT_EQ(quads[0].angle, spin0 + 1200);
    EXPECT_EQ(quads[0].argb, 0xCDFFFFFFu);
    EXPECT_GE(shot->variant, 0);
    EXPECT_LE(shot->variant, 2);
    expectRect(quads[0].src, shot->variant * 40.0f, 158, 40, 40);
    expectRect(quads[0].dst, 180, 130, 40, 40);
    shot->timer = 2;
    // With the timer at 2 the variant must stay as chosen at 1, or the shot would change its
    // picture in flight.
    const int variant = shot->variant;
    quads = drawn(shot);
    EXPECT_EQ(quads[0].angle, spin0 + 2400);
    EXPECT_EQ(shot->variant, variant);
    // The spin stays within one turn (the same picture), however long the shot stays in its slot.
    for (int32_t before : {65000, 65535 - 1200, 64336}) {
        // The three starts surround the wrap: 65000 + 1200 = 66200 becomes 664, 64335 + 1200 =
        // 65535 is the last value kept, and 64336 + 1200 = 65536 becomes 0.
        shot->spin = before;
        quads = drawn(shot);
        EXPECT_EQ(quads[0].angle, (before + 1200) & 0xFFFF) << before;
        EXPECT_EQ(shot->spin, (before + 1200) & 0xFFFF) << before;
    }
}

TEST_F(PlayerShotPictures, ArmBandAndHandStayOnTheirStripOfTheSheet) {
    struct Case {
        const char* name;
        int pose;
        float playerX, shotX;
        // False when the player has passed the hand, which would give the band a negative length;
        // then the hand is drawn alone.
        bool band;
        // To the right the band is taken from the end next to the hand: 200 px out gives source x
        // 424 - 200 = 224. Its length stops at 424, so at 600 px out it covers 200 to 624 and
        // leaves a gap before the hand at 800. To the left it starts at source x 45 and stops at
        // 400.
        RectF bandSrc, bandDst;
        RectF handSrc, handDst;
    };
    // The view is at (100, 50); the shot's y is 200, so both pictures are drawn from y 137.
    const Case cases[] = {
        {"right, 200 out", 22, 300, 500, true, {224, 40, 200, 26}, {200, 137, 200, 26}, {424, 40, 21, 26}, {400, 137, 21, 26}},
        {"right, the whole band", 22, 300, 724, true, {0, 40, 424, 26}, {200, 137, 424, 26}, {424, 40, 21, 26}, {624, 137, 21, 26}},
        {"right, carried past the band's length", 22, 300, 900, true, {0, 40, 424, 26}, {200, 137, 424, 26}, {424, 40, 21, 26}, {800, 137, 21, 26}},
        {"right, carried past the hand", 22, 520, 500, false, {}, {}, {424, 40, 21, 26}, {400, 137, 21, 26}},
        {"left, 200 out", 23, 500, 300, true, {45, 66, 200, 26}, {200, 137, 200, 26}, {24, 66, 21, 26}, {190, 137, 21, 26}},
        {"left, carried past the band's length", 23, 1000, 300, true, {45, 66, 400, 26}, {200, 137, 400, 26}, {24, 66, 21, 26}, {190, 137, 21, 26}},
        {"left, carried past the hand", 23, 280, 300, false, {}, {}, {24, 66, 21, 26}, {190, 137, 21, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed is 7 in the left-hand cases too: the picture takes its side from the player's
        // pose, not from the shot's direction.
        spawnPlayerBullet(c.shotX, 200.0f, ShotKind::kArm, ShotKind::kArm, 7);
        cPlayerBullet* arm = slot(cObjectManager::playerShotCursor);
        K::pose = c.pose;
        K::x = c.playerX;
        const auto quads = drawn(arm);
        // The band is queued before the hand, so the hand is quad 1 when there is a band and quad
        // 0 otherwise.
        ASSERT_EQ(quads.size(), c.band ? 2u : 1u);
        size_t i = 0;
        if (c.band) {
            expectRect(quads[0].src, c.bandSrc.x, c.bandSrc.y, c.bandSrc.w, c.bandSrc.h);
            expectRect(quads[0].dst, c.bandDst.x, c.bandDst.y, c.bandDst.w, c.bandDst.h);
            i = 1;
        }
        expectRect(quads[i].src, c.handSrc.x, c.handSrc.y, c.handSrc.w, c.handSrc.h);
        expectRect(quads[i].dst, c.handDst.x, c.handDst.y, c.handDst.w, c.handDst.h);
        for (const auto& q : quads) {
            EXPECT_TRUE(onSheet(q, 8));
            EXPECT_GE(q.src.x, 0.0f);
            // 445 is where both strips end: 424 + 21 for the right hand and 45 + 400 for the
            // longest left band. Without the limits on length the source would run past it or
            // below 0.
            EXPECT_LE(q.src.x + q.src.w, 445.0f) << "inside the tool sheet";
        }
        EXPECT_EQ(arm->radius, 4);
    }
    // In any other pose nothing is drawn.
    K::pose = 0;
    EXPECT_TRUE(drawn(slot(cObjectManager::playerShotCursor)).empty());
}
