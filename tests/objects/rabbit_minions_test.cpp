// What the rabbit boss fights with and her prize: the values of the five classes; the ball's
// bounce, fade, removal and blinking stun; the mallet's flight through walls and its breaking;
// the spike block's edges; the called rabbits leaving the map, walking or stunned; the statue
// suit's two flights, its taking, its window and what closing it does with or without her.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "story/boss_base.h"
#include "story/doll_boss.h"
#include "story/rabbit_boss.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using ObjectStage::add;
using ObjectStage::stepObject;

namespace {

// Runs the enemy objects with codes 81 to 85 frame by frame on a map of 40 px tiles and checks
// where they go, what they hurt, when they are removed and which quads they queue. The tests build
// an object with add, advance it with stepObject or a fuller stage frame, then read its fields,
// the player's static state or the result of drawn. Drawing is part of the logic: the suit's
// window counts its frames and reads the buttons in draw, so the number of draws matters too.
// Player, input, scene and boss state is static and outlives a test, so SetUp and TearDown reset
// it. Tests that inspect quads start the device with the sheet's slot first.
class RabbitMinions : public ObjectStage::StageTest {
protected:
    // 120 columns by 41 rows, so row 30 has its top at 1200 and anything past y 1640 is below the
    // map.
    RabbitMinions() : StageTest(4800.0f, 1640.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        initResourceTables();
        // Parks the player in the top left corner, out of reach of the objects, until a test
        // places it on purpose.
        cKobbel::setPosition(100.0f, 100.0f);
        cGameScene::eventMode = 0;
        cGameScene::bossActive = 0;
        cInputState::pressed = cInputState::held = 0;
    }
    void TearDown() override {
        cInputState::pressed = cInputState::held = 0;
        cGameScene::eventMode = 0;
        cGameScene::bossActive = 0;
        // The current boss is retired first and freed second; a boss left in the static pointer
        // would still be there for the next test's suit to find.
        retireCurrentBoss();
        freeRetiredBosses();
        device.stop();
        StageTest::TearDown();
    }
    // A player shot of a kind at (x, y).
    static cPlayerBullet* addShot(int kind, float x, float y) {
        // Starts from a working stun shot and changes just the two kind fields, so its other
        // values are those of a stun shot whatever kind is asked for.
        cPlayerBullet* s = ObjectStage::addStunShot(x, y);
        s->kind = s->drawKind = kind;
        return s;
    }
    // The quads queued into one sheet by the object's draw.
    static std::vector<KitTest::QuadRecord> drawn(cEnemyObjectBase* o, int slot) {
        // Both the record list and the sheet's batch are emptied before the draw, so quads from an
        // earlier call can't be counted. The call has the draw's full side effects: it moves a
        // walking rabbit's animation on and lets the suit's window advance or close.
        KitTest::ClearQuadRecords();
        CSprite2D::ClearBatch(spriteSlotTable[slot].sprite);
        o->draw();
        std::vector<KitTest::QuadRecord> out;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[slot].sprite) out.push_back(q);
        return out;
    }
    StageTestDevice device;
};

}  // namespace

TEST_F(RabbitMinions, EachCodeBuildsItsClassWithItsValues) {
    struct Case {
        int code;
        float radius, hw, hh;
        int harmful, solid, shootable, stunPeriod;
        float dx, dy;  // where the factory aligns it
    };
    // The last row shows how to read the offsets: code 85 asked for at (400, 400) stands at (420,
    // 420). Later tests therefore pass 980 to get a suit at 1000.
    const Case cases[] = {
        {81, 20, 30, 30, 1, 0, 1, 250, 0, 0}, {82, 20, 20, 20, 1, 0, 0, 280, 0, 0},
        {83, 20, 20, 20, 1, 1, 0, 280, 0, 0}, {84, 20, 20, 20, 1, 0, 1, 400, 0, 0},
        {85, 20, 40, 40, 0, 0, 0, 280, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // State 3, speed -2 and parameter 7 are arbitrary but all different from zero, so a value
        // the factory dropped would show up below.
        cEnemyObjectBase* o = add(c.code, 400.0f, 400.0f, 3, -2.0f, 7);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kind, c.code);
        EXPECT_EQ(o->contactRadius, c.radius);
        EXPECT_EQ(o->halfWidth, c.hw);
        EXPECT_EQ(o->halfHeight, c.hh);
        EXPECT_EQ(o->harmful, c.harmful);
        EXPECT_EQ(o->solid, c.solid);
        EXPECT_EQ(o->shootable, c.shootable);
        EXPECT_EQ(o->stunPeriod, c.stunPeriod);
        EXPECT_EQ(o->drawVariant, 1);
        EXPECT_EQ(o->state, 3);
        EXPECT_EQ(o->vx, -2.0f);
        EXPECT_EQ(o->param, 7);
        EXPECT_EQ(o->x, 400.0f + c.dx);
        EXPECT_EQ(o->y, 400.0f + c.dy);
    }
}

TEST_F(RabbitMinions, TheBallBouncesFadesFromFrame900AndIsGoneAt980) {
    addRow(Tile::Block, 0, 119, 30);  // floor top 1200
    cEnemyObjectBase* ball = add(81, 400.0f, 1170.0f, 0, -2.0f, 0);
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(device.start({16}));
    int bounces = 0;
    float highest = ball->y;
    // Stops one step short of the removal, so the loop can insist that the ball is still there on
    // each pass.
    for (int t = 1; t <= 979; ++t) {
        stepObject(ball);
        // A bounce is recognised by its speed: the step that sets vy to exactly -8 is counted, and
        // later steps of the same rise no longer match because gravity has changed it.
        if (ball->vy == -8.0f + 0.0f && ball->y < 1170.0f) ++bounces;
        highest = std::min(highest, ball->y);
        ASSERT_EQ(ball->removed, 0) << t;
        ASSERT_EQ(ball->timer, t);
        if (t == 899 || t == 900 || t == 979) {
            const std::vector<KitTest::QuadRecord> q = drawn(ball, 16);
            ASSERT_EQ(q.size(), 1u);
            // The alpha is 255 - 3 * (t - 899): still 255 at 899, 252 at 900 and 15 at 979, so the
            // ball is removed just before it would fade out completely.
            const uint32_t alpha = t == 899 ? 255 : t == 900 ? 252 : 255 - 3 * 80;
            EXPECT_EQ(q[0].argb, (alpha << 24) | 0xFFFFFFu) << t;
            EXPECT_EQ(q[0].src, (RectF{321, 0, 80, 80}));
            EXPECT_EQ(q[0].dst, (RectF{ball->x - 40.0f, ball->y - 40.0f, 80, 80}));
            EXPECT_TRUE(q[0].rotated);
            // The angle follows the ball's timer and not the number of draws, since this test
            // draws it just three times. At 979 it is 293700, which wraps to 31556.
            EXPECT_EQ(q[0].angle, (300 * t) & 0xFFFF) << "it spins";
        }
    }
    EXPECT_GT(bounces, 5);
    EXPECT_LT(highest, 1170.0f - 150.0f) << "8 px a frame up, 0.2 down: 160 px high";
    EXPECT_GT(highest, 1170.0f - 170.0f);
    stepObject(ball);
    EXPECT_EQ(ball->removed, 1) << "frame 980";
}

TEST_F(RabbitMinions, AStunnedBallBlinksStaysAndGoesTheFrameAfterItsStunEnds) {
    addRow(Tile::Block, 0, 30, 30);
    cEnemyObjectBase* ball = add(81, 400.0f, 1170.0f, 0, 0.0f, 0);
    ASSERT_TRUE(device.start({16}));
    // Ends at 970, ten frames before the removal is due, so that the stun runs across frame 980.
    for (int t = 1; t <= 970; ++t) stepObject(ball);
    ObjectStage::addStunShot(ball->x, ball->y);
    stepObject(ball);  // the solid test finds the stun shot
    ASSERT_EQ(ball->stunned, 1);
    const float heldY = ball->y;
    int frames = 0;
    while (ball->stunned == 1 && frames < 300) {
        const uint32_t colour = drawn(ball, 16)[0].argb;
        // The timer runs on during the stun, so the fade does too. It would pass zero at timer 984
        // (255 - 3 * 85), and the clamp keeps the expected alpha from wrapping round to a bright
        // value.
        const uint32_t faded = (static_cast<uint32_t>(std::max(255 - 3 * (ball->timer - 899), 0)) << 24) | 0xFFFFFFu;
        // Even counts show the pale blink colour at alpha 100, odd counts the normal faded one, so
        // the two alternate from frame to frame.
        EXPECT_EQ(colour, ball->stunCounter % 2 == 0 ? 0x64FFFFFFu : faded) << ball->stunCounter;
        stepObject(ball);
        ++frames;
        if (ball->stunned == 1) {
            ASSERT_EQ(ball->removed, 0) << "kept while stunned, at " << ball->timer;
            ASSERT_EQ(ball->y, heldY) << "it hangs";
        }
    }
    // The stun's last step clears stunned and ends the loop, and the overdue removal happens in
    // that same step. That is why the checks inside the loop look at removed only while the ball
    // is still stunned.
    EXPECT_EQ(frames, 250);
    EXPECT_GT(ball->timer, 979);
    EXPECT_EQ(ball->removed, 1) << "the first frame after the stun";
}

TEST_F(RabbitMinions, AMalletThrownStraightUpRisesFallsAndFliesThroughWalls) {
    addRow(Tile::Block, 5, 15, 18);  // a ceiling over the throw
    // State is the sideways strength and the parameter the direction, where 65536 is a full turn.
    // At a quarter turn even strength 5 gives no sideways movement.
    cEnemyObjectBase* mallet = add(82, 400.0f, 800.0f, 5, 0.0f, 16384);  // cos = 0
    float vy = -5.0f, y = 800.0f;
    float top = y;
    for (int t = 1; t <= 499; ++t) {
        stepObject(mallet);
        // Speed changes before position, as in the object, so the first step is -4.9 and not -5.
        // The floats are summed in the same order to make the exact comparison below hold.
        vy += 0.1f;
        y += vy;
        ASSERT_EQ(mallet->y, y) << t;
        ASSERT_EQ(mallet->x, 400.0f);
        // By step 499 the mallet is near y 10780, far below the 1640 px map, and still present:
        // its age removes it, not its position.
        ASSERT_EQ(mallet->removed, 0) << t;
        top = std::min(top, y);
    }
    // The rise is 4.9 + 4.8 + ... + 0.1, about 122.5 px, which takes it to about 677, above the
    // ceiling's top at 720.
    EXPECT_LT(top, 40.0f * 18) << "through the ceiling";
    stepObject(mallet);
    EXPECT_EQ(mallet->removed, 1) << "frame 500";

    // Sideways by its strength along its direction.
    cEnemyObjectBase* side = add(82, 400.0f, 800.0f, 3, 0.0f, 0);
    stepObject(side);
    EXPECT_EQ(side->x, 403.0f);
    // The upward start does not depend on the strength: 3 gives the same -5 + 0.1 as the throw
    // with 5.
    EXPECT_EQ(side->vy, -4.9f);
}

TEST_F(RabbitMinions, ADrillEdgeOrAnExplosionBreaksAMalletAndNothingElseDoes) {
    struct Case {
        int kind;
        float reach;  // from the mallet's centre
        bool active;
        bool breaks;
    };
    // 28 px still breaks the mallet and 28.5 does not, which pins the drill edge's reach with its
    // limit included. The last row puts an inactive shot right on the centre to show that active
    // is tested as well.
    const Case cases[] = {
        {ShotKind::kDrillEdge, 28.0f, true, true},  {ShotKind::kExplosion, 10.0f, true, true},
        {ShotKind::kDrillEdge, 28.5f, true, false}, {ShotKind::kStunShot, 0.0f, true, false},
        {ShotKind::kArm, 0.0f, true, false},        {ShotKind::kDrillEdge, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.reach));
        cEnemyObjectBase* mallet = add(82, 1000.0f, 800.0f, 0, 0.0f, 0);
        // Debris is compared with the count before the hit, because effects from an earlier case
        // may still be alive.
        const int debris = countEffects(9);
        // Where the mallet will be after this frame's step: 4.9 px up.
        cPlayerBullet* shot = addShot(c.kind, 1000.0f + c.reach, 800.0f - 4.9f);
        shot->active = c.active ? 1 : 0;
        stepObject(mallet);
        EXPECT_EQ(mallet->removed, c.breaks ? 1 : 0);
        EXPECT_EQ(countEffects(9), debris + (c.breaks ? 2 : 0));
        // Both are retired by hand, since a mallet that survived or a shot still active would take
        // part in the next case.
        mallet->removed = 1;
        shot->active = 0;
    }
}

TEST_F(RabbitMinions, TheSpikeHurtsThroughStrictSidesAndInclusiveTopAndBottom) {
    cEnemyObjectBase* spike = add(83, 400.0f, 400.0f);  // its box 380..420 both ways
    // The cases are built from the player's own half sizes, so they put its edges exactly on or
    // half a pixel off the spike's whatever size the player has.
    const float hw = static_cast<float>(cKobbel::halfWidth), hh = static_cast<float>(cKobbel::halfHeight);
    struct Case {
        const char* what;
        float x, y;
        bool hurts;
    };
    const Case cases[] = {
        {"right edge on its left", 380.0f - hw, 400.0f, false},
        {"right edge just over its left", 380.5f - hw, 400.0f, true},
        {"left edge on its right", 420.0f + hw, 400.0f, false},
        {"left edge just inside its right", 419.5f + hw, 400.0f, true},
        {"bottom on its top", 400.0f, 380.0f - hh, true},
        {"bottom just above its top", 400.0f, 379.5f - hh, false},
        {"top on its bottom", 400.0f, 420.0f + hh, true},
        {"top just below its bottom", 400.0f, 420.5f + hh, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Life and invincibility are restored for each case; otherwise the invincibility from one
        // hit would hide the next. A hit costs 10, hence 20 or 30 below.
        cKobbel::maxLife = cKobbel::life = 30;
        cKobbel::invincible = 0;
        cKobbel::setPosition(c.x, c.y);
        ObjectStage::interact(spike);
        EXPECT_EQ(cKobbel::life, c.hurts ? 20 : 30);
    }
}

TEST_F(RabbitMinions, StandingOnASpikeBlockHurts) {
    addRow(Tile::Block, 0, 30, 20);  // floor top 800
    cEnemyObjectBase* spike = add(83, 420.0f, 780.0f);  // on the floor, top 760
    cKobbel::maxLife = cKobbel::life = 30;
    cKobbel::invincible = 0;
    // Row 19 has its top at 760, the same as the spike's, so the player's feet just touch it. This
    // is the case that needs the inclusive top edge: with a strict one, a player resting on the
    // block would never be hurt.
    standOn(420.0f, 19);  // feet on its top
    stageFrame(0);
    EXPECT_LE(cKobbel::hitBottom, spike->boxTop + 1.0f) << "the block holds the player up";
    EXPECT_EQ(cKobbel::life, 20) << "standing on it counts as touching";
    stageFrame(0);
    EXPECT_EQ(cKobbel::life, 20) << "the hit's invincibility holds";
}

TEST_F(RabbitMinions, ARabbitThatWalksOffTheFloorIsGoneAtTheMapsBottom) {
    // A floor from x 1200 to 2400; the rabbit walks left off its end and falls.
    addRow(Tile::Block, 30, 60, 38);  // top 1520
    cEnemyObjectBase* rabbit = add(84, 1300.0f, 1500.0f, 0, -3.0f, 0);
    // It has 120 px to walk at 3 px a frame before its 40 px box clears the floor's left end at
    // 1200, about 40 frames, and then the fall. The limit of 600 only keeps a rabbit that never
    // goes from hanging the test.
    int frames = 0;
    while (rabbit->removed == 0 && frames++ < 600) stepObject(rabbit);
    EXPECT_EQ(rabbit->removed, 1) << "held at the bottom edge, it would never be 40 px below it";
    EXPECT_LT(rabbit->x, 1200.0f);
    EXPECT_LT(frames, 200);

    // One walking on a floor between two walls stays, turning at them.
    addTile(Tile::Block, 70, 37);
    addTile(Tile::Block, 100, 37);
    addRow(Tile::Block, 70, 100, 38);
    cEnemyObjectBase* walker = add(84, 3400.0f, 1500.0f, 0, -3.0f, 0);
    // 1200 frames at 3 px are 3600 px of walking, while the gap between the walls leaves a 40 px
    // wide rabbit about 1120 px, so it has to turn about three times.
    for (int f = 0; f < 1200; ++f) stepObject(walker);
    EXPECT_EQ(walker->removed, 0);
    EXPECT_EQ(walker->y, 1500.0f);
}

TEST_F(RabbitMinions, AStunnedRabbitDropsThroughEverythingHarmlessAndIsGone40BelowTheMap) {
    addRow(Tile::Block, 0, 60, 30);  // a floor under it, top 1200
    cEnemyObjectBase* rabbit = add(84, 1000.0f, 1180.0f, 0, -3.0f, 0);
    // One step first shows that the floor holds an unstunned rabbit at 1180, so the later fall
    // through it comes from the stun.
    stepObject(rabbit);
    ASSERT_EQ(rabbit->y, 1180.0f);
    ObjectStage::addStunShot(rabbit->x, rabbit->y);
    stepObject(rabbit);
    ASSERT_EQ(rabbit->stunned, 1);
    ASSERT_TRUE(device.start({5}));
    const std::vector<KitTest::QuadRecord> q = drawn(rabbit, 5);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].angle, 32768) << "upside down";
    // The fall is replayed from the rabbit's own speed and position after the stun, with 0.1 added
    // before each move. The exact match proves that neither the floor at 1200 nor the map's bottom
    // edge slows it.
    float vy = rabbit->vy, y = rabbit->y;
    int frames = 0;
    while (rabbit->removed == 0 && frames < 400) {
        stepObject(rabbit);
        ++frames;
        vy += 0.1f;
        y += vy;
        ASSERT_EQ(rabbit->y, y);
        EXPECT_EQ(rabbit->harmful, 0);
        EXPECT_EQ(rabbit->boxTop, y - 20.0f) << "its box goes down with it";
        EXPECT_EQ(rabbit->stunned, 1) << "it never wakes";
        // The step that removes it has already moved it past 1680, so the upper limit applies only
        // to the steps before.
        if (rabbit->removed == 0) {
            ASSERT_LE(rabbit->y, 1640.0f + 40.0f);
        }
    }
    EXPECT_EQ(rabbit->removed, 1) << "kept, it would count toward her limit of rabbits for good";
    EXPECT_GT(rabbit->y, 1680.0f);
}

TEST_F(RabbitMinions, TheRabbitWalksInThreeCellsFacingItsWay) {
    ASSERT_TRUE(device.start({5}));
    cEnemyObjectBase* rabbit = add(84, 1000.0f, 1000.0f, 0, -3.0f, 0);
    cCameraState::x = 900.0f;
    cCameraState::y = 800.0f;
    struct Step {
        int draws;
        float vx;
        RectF src;
    };
    // The draws add up over the steps to 1, 9, 18 and 27, which show cells 0, 1, 2 and 0 again.
    // Speed picks the row: negative uses the upper one, positive and zero the lower.
    for (const Step& s : {Step{1, -3.0f, {640, 0, 48, 48}}, Step{8, -3.0f, {688, 0, 48, 48}},
                          Step{9, 3.0f, {736, 48, 48, 48}}, Step{9, 0.0f, {640, 48, 48, 48}}}) {
        rabbit->vx = s.vx;
        std::vector<KitTest::QuadRecord> q;
        for (int i = 0; i < s.draws; ++i) q = drawn(rabbit, 5);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].src, s.src);
        // The picture is offset by 25 px and not by half its 48, so the corner lands on (75, 175)
        // of the screen.
        EXPECT_EQ(q[0].dst, (RectF{1000.0f - 900.0f - 25.0f, 1000.0f - 800.0f - 25.0f, 48, 48}));
        EXPECT_EQ(q[0].angle, 0);
    }
}

TEST_F(RabbitMinions, TheDroppedSuitFliesToTheFootOfHerRoomFor211FramesThenStays) {
    cEnemyObjectBase* suit = add(85, 2980.0f, 1340.0f, 0, 5.0f, 0);  // aligned to (3000, 1360)
    cKobbel::setPosition(100.0f, 100.0f);
    for (int t = 1; t <= 211; ++t) {
        stepObject(suit);
        // The target is (3880, 1360), 880 px away. 211 steps of 4 px cover 844 of them, so the
        // flight ends at 3844, 36 px short of it.
        ASSERT_EQ(suit->x, 3000.0f + 4.0f * t) << t;
        ASSERT_EQ(suit->y, 1360.0f);
    }
    for (int t = 0; t < 100; ++t) stepObject(suit);
    EXPECT_EQ(suit->x, 3844.0f) << "it stays where the flight ended";
    EXPECT_EQ(suit->timer, 211);

    // Anywhere it starts, it goes that way at 4 px a frame.
    cEnemyObjectBase* other = add(85, 980.0f, 480.0f, 0, 5.0f, 0);
    stepObject(other);
    // LunaAngle::Atan2 takes the horizontal distance first, the reverse of the standard library's
    // atan2; swapping the two would point the suit the wrong way.
    const int a = LunaAngle::Atan2(3880 - 1000, 1360 - 500);
    EXPECT_EQ(other->x, 1000.0f + LunaAngle::Cos(a) * 4.0f);
    EXPECT_EQ(other->y, 500.0f + LunaAngle::Sin(a) * 4.0f);
}

TEST_F(RabbitMinions, TheHandedOverSuitChasesThePlayerAndIsTakenWithin40) {
    // State 10 selects the chase, where 0 flies to the fixed place in the room.
    cEnemyObjectBase* suit = add(85, 980.0f, 980.0f, 10, 5.0f, 0);  // at (1000, 1000)
    cKobbel::setPosition(1600.0f, 1000.0f);
    cKobbel::pose = 3;
    cKobbel::currentTool = 0;
    // These are set beforehand so that the zeros checked at the end show that taking the suit
    // clears them.
    cKobbel::invincible = 1;
    cKobbel::toolLock = cKobbel::toolBusy = 1;
    int frames = 0;
    while (cGameScene::eventMode == 0 && frames++ < 1000) {
        // The player is moved twice during the chase, so a suit that aimed only once at the start
        // would miss and run into the limit of 1000.
        if (frames == 50) cKobbel::setPosition(1600.0f, 600.0f);  // it follows wherever the player goes
        if (frames == 90) cKobbel::setPosition(700.0f, 600.0f);
        stepObject(suit);
    }
    EXPECT_EQ(cGameScene::eventMode, 2);
    EXPECT_GT(frames, 150);
    // The parameter doubles as the window's state: 100 while it is open, 200 once it has been
    // closed.
    EXPECT_EQ(suit->param, 100) << "its window is open";
    EXPECT_EQ(suit->timer, 0);
    EXPECT_EQ(suit->x, 700.0f);
    // Taken, the suit is put 40 px above the player, who stands at (700, 600).
    EXPECT_EQ(suit->y, 560.0f);
    EXPECT_EQ(cKobbel::pose, 29);
    EXPECT_EQ(cKobbel::savedPose, 3);
    EXPECT_EQ(cKobbel::currentTool, 4);
    EXPECT_EQ(cSaveData::toolOwned[4], 1);
    EXPECT_EQ(cKobbel::invincible, 0);
    EXPECT_EQ(cKobbel::toolLock, 0);
    EXPECT_EQ(cKobbel::toolBusy, 0);
}

TEST_F(RabbitMinions, ItsWindowOpensOverFortyFramesAndClosesWithItemOrDashFromTheFirst) {
    ASSERT_TRUE(device.start({6}));
    cEnemyObjectBase* suit = add(85, 980.0f, 980.0f, 10, 5.0f, 0);
    // Only 10 px from the suit, so a single step takes it and opens the window.
    cKobbel::setPosition(1010.0f, 1000.0f);
    cKobbel::pose = 5;
    stepObject(suit);
    ASSERT_EQ(suit->param, 100);
    for (int n = 1; n <= 45; ++n) {
        const std::vector<KitTest::QuadRecord> q = drawn(suit, 6);
        // The suit is not stepped in this loop: its draw alone raises the timer, which stops at
        // 40.
        const int t = std::min(n, 40);
        ASSERT_EQ(suit->timer, t);
        // The statue, then the panel from 20, then the emblem from 40.
        ASSERT_EQ(q.size(), 1u + (t >= 20 ? 1 : 0) + (t >= 40 ? 1 : 0)) << n;
        EXPECT_EQ(q[0].src, (RectF{320, 80, 80, 80}));
        if (t >= 20) {
            const float f = static_cast<float>(t);
            // The panel grows around the screen point (320, 240). At 20 it has no size yet, at 40
            // it is 480 by 240 with its corner at (80, 120).
            EXPECT_EQ(q[1].dst, (RectF{560.0f - 12.0f * f, 360.0f - 6.0f * f, 24.0f * f - 480.0f, 12.0f * f - 240.0f}));
        }
        if (t >= 40) {
            EXPECT_EQ(q[2].src, (RectF{481, 161, 83, 83}));
            EXPECT_EQ(q[2].dst, (RectF{50, 80, 83, 83}));
            EXPECT_EQ(q[2].argb, 0xF0FFFFFFu);
            // The angle keeps its own count after the timer has stopped: 200 on draw 40, 1200 on
            // draw 45.
            EXPECT_EQ(q[2].angle, 200 * (n - 39));
        }
    }

    for (uint16_t button : {Button::ITEM, Button::DASH}) {
        SCOPED_TRACE(button);
        cEnemyObjectBase* other = add(85, 980.0f, 980.0f, 10, 5.0f, 0);
        cKobbel::pose = 5;
        stepObject(other);
        ASSERT_EQ(other->param, 100);
        // The button must be down during the draw, since that is where the window reads it; a step
        // would not close it.
        cInputState::pressed = button;
        drawn(other, 6);  // its first frame, before the text
        cInputState::pressed = 0;
        EXPECT_EQ(other->param, 200);
        EXPECT_EQ(other->state, 20);
        EXPECT_EQ(other->drawVariant, 100);
        EXPECT_EQ(cKobbel::pose, 5);
        EXPECT_EQ(drawn(other, 6).size(), 0u) << "spent, no longer drawn";
        EXPECT_EQ(other->removed, 0) << "it stays in the list";
        // Puts the player right on the spent suit, the closest case for being taken a second time.
        cKobbel::setPosition(other->x, other->y);
        stepObject(other);
        EXPECT_EQ(other->param, 200) << "not taken again";
        cGameScene::eventMode = 0;
    }
}

TEST_F(RabbitMinions, ClosingTheWindowGivesTheRabbitBossHerNextStepAndReleasesPlayWithoutHer) {
    enum class Boss { None, Rabbit, RabbitInactive, Doll };
    struct Case {
        const char* what;
        Boss boss;
        int phase;
        int pose;       // the boss's pose after the window (-1: unchanged)
        int eventMode;  // after the window
    };
    const Case cases[] = {
        {"paid in full", Boss::Rabbit, 0, Boss02::kStageClear, 2},
        {"paid half", Boss::Rabbit, 1, Boss02::kRabbits, 2},
        {"refused", Boss::Rabbit, 2, Boss02::kRabbits, 2},
        {"no boss", Boss::None, 0, -1, 0},
        {"her fight over, another map", Boss::RabbitInactive, 1, -1, 0},
        {"the doll boss", Boss::Doll, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous case's boss, which would otherwise still be current in the case
        // without one.
        retireCurrentBoss();
        freeRetiredBosses();
        cGameScene::bossActive = 0;
        if (c.boss != Boss::None) {
            createEnemy(c.boss == Boss::Doll ? 450 : 451, 2000.0f, 1000.0f, 0, 0.0f, 0);
            ASSERT_NE(currentBoss, nullptr);
            currentBoss->phase = c.phase;
            // Pose 17 and timer 33 are marker values: if they survive, the boss was left alone,
            // while a boss given her next step has a new pose and timer 0.
            currentBoss->pose = 17;
            currentBoss->timer = 33;
            // Creating her sets the flag, so it is cleared afterwards. She is still the current
            // boss, which shows that the suit needs the flag as well as the boss.
            if (c.boss == Boss::RabbitInactive) cGameScene::bossActive = 0;
        }
        // State 0 this time: a suit on its flight across the room can be taken just like one that
        // chases.
        cEnemyObjectBase* suit = add(85, 980.0f, 980.0f, 0, 5.0f, 0);
        cKobbel::setPosition(1010.0f, 1000.0f);
        stepObject(suit);
        ASSERT_EQ(cGameScene::eventMode, 2);
        cInputState::pressed = Button::ITEM;
        suit->draw();
        cInputState::pressed = 0;
        // With the rabbit boss active, play stays held for her next scene; in the other cases
        // closing the window has to release it, as nobody else would.
        EXPECT_EQ(cGameScene::eventMode, c.eventMode);
        if (currentBoss) {
            EXPECT_EQ(currentBoss->pose, c.pose < 0 ? 17 : c.pose);
            EXPECT_EQ(currentBoss->timer, c.pose < 0 ? 33 : 0);
            EXPECT_EQ(currentBoss->state, 0);
        }
        cGameScene::eventMode = 0;
    }
}

TEST_F(RabbitMinions, TheEmblemTurnsForHoursOfAnOpenWindowWithinOneTurn) {
    // 200 a frame passes the largest 32-bit number after about 10.7 million frames (two days);
    // the angle is kept within a turn, so the picture goes on turning as before.
    cEnemyObjectBase* suit = add(85, 980.0f, 980.0f, 10, 5.0f, 0);
    cKobbel::setPosition(1010.0f, 1000.0f);
    stepObject(suit);
    ASSERT_EQ(suit->param, 100);
    const long frames = 11000000;
    // Draws alone turn the emblem, so no steps are needed. The device is started only afterwards,
    // for the one draw that is inspected.
    for (long n = 0; n < frames; ++n) suit->draw();
    ASSERT_TRUE(device.start({6}));
    const std::vector<KitTest::QuadRecord> q = drawn(suit, 6);
    ASSERT_EQ(q.size(), 3u);
    // 200LL keeps the expected value in 64 bits. The draw inside drawn is number 11000001, so the
    // count is 10999962, the product 2199992400 and the angle 14416.
    EXPECT_EQ(q[2].angle, static_cast<int>((200LL * (frames + 1 - 39)) % 65536));
    EXPECT_EQ(suit->param, 100) << "still open";
}

TEST_F(RabbitMinions, OddMapValuesNeverCrashOrHoldPlay) {
    // Codes 81 to 85 on a map with no boss, with odd values: each runs and draws.
    ASSERT_TRUE(device.start({4, 5, 6, 16}));
    // The smallest value is written as a subtraction because 2147483648 does not fit an int, so
    // its negative can't be written as one int literal.
    const int32_t odd[] = {-2147483647 - 1, -1, 0, 7, 2147483647};
    for (int code = 81; code <= 85; ++code)
        for (int32_t v : odd) add(code, 600.0f, 600.0f, v, 1e30f, v);
    cKobbel::setPosition(620.0f, 600.0f);
    cCameraState::y = 300.0f;  // the player on the screen
    cInputState::pressed = Button::ITEM;  // each window taken in a frame closes in its draw
    ObjectStage::runPasses(600);
    cInputState::pressed = 0;
    EXPECT_EQ(cGameScene::eventMode, 0) << "every suit taken was closed and let play go";
}
