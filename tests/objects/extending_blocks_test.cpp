// The extending spikes and blocks: the cycle in each direction with its fixed base, the spike's
// contact circle around its moving centre, the block carrying the player (twice as fast with a
// tool held) and the crates but no other solid object, and the sideways block's lengths.
#include <gtest/gtest.h>

#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using ObjectStage::add;
using K = cKobbel;

namespace {

// Steps one spike or block at a time and compares its box, its contact and its picture with exact
// numbers after a known count of frames. The fixture parks the player out of the way, and its
// helpers step an object and measure it from the edge it grows from. The tests share one rhythm:
// 80 frames out at 2 px a frame, 80 back, 40 at rest and one reset frame, 201 in all. The player's
// state is static, so tests that need a fresh stage for each case call end() and begin() first.
constexpr int kSpike = 56;
constexpr int kBlock = 57;

class Extending : public ObjectStage::StageTest {
protected:
    Extending() : StageTest(2000.0f, 2000.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        // Far from the objects around 1000, 1000, so none of them meets the player by accident.
        // toolLock is static and doubles the lift of a rising block, so a value left over from
        // another test would change the results.
        K::setPosition(100.0f, 100.0f);
        K::toolLock = 0;
    }

    static void frames(cEnemyObjectBase* o, int n) {
        for (int i = 0; i < n; ++i) ObjectStage::stepObject(o);
    }
    // The box edge the object grows from, and its length along the direction.
    static float baseEdge(const cEnemyObjectBase* o) {
        // The states follow the numeric keypad: 8 grows up, 2 down, 4 left and 6 right. The fixed
        // edge is the one opposite the growth, and state 6 takes the default.
        switch (o->state) {
        case 8: return o->boxBottom;
        case 2: return o->boxTop;
        case 4: return o->boxRight;
        default: return o->boxLeft;
        }
    }
    static float length(const cEnemyObjectBase* o) {
        return o->state == 8 || o->state == 2 ? o->boxBottom - o->boxTop : o->boxRight - o->boxLeft;
    }
};

}  // namespace

TEST_F(Extending, EachDirectionGrowsFromAFixedBaseOnTheCellEdgeAndRunsTheCycle) {
    struct Case {
        int code, state;
        float base;          // the cell edge the base sits on (cell centred at 1000, 1000)
        float cross;         // half size across the direction
        float rest, full;    // length at rest and fully out
    };
    // Cells are 40 px wide, so a base normally lies 20 px from the centre. A sideways block rests
    // two cells long: facing left it starts as 980 to 1060, which puts its base at 1060, and fully
    // out it measures 80 + 160 = 240.
    const Case cases[] = {
        {kSpike, 8, 1020.0f, 13.0f, 0.0f, 160.0f},  {kSpike, 2, 980.0f, 0.0f, 0.0f, 160.0f},
        {kSpike, 4, 1020.0f, 13.0f, 0.0f, 160.0f},  {kSpike, 6, 980.0f, 13.0f, 0.0f, 160.0f},
        {kBlock, 8, 1020.0f, 20.0f, 0.0f, 160.0f},  {kBlock, 2, 980.0f, 13.0f, 0.0f, 160.0f},
        {kBlock, 4, 1060.0f, 13.0f, 80.0f, 240.0f}, {kBlock, 6, 980.0f, 13.0f, 80.0f, 240.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " state " << c.state);
        cEnemyObjectBase* o = add(c.code, 1000.0f, 1000.0f, c.state);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kind, c.code);
        EXPECT_EQ(o->shootable, 0);
        EXPECT_EQ(o->solid, c.code == kBlock ? 1 : 0);
        frames(o, 1);
        const float base = baseEdge(o);
        EXPECT_EQ(base, c.base);
        const bool vertical = c.state == 8 || c.state == 2;
        EXPECT_EQ(vertical ? o->halfWidth : o->halfHeight, c.cross);
        // There is no wait at the start: the first frame already has 2 px out, and 80 such frames
        // make the 160 px between rest and full.
        EXPECT_EQ(length(o), c.rest + 2.0f);
        frames(o, 79);
        EXPECT_EQ(o->timer, 80);
        EXPECT_EQ(length(o), c.full);
        EXPECT_EQ(baseEdge(o), base);
        frames(o, 80);
        EXPECT_EQ(length(o), c.rest);
        EXPECT_EQ(baseEdge(o), base);
        // Retracted until the cycle starts again.
        frames(o, 40);
        EXPECT_EQ(o->timer, 200);
        EXPECT_EQ(length(o), c.rest);
        // The frame after 200 only puts the timer back to 0. Growth resumes one frame later, which
        // makes the cycle 201 frames long and not 200.
        frames(o, 1);
        EXPECT_EQ(o->timer, 0);
        frames(o, 1);
        EXPECT_EQ(length(o), c.rest + 2.0f);
        EXPECT_EQ(baseEdge(o), base);
    }
}

TEST_F(Extending, TheSpikeIsHarmlessOnlyWhileRetractedAndHarmfulAgainOnTheResetFrame) {
    cEnemyObjectBase* o = add(kSpike, 1000.0f, 1000.0f, 8);
    // Two whole cycles, 2 * 201 = 402, so the start of the second one is covered as well.
    for (int t = 1; t <= 402; ++t) {
        frames(o, 1);
        const int inCycle = (t - 1) % 201 + 1;  // 1 to 201, 201 being the reset frame
        // On frame 160 the length is back to 0 but the spike still counts as harmful. Frame 201
        // makes it harmful again before anything is out.
        const bool harmless = inCycle > 160 && inCycle <= 200;
        ASSERT_EQ(o->harmful, harmless ? 0 : 1) << "frame " << t;
    }
}

TEST_F(Extending, TheSpikeHurtsOnlyWithinTheCircleAroundTheMiddleOfItsLength) {
    struct Case {
        const char* name;
        int grown;      // frames grown
        float dy;       // player centre relative to the base edge
        bool hurt;
    };
    // The circle's centre is half the length from the base: 1020 - 80 = 940 when full, 1020 - 40 =
    // 980 after 40 frames. With the player 24 px to the side, the tip case is 70 px from that
    // centre along the spike and the last case 40 px, both out of reach.
    const Case cases[] = {
        {"beside the middle of the full spike", 80, -80.0f, true},
        {"beside the tip of the full spike, inside its box", 80, -150.0f, false},
        {"beside the middle of a half-grown spike", 40, -40.0f, true},
        {"where the middle of the full spike would be, half grown", 40, -80.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, so the spike of the case before cannot hurt the player in
        // this one.
        end();
        begin(2000.0f, 2000.0f);
        cEnemyObjectBase* o = add(kSpike, 1000.0f, 1000.0f, 8);
        o->onScreen = 1;
        frames(o, c.grown);
        K::setPosition(o->x + 24.0f, 1020.0f + c.dy);
        K::vx = K::vy = 0.0f;
        K::invincibleTimer = 0;
        const int life = K::life;
        K::collide();
        EXPECT_EQ(K::life < life, c.hurt);
    }
}

TEST_F(Extending, ARisingBlockLiftsThePlayerTwoPixelsAFrameOrFourWithAToolHeld) {
    for (int lock = 0; lock <= 1; ++lock) {
        SCOPED_TRACE(testing::Message() << "toolLock " << lock);
        end();
        begin(2000.0f, 2000.0f);
        cEnemyObjectBase* o = add(kBlock, 1000.0f, 1000.0f, 8);
        frames(o, 10);
        const float hh = static_cast<float>(K::halfHeight);
        // After 10 frames the top is at 1020 - 20 = 1000, and the player's feet are set exactly on
        // it.
        K::setPosition(1000.0f, o->boxTop - hh);
        K::toolLock = static_cast<uint8_t>(lock);
        const float y0 = K::y;
        frames(o, 1);
        const float rise = lock == 1 ? 4.0f : 2.0f;
        // The lift has to reach the next position and both hit edges as well as y, or they would
        // disagree about where she stands.
        EXPECT_EQ(K::y, y0 - rise);
        EXPECT_EQ(K::nextY, y0 - rise);
        EXPECT_EQ(K::hitBottom, K::nextY + hh);
        EXPECT_EQ(K::hitTop, K::nextY - hh);
    }
}

TEST_F(Extending, ASinkingBlockKeepsThePlayerOnItsTopWithAFallSpeedOfTwo) {
    cEnemyObjectBase* o = add(kBlock, 1000.0f, 1000.0f, 8);
    // 80 frames out and 20 back leave 120 px, so the top is at 900 and sinks to 902 in the next
    // frame.
    frames(o, 100);
    const float hh = static_cast<float>(K::halfHeight);
    K::setPosition(1010.0f, o->boxTop - hh + 3.0f);  // feet 3 px into the top
    K::vy = 0.0f;
    const float top = o->boxTop;
    frames(o, 1);
    EXPECT_EQ(K::vy, 2.0f);
    // The player is put on the top as it was before this frame, 900. The fall speed of 2 matches
    // the block's own step down to 902.
    EXPECT_EQ(K::nextY, top - hh);
    EXPECT_EQ(K::hitBottom, top);
    // Feet 9 px into the top: not carried.
    K::setPosition(1010.0f, o->boxTop - hh + 9.0f);
    K::vy = 0.0f;
    frames(o, 1);
    EXPECT_EQ(K::vy, 0.0f);
}

TEST_F(Extending, ARisingBlockCarriesCratesAndNonSolidObjectsButNoOtherSolidObject) {
    cEnemyObjectBase* o = add(kBlock, 1000.0f, 1000.0f, 8);
    frames(o, 10);
    auto restOn = [&](float x, int kind, uint8_t solid) {
        // With a half height of 20 the bottom edge lies exactly on the block's top.
        cEnemyObjectBase* q = ObjectStage::addPlain(x, o->boxTop - 20.0f);
        q->kind = kind;
        q->solid = solid;
        q->rebuildBox();
        return q;
    };
    cEnemyObjectBase* crate = restOn(990.0f, 30, 1);
    cEnemyObjectBase* walker = restOn(1000.0f, 1, 0);
    // Solid and resting on the block just like the crate, so only the kind, 20 against 30, decides
    // that it stays behind.
    cEnemyObjectBase* lift = restOn(1010.0f, 20, 1);
    cEnemyObjectBase* aside = restOn(1100.0f, 1, 0);
    const float y0 = crate->y;
    frames(o, 1);
    EXPECT_EQ(crate->y, y0 - 2.0f);
    EXPECT_EQ(crate->boxBottom, y0 - 2.0f + 20.0f);
    EXPECT_EQ(walker->y, y0 - 2.0f);
    EXPECT_EQ(lift->y, y0);
    EXPECT_EQ(aside->y, y0);
}

TEST_F(Extending, ThePictureShowsAsMuchAsIsOutTurnedToTheDirection) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5}));
    struct Case {
        int code, state, grown;
        float srcX, srcY, srcW;
        int angle;  // as the batch keeps it, within one turn (up: -16383)
    };
    // The source rectangle always ends at x 280 and widens to the left: after 30 frames the spike
    // is 60 px long, so srcX is 280 - 60 = 220. A sideways block at rest shows its 80 px from 200.
    const Case cases[] = {
        {kSpike, 8, 30, 220, 80, 60, 49153}, {kSpike, 2, 80, 120, 80, 160, 16383},
        {kSpike, 4, 10, 260, 80, 20, 32768},  {kBlock, 6, 0, 200, 120, 80, 0},
        {kBlock, 8, 80, 120, 120, 160, 49153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " state " << c.state);
        cEnemyObjectBase* o = add(c.code, 400.0f, 300.0f, c.state);
        frames(o, c.grown);
        const float len = c.srcW / 2.0f;
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src.x, c.srcX);
        EXPECT_EQ(quads[0].src.y, c.srcY);
        EXPECT_EQ(quads[0].src.w, c.srcW);
        EXPECT_EQ(quads[0].src.h, 40.0f);
        // The quad is placed as if it lay flat, half its length to either side of the centre, and
        // the angle then turns it. This holds for the upright ones too.
        EXPECT_EQ(quads[0].dst.x, o->x - len);
        EXPECT_EQ(quads[0].dst.y, o->y - 20.0f);
        EXPECT_EQ(quads[0].dst.w, c.srcW);
        EXPECT_TRUE(quads[0].rotated);
        EXPECT_EQ(quads[0].angle, c.angle);
        EXPECT_EQ(quads[0].offX, 0.0f);
        EXPECT_EQ(quads[0].offY, 0.0f);
        EXPECT_EQ(quads[0].z, 32767.0f);
    }
    // Another state neither grows nor draws.
    cEnemyObjectBase* odd = add(kBlock, 1000.0f, 1000.0f, 5);
    const float x = odd->x, y = odd->y, hw = odd->halfWidth, hh = odd->halfHeight;
    // 300 frames outlast a whole cycle of 201, so growing, shrinking and the reset would all have
    // had their chance to move the box.
    frames(odd, 300);
    EXPECT_EQ(odd->x, x);
    EXPECT_EQ(odd->y, y);
    EXPECT_EQ(odd->halfWidth, hw);
    EXPECT_EQ(odd->halfHeight, hh);
    KitTest::ClearQuadRecords();
    odd->draw();
    EXPECT_TRUE(KitTest::QueuedQuads().empty());
    device.stop();
}
