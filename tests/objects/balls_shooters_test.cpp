// The thrown balls, the fireball and its spawner, the straight flier and its spawner: lifetimes
// and the pass that counts them, bursting on the stun shot, the spawners' periods and places, and
// a long stay beside a spawner.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/game_rand.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/object_manager.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;
using ObjectStage::add;
using ObjectStage::callsFor;

namespace {

// Steps thrown balls, fireballs, straight fliers and their two spawners and checks what a set
// number of steps leaves behind. Tests create an object by its code through add, whose last three
// arguments become its state, vx and param, then call move or interact directly, so the number of
// calls stands for frames. Which call matters differs by kind: balls age in interact, fireballs in
// move, and fliers both fly and spend their stun in interact. The last test steps the whole list
// instead.
constexpr int kBurst = 6;

class Projectiles : public ObjectStage::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        GameRand::Reset();
    }
};

// The objects of the list from index `from` on.
std::vector<cEnemyObjectBase*> objectsFrom(size_t from) {
    auto& list = cObjectManager::stageObjects;
    // Clamping the index to the list's size keeps the start iterator in range, so an index past
    // the end gives an empty vector.
    return std::vector<cEnemyObjectBase*>(list.begin() + static_cast<long>(std::min(from, list.size())), list.end());
}

}  // namespace

TEST_F(Projectiles, EachBallAgesInItsInteractionStepAndEndsAfterItsLife) {
    struct Case {
        const char* name;
        int code;
        int life;
    };
    // life counts the steps a ball survives: the rolling one is still there after 1200
    // interactions and goes in the 1201st. The fireball's 240 is counted differently, its 240th
    // move being the one that removes it.
    for (const Case& c : {Case{"rolling", 48, 1200}, Case{"lobbed", 49, 1200}, Case{"bouncing", 53, 3600}}) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* b = add(c.code, 400.0f, 100.0f, 0, 1.0f, 0);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->harmful, 1);
        for (int f = 0; f < 50; ++f) ObjectStage::move(b);
        EXPECT_EQ(b->timer, 0);  // movement does not age it
        b->onScreen = 0;         // far from the view or not, it ages
        for (int f = 0; f < c.life; ++f) ObjectStage::interact(b);
        EXPECT_EQ(b->removed, 0);
        ObjectStage::interact(b);
        EXPECT_EQ(b->removed, 1);
    }
    // The fireball ages in its movement: 240 moves.
    cEnemyObjectBase* fire = add(36, 400.0f, 400.0f, 0, 1.0f, 0);
    ASSERT_TRUE(fire);
    for (int f = 0; f < 100; ++f) ObjectStage::interact(fire);
    for (int f = 0; f < 239; ++f) ObjectStage::move(fire);
    EXPECT_EQ(fire->removed, 0);
    ObjectStage::move(fire);
    EXPECT_EQ(fire->removed, 1);
}

TEST_F(Projectiles, AStunnedBallBurstsInItsNextMovement) {
    for (int code : {48, 49, 53}) {
        SCOPED_TRACE(code);
        // A fresh stage for each code drops the burst effect of the previous ball, so the count
        // below is 1 again.
        end();
        begin();
        cEnemyObjectBase* b = add(code, 400.0f, 300.0f, 0, 2.0f, 0);
        ASSERT_TRUE(b);
        ObjectStage::addStunShot(410.0f, 300.0f);
        ObjectStage::interact(b);
        EXPECT_EQ(b->stunned, 1);
        EXPECT_EQ(b->removed, 0);  // stunned: a harmless platform until it moves
        ObjectStage::move(b);
        EXPECT_EQ(b->removed, 1);
        EXPECT_EQ(countEffects(kBurst), 1);
    }
}

TEST_F(Projectiles, TheLobbedBallRisesSlowsTurnsAndFallsThroughTiles) {
    addRow(Tile::Block, 0, 31, 5);  // tiles across its way, which it passes
    cEnemyObjectBase* b = add(49, 400.0f, 300.0f, 0, 3.0f, 0);
    ASSERT_TRUE(b);
    float top = b->y;
    int topFrame = 0;
    // The speed drops by 0.03 a frame from 3.0, so 100 frames rise 100 * (3.0 + 0.03) / 2 = 151.5
    // px. The other 150 frames are enough to fall that far again.
    for (int f = 1; f <= 250; ++f) {
        ObjectStage::stepObject(b);
        if (b->y < top) {
            top = b->y;
            topFrame = f;
        }
    }
    EXPECT_NEAR(topFrame, 100, 1);
    EXPECT_NEAR(top, 300.0f - 151.5f, 1.0f);  // 3.0 + 2.97 + ... + 0.03
    EXPECT_GT(b->y, 300.0f);                  // fallen past its start
}

TEST_F(Projectiles, FireBallsTurnByTheirStateAndTheAngleStaysWithinOneTurn) {
    struct Case {
        int32_t direction, turn, wantAfter240;
    };
    // The turn is added once per move, the 240th included: 60000 + 240 * 1000 = 300000 wraps to
    // 37856, and -24000 wraps to 41536. In the last case a plain signed sum would overflow; its -1
    // asks for the range check alone.
    const Case cases[] = {{0, 100, 24000}, {0, 0, 0}, {60000, 1000, (60000 + 240000) % 65536},
                          {0, -100, 65536 - 24000}, {INT_MAX, INT_MAX, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " turning " << c.turn);
        cEnemyObjectBase* fire = add(36, 400.0f, 400.0f, c.turn, 2.0f, c.direction);
        ASSERT_TRUE(fire);
        float x = 400.0f, y = 400.0f;
        int32_t a = c.direction;
        ObjectStage::move(fire);
        x += LunaAngle::Cos(a) * 2.0f;
        y += LunaAngle::Sin(a) * 2.0f;
        EXPECT_EQ(fire->x, x);  // along the direction before the turn
        EXPECT_EQ(fire->y, y);
        for (int f = 1; f < 240; ++f) ObjectStage::move(fire);
        EXPECT_GE(fire->param, 0);
        EXPECT_LT(fire->param, 65536);
        if (c.wantAfter240 >= 0) {
            EXPECT_EQ(fire->param, c.wantAfter240);
        }
        EXPECT_EQ(fire->removed, 1);
    }
}

TEST_F(Projectiles, TheFireSpawnerSendsEightFireballsTenFramesApartEvery181Frames) {
    ObjectStage::spyOnCode(36);
    cEnemyObjectBase* maker = add(37, 400.0f, 400.0f, 100, 3.0f, 16384);
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->harmful, 0);
    std::vector<int> sent;
    // 311 frames take in the second volley, which repeats the first 181 frames later (50 + 181 =
    // 231, 120 + 181 = 301), and ten more, in which a ninth fireball would show up.
    for (int f = 1; f <= 181 + 130; ++f) {
        const size_t before = callsFor(36).size();
        ObjectStage::move(maker);
        if (callsFor(36).size() > before) sent.push_back(f);
    }
    const std::vector<int> want = {50, 60, 70, 80, 90, 100, 110, 120, 231, 241, 251, 261, 271, 281, 291, 301};
    EXPECT_EQ(sent, want);
    const ObjectStage::FactoryCall& call = callsFor(36).front();
    EXPECT_EQ(call.x, 400.0f);
    EXPECT_EQ(call.y, 400.0f);
    EXPECT_EQ(call.state, 100);
    EXPECT_EQ(call.vx, 3.0f);
    EXPECT_EQ(call.param, 16384);
}

TEST_F(Projectiles, AStunnedStraightFlierHangs20FramesThenFliesOn) {
    cEnemyObjectBase* g = add(73, 400.0f, 300.0f, 0, 2.0f, 0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->angle, 0);
    ObjectStage::interact(g);
    EXPECT_EQ(g->x, 402.0f);
    ObjectStage::addStunShot(g->x, g->y);
    ObjectStage::interact(g);  // moves, then the shot stuns it
    EXPECT_EQ(g->stunned, 1);
    const float hung = g->x;
    // The frame of the hit is not one of the 20. The frame that ends the stun does not move the
    // flier either, so the one after it leaves the flier just 2 px further on.
    for (int f = 0; f < 19; ++f) ObjectStage::interact(g);
    EXPECT_EQ(g->x, hung);
    EXPECT_EQ(g->stunned, 1);
    ObjectStage::interact(g);  // the 20th frame ends the stun
    EXPECT_EQ(g->stunned, 0);
    ObjectStage::interact(g);
    EXPECT_EQ(g->x, hung + 2.0f);
}

TEST_F(Projectiles, TheFlierSpawnerPlacesEachFlierBehindItAtARandomHeight) {
    struct Case {
        int32_t period;
        int frames;
        int wantChildren;
    };
    // 20 frames at period 5 give 4 fliers. Zero and negative periods act like 1, a flier a frame,
    // and period 200 has sent none after 199 frames.
    for (const Case c : {Case{5, 20, 4}, Case{1, 7, 7}, Case{0, 7, 7}, Case{-3, 3, 3}, Case{200, 199, 0}}) {
        SCOPED_TRACE(c.period);
        end();
        begin();
        cEnemyObjectBase* maker = add(74, 600.0f, 700.0f, c.period, 1.5f, 32768);  // flying left
        ASSERT_TRUE(maker);
        const size_t first = cObjectManager::stageObjects.size();
        GameRand::Reset();
        std::vector<int> heights;
        // Predicts the heights from the sequence the spawner will use: one number per flier, 0 to
        // 399 px above it. An extra draw in the spawner would break the match.
        for (int i = 0; i < c.wantChildren; ++i) heights.push_back(GameRand::Next() % 400);
        GameRand::Reset();
        for (int f = 0; f < c.frames; ++f) ObjectStage::interact(maker);
        const std::vector<cEnemyObjectBase*> children = objectsFrom(first);
        ASSERT_EQ(static_cast<int>(children.size()), c.wantChildren);
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(children[i]->x, 640.0f);  // 40 px behind it: to its right
            EXPECT_EQ(children[i]->y, 700.0f - static_cast<float>(heights[i]));
            EXPECT_EQ(children[i]->angle, 32768);
            EXPECT_EQ(children[i]->vx, 1.5f);
        }
    }
}

TEST_F(Projectiles, AFlierFarOutsideTheMapAndHeadingAwayIsRemoved) {
    // The stage is 1280 by 960; the flier 32 by 40.
    struct Case {
        const char* name;
        float x, y;
        int32_t angle;
        bool removed;
    };
    // Being out is not enough: the angle must also fail to bring the flier back. At 1300 it is 20
    // px out, less than its width of 32, and stays; at 1330 it is 50 px out and goes, unless it
    // faces 32768, half a turn round.
    const Case cases[] = {
        {"inside", 600.0f, 400.0f, 0, false},
        {"just past the right edge", 1300.0f, 400.0f, 0, false},
        {"past the right edge by more than its width", 1330.0f, 400.0f, 0, true},
        {"as far right, but flying back in", 1330.0f, 400.0f, 32768, false},
        {"far left, flying left", -200.0f, 400.0f, 32768, true},
        {"far above, flying level", 600.0f, -200.0f, 0, true},
        {"far above, flying down into the map", 600.0f, -200.0f, 16384, false},
        {"far below, flying down", 600.0f, 1100.0f, 16384, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase* g = add(73, c.x, c.y, 0, 1.0f, c.angle);
        ASSERT_TRUE(g);
        ObjectStage::interact(g);
        EXPECT_EQ(g->removed, c.removed ? 1 : 0);
    }
}

TEST_F(Projectiles, TenMinutesBesideASpawnerOfPeriodOneKeepTheListBounded) {
    add(74, 200.0f, 600.0f, 1, 4.0f, 0);  // a flier every frame, flying right
    size_t most = 0;
    for (int f = 0; f < 36000; ++f) {
        cullObjects();
        interactObjects();
        // Measured after the interactions, when the frame's new flier is in the list. Fliers start
        // at x 160 and cover 4 px a frame, so passing 1280 + 32 takes (1312 - 160) / 4 = 288
        // frames, which lies between the two bounds below.
        most = std::max(most, cObjectManager::stageObjects.size());
    }
    // A flier crosses the rest of the map in about 300 frames and is then removed.
    EXPECT_LT(most, 400u);
    EXPECT_GT(cObjectManager::stageObjects.size(), 250u);
}

// Fliers of speed 0 never leave the map: a spawner of period 0 or 1 stops sending them once 256
// of its own are alive, and sends again when one is gone; a second spawner has a bound of its own.
TEST_F(Projectiles, ASpawnerOfStillFliersStopsAt256OfItsOwn) {
    for (int period : {0, 1}) {
        SCOPED_TRACE(period);
        cObjectManager::deleteStageLists();
        cObjectManager::flushDeferredDeletes();
        add(74, 200.0f, 600.0f, period, 0.0f, 0);
        const auto fliers = [] {
            size_t n = 0;
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->harmful == 1 && o->removed == 0;  // the spawners do not hurt
            return n;
        };
        for (int f = 0; f < 1000; ++f) {
            cullObjects();
            interactObjects();
        }
        EXPECT_EQ(fliers(), 256u);
        EXPECT_EQ(cObjectManager::stageObjects.size(), 257u);
        // One shot down makes room for one more.
        cObjectManager::stageObjects[1]->removed = 1;
        cullObjects();
        interactObjects();
        EXPECT_EQ(fliers(), 256u);
        // A second spawner's fliers are counted apart.
        add(74, 900.0f, 600.0f, period, 0.0f, 0);
        for (int f = 0; f < 400; ++f) {
            cullObjects();
            interactObjects();
        }
        EXPECT_EQ(fliers(), 512u);
    }
}
