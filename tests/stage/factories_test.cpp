/*
 * Checks how a code and a position from a map become a placed stage object, boss, event or tile. A
 * test calls createEnemy, createEvent or createMapHitObject and reads the result back from the
 * static lists of cObjectManager, from currentBoss or from static fields of the characters. Small
 * test classes registered with registerEnemyClass and registerBossClass replace the usual ones
 * where a test needs chosen half sizes or has to count live objects. The lists outlive a single
 * test, so the fixture empties them afterwards; tests that expect an empty list or an exact total
 * depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "objects/enemy_base.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/boss_base.h"
#include "story/event_base.h"
#include "story/vexa.h"
#include "story/vimmel.h"

namespace {

// A stage object whose constructor sets the half sizes the test asks for.
float nextHalfWidth = 20.0f;
float nextHalfHeight = 20.0f;
// A maker takes no arguments, so the sizes reach the constructor through the two variables above,
// which must be set before createEnemy runs. They keep their values from test to test, so a test
// that depends on the sizes sets both first.
struct Sized : cEnemyObjectBase {
    Sized() {
        halfWidth = nextHalfWidth;
        halfHeight = nextHalfHeight;
        removed = 1;  // createEnemy writes 0 again
    }
};
cEnemyObjectBase* makeSized() { return new Sized(); }

int bossesAlive = 0;
// Counts live instances, so a first boss deleted on the arrival of a second would leave the count
// at 1 instead of 2.
struct CountedBoss : cBossBase {
    CountedBoss() { ++bossesAlive; }
    ~CountedBoss() override { --bossesAlive; }
};
cBossBase* makeCountedBoss() { return new CountedBoss(); }

class FactoriesTest : public ::testing::Test {
protected:
    void TearDown() override { cObjectManager::deleteAllAtExit(); }
    // Needs a non-empty list. After a call that built nothing this would give the object of an
    // earlier call, so the test for codes without a class compares list sizes instead.
    cEnemyObjectBase* last() { return cObjectManager::stageObjects.back(); }
};

TEST_F(FactoriesTest, PlacementByHalfSizesAndState) {
    struct Case {
        float hw, hh;
        int state;
        float x, y;  // expected centre for a call at (100, 100)
    };
    // A half size of 40 moves the centre by 20 on its axis, a half size of 20 leaves it. With a
    // half width of 0 the state picks the shift: 4 gives x 120, 6 gives x 80. With a half height
    // of 0, 8 gives y 120 and 2 gives y 80. In those rows the other axis stays at 100 even if its
    // half size is 40, as {0, 40, 4} and {40, 0, 2} show.
    const Case cases[] = {
        {20, 20, 0, 100, 100}, {40, 40, 0, 120, 120}, {40, 20, 0, 120, 100}, {20, 40, 0, 100, 120},
        {0, 20, 4, 120, 100},  {0, 20, 6, 80, 100},   {0, 20, 2, 100, 100},  {20, 0, 8, 100, 120},
        {20, 0, 2, 100, 80},   {20, 0, 4, 100, 100},  {40, 0, 2, 100, 80},   {0, 40, 4, 120, 100},
        {0, 0, 6, 80, 100},   {0, 0, 8, 100, 120},
    };
    registerEnemyClass(1, makeSized);
    for (const Case& c : cases) {
        nextHalfWidth = c.hw;
        nextHalfHeight = c.hh;
        createEnemy(1, 100.0f, 100.0f, c.state, 0.0f, 0);
        cEnemyObjectBase* o = last();
        EXPECT_EQ(o->x, c.x) << c.hw << "x" << c.hh << " state " << c.state;
        EXPECT_EQ(o->y, c.y) << c.hw << "x" << c.hh << " state " << c.state;
        // The box has to be built from the shifted centre: for {40, 20} the left edge is 120 - 40
        // = 80, while the unshifted centre would give 60.
        EXPECT_EQ(o->boxLeft, c.x - c.hw);
        EXPECT_EQ(o->boxBottom, c.y + c.hh);
    }
}

TEST_F(FactoriesTest, BlockReadFromTheFileBecomesGridAligned) {
    // File position (100, 100), moved 40 up and left by the loader, then aligned: centre (80, 80).
    registerEnemyClass(1, makeSized);
    nextHalfWidth = nextHalfHeight = 40.0f;
    createEnemy(1, 60.0f, 60.0f, 0, 0.0f, 0);
    EXPECT_EQ(last()->x, 80.0f);
    EXPECT_EQ(last()->y, 80.0f);
}

TEST_F(FactoriesTest, PositionsAreTruncatedTowardZero) {
    registerEnemyClass(1, makeSized);
    nextHalfWidth = nextHalfHeight = 20.0f;
    // Truncating and rounding down differ only below zero: -10.7 becomes -10, not -11. Both half
    // sizes are 20, so no alignment shift is mixed into the result.
    createEnemy(1, 100.9f, -10.7f, 0, 0.0f, 0);
    EXPECT_EQ(last()->x, 100.0f);
    EXPECT_EQ(last()->y, -10.0f);
    // Coordinates of a broken map file stay integers in range.
    createEnemy(1, NAN, 1e30f, 0, 0.0f, 0);
    EXPECT_EQ(last()->x, 0.0f);
    // Compared with a bound, because a float cannot hold the largest 32-bit integer exactly.
    EXPECT_GT(last()->y, 2.0e9f);
    createEnemy(1, -1e30f, 0.0f, 0, 0.0f, 0);
    EXPECT_LT(last()->x, -2.0e9f);
}

TEST_F(FactoriesTest, MapValuesAndCodeSpecificFields) {
    // Code 20 takes the plain path: 33 goes to param and the angle stays 0. The codes in the next
    // loop use the same argument as their angle too.
    createEnemy(20, 100.0f, 100.0f, 6, 1.5f, 33);
    EXPECT_EQ(last()->state, 6);
    EXPECT_EQ(last()->vx, 1.5f);
    EXPECT_EQ(last()->param, 33);
    EXPECT_EQ(last()->removed, 0);
    EXPECT_EQ(last()->angle, 0);

    for (int code : {8, 26, 27, 28, 73, 74}) {
        createEnemy(code, 100.0f, 100.0f, 0, 0.0f, 4096);
        EXPECT_EQ(last()->angle, 4096) << code;
        // A maker called directly returns an object that is in no list, so the test deletes it.
        // Its kind is the one its constructor set; the match shows that createEnemy did not write
        // the code over it.
        cEnemyObjectBase* fresh = enemyMakerFor(code)();
        EXPECT_EQ(last()->kind, fresh->kind) << code << ": the class's own kind is kept";
        delete fresh;
    }
    createEnemy(9, 100.0f, 100.0f, 0, 0.0f, 512);
    EXPECT_EQ(last()->angle, 512);
    EXPECT_EQ(last()->drawVariant, 7);

    // Here the kind does become the code, unlike in the loop further up.
    for (int code : {10, 12, 14, 16}) {
        createEnemy(code, 100.0f, 100.0f, 0, 0.0f, 0);
        EXPECT_EQ(last()->kind, code);
    }
    // Codes 10, 12 and 14 build one class; the kind tells the colours apart.
    EXPECT_EQ(enemyMakerFor(10), enemyMakerFor(12));
    EXPECT_EQ(enemyMakerFor(12), enemyMakerFor(14));
}

TEST_F(FactoriesTest, WallCrawlersAreShiftedBeforeAlignment) {
    // Both axes get 5 added, and the sizes of the class behind these codes cause no further shift.
    for (int code : {75, 76}) {
        createEnemy(code, 100.0f, 100.0f, 0, 0.0f, 0);
        EXPECT_EQ(last()->x, 105.0f) << code;
        EXPECT_EQ(last()->y, 105.0f) << code;
    }
    registerEnemyClass(75, makeSized);
    nextHalfWidth = 40.0f;
    nextHalfHeight = 20.0f;
    createEnemy(75, 100.0f, 100.0f, 0, 0.0f, 0);
    // 100 + 5, then 20 more for the half width of 40, gives 125. The half height of 20 adds
    // nothing, so y ends at 105.
    EXPECT_EQ(last()->x, 125.0f);
    EXPECT_EQ(last()->y, 105.0f);
}

TEST_F(FactoriesTest, EveryStageObjectCodeOfTheTableBuildsOneObjectAndTheOthersNothing) {
    // The codes from 1 to 109 that build nothing. There are 18, and 109 - 18 gives the 91 objects
    // expected below, so giving one of them a class changes both this list and the total.
    const int noClass[] = {11, 13, 15, 17, 18, 19, 35, 38, 39, 43, 44, 45, 46, 47, 69, 93, 94, 97};
    int expected = 0;
    for (int code = 1; code <= 109; ++code) {
        bool has = true;
        for (int n : noClass) has = has && n != code;
        const size_t before = cObjectManager::stageObjects.size();
        createEnemy(code, 200.0f, 200.0f, 0, 0.0f, 0);
        EXPECT_EQ(cObjectManager::stageObjects.size() - before, has ? 1u : 0u) << code;
        expected += has ? 1 : 0;
    }
    EXPECT_EQ(expected, 91);
    // 0 and 110 lie just outside the stage objects, 449 and 456 just outside the bosses 450 to
    // 455. Codes 800 and 999 have a meaning for createEvent, yet createEnemy builds nothing for
    // them.
    for (int code : {0, -1, 110, 300, 449, 456, 800, 999}) {
        createEnemy(code, 200.0f, 200.0f, 0, 0.0f, 0);
    }
    EXPECT_EQ(cObjectManager::stageObjects.size(), 91u);
    EXPECT_EQ(currentBoss, nullptr);
    EXPECT_EQ(cGameScene::bossActive, 0);
}

TEST_F(FactoriesTest, BossesGoToCurrentBossAndIntoNoList) {
    struct Case {
        int code;
        float y;
    };
    // Code 451 alone sits 30 lower: 300.2 is truncated to 300 and becomes 330. Its box top is then
    // 330 - 30 = 300.
    const Case cases[] = {{450, 300}, {451, 330}, {452, 300}, {453, 300}, {454, 300}, {455, 300}};
    for (const Case& c : cases) {
        // Cleared for each case, so that createEnemy has to raise the flag again.
        cGameScene::bossActive = 0;
        createEnemy(c.code, 200.7f, 300.2f, 5, 2.0f, 9);
        ASSERT_NE(currentBoss, nullptr) << c.code;
        EXPECT_EQ(cGameScene::bossActive, 1);
        EXPECT_EQ(currentBoss->x, 200.0f) << c.code;
        EXPECT_EQ(currentBoss->y, c.y) << c.code;
        EXPECT_EQ(currentBoss->state, 0) << "map values are not applied to bosses";
        EXPECT_EQ(currentBoss->boxTop, c.y - 30.0f);
    }
    EXPECT_TRUE(cObjectManager::stageObjects.empty());
}

TEST_F(FactoriesTest, SecondBossCodeOnOneMapBecomesCurrentBossAndTheFirstStaysAlive) {
    registerBossClass(450, makeCountedBoss);
    createEnemy(450, 100.0f, 100.0f, 0, 0.0f, 0);
    cBossBase* first = currentBoss;
    // A mark that is read back after the second call. Together with the count of 2 it shows that
    // the first boss was neither deleted nor reset.
    first->bonusKept = 1;
    createEnemy(450, 300.0f, 100.0f, 0, 0.0f, 0);
    EXPECT_NE(currentBoss, first);
    EXPECT_EQ(currentBoss->x, 300.0f);
    EXPECT_EQ(currentBoss->cutInTimer, 0);
    EXPECT_EQ(bossesAlive, 2);
    EXPECT_EQ(first->bonusKept, 1);
}

TEST_F(FactoriesTest, EventPlacementByTriggerSize) {
    struct Case {
        int code;
        float x, y;  // expected centre for a call at (360, 360)
    };
    // The shift depends on the code and works per axis: 501 moves only y, 503 only x, 510 both and
    // 600 neither. Truncation comes first, so 360.5 ends at 380 and not at 380.5.
    const Case cases[] = {
        {501, 360, 380}, {503, 380, 360}, {510, 380, 380}, {600, 360, 360},
        {700, 380, 380}, {730, 380, 380}, {740, 360, 360}, {761, 360, 360},
    };
    for (const Case& c : cases) {
        createEvent(c.code, 360.5f, 360.5f, 7, 8);
        cEventObjectBase* e = cObjectManager::events.back();
        EXPECT_EQ(e->x, c.x) << c.code;
        EXPECT_EQ(e->y, c.y) << c.code;
        EXPECT_EQ(e->param, 7);
        EXPECT_EQ(e->param2, 8);
        EXPECT_EQ(e->active, 1);
    }
    // A 40 by 40 event from a file line at (400, 400): centre (380, 380), box 340..420.
    createEvent(700, 360.0f, 360.0f, 0, 0);
    cEventObjectBase* e = cObjectManager::events.back();
    EXPECT_EQ(e->boxLeft, 340.0f);
    EXPECT_EQ(e->boxRight, 420.0f);
    EXPECT_EQ(e->boxTop, 340.0f);
    EXPECT_EQ(e->boxBottom, 420.0f);
}

TEST_F(FactoriesTest, EventCodesWithoutAClassCreateNothing) {
    for (int code : {0, 500, 504, 511, 522, 602, 702, 762, 802, 998, 1000, -501}) {
        createEvent(code, 100.0f, 100.0f, 0, 0);
    }
    EXPECT_TRUE(cObjectManager::events.empty());
    int classes = 0;
    // A code without a class has a null maker and adds 0, so a new event class in this range
    // changes the 22.
    for (int code = 501; code <= 761; ++code) classes += eventMakerFor(code) ? 1 : 0;
    EXPECT_EQ(classes, 22);
}

TEST_F(FactoriesTest, TradingCharactersAndPlayerStart) {
    // Codes 800, 801 and 999 add no event but write static fields. The two characters are moved
    // down by 20, so 200.9 becomes 200 and then 220; the player start is only truncated.
    createEvent(800, 100.9f, 200.9f, 0, 0);
    EXPECT_EQ(cVimmel::shown, 1);
    EXPECT_EQ(cVimmel::x, 100);
    EXPECT_EQ(cVimmel::y, 220);
    createEvent(801, 50.0f, 60.0f, 0, 0);
    EXPECT_EQ(cVexa::shown, 1);
    EXPECT_EQ(cVexa::x, 50);
    EXPECT_EQ(cVexa::y, 80);
    createEvent(999, 420.6f, 1200.2f, 0, 0);
    EXPECT_EQ(cKobbel::x, 420.0f);
    EXPECT_EQ(cKobbel::y, 1200.0f);
    EXPECT_TRUE(cObjectManager::events.empty());
}

TEST_F(FactoriesTest, TileTable) {
    struct Case {
        int code, kind;
        bool solid, platform, icy, spring, hidden, harmful, climbable, armHook;
    };
    // Several codes can share a kind: 41 has kind 40, 33 has kind 5, and the rows from 65 on have
    // kind 1 and differ only in being solid or a platform. The chip keeps the code, so such tiles
    // can still be told apart.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, 0, 0},   {13, 1, 1, 0, 0, 0, 0, 0, 0, 0},  {6, 6, 0, 1, 0, 0, 0, 0, 0, 0},
        {16, 16, 0, 1, 0, 0, 0, 0, 0, 0}, {20, 20, 1, 0, 1, 0, 0, 0, 0, 0}, {21, 21, 1, 0, 0, 1, 0, 0, 0, 0},
        {26, 26, 0, 0, 0, 0, 1, 0, 0, 0}, {27, 27, 1, 0, 0, 0, 0, 0, 0, 0}, {28, 28, 1, 0, 0, 0, 0, 0, 0, 0},
        {33, 5, 1, 0, 0, 0, 0, 1, 0, 0},  {40, 40, 0, 0, 0, 0, 1, 0, 0, 0}, {41, 40, 0, 0, 0, 0, 1, 0, 0, 0},
        {43, 42, 0, 0, 0, 0, 1, 0, 0, 0}, {45, 44, 0, 0, 0, 0, 1, 0, 0, 0}, {50, 50, 0, 0, 0, 0, 0, 0, 1, 0},
        {51, 51, 1, 0, 0, 0, 0, 0, 0, 1}, {65, 1, 1, 0, 0, 0, 0, 0, 0, 0},  {66, 1, 0, 1, 0, 0, 0, 0, 0, 0},
        {72, 1, 1, 0, 0, 0, 0, 0, 0, 0},  {80, 1, 0, 1, 0, 0, 0, 0, 0, 0},  {89, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {98, 1, 0, 1, 0, 0, 0, 0, 0, 0},  {103, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {106, 1, 0, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        createMapHitObject(c.code, 100.0f, 200.0f);
        ASSERT_FALSE(cObjectManager::mapHitObjects.empty());
        cMapHitObjectBase* t = cObjectManager::mapHitObjects.back();
        // Taken out of the list first, so that the list does not keep a pointer to the tile
        // deleted at the end of the pass.
        cObjectManager::mapHitObjects.pop_back();
        EXPECT_EQ(t->kind, c.kind) << c.code;
        EXPECT_EQ(t->chip, c.code) << c.code;
        EXPECT_EQ(t->solid, c.solid) << c.code;
        EXPECT_EQ(t->platform, c.platform) << c.code;
        EXPECT_EQ(t->icy, c.icy) << c.code;
        EXPECT_EQ(t->spring, c.spring) << c.code;
        EXPECT_EQ(t->hidden, c.hidden) << c.code;
        EXPECT_EQ(t->harmful, c.harmful) << c.code;
        EXPECT_EQ(t->climbable, c.climbable) << c.code;
        EXPECT_EQ(t->armHook, c.armHook) << c.code;
        EXPECT_EQ(t->removed, 0);
        // Kind 5 is lower but not narrower: 18 around y 200 gives 182 to 218, while left and right
        // stay 20 away from x 100.
        EXPECT_EQ(t->halfSize, c.kind == 5 ? 18 : 20) << c.code;
        EXPECT_EQ(t->left, 80.0f) << c.code;
        EXPECT_EQ(t->right, 120.0f) << c.code;
        EXPECT_EQ(t->top, c.kind == 5 ? 182.0f : 180.0f) << c.code;
        EXPECT_EQ(t->bottom, c.kind == 5 ? 218.0f : 220.0f) << c.code;
        delete t;
    }
}

TEST_F(FactoriesTest, TileCodesWithoutATileCreateNothing) {
    // Includes gaps next to codes that do exist: 17 follows 16, 19 precedes 20, 22 follows 21 and
    // 25 precedes 26.
    for (int code : {0, -3, 17, 19, 22, 25, 29, 30, 35, 39, 46, 49, 52, 59, 107, 1000}) {
        createMapHitObject(code, 0.0f, 0.0f);
    }
    EXPECT_TRUE(cObjectManager::mapHitObjects.empty());
}

}  // namespace
