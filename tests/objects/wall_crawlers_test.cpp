// The wall crawlers: their values, one frame in each direction when blocked, holding on or
// neither, the three-frame outer corner, whole circuits round a tile, a solid object and a crate
// back to the exact start, the exact edges holding needs, state 0, the stun and the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

namespace {

constexpr int kLeft = 75;   // counterclockwise
constexpr int kRight = 76;  // clockwise

class Crawlers : public ObjectStage::StageTest {
protected:
    Crawlers() : StageTest(4000.0f, 2000.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        cKobbel::setPosition(3000.0f, 1500.0f);
    }

    // A crawler of speed 1 whose centre is at (x, y): the factory moves codes 75 and 76 five
    // pixels right and down.
    static cEnemyObjectBase* crawler(int code, float x, float y, int32_t state, float vx = 1.0f) {
        return add(code, x - 5.0f, y - 5.0f, state, vx, 0);
    }
    static void run(cEnemyObjectBase* o, int frames) {
        for (int f = 0; f < frames; ++f) ObjectStage::interact(o);
    }
};

}  // namespace

TEST_F(Crawlers, EachCodeBuildsItsCrawlerWithItsValues) {
    for (int code : {kLeft, kRight}) {
        SCOPED_TRACE(code);
        cEnemyObjectBase* o = add(code, 400.0f, 300.0f, 4, 2.0f, 0);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->x, 405.0f);
        EXPECT_EQ(o->y, 305.0f);
        EXPECT_EQ(o->contactRadius, 10.0f);
        EXPECT_EQ(o->halfWidth, 15.0f);
        EXPECT_EQ(o->halfHeight, 15.0f);
        EXPECT_EQ(o->boxLeft, 390.0f);
        EXPECT_EQ(o->boxBottom, 320.0f);
        EXPECT_EQ(o->kind, 0);
        EXPECT_EQ(o->harmful, 1);
        EXPECT_EQ(o->solid, 0);
        EXPECT_EQ(o->shootable, 1);
        EXPECT_EQ(o->stunPeriod, 300);
        EXPECT_EQ(o->angle, 0);
        // Its update step does nothing: it crawls in its interaction step, wherever it is.
        ObjectStage::move(o);
        EXPECT_EQ(o->x, 405.0f);
        EXPECT_EQ(o->y, 305.0f);
        o->removed = 1;
    }
}

// One frame beside the tile whose cell spans 200..240 both ways: the surface in the way (the
// crawler is put back against it and turns), the surface it holds (it goes on) or nothing near
// (it turns the other way). State 0 runs right and never turns.
TEST_F(Crawlers, OneFrameByDirectionWhenBlockedHoldingOrNeither) {
    addTile(Tile::Block, 5, 5);
    struct Case {
        int code;
        int32_t state;
        const char* what;
        float x, y;  // the centre before the frame
        int32_t wantState;
        float wantX, wantY;
    };
    const Case cases[] = {
        {kLeft, 2, "blocked by the top", 220, 185, 6, 220, 185},
        {kLeft, 2, "holding a wall at its right", 185, 220, 2, 185, 221},
        {kLeft, 2, "neither", 600, 600, 4, 600, 601},
        {kLeft, 4, "blocked by the right side", 255, 220, 2, 255, 220},
        {kLeft, 4, "holding the floor", 220, 185, 4, 219, 185},
        {kLeft, 4, "neither", 600, 600, 8, 599, 600},
        {kLeft, 6, "blocked by the left side", 185, 220, 8, 185, 220},
        {kLeft, 6, "holding the ceiling", 220, 255, 6, 221, 255},
        {kLeft, 6, "neither", 600, 600, 2, 601, 600},
        {kLeft, 8, "blocked by the underside", 220, 255, 4, 220, 255},
        {kLeft, 8, "holding a wall at its left", 255, 220, 8, 255, 219},
        {kLeft, 8, "neither", 600, 600, 6, 600, 599},
        {kLeft, 0, "blocked", 185, 220, 0, 185, 220},
        {kLeft, 0, "neither", 600, 600, 0, 601, 600},
        {kRight, 2, "blocked by the top", 220, 185, 4, 220, 185},
        {kRight, 2, "holding a wall at its left", 255, 220, 2, 255, 221},
        {kRight, 2, "neither", 600, 600, 6, 600, 601},
        {kRight, 4, "blocked by the right side", 255, 220, 8, 255, 220},
        {kRight, 4, "holding the ceiling", 220, 255, 4, 219, 255},
        {kRight, 4, "neither", 600, 600, 2, 599, 600},
        {kRight, 6, "blocked by the left side", 185, 220, 2, 185, 220},
        {kRight, 6, "holding the floor", 220, 185, 6, 221, 185},
        {kRight, 6, "neither", 600, 600, 8, 601, 600},
        {kRight, 8, "blocked by the underside", 220, 255, 6, 220, 255},
        {kRight, 8, "holding a wall at its right", 185, 220, 8, 185, 219},
        {kRight, 8, "neither", 600, 600, 4, 600, 599},
        {kRight, 0, "blocked", 185, 220, 0, 185, 220},
        {kRight, 0, "neither", 600, 600, 0, 601, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " state " << c.state << ": " << c.what);
        cEnemyObjectBase* o = crawler(c.code, c.x, c.y, c.state);
        ASSERT_TRUE(o);
        ObjectStage::interact(o);
        EXPECT_EQ(o->state, c.wantState);
        EXPECT_EQ(o->x, c.wantX);
        EXPECT_EQ(o->y, c.wantY);
        // The box is rebuilt at the end of the frame.
        EXPECT_EQ(o->boxLeft, c.wantX - 15.0f);
        EXPECT_EQ(o->boxTop, c.wantY - 15.0f);
        o->removed = 1;
        cullObjects();
    }
}

TEST_F(Crawlers, TheLeftCrawlerTurnsAnOuterCornerInThreeFrames) {
    addTile(Tile::Block, 5, 5);  // 200..240
    cEnemyObjectBase* o = crawler(kLeft, 186, 185, 4);
    ASSERT_TRUE(o);
    struct Step {
        float x, y;
        int32_t state;
    };
    const Step steps[] = {
        {185, 185, 4},  // its right edge still on the corner
        {184, 185, 8},  // off the top: up,
        {184, 184, 6},  // right,
        {185, 184, 2},  // down,
        {185, 185, 2},  // and holding the left side
        {185, 186, 2},
    };
    for (const Step& s : steps) {
        ObjectStage::interact(o);
        EXPECT_EQ(o->x, s.x);
        EXPECT_EQ(o->y, s.y);
        EXPECT_EQ(o->state, s.state);
    }
}

// Round a 40 by 40 tile, a 40 by 40 solid object and an 80 by 80 crate (solid by its kind
// alone): each side takes its length plus the crawler's 30 px, each corner four frames, and the
// crawler ends exactly where it started, never more than a pixel off the surface.
TEST_F(Crawlers, AFullCircuitEndsExactlyAtTheStart) {
    enum class Surface { Tile, SolidObject, Crate };
    struct Case {
        int code;
        Surface surface;
        int32_t startState;
        int period;
    };
    const Case cases[] = {
        {kLeft, Surface::Tile, 4, 4 * (40 + 30 + 4)},         {kRight, Surface::Tile, 6, 4 * (40 + 30 + 4)},
        {kLeft, Surface::SolidObject, 4, 4 * (40 + 30 + 4)},  {kRight, Surface::SolidObject, 6, 4 * (40 + 30 + 4)},
        {kLeft, Surface::Crate, 4, 4 * (80 + 30 + 4)},        {kRight, Surface::Crate, 6, 4 * (80 + 30 + 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " surface " << static_cast<int>(c.surface));
        float left = 200, right = 240, top = 200, bottom = 240;
        cEnemyObjectBase* block = nullptr;
        switch (c.surface) {
        case Surface::Tile: addTile(Tile::Block, 5, 5); break;
        case Surface::SolidObject:
            block = ObjectStage::addPlain(220, 220);
            block->solid = 1;
            break;
        case Surface::Crate:
            block = add(30, 220, 220);  // centred at (240, 240)
            ASSERT_TRUE(block);
            ASSERT_EQ(block->solid, 0);
            right = bottom = 280;
            break;
        }
        const float x0 = (left + right) / 2, y0 = top - 15;
        cEnemyObjectBase* o = crawler(c.code, x0, y0, c.startState);
        ASSERT_TRUE(o);
        for (int f = 1; f <= c.period; ++f) {
            ObjectStage::interact(o);
            ASSERT_LE(o->boxLeft, right + 1) << f;
            ASSERT_GE(o->boxRight, left - 1) << f;
            ASSERT_LE(o->boxTop, bottom + 1) << f;
            ASSERT_GE(o->boxBottom, top - 1) << f;
            if (f < c.period) {
                ASSERT_FALSE(o->x == x0 && o->y == y0 && o->state == c.startState) << f;
            }
        }
        EXPECT_EQ(o->x, x0);
        EXPECT_EQ(o->y, y0);
        EXPECT_EQ(o->state, c.startState);
        // And round again.
        run(o, c.period);
        EXPECT_EQ(o->x, x0);
        EXPECT_EQ(o->y, y0);
        end();
        begin(4000.0f, 2000.0f);
    }
}

TEST_F(Crawlers, EdgesThatDoNotMeetExactlyHoldNothing) {
    addTile(Tile::Block, 5, 5);
    ObjectStage::addPlain(620, 220);  // neither solid nor a crate
    struct Case {
        const char* what;
        float x, y;
    };
    const Case cases[] = {
        {"half a pixel above the tile", 220, 184.5f},
        {"on top of an object that is not solid", 620, 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cEnemyObjectBase* o = crawler(kLeft, c.x, 0, 4);
        ASSERT_TRUE(o);
        o->y = c.y;  // the factory places at whole pixels
        o->rebuildBox();
        // Unheld every frame: left, up, right, down, back on the spot it started from.
        const int32_t states[] = {8, 6, 2, 4, 8, 6, 2, 4};
        for (int32_t s : states) {
            ObjectStage::interact(o);
            EXPECT_EQ(o->state, s);
        }
        EXPECT_EQ(o->x, c.x);
        EXPECT_EQ(o->y, c.y);
        o->removed = 1;
        cullObjects();
    }
}

TEST_F(Crawlers, StateZeroRunsRightAndStaysAgainstTheFirstWall) {
    addRow(Tile::Block, 5, 5, 5);
    addRow(Tile::Block, 5, 5, 6);  // a wall 200..240 wide, 200..280 high
    cEnemyObjectBase* o = crawler(kRight, 175, 240, 0, 2.0f);
    ASSERT_TRUE(o);
    run(o, 5);
    EXPECT_EQ(o->x, 185.0f);
    for (int f = 0; f < 30; ++f) {
        ObjectStage::interact(o);
        EXPECT_EQ(o->x, 185.0f);
        EXPECT_EQ(o->y, 240.0f);
        EXPECT_EQ(o->state, 0);
    }
}

TEST_F(Crawlers, AStunnedCrawlerStandsStill300FramesWhileItsTurnsGoOn) {
    cEnemyObjectBase* o = crawler(kLeft, 600, 600, 4);
    ASSERT_TRUE(o);
    ObjectStage::addStunShot(600, 625);
    ObjectStage::interact(o);  // moves, then the shot 25 px away stuns it
    ASSERT_EQ(o->stunned, 1);
    EXPECT_EQ(o->x, 599.0f);
    EXPECT_EQ(o->state, 8);
    const int32_t turns[] = {6, 2, 4, 8};
    for (int f = 0; f < 300; ++f) {
        ObjectStage::interact(o);
        ASSERT_EQ(o->x, 599.0f) << f;
        ASSERT_EQ(o->y, 600.0f) << f;
        ASSERT_EQ(o->state, turns[f % 4]) << f;
        ASSERT_EQ(o->stunned, f < 299 ? 1 : 0) << f;
    }
    ObjectStage::interact(o);
    EXPECT_EQ(o->y, 599.0f);  // up again
    EXPECT_EQ(o->state, 6);
}

TEST_F(Crawlers, PicturesSpinByTheSpeedAndBlinkWhileStunned) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5}));
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    struct Case {
        int code;
        float vx;
        int32_t angleBefore;
        uint8_t stunned;
        int32_t stunCounter;
        float srcX;
        int32_t wantAngle;
        uint32_t colour;
    };
    const Case cases[] = {
        {kLeft, 1.0f, 1000, 0, 0, 280, 700, 0xFFFFFFFFu},
        {kLeft, 2.0f, 0, 0, 0, 280, -600, 0xFFFFFFFFu},
        {kRight, 1.0f, 1000, 0, 0, 320, 1300, 0xFFFFFFFFu},
        {kRight, 2.0f, 65400, 0, 0, 320, 464, 0xFFFFFFFFu},
        // Spinning on while stunned, dimmed on the even frames.
        {kLeft, 1.0f, 1000, 1, 4, 280, 700, 0x8CFFFFFFu},
        {kRight, 1.0f, 1000, 1, 5, 320, 1300, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " speed " << c.vx << " angle " << c.angleBefore);
        cEnemyObjectBase* o = crawler(c.code, 400, 300, 4, c.vx);
        ASSERT_TRUE(o);
        o->angle = c.angleBefore;
        o->stunned = c.stunned;
        o->stunCounter = c.stunCounter;
        KitTest::ClearQuadRecords();
        o->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(o->angle, c.wantAngle);
        EXPECT_EQ(quads[0].angle, static_cast<int32_t>(static_cast<uint32_t>(c.wantAngle) & 0xFFFFu));
        EXPECT_TRUE(quads[0].rotated);
        EXPECT_EQ(quads[0].src, (RectF{c.srcX, 80.0f, 40.0f, 40.0f}));
        EXPECT_EQ(quads[0].dst, (RectF{280.0f, 230.0f, 40.0f, 40.0f}));
        EXPECT_EQ(quads[0].offX, 0.0f);
        EXPECT_EQ(quads[0].offY, 0.0f);
        EXPECT_EQ(quads[0].argb, c.colour);
        EXPECT_EQ(quads[0].z, 32767.0f);
        EXPECT_EQ(quads[0].batch, spriteSlotTable[5].sprite);
        o->removed = 1;
    }
    // Hours of spinning keep the angle within one turn, in step with the sum.
    cEnemyObjectBase* o = crawler(kLeft, 400, 300, 4, 2.0f);
    ASSERT_TRUE(o);
    for (int i = 0; i < 1000; ++i) o->draw();
    EXPECT_EQ(o->angle, (65536 * 10 - 600 * 1000) - 65536);
    device.stop();
}

// Each drawn frame the angle is the old angle minus (left) or plus (right) 300 per pixel of speed,
// truncated toward zero: a speed whose spin is not whole loses the fraction in both senses, also
// across whole turns.
TEST_F(Crawlers, TheSpinTruncatesTowardZeroInBothSenses) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5}));
    struct Case {
        int code;
        float vx;
        int32_t angleBefore;
        int draws;
        int32_t wantTurn;  // the angle wanted, within one turn (0 to 65535)
    };
    const Case cases[] = {
        {kLeft, 0.123f, 0, 10, 65536 - 360},  // 36.9 a frame: -36, -72, ..., -360
        {kRight, 0.123f, 0, 10, 360},
        {kLeft, 0.123f, -65500, 3, 65536 - 72},  // -65536 (a whole turn), then -36, -72
        {kLeft, 2.5f, 0, 4, 65536 - 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " speed " << c.vx << " from " << c.angleBefore);
        cEnemyObjectBase* o = crawler(c.code, 400, 300, 4, c.vx);
        ASSERT_TRUE(o);
        o->angle = c.angleBefore;
        for (int i = 0; i < c.draws; ++i) o->draw();
        EXPECT_GT(o->angle, -65536);
        EXPECT_LT(o->angle, 65536);
        EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(o->angle) & 0xFFFFu), c.wantTurn);
        o->removed = 1;
    }
    device.stop();
}

TEST_F(Crawlers, OddMapValuesNeverCrash) {
    const float speeds[] = {0.0f, -3.0f, 0.5f, 1e30f, -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int32_t states[] = {0, 1, 2, 4, 6, 8, -1, INT32_MIN, INT32_MAX};
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({5}));
    addRow(Tile::Block, 0, 20, 10);
    for (int code : {kLeft, kRight})
        for (float v : speeds)
            for (int32_t s : states) add(code, 400.0f, 385.0f, s, v, s);
    ObjectStage::runPasses(300);
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
        EXPECT_GT(o->angle, -65536);
        EXPECT_LT(o->angle, 65536);
    }
    device.stop();
}
