// The one-way gates and the belts: an upright gate walked into from either side (held back or
// let through, standing still inside it, a hyper dash against it), a lying gate met from above
// and from below, the hit box each gate rewrites from the working centre in the interaction pass
// (a ducking player's top included), a belt carrying a standing player but not a crate resting
// on it, two belts on one edge both moving the player, the belt that waits for the player to step
// off once, and the pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/key_config.h"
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

constexpr int kGateH = 33;
constexpr int kGateV = 34;
constexpr int kBelt = 32;
constexpr int kCrate = 30;

// The leaves swing out 1000 a frame while the gate is open and back while it is closed.
bool swinging(const cEnemyObjectBase* g) { return g->angle > 0; }

class Gates : public ObjectStage::StageTest {
protected:
    Gates() : StageTest(2000.0f, 2000.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        addRow(Tile::Block, 0, 40, 12);  // floor top at 480
        setButtons(0, 0);
    }

    static float hw() { return static_cast<float>(K::halfWidth); }
    static float hh() { return static_cast<float>(K::halfHeight); }

    // One stage frame as the in-game scene runs it, with `buttons` down.
    static void frame(uint16_t buttons) { stageFrame(buttons); }

    // An upright gate standing on the floor, its box 580..620 by 400..480.
    static cEnemyObjectBase* uprightGate(int state) {
        cEnemyObjectBase* g = add(kGateH, 600.0f, 420.0f, state);
        EXPECT_NE(g, nullptr);
        EXPECT_EQ(g->boxLeft, 580.0f);
        EXPECT_EQ(g->boxTop, 400.0f);
        return g;
    }
};

}  // namespace

TEST_F(Gates, AnUprightGateLetsThePlayerWalkThroughOnlyTheWayItOpens) {
    struct Case {
        const char* name;
        int state;
        float dir;    // +1 walking right, -1 walking left
        bool passes;
    };
    const Case cases[] = {
        {"passing left through a left gate", 4, -1.0f, true},
        {"walking right into a left gate", 4, 1.0f, false},
        {"passing right through a right gate", 6, 1.0f, true},
        {"walking left into a right gate", 6, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(2000.0f, 2000.0f);
        addRow(Tile::Block, 0, 40, 12);
        cEnemyObjectBase* g = uprightGate(c.state);
        standOn(600.0f - c.dir * 100.0f, 12);
        const uint16_t walk = c.dir > 0 ? Button::RIGHT : Button::LEFT;
        bool opened = false;
        int maxAngle = 0;
        for (int f = 0; f < 120; ++f) {
            frame(walk);
            opened = opened || swinging(g);
            maxAngle = std::max(maxAngle, g->angle);
            if (!c.passes) {
                // Held back flush with the near side, every frame.
                if (c.dir > 0) ASSERT_LE(K::x, g->boxLeft - hw()) << "frame " << f;
                else ASSERT_GE(K::x, g->boxRight + hw()) << "frame " << f;
            }
        }
        EXPECT_EQ(opened, c.passes);
        if (c.passes) {
            EXPECT_EQ(maxAngle, 12000);
            EXPECT_TRUE(c.dir > 0 ? K::x - hw() >= g->boxRight : K::x + hw() <= g->boxLeft);
            // Left behind: closed, the leaves swung back.
            EXPECT_EQ(g->angle, 0);
        } else {
            EXPECT_EQ(K::x, c.dir > 0 ? g->boxLeft - hw() : g->boxRight + hw());
            EXPECT_EQ(g->angle, 0);
        }
    }
}

TEST_F(Gates, TurningBackInsideKeepsTheGateOpenUntilThePlayerHasLeftIt) {
    cEnemyObjectBase* g = uprightGate(6);
    standOn(540.0f, 12);
    while (K::x < 600.0f) frame(Button::RIGHT);
    ASSERT_GT(g->angle, 0);
    // Back out to the left, the blocked way: the open gate lets it go, swinging on open while
    // the player is inside.
    int last = g->angle;
    for (int f = 0; f < 120 && K::x + hw() > g->boxLeft; ++f) {
        frame(Button::LEFT);
        if (K::x + hw() > g->boxLeft) {
            ASSERT_TRUE(g->angle > last || g->angle == 12000) << "frame " << f;
        }
        last = g->angle;
    }
    EXPECT_LE(K::x + hw(), g->boxLeft);
    for (int f = 0; f < 30; ++f) frame(0);
    EXPECT_EQ(g->angle, 0);
}

TEST_F(Gates, UnitCasesOfTheUprightGate) {
    struct Case {
        const char* name;
        int state;
        float px, vx;
        bool hyperDash;
        float nextX;  // after the gate
        uint8_t open;
        float vxAfter;
    };
    const float l = 580.0f - 15.0f, r = 620.0f + 15.0f;
    const Case cases[] = {
        {"standing still inside a left gate: out on the left", 4, 600.0f, 0.0f, false, l, 0, 0.0f},
        {"standing still inside a right gate: out on the right", 6, 600.0f, 0.0f, false, r, 0, 0.0f},
        {"hyper dash into a left gate the blocked way springs back", 4, 570.0f, 13.0f, true, l, 0, -10.4f},
        {"hyper dash through a right gate opens it and springs back", 6, 570.0f, 13.0f, true, 570.0f, 1, -10.4f},
        {"a gate of another state lets the player be", 5, 600.0f, 1.0f, false, 600.0f, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(2000.0f, 2000.0f);
        cEnemyObjectBase* g = uprightGate(c.state);
        K::setPosition(c.px, 450.0f);
        K::vx = c.vx;
        if (c.hyperDash) {
            K::currentTool = 6;
            K::hyperDash = 1;
            K::toolBusy = K::toolLock = 1;
            K::pose = 20;
        }
        ObjectStage::interact(g);
        EXPECT_EQ(K::nextX, c.nextX);
        EXPECT_EQ(K::hitLeft, c.nextX - hw());
        EXPECT_EQ(g->angle, c.open ? 1000 : 0);
        EXPECT_FLOAT_EQ(K::vx, c.vxAfter);
        EXPECT_EQ(K::hyperDash, 0);
    }
    // With the hyper dash shoes selected but no dash running, walking into it only holds back.
    end();
    begin(2000.0f, 2000.0f);
    cEnemyObjectBase* g = uprightGate(4);
    K::setPosition(570.0f, 450.0f);
    K::vx = 2.0f;
    K::currentTool = 6;
    ObjectStage::interact(g);
    EXPECT_EQ(K::nextX, l);
    EXPECT_EQ(K::vx, 2.0f);
    EXPECT_EQ(K::vy, 0.0f);
}

TEST_F(Gates, ThePlayerStandsOnAnUprightGatesTop) {
    cEnemyObjectBase* g = uprightGate(4);
    K::setPosition(600.0f, 300.0f);
    K::pose = 6;
    for (int f = 0; f < 60; ++f) frame(0);
    EXPECT_EQ(K::y, g->boxTop - hh());
    EXPECT_EQ(K::onGround, 1);
    EXPECT_EQ(K::pose, 0);
    EXPECT_EQ(g->angle, 0);
}

TEST_F(Gates, ALyingGateIsPassedOneWayAndIsAFloorOrACeilingTheOther) {
    struct Case {
        const char* name;
        int state;
        bool fromAbove;
        float endY;      // where the player comes to rest
        bool opened;
    };
    // The gate's box: 560..640 by 380..420; the floor's top at 480, 60 px below the gate.
    const Case cases[] = {
        {"dropping onto a down gate falls through", 2, true, 450.0f, true},
        {"dropping onto an up gate stands on it", 8, true, 350.0f, false},
        {"jumping into a down gate from below hits a ceiling", 2, false, 450.0f, false},
        {"jumping into an up gate from below goes through and lands on it", 8, false, 350.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(2000.0f, 2000.0f);
        addRow(Tile::Block, 0, 40, 12);
        setButtons(0, 0);
        cEnemyObjectBase* g = add(kGateV, 580.0f, 400.0f, c.state);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->boxLeft, 560.0f);
        ASSERT_EQ(g->boxTop, 380.0f);
        bool opened = false;
        float highest = 1e9f;
        if (c.fromAbove) {
            K::setPosition(600.0f, 250.0f);
            K::pose = 6;
            for (int f = 0; f < 60; ++f) {
                frame(0);
                opened = opened || swinging(g);
            }
        } else {
            standOn(600.0f, 12);
            for (int f = 0; f < 90; ++f) {
                frame(f < 14 ? Button::JUMP : 0);
                opened = opened || swinging(g);
                highest = std::min(highest, K::y);
            }
            // A ceiling holds the head at the gate's bottom; passing, the feet clear its top.
            if (c.state == 2) {
                EXPECT_EQ(highest, g->boxBottom + hh());
            } else {
                EXPECT_LT(highest + hh(), g->boxTop);
            }
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(K::y, c.endY);
        EXPECT_EQ(K::onGround, 1);
        EXPECT_EQ(g->angle, 0);
    }
}

TEST_F(Gates, EachGateRewritesTheHitBoxFromTheWorkingCentreDroppingTheDuckingTop) {
    // A ducking player well away from both gates, and a belt under the player before the
    // gates in the list: the belt moves the working centre without touching the box.
    end();
    begin(2000.0f, 2000.0f);
    cEnemyObjectBase* belt = add(kBelt, 200.0f, 500.0f, 0, 2.0f, 0);
    add(kGateH, 1500.0f, 420.0f, 4);
    add(kGateV, 1500.0f, 200.0f, 8);
    K::setPosition(200.0f, 450.0f);
    K::pose = K::prevPose = 18;
    K::rebuildBox();
    ASSERT_EQ(K::hitTop, K::nextY - 2.0f);
    ASSERT_EQ(K::hitBottom, belt->boxTop);
    interactObjects();
    EXPECT_EQ(K::nextX, 202.0f);
    // After the gates, in the same pass: left and right from the moved centre, the top a full
    // half height above it although the player ducks.
    EXPECT_EQ(K::hitLeft, 202.0f - hw());
    EXPECT_EQ(K::hitRight, 202.0f + hw());
    EXPECT_EQ(K::hitTop, K::nextY - hh());
    EXPECT_EQ(K::hitBottom, K::nextY + hh());
    // The commit brings the ducking top back.
    K::commitPosition();
    EXPECT_EQ(K::hitTop, K::y - 2.0f);
}

TEST_F(Gates, ABeltCarriesAPlayerStandingOnItButNotACrateRestingOnIt) {
    end();
    begin(2000.0f, 2000.0f);
    // Floor top at 480 with four belts in its row, cells 560..720, moving right.
    addRow(Tile::Block, 0, 13, 12);
    addRow(Tile::Block, 18, 40, 12);
    cEnemyObjectBase* belts[4];
    for (int i = 0; i < 4; ++i) {
        belts[i] = add(kBelt, 580.0f + 40.0f * i, 500.0f, 0, 1.5f, 0);
        ASSERT_NE(belts[i], nullptr);
        ASSERT_EQ(belts[i]->solid, 1);
        ASSERT_EQ(belts[i]->boxTop, 480.0f);
    }
    cEnemyObjectBase* crate = add(kCrate, 660.0f, 420.0f);  // centre (680, 440), on the last two belts
    ASSERT_NE(crate, nullptr);
    standOn(570.0f, 12);
    setButtons(0, 0);
    frame(0);
    ASSERT_EQ(crate->y, 440.0f);
    EXPECT_EQ(K::x, 571.5f);
    EXPECT_EQ(K::y, 450.0f);
    EXPECT_EQ(K::vx, 0.0f) << "moved, not sped up";
    // Carried along at 1.5 a frame; the crate in its way neither stops it nor moves.
    for (int f = 0; f < 200; ++f) frame(0);
    EXPECT_EQ(K::y, 450.0f);
    EXPECT_GT(K::x, 720.0f);
    EXPECT_LE(K::x, 720.0f + 20.0f + 1.5f);
    EXPECT_EQ(crate->x, 680.0f);
    EXPECT_EQ(crate->y, 440.0f);
    // Off the belts it stands still.
    const float x = K::x;
    for (int f = 0; f < 10; ++f) frame(0);
    EXPECT_EQ(K::x, x);
}

TEST_F(Gates, APlayerOnTheCommonEdgeOfTwoBeltsIsMovedByBoth) {
    struct Case {
        const char* name;
        float px;
        float moved;
    };
    // Belts centred at 580 and 620 (common edge at 600), each 1.5 a frame.
    const Case cases[] = {
        {"on the common edge", 600.0f, 3.0f},
        {"just short of it", 599.5f, 1.5f},
        {"in the middle of one belt", 620.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(2000.0f, 2000.0f);
        cEnemyObjectBase* a = add(kBelt, 580.0f, 500.0f, 0, 1.5f, 0);
        add(kBelt, 620.0f, 500.0f, 0, 1.5f, 0);
        K::setPosition(c.px, a->boxTop - hh());
        ObjectStage::interact(cObjectManager::stageObjects[0]);
        ObjectStage::interact(cObjectManager::stageObjects[1]);
        EXPECT_EQ(K::nextX, c.px + c.moved);
    }
}

TEST_F(Gates, ABeltWithAThirdValueWaitsUntilThePlayerHasOnceStoodOffIt) {
    cEnemyObjectBase* b = add(kBelt, 580.0f, 500.0f, 0, -2.0f, 1);
    K::setPosition(580.0f, b->boxTop - hh());
    for (int f = 0; f < 5; ++f) ObjectStage::interact(b);
    EXPECT_EQ(K::nextX, 580.0f);
    EXPECT_EQ(b->param, 1);
    // One frame off it (feet half a pixel above), then back on.
    K::setPosition(580.0f, b->boxTop - hh() - 0.5f);
    ObjectStage::interact(b);
    EXPECT_EQ(b->param, 0);
    EXPECT_EQ(K::nextX, 580.0f);
    K::setPosition(580.0f, b->boxTop - hh());
    ObjectStage::interact(b);
    EXPECT_EQ(K::nextX, 578.0f);
    // Standing beyond 20 px of its centre, on its box but not over it, moves nothing.
    K::setPosition(601.0f, b->boxTop - hh());
    ObjectStage::interact(b);
    EXPECT_EQ(K::nextX, 601.0f);
}

TEST_F(Gates, PicturesOfTheLeavesAndTheBelts) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({4, 6}));
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    struct Leaf {
        float sx, sy, sw, sh;
        float dx, dy, dw, dh;  // relative to the centre on screen, before the spread
        float spreadX, spreadY;
        int turn;  // +1: the swing angle, -1: its negative
    };
    struct Case {
        const char* name;
        int code, state;
        Leaf first, second;
    };
    // Drawn at their 8th draw (leaf frame 1) with the leaves 5000 open (spread 5 px).
    const Case cases[] = {
        {"upright, right", kGateH, 6, {619, 360, 19, 40, -10, -40, 19, 40, 0, -5, -1}, {619, 400, 19, 40, -10, 0, 19, 40, 0, 5, 1}},
        {"upright, left", kGateH, 4, {619, 440, 19, 40, -10, -40, 19, 40, 0, -5, 1}, {619, 480, 19, 40, -10, 0, 19, 40, 0, 5, -1}},
        {"lying, down", kGateV, 2, {680, 379, 40, 19, -40, -10, 40, 19, -5, 0, 1}, {720, 379, 40, 19, 0, -10, 40, 19, 5, 0, -1}},
        {"lying, up", kGateV, 8, {680, 436, 40, 19, -40, -10, 40, 19, -5, 0, -1}, {720, 436, 40, 19, 0, -10, 40, 19, 5, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* g = add(c.code, 400.0f, 300.0f, c.state);
        g->angle = 5000;
        g->timer = 7;
        KitTest::ClearQuadRecords();
        g->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 2u);
        const Leaf* leaves[] = {&c.first, &c.second};
        for (int i = 0; i < 2; ++i) {
            const Leaf& l = *leaves[i];
            const auto& q = quads[static_cast<size_t>(i)];
            EXPECT_EQ(q.src.x, l.sx);
            EXPECT_EQ(q.src.y, l.sy);
            EXPECT_EQ(q.src.w, l.sw);
            EXPECT_EQ(q.src.h, l.sh);
            EXPECT_EQ(q.dst.x, g->x - 100.0f + l.dx + l.spreadX);
            EXPECT_EQ(q.dst.y, g->y - 50.0f + l.dy + l.spreadY);
            EXPECT_EQ(q.dst.w, l.dw);
            EXPECT_EQ(q.dst.h, l.dh);
            EXPECT_TRUE(q.rotated);
            EXPECT_EQ(q.angle & 0xFFFF, (l.turn * 5000) & 0xFFFF);
            EXPECT_EQ(q.offX, 0.0f);
            EXPECT_EQ(q.z, 32767.0f);
            EXPECT_EQ(q.argb, 0xFFFFFFFFu);
        }
        // The leaf animation runs through three frames of eight draws.
        g->timer = 23;
        g->draw();
        EXPECT_EQ(g->timer, 0);
    }
    // A gate of another state draws nothing.
    cEnemyObjectBase* odd = add(kGateH, 400.0f, 300.0f, 5);
    KitTest::ClearQuadRecords();
    odd->draw();
    EXPECT_TRUE(KitTest::QueuedQuads().empty());
    // A belt's cell by the sign of its speed.
    for (float v : {1.0f, 0.0f, -1.0f}) {
        SCOPED_TRACE(v);
        cEnemyObjectBase* b = add(kBelt, 400.0f, 300.0f, 0, v, 0);
        KitTest::ClearQuadRecords();
        b->draw();
        const auto& quads = KitTest::QueuedQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src.x, v >= 0.0f ? 280.0f : 240.0f);
        EXPECT_EQ(quads[0].src.y, 120.0f);
        EXPECT_EQ(quads[0].dst.x, 280.0f);
        EXPECT_EQ(quads[0].dst.y, 230.0f);
        EXPECT_FALSE(quads[0].rotated);
    }
    device.stop();
}
