// The flyers that ignore tiles: their values, the homing doll's and the electric creature's
// knock-back with the player on an axis, the patrol flyer's hover and flight legs and its fall
// once shot down, the fairy's sway, the circler, their pictures and odd map values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/clockwork_doll.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using ObjectStage::add;

namespace {

// Builds each flyer with add(), puts the player or a stun shot in its way and compares speeds,
// positions and flags with values worked out by hand. Some tests call interact() and move() apart
// to look at the state between contact and motion, the others use stepObject() or whole passes.
// Angles count 65536 to a turn, with 0 to the right and 16384 straight down. The player is static
// and outlives a case, so the cases set the fields they depend on before each contact.
constexpr int kBurst = 6;

class Flyers : public ObjectStage::StageTest {
protected:
    Flyers() : StageTest(4000.0f, 2000.0f) {}
};

}  // namespace

TEST_F(Flyers, EachCodeBuildsItsFlyerWithItsValues) {
    struct Case {
        int code;
        float radius, hw, hh;
        int kind, variant;
        uint8_t harmful, shootable;
        float marginX, marginY;
    };
    // The homing doll and the electric creature have harmful 0 because their contact throws the
    // player about in its own way. The doll's activation margins are far wider than the 640 by 480
    // of the others.
    const Case cases[] = {
        {4, 13, 16, 20, 20, 1, 1, 1, 640, 480},  {8, 10, 16, 20, 0, 1, 1, 1, 640, 480},
        {86, 15, 16, 20, 0, 0, 1, 0, 640, 480},  {61, 20, 20, 20, 61, 0, 0, 0, 2000, 1800},
        {60, 20, 20, 20, 60, 0, 0, 0, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // After the position come the state, the speed and the angle, and each flyer reads them
        // its own way: the patrol flyer takes the state as the length of its leg in frames, the
        // fairy as its half period, with the speed as the limit of its sway.
        cEnemyObjectBase* o = add(c.code, 400.0f, 400.0f, 0, 1.5f, 0);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->contactRadius, c.radius);
        EXPECT_EQ(o->halfWidth, c.hw);
        EXPECT_EQ(o->halfHeight, c.hh);
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->drawVariant, c.variant);
        EXPECT_EQ(o->harmful, c.harmful);
        EXPECT_EQ(o->shootable, c.shootable);
        EXPECT_EQ(o->activationMarginX, c.marginX);
        EXPECT_EQ(o->activationMarginY, c.marginY);
        EXPECT_EQ(o->stunPeriod, 280);
        EXPECT_EQ(o->solid, 0);
    }
}

TEST_F(Flyers, TheHomingDollKnocksThePlayerAwayAlongAnAxisAndBursts) {
    struct Case {
        const char* name;
        float dx, dy;  // the player relative to the doll
        uint8_t wallMode;
        float wantVx, wantVy;
    };
    // Within 20 + 12 px. Exactly under or over the doll the player counts as left of it.
    const Case cases[] = {
        {"right", 30.0f, 0.0f, 0, 15.0f, 0.0f},   {"left", -30.0f, 0.0f, 0, -15.0f, 0.0f},
        {"below", 0.0f, 32.0f, 0, -5.0f, 10.0f},  {"above", 0.0f, -30.0f, 0, -5.0f, -10.0f},
        {"right, on a wall", 30.0f, 0.0f, 1, 3.0f, 0.0f}, {"below, on a wall", 0.0f, 30.0f, 1, 3.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* d = add(61, 600.0f, 600.0f, 0, 11.0f, 0);
        ASSERT_TRUE(d);
        // Compared as a difference, since bursts of earlier cases may still be there.
        const int bursts = countEffects(kBurst);
        cKobbel::setPosition(d->x + c.dx, d->y + c.dy);
        cKobbel::wallMode = c.wallMode;
        // Starting from 3 tells a replaced speed from one left alone: on a wall vx must still be
        // 3, while vy has to become 0 in the sideways cases.
        cKobbel::vx = 3.0f;
        cKobbel::vy = 3.0f;
        const int life = cKobbel::life;
        ObjectStage::interact(d);
        EXPECT_EQ(d->removed, 1);
        EXPECT_EQ(countEffects(kBurst), bursts + 1);
        EXPECT_EQ(cKobbel::vx, c.wantVx);
        EXPECT_EQ(cKobbel::vy, c.wantVy);
        EXPECT_EQ(cKobbel::life, life) << "the doll costs no life";
        // Static, so it would otherwise carry over to the contact after the loop.
        cKobbel::wallMode = 0;
    }
    // One pixel beyond its reach nothing happens.
    cEnemyObjectBase* d = add(61, 600.0f, 600.0f, 0, 11.0f, 0);
    cKobbel::setPosition(d->x + 33.0f, d->y);
    cKobbel::vx = 0.0f;
    ObjectStage::interact(d);
    EXPECT_EQ(d->removed, 0);
    EXPECT_EQ(cKobbel::vx, 0.0f);
}

TEST_F(Flyers, TheHomingDollHeadsForThePlayerThroughWalls) {
    addRow(Tile::Block, 10, 10, 10);  // a wall between them
    addRow(Tile::Block, 10, 10, 11);
    cEnemyObjectBase* d = add(61, 200.0f, 400.0f, 0, 11.0f, 0);
    ASSERT_TRUE(d);
    // Level with the doll and 600 px away, so the heading stays 0 and no contact ends the flight
    // within the 20 frames.
    cKobbel::setPosition(d->x + 600.0f, d->y);
    const float x0 = d->x;
    for (int f = 1; f <= 20; ++f) {
        ObjectStage::stepObject(d);
        // Twenty steps of 11 px lead from 200 to 420. A single frame held up by the wall would
        // break the exact sum.
        ASSERT_EQ(d->x, x0 + 11.0f * static_cast<float>(f));
        EXPECT_EQ(d->y, 400.0f);
    }
    EXPECT_EQ(d->angle, 0);
}

TEST_F(Flyers, TheElectricCreatureLaunchesThePlayerAt13EveryFrameAndCutsHerAction) {
    struct Case {
        const char* name;
        float dx, dy;
        int pose, wantPose;
        float wantVx, wantVy;
    };
    // The new pose keeps the side: 0 and 12 lead to 7, 3 and 9 to 6. Unlike the doll's push there
    // is no sideways extra, so from directly below the launch is exactly 0, 13.
    const Case cases[] = {
        {"right, facing right", 30.0f, 0.0f, 0, 7, 13.0f, 0.0f},
        {"left, facing left", -30.0f, 0.0f, 3, 6, -13.0f, 0.0f},
        {"below, in statue form", 0.0f, 32.0f, 12, 7, 0.0f, 13.0f},
        {"above", 0.0f, -32.0f, 9, 6, 0.0f, -13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* b = add(60, 600.0f, 600.0f, 0, 0.0f, 0);
        ASSERT_TRUE(b);
        const float bx = b->x, by = b->y;
        // Three contacts in a row, with the player put back each time, so a pause between blasts
        // would already fail on the second frame.
        for (int frame = 0; frame < 3; ++frame) {
            cKobbel::setPosition(bx + c.dx, by + c.dy);
            cKobbel::pose = c.pose;
            // The flags are raised again before each contact, so each blast has to clear them
            // itself.
            cKobbel::statueForm = 1;
            cKobbel::toolLock = 1;
            cKobbel::toolBusy = 1;
            cKobbel::armOut = 1;
            cKobbel::vx = 0.5f;
            cKobbel::vy = 0.5f;
            const int bursts = countEffects(kBurst);
            ObjectStage::stepObject(b);
            EXPECT_EQ(cKobbel::vx, c.wantVx);
            EXPECT_EQ(cKobbel::vy, c.wantVy);
            EXPECT_EQ(cKobbel::pose, c.wantPose);
            EXPECT_EQ(cKobbel::statueForm, 0);
            EXPECT_EQ(cKobbel::toolLock, 0);
            EXPECT_EQ(cKobbel::toolBusy, 0);
            EXPECT_EQ(cKobbel::armOut, 0);
            EXPECT_EQ(countEffects(kBurst), bursts + 1);
        }
        EXPECT_EQ(b->removed, 0) << "it stays, and blasts again at every contact";
        EXPECT_EQ(b->x, bx);
        EXPECT_EQ(b->y, by);
        // Retired because the next case puts another creature on the same spot.
        b->removed = 1;
    }
}

TEST_F(Flyers, ThePatrolFlyerHoversFliesALegAndTurns) {
    // State 40 is the count at which the timer starts over: frames 1 to 29 hover, 30 to 39 fly and
    // 40 turns.
    cEnemyObjectBase* e = add(8, 400.0f, 400.0f, 40, 2.0f, 0);  // along +x
    ASSERT_TRUE(e);
    EXPECT_EQ(e->angle, 0);
    const float x0 = e->x;
    const float y0 = e->y;
    float x = x0;
    for (int f = 1; f <= 29; ++f) {
        ObjectStage::stepObject(e);
        ASSERT_EQ(e->x, x0) << "hovers at frame " << f;
    }
    for (int f = 30; f <= 39; ++f) {
        ObjectStage::stepObject(e);
        x += 2.0f;
        ASSERT_EQ(e->x, x) << "flies at frame " << f;
        EXPECT_EQ(e->timer, f);
    }
    // Frame 40 turns it and already moves it back.
    ObjectStage::stepObject(e);
    EXPECT_EQ(e->timer, 0);
    // The turn flips the speed before it moves: ten frames at 2 px end at 420, and the turn frame
    // brings it to 418.
    EXPECT_EQ(e->vx, -2.0f);
    EXPECT_EQ(e->x, x - 2.0f);
    x -= 2.0f;
    for (int f = 1; f <= 29; ++f) {
        ObjectStage::stepObject(e);
        ASSERT_EQ(e->x, x) << "hovers again at frame " << f;
    }
    // Ten frames back from 418 reach 398, and the second turn adds 2, which gives 400 again. The
    // path therefore does not drift from leg to leg.
    for (int f = 30; f <= 40; ++f) ObjectStage::stepObject(e);
    EXPECT_EQ(e->x, x0) << "ten frames out, ten back and one turn each way";
    EXPECT_EQ(e->y, y0);
    EXPECT_EQ(e->timer, 0);
    EXPECT_EQ(e->vx, 2.0f);

    // Straight down (16384): the leg runs along y.
    cEnemyObjectBase* v = add(8, 800.0f, 400.0f, 31, 3.0f, 16384);
    ASSERT_TRUE(v);
    for (int f = 0; f < 31; ++f) ObjectStage::stepObject(v);
    // A quarter turn must leave exactly nothing along x, not even a rounding remainder.
    EXPECT_EQ(v->x, 800.0f);
    EXPECT_EQ(v->y, 400.0f + 3.0f - 3.0f) << "one frame down at 30, one up at the turn at 31";

    // A leg shorter than the hover never flies.
    for (int32_t state : {29, 0, -5}) {
        SCOPED_TRACE(state);
        cEnemyObjectBase* h = add(8, 1200.0f, 400.0f, state, 2.0f, 0);
        ASSERT_TRUE(h);
        // The timer runs past the leg's length to 500. Reaching that length during the hover
        // neither resets it nor flips the speed.
        for (int f = 0; f < 500; ++f) ObjectStage::stepObject(h);
        EXPECT_EQ(h->x, 1200.0f);
        EXPECT_EQ(h->y, 400.0f);
        EXPECT_EQ(h->vx, 2.0f);
        EXPECT_EQ(h->timer, 500);
    }
}

TEST_F(Flyers, AShotDownPatrolFlyerFallsHarmlessForItsStunPeriodAndIsGone) {
    cEnemyObjectBase* e = add(8, 400.0f, 400.0f, 40, 2.0f, 0);
    ASSERT_TRUE(e);
    for (int f = 0; f < 10; ++f) ObjectStage::stepObject(e);  // hovering
    const float x0 = e->x, y0 = e->y;
    cPlayerBullet* shot = ObjectStage::addStunShot(e->x + 20.0f, e->y);
    // Contact and motion are run apart because stunned lasts only from one to the other:
    // interact() sets it, and the next move() clears it and starts the fall.
    ObjectStage::interact(e);
    ASSERT_EQ(e->stunned, 1);
    // A stun shot that has hit turns into kind 15. One that finds nothing to stun keeps kind 1, as
    // the second shot below does.
    EXPECT_EQ(shot->kind, 15);

    // The fall is added up here in float, speed first and then position, so that the exact
    // comparison holds. The first move drops it by 0.05 px.
    float y = y0, vy = 0.0f;
    ObjectStage::move(e);
    EXPECT_EQ(e->drawVariant, 10);
    EXPECT_EQ(e->stunned, 0) << "never left standing on";
    EXPECT_EQ(e->harmful, 0);
    vy += 0.05f;
    y += vy;
    EXPECT_EQ(e->y, y);
    EXPECT_EQ(e->x, x0) << "falls from where it hovered";

    // Shot down, it takes no more stun shots.
    cPlayerBullet* second = ObjectStage::addStunShot(e->x, e->y);
    ObjectStage::interact(e);
    EXPECT_EQ(e->stunned, 0);
    EXPECT_EQ(second->kind, 1);
    // Put away so that it plays no part in the frames that follow.
    second->active = 0;

    // One move is done, these 278 make it 279, and the step after the loop is the 280th, the full
    // stunPeriod. By then it has fallen about 0.05 * 279 * 280 / 2 = 1953 px.
    for (int f = 2; f < 280; ++f) {
        ObjectStage::stepObject(e);
        vy += 0.05f;
        y += vy;
        ASSERT_EQ(e->removed, 0) << f;
    }
    EXPECT_EQ(e->y, y);
    EXPECT_EQ(e->x, x0);
    ObjectStage::stepObject(e);
    EXPECT_EQ(e->removed, 1) << "after 280 moves";
}

TEST_F(Flyers, TheFairySwaysWithinItsBoundsInSteps0f004) {
    struct Case {
        int32_t state;
        float limit;
    };
    // The first two have time to reach the limit: 30 * 0.04 = 1.2 against 1.0, and 50 * 0.04 = 2.0
    // against 0.5. The others turn back sooner, at about 5 * 0.04 = 0.2 and 20 * 0.04 = 0.8.
    for (const Case c : {Case{30, 1.0f}, Case{50, 0.5f}, Case{5, 1.0f}, Case{20, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "half period " << c.state << ", limit " << c.limit);
        // Near x = 0 the position keeps the sway speed's steps exact enough to read back.
        cEnemyObjectBase* fairy = add(86, 1.0f, 400.0f, c.state, c.limit, 0);
        ASSERT_TRUE(fairy);
        const float y0 = fairy->y;
        float lastX = fairy->x;
        float lastSpeed = 0.0f;
        float maxSpeed = -1e9f, minSpeed = 1e9f;
        // Six half periods make three whole ones, so the timer must be back at 0 at the end.
        for (int f = 1; f <= 6 * c.state; ++f) {
            ObjectStage::stepObject(fairy);
            const float speed = fairy->x - lastX;  // angle 0: the whole sway is along x
            if (f > 1) {
                const float step = speed - lastSpeed;
                // From frame to frame the speed changes by one step or, while held at the limit,
                // not at all. The first frame is left out because it has no earlier speed to
                // compare with.
                ASSERT_TRUE(std::fabs(std::fabs(step) - 0.04f) < 1e-4f || std::fabs(step) < 1e-4f)
                    << "frame " << f << " step " << step;
            }
            EXPECT_EQ(fairy->y, y0);
            maxSpeed = std::max(maxSpeed, speed);
            minSpeed = std::min(minSpeed, speed);
            lastSpeed = speed;
            lastX = fairy->x;
        }
        // The speed may pass the limit by at most one step of 0.04. The 1e-4 is for rounding.
        EXPECT_LT(maxSpeed, c.limit + 0.04f + 1e-4f);
        EXPECT_GT(minSpeed, -c.limit - 0.04f - 1e-4f);
        if (c.state * 0.04f < c.limit) {
            EXPECT_LT(maxSpeed, c.limit) << "a short half period turns before the limit";
        } else {
            EXPECT_GE(maxSpeed, c.limit - 1e-4f);
        }
        EXPECT_EQ(fairy->timer, 0) << "a period of twice the state";
        fairy->removed = 1;
    }
}

TEST_F(Flyers, TheCirclerCirclesUntilStunnedAndHangsWhileStunned) {
    // 64 frames of a quarter turn in 16 steps of 1024: a closed circle after 64 frames.
    cEnemyObjectBase* c = add(4, 1000.0f, 600.0f, 0, 2.0f, 1024);
    ASSERT_TRUE(c);
    const float x0 = c->x, y0 = c->y;
    ObjectStage::stepObject(c);
    // It moves along the old angle and turns afterwards, so y is untouched although the angle is
    // already 1024.
    EXPECT_EQ(c->x, x0 + 2.0f);
    EXPECT_EQ(c->y, y0);
    EXPECT_EQ(c->angle, 1024);
    for (int f = 1; f < 64; ++f) ObjectStage::stepObject(c);
    // Adding up 64 slanted steps leaves a rounding error, hence the tolerance. The angle is a
    // whole number and wraps exactly: 64 * 1024 = 65536, which is 0 again.
    EXPECT_NEAR(c->x, x0, 1e-3f);
    EXPECT_NEAR(c->y, y0, 1e-3f);
    EXPECT_EQ(c->angle, 0);

    ObjectStage::addStunShot(c->x, c->y);
    ObjectStage::interact(c);
    ASSERT_EQ(c->stunned, 1);
    const float sx = c->x, sy = c->y;
    // Unlike the patrol flyer, this one keeps its stunned flag and its place. The stun holds
    // through 279 moves and the 280th ends it.
    for (int f = 0; f < 279; ++f) ObjectStage::move(c);
    EXPECT_EQ(c->x, sx);
    EXPECT_EQ(c->y, sy);
    EXPECT_EQ(c->stunned, 1);
    ObjectStage::move(c);
    EXPECT_EQ(c->stunned, 0);
}

TEST_F(Flyers, OwnPictures) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5, 16}));
    struct Case {
        const char* name;
        int code;
        float vx;
        int32_t param;
        int draws;  // the case reads the last of these draws
        bool shotDown;
        float srcX, srcY, srcW, srcH;
        float dstX, dstY, dstW, dstH;
        int slot;
        bool rotated;
        int angle;
        uint32_t colour;
    };
    // Each at (400, 300) in map pixels, the view at (100, 50).
    const Case cases[] = {
        {"patrol flyer going left", 8, -1.0f, 0, 1, false, 120, 256, 48, 48, 276, 226, 48, 48, 5, true, 0, 0xFFFFFFFFu},
        {"patrol flyer going right, cell 1", 8, 1.0f, 0, 8, false, 168, 304, 48, 48, 276, 226, 48, 48, 5, true, 0,
         0xFFFFFFFFu},
        {"patrol flyer going up the line leftward", 8, 1.0f, 32768, 1, false, 120, 256, 48, 48, 276, 226, 48, 48, 5,
         true, 0, 0xFFFFFFFFu},
        {"patrol flyer shot down", 8, 1.0f, 0, 32, true, 120, 304, 48, 48, 276, 226, 48, 48, 5, true, 32768,
         0xFAFFFFFFu},
        {"fairy, cell 3", 86, 1.0f, 0, 31, false, 264, 208, 48, 48, 276, 226, 48, 48, 5, true, 0, 0xFFFFFFFFu},
        {"electric creature, cell 2", 60, 0.0f, 0, 16, false, 440, 40, 40, 40, 280, 230, 40, 40, 5, false, 0,
         0xFFFFFFFFu},
        {"electric creature wraps", 60, 0.0f, 0, 24, false, 360, 40, 40, 40, 280, 230, 40, 40, 5, false, 0,
         0xFFFFFFFFu},
        {"homing doll, right cells", 61, 11.0f, 0, 10, false, 175, 195, 35, 45, 283, 227, 35, 45, 16, false, 0,
         0xFFFFFFFFu},
        {"homing doll, left cells", 61, -1.0f, 0, 40, false, 0, 195, 35, 45, 283, 227, 35, 45, 16, false, 0,
         0xFFFFFFFFu},
    };
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* o = add(c.code, 400.0f, 300.0f, 0, c.vx, c.param);
        ASSERT_TRUE(o);
        // Even with the angle cleared, the facing still follows the line given to add(), as the
        // 32768 case expects.
        o->angle = 0;
        // The variant a patrol flyer takes on its first move after a stun hit, set directly to
        // spare the shot and the fall.
        if (c.shotDown) o->drawVariant = 10;
        // The counters as the earlier draws left them.
        if (c.code == 60) {
            o->timer = c.draws - 1;
        } else if (auto* doll = dynamic_cast<ClockworkDollBase*>(o)) {
            doll->animFrame = static_cast<uint32_t>(c.draws - 1);
        } else {
            o->animCounter = c.draws - 1;
        }
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src, (RectF{c.srcX, c.srcY, c.srcW, c.srcH}));
        EXPECT_EQ(quads[0].dst, (RectF{c.dstX, c.dstY, c.dstW, c.dstH}));
        EXPECT_EQ(quads[0].rotated, c.rotated);
        EXPECT_EQ(quads[0].angle, c.angle);
        EXPECT_EQ(quads[0].offX, 0.0f);
        EXPECT_EQ(quads[0].offY, 0.0f);
        EXPECT_EQ(quads[0].argb, c.colour);
        EXPECT_EQ(quads[0].z, 32767.0f);
        // The picture must also come from the right sheet, slot 16 for the doll and slot 5 for the
        // rest, which are the two the device was started with.
        EXPECT_EQ(quads[0].batch, spriteSlotTable[c.slot].sprite);
        o->removed = 1;
    }
    device.stop();
}

TEST_F(Flyers, OddMapValuesNeverCrash) {
    const float speeds[] = {0.0f, -1e30f, 1e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // Each number serves as state and as angle at once. The two extremes lie at the ends of the
    // range, where one more step or a change of sign can overflow, and 65536 * 3 is three whole
    // turns. Among the speeds, NaN fails every ordered comparison.
    const int32_t values[] = {0, 1, -1, INT32_MIN, INT32_MAX, 65536 * 3};
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5, 16}));
    cKobbel::setPosition(1000.0f, 500.0f);
    for (int code : {4, 8, 86, 61, 60}) {
        for (float v : speeds) {
            // 5 codes, 5 speeds and 6 values ask for 150 flyers, all on the player's own position,
            // so the contact code meets the odd values too.
            for (int32_t p : values) add(code, 1000.0f, 500.0f, p, v, p);
        }
    }
    // 300 passes go beyond the 30-frame hover and the stun period of 280. Nothing is compared
    // afterwards: getting through them is the result.
    ObjectStage::runPasses(300);
    SUCCEED();
    device.stop();
}
