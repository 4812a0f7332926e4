// The walking and hopping enemies: their values, the balls they ask the factory for, the rabbits'
// turns, the tall walker's stun box, the ice walker, and odd map values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using ObjectStage::add;
using ObjectStage::callsFor;

namespace {

// Builds enemies by their map code on a test stage and checks what they do. Each test passes a
// code, position, state, speed and parameter to the factory, drives the object by whole frames,
// single passes or direct calls, then compares its fields, the factory calls it made, the floor
// tiles or the queued quads. Objects, tiles, the player and the camera are shared stage state, so
// cases that count calls or place shots rebuild the stage first. Tests that count balls must set
// the spy on the ball's code before the walker runs.
class Walkers : public ObjectStage::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Runs after the base set-up and before each test body, so no test inherits the random
        // state an earlier one left behind.
        GameRand::Reset();
    }
};

}  // namespace

TEST_F(Walkers, EachCodeBuildsItsWalkerWithItsValues) {
    struct Case {
        int code;
        float radius, hw, hh;
        int kind, variant;
        uint8_t harmful;
        int stunPeriod;
        float maxFall, margin;
    };
    // Kind and variant do not identify a code: 1, 3, 5 and 52 all give kind 20, variant 0, and
    // differ only in values such as radius, stun period or activation margin. A change to one
    // code's values must therefore not leak into the others.
    const Case cases[] = {
        {1, 13, 16, 20, 20, 0, 1, 280, 6.5f, 640},  {2, 13, 16, 20, 20, 1, 1, 280, 6.5f, 640},
        {3, 13, 16, 20, 20, 0, 1, 250, 6.5f, 640},  {5, 17, 16, 20, 20, 0, 1, 280, 6.5f, 100},
        {9, 13, 20, 20, 9, 7, 1, 280, 2.0f, 640},   {80, 13, 16, 20, 80, 0, 1, 280, 6.5f, 640},
        {52, 20, 20, 20, 20, 0, 1, 400, 6.5f, 640}, {54, 20, 20, 20, 54, 0, 1, 230, 6.5f, 640},
        {55, 20, 13, 52, 55, 0, 1, 230, 6.5f, 640}, {62, 20, 20, 20, 62, 0, 0, 120, 6.5f, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The arguments after the position are state, horizontal speed and parameter. The speed of
        // 1.5 must arrive unchanged in vx for every code.
        cEnemyObjectBase* o = add(c.code, 400.0f, 400.0f, 0, 1.5f, 0);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->contactRadius, c.radius);
        EXPECT_EQ(o->halfWidth, c.hw);
        EXPECT_EQ(o->halfHeight, c.hh);
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->drawVariant, c.variant);
        EXPECT_EQ(o->harmful, c.harmful);
        EXPECT_EQ(o->stunPeriod, c.stunPeriod);
        EXPECT_EQ(o->maxFallSpeed, c.maxFall);
        EXPECT_EQ(o->activationMarginX, c.margin);
        EXPECT_EQ(o->solid, 0);
        EXPECT_EQ(o->shootable, 1);
        EXPECT_EQ(o->vx, 1.5f);
    }
}

TEST_F(Walkers, TheBallWalkerRollsABallAheadEveryPeriodOfItsMovement) {
    ObjectStage::spyOnCode(48);
    struct Case {
        int32_t param;
        int frames;
        int wantBalls;
    };
    // A period of 0 means 180; 1 fires every frame.
    for (const Case c : {Case{0, 179, 0}, Case{0, 180, 1}, Case{0, 360, 2}, Case{1, 5, 5}, Case{7, 20, 2}}) {
        SCOPED_TRACE(testing::Message() << "period " << c.param << ", " << c.frames << " frames");
        // The wanted counts are totals for one case, so the stage is rebuilt to drop earlier
        // walkers and recorded calls. The spy set before the loop stays in force.
        end();
        begin();
        addRow(Tile::Block, 0, 31, 11);
        cEnemyObjectBase* w = add(5, 400.0f, 420.0f, 0, 0.75f, c.param);
        ASSERT_TRUE(w);
        for (int f = 0; f < c.frames; ++f) ObjectStage::stepObject(w);
        const auto& calls = callsFor(48);
        // With period 7, balls come on frames 7 and 14 and the next is due on 21, so 20 frames
        // give two. 179 frames fall one short of the default 180 and give none.
        ASSERT_EQ(static_cast<int>(calls.size()), c.wantBalls);
        if (!calls.empty()) {
            EXPECT_EQ(calls.back().vx, 1.5f);  // twice the walker's speed
            EXPECT_EQ(calls.back().state, 0);
            EXPECT_EQ(calls.back().param, 0);
        }
    }
    // Stunned, it neither walks nor counts.
    end();
    begin();
    // Period 1 would fire on any frame that counts, so a single move is enough to show that the
    // stun stops both the timer and the ball.
    cEnemyObjectBase* w = add(5, 400.0f, 420.0f, 0, 0.75f, 1);
    w->stunned = 1;
    ObjectStage::move(w);
    EXPECT_EQ(w->timer, 0);
    EXPECT_EQ(callsFor(48).size(), 0u);
}

// State 0 drifts right and state 1 left, 1 px a frame at this speed; any other value, negative
// ones included, leaves x alone. No floor is laid, so the fall is never interrupted.
TEST_F(Walkers, TheDrifterGoesByItsStateAndOtherwiseOnlySinks) {
    struct Case {
        int32_t state;
        float wantDx;
    };
    for (const Case c : {Case{0, 10.0f}, Case{1, -10.0f}, Case{2, 0.0f}, Case{-3, 0.0f}, Case{8, 0.0f}}) {
        SCOPED_TRACE(c.state);
        cEnemyObjectBase* d = add(9, 400.0f, 100.0f, c.state, 1.0f, 0);
        ASSERT_TRUE(d);
        float lastVy = 0.0f;
        for (int f = 0; f < 10; ++f) {
            ObjectStage::move(d);
            EXPECT_LE(d->vy, 2.0f + 1e-6f);
            EXPECT_GT(d->vy, lastVy - 1e-6f);
            lastVy = d->vy;
        }
        EXPECT_FLOAT_EQ(d->x, 400.0f + c.wantDx);
        EXPECT_FLOAT_EQ(d->vy, 1.0f);  // 0.1 a frame
        for (int f = 0; f < 40; ++f) ObjectStage::move(d);
        // The speed still grows while it is below the cap and is not clamped afterwards. Rounding
        // in the repeated 0.1 steps can leave it just under 2.0, and one more step then carries it
        // past.
        EXPECT_GE(d->vy, 2.0f);  // the last step passed the cap of 2.0 by at most 0.1
        EXPECT_LE(d->vy, 2.1f + 1e-5f);
        // The box has to follow the object on every move; 20 is this code's half height.
        EXPECT_EQ(d->boxTop, d->y - 20.0f);
    }
}

TEST_F(Walkers, TheThrowingRabbitWalksAwayFromANearLevelPlayerAt200PxNot201) {
    struct Case {
        float playerDx;  // player x - rabbit x
        float vx;
        float wantVx;
    };
    // A turn needs the player within 200 px, that distance included, and the rabbit heading
    // towards them. At -200 with speed -1 it flips to 1; at -100 with speed 1 it is already
    // leaving and keeps its direction.
    const Case cases[] = {
        {-200.0f, -1.0f, 1.0f}, {-201.0f, -1.0f, -1.0f}, {200.0f, 1.0f, -1.0f},
        {201.0f, 1.0f, 1.0f},   {-100.0f, 1.0f, 1.0f},   {100.0f, -1.0f, -1.0f},
    };
    addRow(Tile::Block, 0, 31, 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerDx);
        cEnemyObjectBase* r = add(52, 600.0f, 420.0f, 0, c.vx, 0);
        ASSERT_TRUE(r);
        cKobbel::setPosition(600.0f + c.playerDx, 410.0f);
        r->timer = 60;
        ObjectStage::interact(r);
        EXPECT_EQ(r->vx, c.wantVx);
        // Not at a multiple of 60 of its timer, or too far above: no turn.
        r->vx = c.vx;
        r->timer = 61;
        ObjectStage::interact(r);
        EXPECT_EQ(r->vx, c.vx);
        // 120 is again a multiple of 60, so only the height difference of 161 px can prevent the
        // turn here.
        r->timer = 120;
        cKobbel::setPosition(600.0f + c.playerDx, 420.0f - 161.0f);
        ObjectStage::interact(r);
        EXPECT_EQ(r->vx, c.vx);
        // Retires this rabbit before the next case adds another at the same spot.
        r->removed = 1;
    }
}

TEST_F(Walkers, TheThrowingRabbitThrowsWhileAtMostTenBouncingBallsExist) {
    ObjectStage::spyOnCode(53, 53);
    addRow(Tile::Block, 0, 31, 11);
    cEnemyObjectBase* r = add(52, 600.0f, 420.0f, 0, 1.0f, 0);
    ASSERT_TRUE(r);
    // The player starts 500 px away, well outside the 200 px at which the rabbit turns from them.
    cKobbel::setPosition(100.0f, 100.0f);
    for (int i = 0; i < 9; ++i) add(53, 100.0f, 100.0f);  // nine already out
    for (int f = 0; f < 320; ++f) ObjectStage::stepObject(r);
    // The nine balls added by hand are recorded by the spy too, so ten calls mean a single throw
    // in 320 frames. The limit is tested before throwing, which is why ten existing balls still
    // allow an eleventh.
    ASSERT_EQ(callsFor(53).size(), 10u);  // nine counted: a tenth
    const float thrownAt = callsFor(53).back().vx;
    EXPECT_EQ(std::fabs(thrownAt), 2.0f);
    EXPECT_EQ(thrownAt, 2.0f * r->vx);  // after its possible turn
    for (int f = 0; f < 320; ++f) ObjectStage::stepObject(r);
    ASSERT_EQ(callsFor(53).size(), 11u);  // ten counted: an eleventh
    for (int f = 0; f < 320; ++f) ObjectStage::stepObject(r);
    EXPECT_EQ(callsFor(53).size(), 11u);  // eleven: nothing more
}

// A ball is due every 200 frames. The one at frame 200 is thrown, the one at 400 falls within the
// stun and is lost rather than postponed, and the one at 600 is thrown because the 230-frame stun
// has ended by then.
TEST_F(Walkers, TheLobbingRabbitSkipsTheBallDueWhileStunnedButKeepsCounting) {
    ObjectStage::spyOnCode(49);
    addRow(Tile::Block, 0, 31, 11);
    cEnemyObjectBase* r = add(54, 600.0f, 420.0f, 0, 1.0f, 0);
    ASSERT_TRUE(r);
    for (int f = 0; f < 200; ++f) ObjectStage::stepObject(r);
    ASSERT_EQ(callsFor(49).size(), 1u);
    EXPECT_EQ(callsFor(49)[0].vx, 3.0f);
    r->stunned = 1;  // stunned over its 400th frame
    for (int f = 0; f < 200; ++f) ObjectStage::stepObject(r);
    EXPECT_EQ(r->timer, 400);
    EXPECT_EQ(r->stunned, 1);
    EXPECT_EQ(callsFor(49).size(), 1u);
    for (int f = 0; f < 200; ++f) ObjectStage::stepObject(r);  // the stun (230) ran out
    EXPECT_EQ(callsFor(49).size(), 2u);
}

TEST_F(Walkers, TheTallWalkerIsStunnedAnywhereInItsBoxAndNearItsCentre) {
    struct Case {
        float dx, dy;
        bool stuns;
    };
    // Two shapes count. The box reaches 13 by 52 px with its edges included, so (13, 52) hits and
    // 13.5 misses. The circle round the centre reaches past the box sideways, so (29, 0) hits
    // though it lies outside the box, while (31, 0) is beyond both.
    const Case cases[] = {
        {13.0f, 52.0f, true},   {-13.0f, -52.0f, true}, {0.0f, 50.0f, true},  {13.5f, 52.0f, false},
        {0.0f, 52.5f, false},   {29.0f, 0.0f, true},   {31.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // A shot that missed would still be on the stage for the next case, so each case starts
        // afresh.
        end();
        begin();
        cEnemyObjectBase* t = add(55, 400.0f, 300.0f, 0, 0.0f, 0);
        ASSERT_TRUE(t);
        cPlayerBullet* s = ObjectStage::addStunShot(400.0f + c.dx, 300.0f + c.dy);
        ObjectStage::interact(t);
        EXPECT_EQ(t->stunned, c.stuns ? 1 : 0);
        // A shot that hits changes from kind 1 to kind 15; one that misses keeps its kind.
        EXPECT_EQ(s->kind, c.stuns ? 15 : 1);
    }
}

TEST_F(Walkers, TheIceWalkerFreezesTheFloorEvery40FramesButNotWhileStunnedAndNeverHurts) {
    addRow(Tile::Block, 0, 31, 11);
    cEnemyObjectBase* ice = add(62, 420.0f, 420.0f, 0, 0.0f, 0);  // over one tile
    ASSERT_TRUE(ice);
    auto icyTiles = [] {
        // A tile counts as frozen only when both the flag and the picture number have changed.
        int n = 0;
        for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects)
            if (t->icy == 1 && t->chip == 20) ++n;
        return n;
    };
    for (int f = 0; f < 39; ++f) ObjectStage::stepObject(ice);
    EXPECT_EQ(icyTiles(), 0);
    ObjectStage::stepObject(ice);
    EXPECT_EQ(icyTiles(), 1);
    EXPECT_EQ(ice->timer, 0);

    // Stunned it rests flush on the floor: the strict overlap finds no tile; the timer resets.
    for (cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        t->icy = 0;
        t->chip = 1;
    }
    ice->stunned = 1;
    // 40 frames is a full freezing period yet shorter than this walker's stun of 120, so it is
    // still stunned when the timer comes round.
    for (int f = 0; f < 40; ++f) ObjectStage::stepObject(ice);
    EXPECT_EQ(icyTiles(), 0);
    EXPECT_EQ(ice->timer, 0);

    // Never harmful: the player standing inside it keeps its life.
    ice->stunned = 0;
    ice->onScreen = 1;
    standOn(420.0f, 11);
    for (int f = 0; f < 10; ++f) {
        hold(0);
        step();
    }
    EXPECT_EQ(cKobbel::life, 5);
}

TEST_F(Walkers, TheFarWalkerWalksInItsInteractionStepWherever) {
    addRow(Tile::Block, 0, 31, 11);
    cEnemyObjectBase* w = add(80, 400.0f, 420.0f, 0, 1.0f, 0);
    ASSERT_TRUE(w);
    cCameraState::x = 100000.0f;  // the view is far away: the update pass would not move it
    // The two passes are called separately to show which one moves the walker: x stays at 400
    // after the update and becomes 401 after the interaction.
    updateObjects();
    EXPECT_EQ(w->x, 400.0f);
    interactObjects();
    EXPECT_EQ(w->x, 401.0f);
    EXPECT_EQ(w->y, 420.0f);
}

TEST_F(Walkers, OwnPicturesByDirectionAndStun) {
    initResourceTables();
    StageTestDevice device;
    // Slots 5 and 16 are the two sheets these enemies draw from; the tall walker alone uses 16.
    ASSERT_TRUE(device.start({5, 16}));
    struct Case {
        const char* name;
        int code;
        float vx, vy;
        uint8_t stunned;
        int stunCounter;
        float srcX, srcY, srcW, srcH;
        float dstX, dstY, dstW, dstH;
        uint32_t colour;
    };
    // Each at (400, 300), the view at (0, 0), first draw.
    const Case cases[] = {
        {"hopper rising left", 3, -1.0f, -1.0f, 0, 0, 872, 0, 40, 56, 380, 272, 40, 56, 0xFFFFFFFFu},
        {"hopper falling right", 3, 1.0f, 1.0f, 0, 0, 912, 0, 40, 56, 380, 272, 40, 56, 0xFFFFFFFFu},
        {"hopper stunned", 3, 1.0f, 0.0f, 1, 2, 784, 48, 48, 48, 376, 276, 48, 48, 0x64FFFFFFu},
        {"throwing rabbit left", 52, -1.0f, 0.0f, 0, 0, 640, 192, 48, 48, 375, 275, 48, 48, 0xFFFFFFFFu},
        {"throwing rabbit stunned right", 52, 1.0f, 0.0f, 1, 1, 784, 240, 48, 48, 375, 275, 48, 48, 0xFFFFFFFFu},
        {"lobbing rabbit right", 54, 1.0f, 0.0f, 0, 0, 640, 48, 48, 48, 375, 275, 48, 48, 0xFFFFFFFFu},
        {"tall walker right", 55, 1.0f, 0.0f, 0, 0, 140, 195, 35, 45, 383, 240, 35, 120, 0xFFFFFFFFu},
        {"tall walker stunned never blinks", 55, -1.0f, 0.0f, 1, 0, 0, 195, 35, 45, 383, 240, 35, 120, 0xFFFFFFFFu},
        {"ice walker left", 62, -1.0f, 0.0f, 0, 0, 360, 240, 40, 40, 380, 280, 40, 40, 0xFFFFFFFFu},
        {"ice walker right", 62, 1.0f, 0.0f, 1, 0, 480, 240, 40, 40, 380, 280, 40, 40, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* o = add(c.code, 400.0f, 300.0f, 0, c.vx, 0);
        ASSERT_TRUE(o);
        // The factory takes no vertical speed or stun, so these are set on the finished object.
        // The hopper's picture depends on them, and the stun counter decides the blink: 2 draws
        // the hopper at alpha 0x64, while 1 leaves the throwing rabbit opaque.
        o->vy = c.vy;
        o->stunned = c.stunned;
        o->stunCounter = c.stunCounter;
        // Drops the quads of earlier cases, so the size check below counts this draw alone.
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src, (RectF{c.srcX, c.srcY, c.srcW, c.srcH}));
        // Pictures are placed around the object's position: the hopper's 40 by 56 gives 400 - 20 =
        // 380 and 300 - 28 = 272. The tall walker's 45 px source is stretched to 120 px, so its
        // top is 300 - 60 = 240.
        EXPECT_EQ(quads[0].dst, (RectF{c.dstX, c.dstY, c.dstW, c.dstH}));
        EXPECT_EQ(quads[0].argb, c.colour);
        EXPECT_EQ(quads[0].batch, spriteSlotTable[c.code == 55 ? 16 : 5].sprite);
    }
    device.stop();
}

TEST_F(Walkers, OddMapValuesNeverCrash) {
    // Huge, negative and non-number speeds, periods and angles from a broken map file.
    const float speeds[] = {0.0f, -1e30f, 1e30f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    const int32_t params[] = {0, 1, -1, INT32_MIN, INT32_MAX, 65536 * 3};
    const int codes[] = {1, 2, 3, 5, 9, 52, 54, 55, 62, 80};
    addRow(Tile::Block, 0, 31, 11);
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5, 16}));
    for (int code : codes) {
        for (float v : speeds) {
            // Puts 360 objects on one spot, 10 codes by 6 speeds by 6 parameters, with the odd
            // integer passed as both state and parameter.
            for (int32_t p : params) add(code, 400.0f, 420.0f, p, v, p);
        }
    }
    // 400 passes outlast the waits of 40, 180, 200 and 320 frames seen in the tests above, so the
    // periodic actions come due as well. Nothing is compared afterwards; finishing the run is the
    // whole check.
    ObjectStage::runPasses(400);
    SUCCEED();
    device.stop();
}
