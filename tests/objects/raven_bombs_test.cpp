// The raven's bombs and lava pillar: their values, the drifting bombs' acceleration and the
// activation window, the bombs let go once out of the map, the pillar's one strike and its fade,
// the huge bomb's pull, and the pictures on the boss-bullet sheet.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "objects/raven_bombs.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using ObjectStage::add;
using namespace RavenBombs;

namespace {

constexpr float kTallMap = 4000.0f;

class RavenBombsTest : public ObjectStage::StageTest {
protected:
    RavenBombsTest() : StageTest(1280.0f, kTallMap) {}
};

// Frames of movement until a bomb's step along its direction first exceeds its top speed.
int framesToTopSpeed(cEnemyObjectBase* b) {
    for (int f = 1; f <= 5000; ++f) {
        b->x = 0.0f;  // the step measured near 0, where floats are fine
        ObjectStage::move(b);
        if (b->x > b->vx) return f;
    }
    return -1;
}

}  // namespace

TEST_F(RavenBombsTest, ConstructorValues) {
    struct Case {
        int32_t code;
        float radius;
        uint8_t harmful;
    };
    for (const Case& c : {Case{kBomb, 80.0f, 1}, Case{kBigBomb, 110.0f, 1}, Case{kPillar, 110.0f, 0},
                          Case{kMegaBomb, 110.0f, 1}}) {
        SCOPED_TRACE(c.code);
        cEnemyObjectBase* o = add(c.code, 400.0f, 300.0f, 0, 2.0f, 0);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->contactRadius, c.radius);
        EXPECT_EQ(o->halfWidth, 16.0f);
        EXPECT_EQ(o->halfHeight, 20.0f);
        EXPECT_EQ(o->harmful, c.harmful);
        EXPECT_EQ(o->shootable, 0);
        EXPECT_EQ(o->kind, 0);
    }
}

TEST_F(RavenBombsTest, DriftingBombsSpeedUpToJustAboveTheirTopSpeed) {
    struct Case {
        int32_t code;
        float top;
        int frames;  // about (top - 0.3) / acceleration
    };
    for (const Case& c : {Case{kBomb, 8.0f, 1100}, Case{kBomb, 3.0f, 386}, Case{kBigBomb, 8.0f, 1540},
                          Case{kBomb, 0.2f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.code << " top " << c.top);
        cEnemyObjectBase* b = add(c.code, 0.0f, 300.0f, 0, c.top, 0);  // heading right
        ASSERT_TRUE(b);
        if (c.frames == 0) {
            // A top speed under the start speed: it flies on at 0.3.
            ObjectStage::move(b);
            EXPECT_FLOAT_EQ(b->x, 0.3f);
        } else {
            EXPECT_NEAR(framesToTopSpeed(b), c.frames, 2);
        }
        // It never slows and stops speeding up just above the top.
        float step = 0.0f;
        for (int f = 0; f < 200; ++f) {
            b->x = 0.0f;
            ObjectStage::move(b);
            EXPECT_GE(b->x, step);
            step = b->x;
        }
        EXPECT_LT(step, std::max(c.top, kStartSpeed) + 0.01f);
        EXPECT_EQ(b->y, 300.0f);
        b->removed = 1;
    }
    // Along the direction: a quarter turn is straight down.
    cEnemyObjectBase* down = add(kBomb, 400.0f, 300.0f, 0, 5.0f, 16384);
    ObjectStage::move(down);
    EXPECT_NEAR(down->x, 400.0f, 1e-4f);
    EXPECT_FLOAT_EQ(down->y, 300.0f + LunaAngle::Sin(16384) * 0.307f);
}

TEST_F(RavenBombsTest, ABombOutsideTheActivationWindowStandsStillAndMovesOnWhenTheViewComes) {
    // Inside the tall map, below the window of a view at the top (480 + 480).
    cEnemyObjectBase* b = add(kBomb, 600.0f, 2000.0f, 0, 8.0f, 0);
    ASSERT_TRUE(b);
    ObjectStage::runPasses(300);
    EXPECT_EQ(b->x, 600.0f);
    EXPECT_EQ(b->removed, 0);
    EXPECT_EQ(ObjectStage::indexOf(b), 0);  // it stays: it is inside the map
    cCameraState::y = 1500.0f;
    ObjectStage::runPasses(10);
    EXPECT_GT(b->x, 600.0f);
}

// The bombs would otherwise pile up for good outside the window; once a bomb lies outside the map
// by more than its margin no view can reach it again.
TEST_F(RavenBombsTest, ABombOutOfTheMapByMoreThanItsMarginIsLetGo) {
    struct Case {
        const char* name;
        float x, y;
        bool gone;
    };
    const Case cases[] = {
        {"left, at the margin", -640.0f, 300.0f, false},  {"left, past it", -641.0f, 300.0f, true},
        {"right, at the margin", 1920.0f, 300.0f, false}, {"right, past it", 1921.0f, 300.0f, true},
        {"above, at the margin", 300.0f, -480.0f, false}, {"above, past it", 300.0f, -481.0f, true},
        {"below, at the margin", 300.0f, kTallMap + 480.0f, false},
        {"below, past it", 300.0f, kTallMap + 481.0f, true},
    };
    for (int32_t code : {kBomb, kBigBomb}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << code << " " << c.name);
            cEnemyObjectBase* b = add(code, c.x, c.y, 0, 0.0f, 0);
            ASSERT_TRUE(b);
            b->x = c.x;  // in place, whatever the factory's placing does
            b->y = c.y;
            ObjectStage::interact(b);
            EXPECT_EQ(b->removed, c.gone ? 1 : 0);
            b->removed = 1;
            ObjectStage::runPasses(1);
        }
    }
}

TEST_F(RavenBombsTest, AVolleyOnAScreenSizedMapLeavesNoBombsBehind) {
    PlayerStage::end();
    PlayerStage::begin(640.0f, 480.0f);
    for (int a = 0; a < 65536; a += 4096) {
        ASSERT_TRUE(add(kBomb, 320.0f, 240.0f, 0, 8.0f, a));
        ASSERT_TRUE(add(kBigBomb, 320.0f, 240.0f, 0, 3.0f, a));
    }
    ObjectStage::runPasses(100);
    EXPECT_EQ(cObjectManager::stageObjects.size(), 32u);  // still inside their windows
    ObjectStage::runPasses(1900);
    EXPECT_TRUE(cObjectManager::stageObjects.empty());
}

TEST_F(RavenBombsTest, ThePillarStrikesOnceByHorizontalDistanceAndFades) {
    struct Case {
        float playerDx, playerY;
        int hits;
    };
    for (const Case& c : {Case{0.0f, 300.0f, 1}, Case{65.0f, 3000.0f, 1}, Case{-65.0f, -100.0f, 1},
                          Case{65.5f, 300.0f, 0}, Case{-200.0f, 300.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << "dx " << c.playerDx << " y " << c.playerY);
        auto* p = add(kPillar, 500.0f, 700.0f, 0, 0.0f, 0);
        ASSERT_TRUE(p);
        cKobbel::x = 500.0f + c.playerDx;
        cKobbel::y = c.playerY;
        cKobbel::life = 10;
        int hits = 0;
        int removedOn = 0;
        for (int f = 1; f <= 200 && removedOn == 0; ++f) {
            cKobbel::invincible = 0;  // every frame could hit
            const int before = cKobbel::life;
            ObjectStage::stepObject(p);
            if (cKobbel::life < before) {
                ++hits;
                EXPECT_EQ(f, 100);
            }
            if (p->removed == 1) removedOn = f;
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(removedOn, 113);
        ObjectStage::runPasses(1);
        cKobbel::invincible = 0;
    }
}

TEST_F(RavenBombsTest, ThePillarsHeightAndAlphaOverItsLife) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({28}));
    auto* p = add(kPillar, 500.0f, 700.0f, 0, 0.0f, 0);
    ASSERT_TRUE(p);
    cKobbel::x = 3000.0f;
    cCameraState::x = 100.0f;
    struct Expect {
        int frame;
        float height;
        uint32_t alpha;
    };
    // Rising half a pixel a frame (the first step counts 1), full height while brightening by 20,
    // 250 at the strike, then sinking by 40 and fading by 20.
    const Expect expects[] = {{1, 0.5f, 150}, {94, 47.0f, 150}, {95, 560.0f, 170}, {99, 560.0f, 250},
                              {100, 560.0f, 250}, {101, 520.0f, 230}, {112, 80.0f, 10}};
    size_t next = 0;
    for (int f = 1; f <= 112; ++f) {
        ObjectStage::stepObject(p);
        if (next < std::size(expects) && expects[next].frame == f) {
            SCOPED_TRACE(f);
            const Expect& e = expects[next++];
            KitTest::ClearQuadRecords();
            p->draw();
            const auto& quads = KitTest::QueuedQuads();
            ASSERT_EQ(quads.size(), 1u);
            EXPECT_EQ(quads[0].src, (RectF{0.0f, 185.0f, 80.0f, 326.0f}));
            EXPECT_EQ(quads[0].dst, (RectF{320.0f, 480.0f - e.height, 160.0f, e.height}));
            EXPECT_EQ(quads[0].argb, (e.alpha << 24) | 0xFFFFFFu);
            EXPECT_EQ(quads[0].batch, spriteSlotTable[28].sprite);
        }
    }
    EXPECT_EQ(next, std::size(expects));
    device.stop();
}

TEST_F(RavenBombsTest, TheMegaBombPullsThroughWallsAndIsGonePastTheLeftEdge) {
    // Far away, walls between: the pull is the same.
    PlayerStage::addRow(PlayerStage::Tile::Block, 0, 31, 10);
    cEnemyObjectBase* m = add(kMegaBomb, 1200.0f, 200.0f, 0, 3.0f, 0);
    ASSERT_TRUE(m);
    m->x = 1200.0f;
    m->y = 200.0f;
    cKobbel::x = cKobbel::nextX = 200.0f;
    cKobbel::y = cKobbel::nextY = 3200.0f;
    ObjectStage::interact(m);
    const int a = LunaAngle::Atan2(-1000, 3000);
    EXPECT_FLOAT_EQ(cKobbel::nextX, 200.0f - LunaAngle::Cos(a) * 0.8f);
    EXPECT_FLOAT_EQ(cKobbel::nextY, 3200.0f - LunaAngle::Sin(a) * 0.8f);
    EXPECT_GT(cKobbel::nextX, 200.0f);  // toward the bomb
    EXPECT_LT(cKobbel::nextY, 3200.0f);
    const float dx = cKobbel::nextX - 200.0f, dy = cKobbel::nextY - 3200.0f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 0.8f, 0.01f);

    // Left by its speed while it moves; removed only once past x -150.
    ObjectStage::move(m);
    EXPECT_EQ(m->x, 1197.0f);
    m->x = -150.0f;
    ObjectStage::interact(m);
    EXPECT_EQ(m->removed, 0);
    ObjectStage::move(m);
    ObjectStage::interact(m);
    EXPECT_EQ(m->removed, 1);
}

TEST_F(RavenBombsTest, BombPicturesOnTheBossBulletSheet) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({28}));
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    struct Case {
        int32_t code;
        RectF src, dst;
    };
    const Case cases[] = {
        {kBomb, {0, 0, 184, 184}, {300 - 92, 250 - 92, 184, 184}},
        {kBigBomb, {185, 0, 248, 248}, {300 - 124, 250 - 124, 248, 248}},
        {kMegaBomb, {185, 0, 248, 248}, {300 - 124, 250 - 124, 248, 248}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cEnemyObjectBase* b = add(c.code, 400.0f, 300.0f, 0, 1.0f, 0);
        ASSERT_TRUE(b);
        b->x = 400.0f;
        b->y = 300.0f;
        KitTest::ClearQuadRecords();
        b->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src, c.src);
        EXPECT_EQ(quads[0].dst, c.dst);
        EXPECT_EQ(quads[0].argb, 0xE6FFFFFFu);
        EXPECT_EQ(quads[0].z, 32767.0f);
        EXPECT_EQ(quads[0].batch, spriteSlotTable[28].sprite);
        b->removed = 1;
    }
    device.stop();
}
