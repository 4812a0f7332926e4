// The air currents: each region's inclusive bounds, the updraft's limits tested before the add,
// the drilling, statue, hit and wall-clinging exceptions, the switch currents' shot toggle with
// its lockout, the wind effects, and the plain currents (not the switch ones) pushing objects.
#include <gtest/gtest.h>

#include "frame/resources.h"
#include "kit/headless.h"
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
using K = cKobbel;

namespace {

constexpr int kWindEffect = 10;

class Currents : public ObjectStage::StageTest {
protected:
    Currents() : StageTest(4000.0f, 4000.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        placePlayer(-500.0f, -500.0f);
    }

    static void placePlayer(float x, float y) {
        K::setPosition(x, y);
        K::vx = K::vy = 0.0f;
        K::pose = 0;
        K::statueForm = 0;
        K::wallMode = 0;
        K::invincibleTimer = 0;
        K::inUpdraft = 0;
    }
    // A current whose 2 by 2 block of cells is centred at (1000, 1000).
    static cEnemyObjectBase* current(int code, int state = 0, int reach = 200) {
        cEnemyObjectBase* o = add(code, 980.0f, 980.0f, state, 0.0f, reach);
        EXPECT_EQ(o->x, 1000.0f);
        EXPECT_EQ(o->y, 1000.0f);
        return o;
    }
};

}  // namespace

TEST_F(Currents, EachRegionHasInclusiveBounds) {
    struct Case {
        const char* name;
        int code, state;
        float px, py;
        bool blown;
    };
    // Box 960..1040 both ways, reach 200.
    const Case cases[] = {
        {"rising, top of the reach", 63, 0, 1000, 800, true},
        {"rising, above the reach", 63, 0, 1000, 799.5f, false},
        {"rising, bottom edge", 63, 0, 950, 1040, true},
        {"rising, below", 63, 0, 1000, 1040.5f, false},
        {"rising, 10 px beside", 63, 0, 1050, 900, true},
        {"rising, 11 px beside", 63, 0, 1051, 900, false},
        {"falling, bottom of the reach", 64, 0, 1000, 1200, true},
        {"falling, below the reach", 64, 0, 1000, 1200.5f, false},
        {"falling, top edge", 64, 0, 950, 960, true},
        {"falling, above", 64, 0, 1000, 959.5f, false},
        {"left, end of the reach", 65, 4, 800, 1000, true},
        {"left, beyond", 65, 4, 799.5f, 1000, false},
        {"left, right edge", 65, 4, 1040, 1050, true},
        {"left, behind", 65, 4, 1040.5f, 1000, false},
        {"right, end of the reach", 65, 6, 1200, 950, true},
        {"right, behind", 65, 6, 959.5f, 1000, false},
        {"right, 11 px below", 65, 6, 1100, 1051, false},
        {"sideways of another state", 65, 5, 1000, 1000, false},
        {"switch current, off", 66, 0, 1000, 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(4000.0f, 4000.0f);
        cEnemyObjectBase* o = current(c.code, c.state);
        placePlayer(c.px, c.py);
        ObjectStage::interact(o);
        EXPECT_EQ(K::vx != 0.0f || K::vy != 0.0f, c.blown);
    }
}

TEST_F(Currents, TheLimitsAreTestedBeforeTheAddSoOneFrameOvershoots) {
    struct Case {
        const char* name;
        int code, state, pose;
        float v0;
        float v1;  // the speed after one frame (vy, or vx sideways)
    };
    const Case cases[] = {
        {"rising from rest", 63, 0, 0, 0.0f, -1.1f},
        {"rising just above the limit", 63, 0, 0, -3.9f, -5.0f},
        {"rising at the limit", 63, 0, 0, -4.0f, -4.0f},
        {"rising while drilling", 63, 0, 10, -1.9f, -2.4f},
        {"rising while drilling at its limit", 63, 0, 11, -2.0f, -2.0f},
        {"falling just below the limit", 64, 0, 0, 4.9f, 5.7f},
        {"falling at the limit", 64, 0, 0, 5.0f, 5.0f},
        {"blowing left near the limit", 65, 4, 0, -4.4f, -5.4f},
        {"blowing right at the limit", 65, 6, 0, 4.5f, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(4000.0f, 4000.0f);
        cEnemyObjectBase* o = current(c.code, c.state);
        placePlayer(1000.0f, c.code == 65 ? 1000.0f : (c.code == 63 ? 900.0f : 1100.0f));
        K::pose = c.pose;
        float& v = c.code == 65 ? K::vx : K::vy;
        v = c.v0;
        ObjectStage::interact(o);
        EXPECT_FLOAT_EQ(v, c.v1);
        EXPECT_EQ(K::inUpdraft, c.code == 63 ? 1 : 0);
    }
}

TEST_F(Currents, StatueHitAndClingingExceptions) {
    cEnemyObjectBase* up = current(63);
    // The statue falls through a rising current but a falling one still pushes it.
    placePlayer(1000.0f, 900.0f);
    K::statueForm = 1;
    ObjectStage::interact(up);
    EXPECT_EQ(K::vy, 0.0f);
    EXPECT_EQ(K::inUpdraft, 0);
    cEnemyObjectBase* down = add(64, 2980.0f, 980.0f, 0, 0.0f, 200);
    placePlayer(3000.0f, 1100.0f);
    K::statueForm = 1;
    ObjectStage::interact(down);
    EXPECT_FLOAT_EQ(K::vy, 0.8f);
    cEnemyObjectBase* side = add(65, 1980.0f, 2980.0f, 6, 0.0f, 200);
    placePlayer(2100.0f, 3000.0f);
    K::statueForm = 1;
    ObjectStage::interact(side);
    EXPECT_EQ(K::vx, 0.0f);
    // Just hit: not lifted, but a ducking player is made airborne.
    placePlayer(1000.0f, 900.0f);
    K::invincibleTimer = 109;
    K::pose = 19;
    ObjectStage::interact(up);
    EXPECT_EQ(K::vy, 0.0f);
    EXPECT_EQ(K::pose, 7);
    K::invincibleTimer = 108;
    K::pose = 18;
    ObjectStage::interact(up);
    EXPECT_FLOAT_EQ(K::vy, -1.1f);
    EXPECT_EQ(K::pose, 6);
    // Clinging to a wall: no current blows, no pose changes.
    for (cEnemyObjectBase* o : {up, down, side}) {
        placePlayer(o->x, o == up ? 900.0f : o == down ? 1100.0f : 3000.0f);
        if (o == side) K::setPosition(2100.0f, 3000.0f);
        K::wallMode = 1;
        K::pose = 18;
        ObjectStage::interact(o);
        EXPECT_EQ(K::vx, 0.0f);
        EXPECT_EQ(K::vy, 0.0f);
        EXPECT_EQ(K::pose, 18);
    }
}

TEST_F(Currents, AShotSwitchesACurrentAtMostOnceIn61Frames) {
    cEnemyObjectBase* o = current(66);
    placePlayer(1000.0f, 900.0f);
    cPlayerBullet* shot = ObjectStage::addStunShot(1000.0f, 1000.0f + 37.0f);  // radius 8 + 30 reaches
    shot->kind = 0;
    // Not within the first 61 frames of the map.
    for (int i = 0; i < 61; ++i) ObjectStage::interact(o);
    EXPECT_EQ(o->timer, 61);
    EXPECT_EQ(K::vy, 0.0f);
    // Two shots in one frame switch it once.
    cPlayerBullet* second = ObjectStage::addStunShot(1000.0f, 1000.0f);
    second->kind = 14;
    ObjectStage::interact(o);
    EXPECT_EQ(o->timer, 1);
    EXPECT_FLOAT_EQ(K::vy, 0.0f);  // it was off while it pushed
    ObjectStage::interact(o);
    EXPECT_FLOAT_EQ(K::vy, -1.1f);
    second->active = 0;
    // Shot at every frame: off again only after the lockout.
    int flips = 0;
    for (int i = 0; i < 61; ++i) {
        const int before = o->timer;
        ObjectStage::interact(o);
        if (o->timer < before) ++flips;
    }
    EXPECT_EQ(flips, 1);
    // A shot of another kind, or one out of reach, switches nothing.
    shot->kind = 3;
    const int t0 = o->timer;
    for (int i = 0; i < 100; ++i) ObjectStage::interact(o);
    EXPECT_EQ(o->timer, t0 + 100);
    const int t = o->timer;
    shot->kind = 0;
    shot->y = 1000.0f + 38.5f;
    ObjectStage::interact(o);
    EXPECT_EQ(o->timer, t + 1);
}

TEST_F(Currents, WindEffectsEvery40FramesOnlyWhileBlowing) {
    struct Case {
        int code, state;
        int effects;  // in 160 frames
    };
    const Case cases[] = {{63, 0, 4}, {64, 0, 4}, {65, 4, 4}, {65, 6, 4}, {65, 2, 0}, {66, 0, 0}, {68, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " state " << c.state);
        end();
        begin(4000.0f, 4000.0f);
        cEnemyObjectBase* o = current(c.code, c.state);
        for (int i = 0; i < 160; ++i) ObjectStage::interact(o);
        EXPECT_EQ(countEffects(kWindEffect), c.effects);
        if (c.code < 66) {
            EXPECT_EQ(o->timer, 0);
        }
    }
    // A switch current with a map speed is on for good, blowing over its own square only.
    end();
    begin(4000.0f, 4000.0f);
    cEnemyObjectBase* o = add(66, 980.0f, 980.0f, 0, 1.0f, 200);
    placePlayer(1000.0f, 1020.0f);  // in the lower half of its square
    for (int i = 0; i < 40; ++i) ObjectStage::interact(o);
    EXPECT_EQ(o->param, 0);
    EXPECT_EQ(countEffects(kWindEffect), 1);
    EXPECT_LT(K::vy, 0.0f);
    placePlayer(1000.0f, 995.0f);
    ObjectStage::interact(o);
    EXPECT_EQ(K::vy, 0.0f);
}

TEST_F(Currents, PlainCurrentsPushAWalkerButSwitchCurrentsDoNot) {
    current(63);
    add(66, 1980.0f, 980.0f, 0, 0.0f, 200)->vx = 0.0f;
    cEnemyObjectBase* walker = add(1, 1000.0f, 900.0f, 0, -1.0f, 0);
    ASSERT_NE(walker, nullptr);
    walker->vy = 0.0f;
    walker->applyWinds();
    EXPECT_FLOAT_EQ(walker->vy, -0.9f);
    cEnemyObjectBase* other = add(1, 2000.0f, 900.0f, 0, -1.0f, 0);
    other->vy = 0.0f;
    other->applyWinds();
    EXPECT_EQ(other->vy, 0.0f);
}

TEST_F(Currents, PicturesByDirectionAndTheSwitchFlashFading) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({6}));
    struct Case {
        const char* name;
        int code, state;
        bool switchOn;
        int timer;
        size_t quads;
        float srcX;
        bool rotated;
        int angle;  // as the batch keeps it, within one turn
        bool flashRotated;
        uint32_t flashColour;
    };
    const Case cases[] = {
        {"rising", 63, 0, false, 0, 1, 600, false, 0, false, 0},
        {"falling", 64, 0, false, 0, 1, 600, true, 32768, false, 0},
        {"blowing left", 65, 4, false, 0, 1, 600, true, 49152, false, 0},
        {"blowing right", 65, 6, false, 0, 1, 600, true, 16384, false, 0},
        {"sideways of another state", 65, 8, false, 0, 0, 0, false, 0, false, 0},
        {"rising switch off", 66, 0, false, 10, 1, 760, false, 0, false, 0},
        {"rising switch just on", 66, 0, true, 10, 2, 680, false, 0, false, 0xD7FFFFFFu},
        {"falling switch on, flash unrotated", 67, 0, true, 60, 2, 680, true, 32768, false, 0x0FFFFFFFu},
        {"right switch on, flash turned", 68, 6, true, 0, 2, 680, true, 16384, true, 0xFFFFFFFFu},
        {"rising switch on, flash over", 66, 0, true, 61, 1, 680, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* o = add(c.code, 380.0f, 280.0f, c.state, 0.0f, 200);
        ASSERT_NE(o, nullptr);
        if (c.switchOn) {
            // Switched on by a shot once the lockout is over, then aged to the case's timer.
            for (int i = 0; i < 61; ++i) ObjectStage::interact(o);
            cPlayerBullet* s = ObjectStage::addStunShot(o->x, o->y);
            s->kind = 0;
            ObjectStage::interact(o);
            s->active = 0;
        }
        o->timer = c.timer;
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), c.quads);
        if (c.quads == 0) continue;
        EXPECT_EQ(quads[0].src.x, c.srcX);
        EXPECT_EQ(quads[0].src.y, 200.0f);
        EXPECT_EQ(quads[0].dst.x, 360.0f);
        EXPECT_EQ(quads[0].dst.y, 260.0f);
        EXPECT_EQ(quads[0].dst.w, 80.0f);
        EXPECT_EQ(quads[0].rotated, c.rotated);
        if (c.rotated) {
            EXPECT_EQ(quads[0].angle, c.angle);
        }
        EXPECT_EQ(quads[0].argb, 0xFFFFFFFFu);
        if (c.quads == 2) {
            EXPECT_EQ(quads[1].src.x, 840.0f);
            EXPECT_EQ(quads[1].rotated, c.flashRotated);
            EXPECT_EQ(quads[1].argb, c.flashColour);
        }
    }
    device.stop();
}

TEST_F(Currents, TheDrifterIsBlownInItsOwnInteractionByEachPlainCurrentTheyAddUp) {
    struct Case {
        const char* name;
        int code, state;
        float dx, dy;     // the drifter's centre from the current's
        float vy0;
        float x1, vy1;    // after one interaction, x relative to the current's centre
    };
    // Reach 200; the drifter's own box plays no part, only its centre.
    const Case cases[] = {
        {"rising, from rest", 63, 0, 0, -150, 0.0f, 0, -0.9f},
        {"rising, just above its limit: overshoots", 63, 0, 50, -200, -3.95f, 50, -4.85f},
        {"rising, at its limit", 63, 0, 0, -100, -4.0f, 0, -4.0f},
        {"rising, beyond the reach", 63, 0, 0, -200.5f, 0.0f, 0, 0.0f},
        {"falling", 64, 0, -50, 200, 0.0f, -50, 0.8f},
        {"falling, at its limit", 64, 0, 0, 100, 5.0f, 0, 5.0f},
        {"blowing left", 65, 4, -200, 50, 0.0f, -203, 0.0f},
        {"blowing right", 65, 6, 40, -50, 0.0f, 43, 0.0f},
        {"blowing right, beyond the reach", 65, 6, 200.5f, 0, 0.0f, 200.5f, 0.0f},
        {"a switch current, even on", 68, 6, 100, 0, 0.0f, 100, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(4000.0f, 4000.0f);
        cEnemyObjectBase* o = current(c.code, c.state);
        if (c.code == 68) {
            // Switched on by a shot: it blows the player, but no object.
            o->timer = 100;
            cPlayerBullet* shot = ObjectStage::addStunShot(o->x, o->y);
            shot->kind = 0;
            ObjectStage::interact(o);
            shot->active = 0;
            placePlayer(1100.0f, 1000.0f);
            ObjectStage::interact(o);
            ASSERT_EQ(K::vx, 1.0f);
        }
        cEnemyObjectBase* d = add(9, 0.0f, 0.0f, 2, 0.0f, 0);  // state 2: only sinks in its move
        ASSERT_NE(d, nullptr);
        d->x = 1000.0f + c.dx;
        d->y = 1000.0f + c.dy;
        d->vy = c.vy0;
        d->rebuildBox();
        ObjectStage::interact(d);
        EXPECT_EQ(d->x, 1000.0f + c.x1);
        EXPECT_FLOAT_EQ(d->vy, c.vy1);
    }
    // A rising and a sideways current over the same place both act in one frame.
    end();
    begin(4000.0f, 4000.0f);
    current(63);
    add(65, 780.0f, 880.0f, 6, 0.0f, 400);  // centred at (800, 900), blowing right
    cEnemyObjectBase* d = add(9, 0.0f, 0.0f, 2, 0.0f, 0);
    d->x = 1000.0f;
    d->y = 900.0f;
    d->rebuildBox();
    ObjectStage::interact(d);
    EXPECT_EQ(d->x, 1003.0f);
    EXPECT_FLOAT_EQ(d->vy, -0.9f);
}
