// The oni's helpers: the spawner's checks and its limit of 8, the mini oni's commands (the dash
// after charges and a spin and its cap, the jump after charges and its cap), its hit by shots
// and the spin that lets them pass, its sinking and removal, its cells and the spin's angle;
// the three bullets' speed-up, flight and end far from the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using ObjectStage::add;

namespace {

// The map is large enough for a mini oni at (2000, 1000) to have the player placed 1000 px to
// either side of it.
class OniMinions : public ObjectStage::StageTest {
protected:
    OniMinions() : ObjectStage::StageTest(4000.0f, 2000.0f) {}
    static int miniOnis() {
        int n = 0;
        // A removed object can stay in the list until a later pass, so it has to be left out by
        // its flag. The conditional takes the whole && expression, adding 1 or 0 per object.
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == 106 && !o->removed ? 1 : 0;
        return n;
    }
    // A boss's command as it gives it: the state and a fresh timer.
    static void command(cEnemyObjectBase* o, int state) {
        o->state = state;
        o->timer = 0;
    }
    static void moves(cEnemyObjectBase* o, int frames) {
        for (int f = 0; f < frames; ++f) ObjectStage::move(o);
    }
};

}  // namespace

TEST_F(OniMinions, EachCodeBuildsItsObjectWithItsValues) {
    struct Case {
        int code;
        float radius, hw, hh;
        int kind, harmful;
        float marginX, marginY;
    };
    // The three bullets share kind 0, so only the mini oni's 106 is counted by miniOnis; the
    // spawner has its own kind, 105.
    const Case cases[] = {{105, 40, 40, 40, 105, 0, 640, 480}, {106, 15, 20, 10, 106, 1, 2000, 2000},
                          {107, 14, 20, 20, 0, 1, 2000, 2000},  {108, 14, 20, 20, 0, 1, 2000, 2000},
                          {109, 44, 20, 20, 0, 1, 2000, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cEnemyObjectBase* o = add(c.code, 400.0f, 400.0f, 0, 2.0f, 100);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->contactRadius, c.radius);
        EXPECT_EQ(o->halfWidth, c.hw);
        EXPECT_EQ(o->halfHeight, c.hh);
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->harmful, c.harmful);
        EXPECT_EQ(o->shootable, 0);
        EXPECT_EQ(o->solid, 0);
        EXPECT_EQ(o->activationMarginX, c.marginX);
        EXPECT_EQ(o->activationMarginY, c.marginY);
        o->removed = 1;
    }
}

TEST_F(OniMinions, TheSpawnerChecksEvery200FramesAndStopsAtEight) {
    cKobbel::setPosition(3000.0f, 1500.0f);
    cEnemyObjectBase* spawner = add(105, 400.0f, 400.0f);
    ASSERT_TRUE(spawner);
    // The check falls on the 200th interact, so 199 calls must leave the map empty and the next
    // one makes the first mini oni.
    for (int f = 0; f < 199; ++f) ObjectStage::interact(spawner);
    EXPECT_EQ(miniOnis(), 0);
    ObjectStage::interact(spawner);
    ASSERT_EQ(miniOnis(), 1) << "a check finding none makes one and stays ready";
    EXPECT_EQ(cObjectManager::stageObjects.back()->x, spawner->x);
    EXPECT_EQ(cObjectManager::stageObjects.back()->y, spawner->y);
    for (int f = 0; f < 200; ++f) ObjectStage::interact(spawner);
    EXPECT_EQ(miniOnis(), 2) << "the next check still finds none busy";
    // These 400 calls span the checks at frames 600 and 800. The one at 400 found a mini oni
    // already there, made the second and left the spawner busy, so the count stays at 2.
    for (int f = 0; f < 400; ++f) ObjectStage::interact(spawner);
    EXPECT_EQ(miniOnis(), 2) << "busy since it made one at a check that found others";

    // Eight on the map: a second spawner, ready, makes none and stays ready.
    for (int k = 0; k < 6; ++k) add(106, 600.0f + 40 * k, 400.0f);
    // The two made by the first spawner and the six added here reach the limit.
    ASSERT_EQ(miniOnis(), 8);
    cEnemyObjectBase* second = add(105, 1200.0f, 400.0f);
    for (int f = 0; f < 200; ++f) ObjectStage::interact(second);
    EXPECT_EQ(miniOnis(), 8);
    for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
        if (o->kind != 106) continue;
        o->removed = 1;  // down to seven: it is still ready
        break;
    }
    cullObjects();
    // Another 200 calls contain one more check of the second spawner. It finds seven, makes one
    // and brings the count back to 8, which shows that the refused check did not leave it busy.
    for (int f = 0; f < 200; ++f) ObjectStage::interact(second);
    EXPECT_EQ(miniOnis(), 8);
}

TEST_F(OniMinions, DashesAfterChargesAndSpinsAreStrongerUpTo30) {
    struct Case {
        const char* name;
        int charges;
        bool spin;
        bool playerLeft;
        float vx;  // the dash's first frame: set after the frame's friction, then capped
    };
    // The expected speed is 4 * (charges + 1), times 1.5 after a spin, held at 30 either way. Four
    // charges give 4 * 5 = 20, and with the spin 30; nine charges would give 40 and are cut to 30.
    const Case cases[] = {
        {"plain dash right", 0, false, false, 4.0f},
        {"plain dash left", 0, false, true, -4.0f},
        {"four charges", 4, false, false, 20.0f},
        {"four charges and a spin", 4, true, false, 30.0f},
        {"a long chain, left", 9, false, true, -30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* o = add(106, 2000.0f, 1000.0f);
        ASSERT_TRUE(o);
        cKobbel::setPosition(c.playerLeft ? 1000.0f : 3000.0f, 1000.0f);
        for (int k = 0; k < c.charges; ++k) {
            command(o, 3);
            // The second move shows that a charge counts once per command and not once per frame:
            // four commands of two frames each still give 20, the speed for four charges.
            moves(o, 2);
        }
        if (c.spin) {
            command(o, 4);
            moves(o, 2);
        }
        command(o, 1);
        // Clears what the charges and the spin left in vx, so that the checked speed comes from
        // the dash alone.
        o->vx = 0.0f;
        const float x0 = o->x;
        ObjectStage::move(o);
        EXPECT_FLOAT_EQ(o->vx, c.vx);
        // The position changes by the new speed in the same frame, so the dash must set vx before
        // the object is moved.
        EXPECT_FLOAT_EQ(o->x - x0, c.vx);
        o->removed = 1;
        cullObjects();
    }
    // The player level with it: it dashes right.
    cEnemyObjectBase* o = add(106, 2000.0f, 1000.0f);
    cKobbel::setPosition(o->x, 1000.0f);
    command(o, 1);
    ObjectStage::move(o);
    EXPECT_GT(o->vx, 0.0f);
}

TEST_F(OniMinions, JumpsAfterChargesKeepTheChargesAndAreHeldAt8) {
    cKobbel::setPosition(3000.0f, 1000.0f);
    struct Case {
        int charges;
        bool spin;
        float vy;  // before gravity and the frame's move
    };
    // One charge already reaches the limit of 8, and three charges must not go past it. A spin
    // without charges gives 6, between the plain jump and the limit.
    const Case cases[] = {{0, false, -5.0f}, {1, false, -8.0f}, {0, true, -6.0f}, {3, false, -8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charges);
        cEnemyObjectBase* o = add(106, 2000.0f, 1000.0f);
        for (int k = 0; k < c.charges; ++k) {
            command(o, 3);
            ObjectStage::move(o);
        }
        if (c.spin) {
            command(o, 4);
            ObjectStage::move(o);
        }
        command(o, 2);
        o->vy = 0.0f;
        ObjectStage::move(o);
        EXPECT_FLOAT_EQ(o->vy, c.vy);
        // A dash after the jump still has the charges.
        command(o, 1);
        o->vx = 0.0f;
        ObjectStage::move(o);
        // The jump uses up neither the charges nor the spin's bonus. Three charges give 4 * 4 = 16
        // here, and the spin alone gives 4 * 1.5 = 6.
        EXPECT_FLOAT_EQ(o->vx, std::min(30.0f, 4.0f * static_cast<float>(c.charges + 1) * (c.spin ? 1.5f : 1.0f)));
        o->removed = 1;
        cullObjects();
    }
}

TEST_F(OniMinions, ShotsHitUnlessItSpinsAndItSinksAway) {
    cKobbel::setPosition(3000.0f, 1000.0f);
    cEnemyObjectBase* o = add(106, 2000.0f, 1000.0f);
    ASSERT_TRUE(o);
    // Spinning from the spin command until frame 91 of that state.
    command(o, 4);
    cPlayerBullet* shot = ObjectStage::addStunShot(o->x + 30.0f, o->y);
    for (int t = 1; t <= 90; ++t) {
        ObjectStage::move(o);
        ObjectStage::interact(o);
        // The shot is put back 30 px from the mini oni after each frame, well inside its reach of
        // 40, so that it survives because of the spin and not because the two drifted apart.
        shot->x = o->x + 30.0f;
        shot->y = o->y;
        ASSERT_EQ(o->state, 4) << "frame " << t;
        ASSERT_EQ(shot->active, 1);
    }
    // The order matters here: this move ends the spin, the shot is then placed beside the new
    // position, and the interact that follows is the first one able to take the hit.
    ObjectStage::move(o);
    shot->x = o->x + 30.0f;
    shot->y = o->y;
    ObjectStage::interact(o);
    EXPECT_EQ(o->state, 5) << "frame 91";
    EXPECT_EQ(shot->active, 0);
    EXPECT_EQ(o->harmful, 0);
    EXPECT_EQ(o->timer, 0);

    // Every shot in reach of one frame is used up; the wrong kinds, and shots beyond 40 px, are not.
    cEnemyObjectBase* p = add(106, 1000.0f, 1000.0f);
    // At 39 px this shot is just in reach, while the one at 41 px is just out of it. The arm shot
    // lies on the mini oni's centre, so its kind alone must keep it from hitting.
    cPlayerBullet* a = ObjectStage::addStunShot(1000.0f, 1039.0f);
    cPlayerBullet* b = ObjectStage::addStunShot(990.0f, 1000.0f);
    b->kind = ShotKind::kDrillEdge;
    cPlayerBullet* arm = ObjectStage::addStunShot(1000.0f, 1000.0f);
    arm->kind = ShotKind::kArm;
    cPlayerBullet* far = ObjectStage::addStunShot(1041.0f, 1000.0f);
    ObjectStage::interact(p);
    EXPECT_EQ(p->state, 5);
    EXPECT_EQ(a->active, 0);
    EXPECT_EQ(b->active, 0);
    EXPECT_EQ(arm->active, 1);
    EXPECT_EQ(far->active, 1);

    // Sinking: 3 px a frame on top of its fall, gone after 120 frames.
    const float y0 = p->y;
    p->vy = 0.0f;
    ObjectStage::move(p);
    // With vy cleared, one frame gives the 3 px of sinking and 0.05 px of fall.
    EXPECT_NEAR(p->y - y0, 3.05f, 1e-4f);
    // One move was made above, so these bring the total to 120 with the object still present; the
    // next move, the 121st, marks it removed.
    moves(p, 119);
    EXPECT_EQ(p->removed, 0);
    ObjectStage::move(p);
    EXPECT_EQ(p->removed, 1);
}

TEST_F(OniMinions, WithoutCommandsFor300FramesItForgetsItsCharges) {
    cKobbel::setPosition(3000.0f, 1000.0f);
    cEnemyObjectBase* o = add(106, 2000.0f, 1000.0f);
    command(o, 3);
    // One frame more than the 300 it waits, so the state has dropped back to 0. Had the charge
    // been kept, the dash below would start at 4 * 2 = 8 and not at 4.
    moves(o, 301);
    EXPECT_EQ(o->state, 0);
    command(o, 1);
    o->vx = 0.0f;
    ObjectStage::move(o);
    EXPECT_FLOAT_EQ(o->vx, 4.0f) << "the charge was lost";
}

TEST_F(OniMinions, CellsAndTheSpinsAngle) {
    initResourceTables();
    StageTestDevice device;
    // Slots 5 and 28 are the two that the pictures below are checked against.
    ASSERT_TRUE(device.start({5, 28}));
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    struct Case {
        const char* name;
        int state;
        bool playerLeft;
        float sx, sy;
    };
    // The cells facing right lie 120 px to the right of those facing left in the same row: 0 and
    // 120, 40 and 160, 80 and 200.
    const Case cases[] = {{"idle left", 0, true, 0, 360},      {"idle right", 0, false, 120, 360},
                          {"charge left", 3, true, 0, 360},    {"dash left", 1, true, 40, 360},
                          {"dash right", 1, false, 160, 360},  {"jump left", 2, true, 40, 400},
                          {"jump right", 2, false, 160, 400},  {"sinking left", 5, true, 80, 360},
                          {"sinking right", 5, false, 200, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cKobbel::setPosition(c.playerLeft ? 100.0f : 3000.0f, 400.0f);
        cEnemyObjectBase* o = add(106, 400.0f, 300.0f);
        command(o, 3);  // the charge turns it toward the player
        ObjectStage::move(o);
        // The state is set without running it, so draw has to choose the cell from the state and
        // the facing left by the charge. The position is put back because the charge's move may
        // have changed it.
        o->state = c.state;
        o->x = 400.0f;
        o->y = 300.0f;
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src, (RectF{c.sx, c.sy, 40, 40}));
        // The view's corner and half the cell come off the position: 400 - 100 - 20 = 280 and 300
        // - 50 - 20 = 230.
        EXPECT_EQ(quads[0].dst, (RectF{280, 230, 40, 40}));
        EXPECT_EQ(quads[0].z, 32767.0f);
        EXPECT_EQ(quads[0].argb, 0xFFFFFFFFu);
        EXPECT_EQ(quads[0].batch, spriteSlotTable[5].sprite);
        o->removed = 1;
        cullObjects();
    }

    // The spin cell turns by 1800 a draw, left or right, and its angle stays within one turn
    // however long the spin is drawn (play held, say).
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "spin left" : "spin right");
        cKobbel::setPosition(left ? 100.0f : 3000.0f, 400.0f);
        cEnemyObjectBase* o = add(106, 400.0f, 300.0f);
        command(o, 3);
        ObjectStage::move(o);
        command(o, 4);
        ObjectStage::move(o);
        KitTest::ClearQuadRecords();
        o->draw();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        // Copied, since later draws add to the queue this record sits in.
        const KitTest::QuadRecord q = KitTest::QueuedQuads()[0];
        EXPECT_EQ(q.src, (RectF{left ? 80.0f : 200.0f, 400, 40, 40}));
        EXPECT_TRUE(q.rotated);
        // A full turn is 65536, so a first step to the left from 0 wraps to 63736 instead of going
        // negative.
        EXPECT_EQ(q.angle, left ? 65536 - 1800 : 1800);
        // Both starts lie within one step of the wrap: 1000 - 1800 becomes 64736, and 65000 + 1800
        // becomes 1264.
        o->angle = left ? 1000 : 65000;
        o->draw();
        EXPECT_EQ(o->angle, left ? 65536 + 1000 - 1800 : 65000 + 1800 - 65536) << "the same picture, a turn on";
        o->removed = 1;
        cullObjects();
    }

    // The spawner and the three bullets.
    struct Pic {
        int code;
        int slot;
        float sx, sy, w, h, dx, dy;
        bool turned;
        uint32_t argb;
    };
    // Most pictures are centred, as 300 - 40 = 260 for the spawner; 71 px wide, 107 is moved by
    // 35. The long bullet 108 is centred across but drawn 35 px above its position, although it is
    // 61 px high.
    const Pic pics[] = {{105, 5, 240, 360, 80, 80, 260, 210, false, 0xFFFFFFFFu},
                        {107, 28, 434, 0, 71, 71, 265, 215, true, 0xE6FFFFFFu},
                        {108, 28, 0, 0, 120, 61, 240, 215, true, 0xE6FFFFFFu},
                        {109, 28, 185, 0, 248, 248, 176, 126, true, 0xE6FFFFFFu}};
    for (const Pic& p : pics) {
        SCOPED_TRACE(p.code);
        // The last value is a bullet's flight angle. It is the same for all four codes, yet only
        // 108 may show it as a rotation; the others keep the angle 0.
        cEnemyObjectBase* o = add(p.code, 400.0f, 300.0f, 0, 2.0f, 5000);
        o->x = 400.0f;
        o->y = 300.0f;
        KitTest::ClearQuadRecords();
        o->draw();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord q = KitTest::QueuedQuads()[0];
        EXPECT_EQ(q.src, (RectF{p.sx, p.sy, p.w, p.h}));
        EXPECT_EQ(q.dst, (RectF{p.dx, p.dy, p.w, p.h}));
        EXPECT_EQ(q.rotated, p.turned);
        EXPECT_EQ(q.argb, p.argb);
        EXPECT_EQ(q.batch, spriteSlotTable[p.slot].sprite);
        EXPECT_EQ(q.angle, p.code == 108 ? 5000 : 0) << "the long bullet turns along its flight";
        o->removed = 1;
    }
    device.stop();
}

TEST_F(OniMinions, BulletsSpeedUpToTheirTopSpeedAndVanishFarFromThePlayer) {
    cKobbel::setPosition(2000.0f, 1000.0f);
    struct Case {
        int code;
        float top;
        float step;
    };
    // The last two rows have a top speed below the starting 0.3, so they must not speed up at all.
    const Case cases[] = {{107, 3.0f, 0.1f}, {108, 2.0f, 0.3f}, {109, 3.0f, 0.01f}, {107, 0.2f, 0.1f}, {109, 0.0f, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // 16384 is a quarter of the 65536 turn, where the sine is 1, so the whole speed goes into
        // y.
        cEnemyObjectBase* o = add(c.code, 2000.0f, 1000.0f, 0, c.top, 16384);  // straight down
        ASSERT_TRUE(o);
        float speed = 0.3f;
        float y = o->y;
        for (int f = 0; f < 400; ++f) {
            // The limit is tested before the step is added, so the speed may end up to one step
            // above the top: 108 goes from 1.8 to 2.1 with a top of 2. The slowest climb, 109 from
            // 0.3 to 3 by 0.01, takes about 270 frames and fits in the 400.
            if (c.top >= speed) speed += c.step;
            y += LunaAngle::Sin(16384) * speed;
            ObjectStage::move(o);
        }
        EXPECT_FLOAT_EQ(o->y, y);
        if (c.top < 0.3f) {
            // A top speed below the start: it flies at 0.3 and never speeds up.
            EXPECT_FLOAT_EQ(speed, 0.3f);
        } else {
            EXPECT_GE(speed, c.top);
            EXPECT_LT(speed, c.top + c.step + 1e-4f);
        }
        o->removed = 1;
    }
    // 1600 px from the player's centre it is gone.
    cEnemyObjectBase* near = add(107, 2000.0f, 1000.0f);
    cEnemyObjectBase* far = add(107, 2000.0f, 1000.0f);
    // The two stand either side of the limit and on different axes: 1599 px across stays, 1600 px
    // down is removed. Setting the positions directly leaves the flight out of it.
    near->x = 2000.0f + 1599.0f;
    near->y = 1000.0f;
    far->x = 2000.0f;
    far->y = 1000.0f + 1600.0f;
    ObjectStage::interact(near);
    ObjectStage::interact(far);
    EXPECT_EQ(near->removed, 0);
    EXPECT_EQ(far->removed, 1);
}

TEST_F(OniMinions, OddMapValuesNeverCrash) {
    const float speeds[] = {0.0f, -1e30f, 1e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int32_t values[] = {0, 1, 4, 5, -1, INT32_MIN, INT32_MAX};
    // Tiles are 40 px high, so this floor's top is at 1600, 100 px below where the objects start.
    addRow(Tile::Block, 0, 90, 40);
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5, 28}));
    cKobbel::setPosition(1000.0f, 1500.0f);
    for (int code = 105; code <= 109; ++code)
        for (float v : speeds)
            for (int32_t p : values) add(code, 1000.0f, 1500.0f, p, v, p);
    // 500 frames are longer than the spawner's 200, the spin's 90 and the sinking's 120. The
    // passes also draw, so the device is stopped only afterwards.
    ObjectStage::runPasses(500);
    SUCCEED();
    device.stop();
}
