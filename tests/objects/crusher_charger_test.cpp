// The crusher and the charger: their values, the crusher's trigger band, fall, landing on tiles
// and on stunned enemies, wait and return; the charger's acceleration, its stop at a wall with
// the timer still running, and its return into the one-pixel band around home.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;
using ObjectStage::add;

namespace {

class Traps : public ObjectStage::StageTest {
protected:
    // Frames of the interaction step.
    static void run(cEnemyObjectBase* o, int frames) {
        // Only the interaction step is run, which is enough for both traps because their update
        // step does nothing.
        for (int f = 0; f < frames; ++f) ObjectStage::interact(o);
    }
    static void playerFarAway() { cKobbel::setPosition(5000.0f, 5000.0f); }
};

}  // namespace

TEST_F(Traps, EachCodeBuildsItsTrapWithItsValues) {
    struct Case {
        int code;
        float radius, hw, hh;
        int kind;
    };
    // Radius, half width, half height and kind for each code; for these two the kind equals the
    // code.
    const Case cases[] = {{6, 25, 40, 40, 6}, {7, 37, 37, 40, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The last two arguments are the speed and the param, read back below as vx and param.
        cEnemyObjectBase* o = add(c.code, 400.0f, 400.0f, 0, 1.5f, 1);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->contactRadius, c.radius);
        EXPECT_EQ(o->halfWidth, c.hw);
        EXPECT_EQ(o->halfHeight, c.hh);
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->drawVariant, 6);
        EXPECT_EQ(o->harmful, 1);
        EXPECT_EQ(o->shootable, 0);
        EXPECT_EQ(o->vx, 1.5f);
        EXPECT_EQ(o->param, 1);
        // Its update step does nothing: it acts in its interaction step only.
        const float x = o->x, y = o->y;
        ObjectStage::move(o);
        EXPECT_EQ(o->x, x);
        EXPECT_EQ(o->y, y);
        // The cases share one stage, so each trap is marked as removed before the next one is
        // added.
        o->removed = 1;
    }
}

TEST_F(Traps, TheCrusherFallsForAPlayerWithinItsBandAboveOrBelow) {
    struct Case {
        float dx, dy;
        int wantState;
    };
    // The band reaches 80 px to each side and 800 px up and down, with the limits included: 80 and
    // 800 set the crusher off, 81 or 801 do not.
    const Case cases[] = {
        {80.0f, -800.0f, 1}, {-80.0f, 800.0f, 1}, {0.0f, 0.0f, 1},
        {81.0f, 0.0f, 0},    {0.0f, -801.0f, 0},  {-81.0f, 801.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        cEnemyObjectBase* o = add(6, 400.0f, 1000.0f);
        ASSERT_TRUE(o);
        const float y0 = o->y;
        cKobbel::setPosition(o->x + c.dx, y0 + c.dy);
        ObjectStage::interact(o);
        EXPECT_EQ(o->state, c.wantState);
        EXPECT_EQ(o->y, y0);  // the first frame only decides
        o->removed = 1;
    }
}

TEST_F(Traps, TheCrusherLandsOnTheFloorWaitsAndRisesHome) {
    addRow(Tile::Block, 0, 20, 11);  // floor top at 440
    // The crusher is 40 px in half height, so it has to come to rest with its centre at 440 - 40 =
    // 400.
    cEnemyObjectBase* o = add(6, 400.0f, 200.0f);
    ASSERT_TRUE(o);
    const float home = o->y;
    // Straight below the crusher and within 800 px, so the next frame starts the fall.
    cKobbel::setPosition(400.0f, 420.0f);
    ObjectStage::interact(o);
    ASSERT_EQ(o->state, 1);
    int frames = 0;
    float lastVy = 0.0f;
    while (o->state == 1 && frames < 200) {
        // Taken before the step, because landing sets vy to 0 and the speed of the fall would be
        // lost.
        lastVy = o->vy;
        ObjectStage::interact(o);
        ++frames;
        // The fall speed is capped: 8.4 px a frame at most, however long the fall.
        EXPECT_LE(o->vy, 8.4f);
    }
    ASSERT_EQ(o->state, 2);
    EXPECT_GT(lastVy, 0.0f);
    EXPECT_EQ(o->y, 400.0f);  // standing on the floor's top
    EXPECT_EQ(o->vy, 0.0f);
    EXPECT_EQ(o->timer, 0);

    playerFarAway();
    // The timer is 0 at the landing. These 59 frames leave the crusher in place, and the 60th, run
    // next, already lifts it by 1.4 px.
    run(o, 59);
    EXPECT_EQ(o->y, 400.0f);  // waits 60 frames where it landed
    ObjectStage::interact(o);
    EXPECT_EQ(o->y, 400.0f - 1.4f);
    // Starts at 1 for the step of 1.4 px just made.
    int rise = 1;
    while (o->state == 2 && rise < 400) {
        ObjectStage::interact(o);
        ++rise;
    }
    EXPECT_EQ(o->state, 0);
    EXPECT_EQ(o->y, home);  // snapped to its home height
    EXPECT_EQ(o->timer, 0);
    // From 400 up to a home at 200 it is 200 / 1.4 = 142.86 steps, so 143 frames: the last step
    // would pass home and is cut short there.
    EXPECT_EQ(rise, static_cast<int>(std::ceil((400.0f - home) / 1.4f)));
}

TEST_F(Traps, TheCrusherLandsOnAStunnedEnemyButNotOnAPlainOne) {
    struct Case {
        uint8_t stunned, solid;
        bool lands;
    };
    // Either flag alone makes the enemy a floor for the crusher; with neither it falls through.
    const Case cases[] = {{1, 0, true}, {0, 1, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.stunned) << int(c.solid));
        cEnemyObjectBase* below = ObjectStage::addPlain(400.0f, 500.0f, 20.0f, 20.0f);  // top at 480
        below->stunned = c.stunned;
        below->solid = c.solid;
        below->rebuildBox();
        cEnemyObjectBase* o = add(6, 400.0f, 300.0f);
        ASSERT_TRUE(o);
        // On the crusher itself, distance 0 both ways, which sets it off in the first frame.
        cKobbel::setPosition(400.0f, 300.0f);
        // The first frame only starts the fall. 60 frames are enough to cover the 140 px down to
        // the enemy, yet too few for the wait after landing to run out, so a landed crusher is
        // still at 480 - 40 = 440.
        run(o, 60);
        if (c.lands) {
            EXPECT_EQ(o->state, 2);
            EXPECT_EQ(o->y, 440.0f);
        } else {
            EXPECT_EQ(o->state, 1);  // no floor: it keeps falling
            EXPECT_GT(o->y, 500.0f);
        }
        o->removed = 1;
        // The flags are cleared too, so that the old enemy cannot stop the crusher of the next
        // case.
        below->stunned = 0;
        below->solid = 0;
        below->removed = 1;
    }
}

TEST_F(Traps, TheChargerChargesEightyFramesAcceleratingByItsDirection) {
    struct Case {
        int32_t param;
        float vx, minVx, maxVx;
    };
    // Param 0 speeds up to the right, 1 to the left, and 2 not at all.
    const Case cases[] = {
        {0, 0.0f, 6.0f, 6.4f},
        {1, 0.0f, -6.4f, -6.0f},
        {2, 2.0f, 2.0f, 2.0f},  // no acceleration: its map speed all the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        cEnemyObjectBase* o = add(7, 2000.0f, 420.0f, 0, c.vx, c.param);
        ASSERT_TRUE(o);
        // The player is to the right in all three cases, so the one that rushes left starts with
        // the player behind it: the trigger does not ask for the side.
        cKobbel::setPosition(2000.0f + 300.0f, 0.0f);  // no vertical test
        ObjectStage::interact(o);
        ASSERT_EQ(o->state, 1);
        // Once begun, the charge runs on without the player.
        playerFarAway();
        run(o, 79);
        EXPECT_EQ(o->state, 1);
        ObjectStage::interact(o);
        EXPECT_EQ(o->state, 2);
        EXPECT_EQ(o->timer, 0);
        EXPECT_GE(o->vx, c.minVx);
        EXPECT_LE(o->vx, c.maxVx);
        // 80 frames at 2 px make 2000 + 160 = 2160, so the frame that started the charge did not
        // move it.
        if (c.param == 2) {
            EXPECT_EQ(o->x, 2160.0f);
        }
        o->removed = 1;
    }
}

TEST_F(Traps, TheChargerStoppedByAWallWaitsOnlyUntilItsTimerReachesSixty) {
    struct Case {
        int hitFrame;
        int waitFrames;  // frames after the hit before it first moves home
    };
    // The timer runs on from the charge. After a hit at frame 10 it needs 50 more frames to reach
    // 60; after a hit at frame 70 it is past 60 already, and the first frame after the hit moves
    // the charger.
    const Case cases[] = {{10, 50}, {70, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitFrame);
        // A new stage for each case, or the wall tile of the case before would still stand.
        end();
        begin();
        cEnemyObjectBase* o = add(7, 400.0f, 420.0f, 0, 0.0f, 0);
        ASSERT_TRUE(o);
        cKobbel::setPosition(500.0f, 420.0f);
        ObjectStage::interact(o);  // starts the charge
        ASSERT_EQ(o->state, 1);
        playerFarAway();
        run(o, c.hitFrame - 1);
        ASSERT_EQ(o->state, 1);
        // The tile is put into the column where the charger is now, in row 10, which spans 400 to
        // 440 and so holds its centre at 420. The next frame is therefore the hit, wherever the
        // charge has got to.
        addTile(Tile::Block, static_cast<int>(o->x / 40.0f), 10);
        ObjectStage::interact(o);
        ASSERT_EQ(o->state, 2);
        EXPECT_EQ(o->vx, 0.0f);
        EXPECT_EQ(o->timer, c.hitFrame);  // not reset by the wall
        const float stoppedAt = o->x;
        // Runs no frame in the second case, where waitFrames is 1.
        run(o, c.waitFrames - 1);
        EXPECT_EQ(o->x, stoppedAt);
        ObjectStage::interact(o);
        // Home lies to the left, as the charge went right.
        EXPECT_EQ(o->x, stoppedAt - 1.5f);
    }
}

TEST_F(Traps, TheChargerReturningIntoTheBandAroundHomeSnapsHome) {
    cEnemyObjectBase* o = add(7, 400.0f, 420.0f);
    ASSERT_TRUE(o);
    playerFarAway();
    ObjectStage::interact(o);  // state 0 keeps home at 400
    o->state = 2;
    // The wait is already over, so the next frame moves the charger.
    o->timer = 60;
    // At 1.2 px from home it is still outside the band, so it steps 1.5 px past home to 399.7. The
    // frame after finds it 0.3 px away and sets it to 400: the distance is tested before the step
    // is made.
    o->x = 401.2f;
    ObjectStage::interact(o);
    EXPECT_EQ(o->x, 401.2f - 1.5f);
    EXPECT_EQ(o->state, 2);
    ObjectStage::interact(o);
    EXPECT_EQ(o->x, 400.0f);
    EXPECT_EQ(o->state, 0);
    EXPECT_EQ(o->timer, 0);
}
