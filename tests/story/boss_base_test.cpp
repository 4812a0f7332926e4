// The boss framework: the in-game scene's calls while play runs and while it is held, the
// battle-start cut-in, the shared solid collision, and who owns the boss objects.
#include <gtest/gtest.h>

#include <vector>

#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/boss_base.h"
#include "story/doll_boss.h"
#include "support/stage_test_device.h"

namespace {

// Counting live bosses lets a test see a deletion without reading a freed pointer. The ownership
// test expects exact counts, so earlier tests must have brought this back to 0; TearDown does that
// through deleteAllAtExit.
int bossesAlive = 0;

// Stands in for a real boss and replaces its three per-frame calls with counters, so a test can
// tell which of them the scene made.
struct CountingBoss : cBossBase {
    CountingBoss() { ++bossesAlive; }
    ~CountingBoss() override { --bossesAlive; }
    void interact() override { ++interacts; }
    void update() override { ++updates; }
    void draw() override {
        ++draws;
        // Clears the scene's flag from inside the scene's own draw call, the moment at which a
        // boss may end its fight.
        if (leaveInDraw) cGameScene::bossActive = 0;
    }
    int interacts = 0, updates = 0, draws = 0;
    bool leaveInDraw = false;
};
// Matches the factory type registerBossClass takes. The new boss is reached through currentBoss
// and is freed by the object manager's deletion, not by the tests.
cBossBase* makeCountingBoss() { return new CountingBoss(); }

// Builds a bare 1600 by 960 map with the camera at the origin, so world and screen positions agree
// and the tests add only the tiles and objects they need.
class BossBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        cCameraState::x = 0.0f;
        cCameraState::y = 0.0f;
        map = new cMapBase();
        map->width = 1600.0f;
        map->height = 960.0f;
        currentMap = map;
    }
    void TearDown() override {
        // Objects are deleted while the map is still there, and currentMap is cleared before the
        // map is freed so that it does not dangle.
        cObjectManager::deleteAllAtExit();
        currentMap = nullptr;
        delete map;
        device.stop();
    }
    // Picks the cut-in out of the queued quads by its sprite, the one in slot 20. The value -9999
    // means none was queued and equals no expected position.
    static float cutInX() {
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[20].sprite) return q.dst.x;
        return -9999.0f;
    }
    // Makes a 40 px square tile that is either solid or a platform, not both. The list holds the
    // raw pointer, so whoever empties the list must delete the tile first.
    static cMapHitObjectBase* addTile(float x, float y, bool solid) {
        auto* t = new cMapHitObjectBase();
        t->x = x;
        t->y = y;
        t->halfSize = 20;
        t->solid = solid ? 1 : 0;
        t->platform = solid ? 0 : 1;
        cObjectManager::mapHitObjects.push_back(t);
        return t;
    }
    // Positions go through int, so a fraction would be cut off. As with tiles, the list holds the
    // pointer and the tests delete the objects between cases.
    static cEnemyObjectBase* addSolidObject(float x, float y) {
        auto* o = new cEnemyObjectBase();
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        o->setPosition(&ix, &iy);
        o->solid = 1;
        cObjectManager::stageObjects.push_back(o);
        return o;
    }
    // Hands out one static boss at a new place, so a pointer from an earlier call sees the new
    // values too. It is not made current, and the caller does not delete it.
    static cBossBase* bossAt(float x, float y, float vx, float vy) {
        static cBossBase b;
        // Assigning a fresh boss wipes what the last case left behind, such as onGround.
        b = cBossBase();
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        b.setPosition(&ix, &iy);
        b.vx = vx;
        b.vy = vy;
        return &b;
    }

    cMapBase* map = nullptr;
    StageTestDevice device;
};

}  // namespace

TEST_F(BossBaseTest, DrawRunsWhateverHoldsPlayInteractAndUpdateOnlyDuringPlay) {
    registerBossClass(450, makeCountingBoss);
    createEnemy(450, 400.0f, 300.0f, 0, 0.0f, 0);
    // The cast holds because the factory just registered for code 450 makes a CountingBoss.
    auto* boss = static_cast<CountingBoss*>(currentBoss);
    ASSERT_EQ(cGameScene::bossActive, 1);
    cGameScene::update();
    EXPECT_EQ(boss->interacts, 1);
    EXPECT_EQ(boss->updates, 1);
    EXPECT_EQ(boss->draws, 1);

    // The switches differ in width, eventMode being 32 bits and the others 8, so a case fills in
    // one pointer and leaves the other null.
    struct Hold {
        const char* what;
        int32_t* mode;
        uint8_t* flag;
    };
    for (const Hold& h : {Hold{"talk", nullptr, &cGameScene::talkActive}, Hold{"cut-in", &cGameScene::eventMode, nullptr},
                          Hold{"pause", nullptr, &cGameScene::pauseOpen}}) {
        SCOPED_TRACE(h.what);
        if (h.mode) *h.mode = 1;
        if (h.flag) *h.flag = 1;
        // The counters run on through all the cases, so each case compares with its own starting
        // values: two held frames add two draws and nothing else.
        const int interacts = boss->interacts, updates = boss->updates, draws = boss->draws;
        cGameScene::update();
        cGameScene::update();
        EXPECT_EQ(boss->interacts, interacts);
        EXPECT_EQ(boss->updates, updates);
        EXPECT_EQ(boss->draws, draws + 2);
        // Put back so that the next case is held by its own switch alone.
        if (h.mode) *h.mode = 0;
        if (h.flag) *h.flag = 0;
    }

    // A boss that clears the flag in its draw is neither run nor drawn from the next frame on,
    // and keeps its fields.
    boss->leaveInDraw = true;
    boss->state = 7;
    cGameScene::update();  // drawn (and clears the flag), then no step
    // Taken after the frame that cleared the flag, since that frame still counts a draw.
    const int interacts = boss->interacts, draws = boss->draws;
    cGameScene::update();
    cGameScene::update();
    EXPECT_EQ(boss->interacts, interacts);
    EXPECT_EQ(boss->draws, draws);
    EXPECT_EQ(currentBoss, boss);
    EXPECT_EQ(boss->state, 7);
}

TEST_F(BossBaseTest, CutInSlidesInCreepsLeavesAndLetsPlayGoOnItsNinetiethFrame) {
    ASSERT_TRUE(device.start({20}));
    cBossBase boss;
    cGameScene::eventMode = 1;
    struct Expect {
        int frame;
        float x;
    };
    // The picture starts from 640 and moves 60 px a frame for ten frames, to 40. It then creeps
    // 0.5 px a frame for seventy, to 5, and leaves at 20 px a frame: frame 119 gives 5 - 39 * 20 =
    // -775.
    const Expect want[] = {{1, 580.0f}, {2, 520.0f}, {10, 40.0f}, {11, 39.5f}, {80, 5.0f}, {81, -15.0f}, {119, -775.0f}};
    size_t next = 0;
    for (int n = 1; n <= 130; ++n) {
        KitTest::ClearQuadRecords();
        // Both the records and the batch are emptied, so exactly one quad is expected after each
        // call.
        CSprite2D::ClearBatch(spriteSlotTable[20].sprite);  // one frame's batch
        boss.drawCutIn();
        // Play is let go at frame 90, while the picture is still sliding out.
        EXPECT_EQ(cGameScene::eventMode, n >= 90 ? 0 : 1) << n;
        if (next < std::size(want) && want[next].frame == n) {
            EXPECT_EQ(cutInX(), want[next].x) << n;
            ++next;
        }
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
        EXPECT_EQ(q.dst.y, 250.0f);
        EXPECT_EQ(q.src.y, 480.0f);
        EXPECT_EQ(q.src.w, 760.0f);
        EXPECT_EQ(q.src.h, 135.0f);
        // Holding play again here makes frame 96 show that the release is repeated rather than
        // done once at frame 90.
        if (n == 95) cGameScene::eventMode = 1;  // every later call lets play go again
    }
    // Entries are matched in frame order, so reaching the end proves that none was skipped.
    EXPECT_EQ(next, std::size(want));
    EXPECT_EQ(boss.cutInTimer, 130);

    // A second boss of the same code (the map loaded again by a retry) starts from frame 1.
    createEnemy(450, 100.0f, 100.0f, 0, 0.0f, 0);
    cBossBase* first = currentBoss;
    // This takes the first boss well past frame 90, so a timer shared between bosses would show in
    // the second one.
    for (int i = 0; i < 120; ++i) first->drawCutIn();
    createEnemy(450, 100.0f, 100.0f, 0, 0.0f, 0);
    // The replaced boss is not freed until the deferred deletes are flushed, so its address cannot
    // have been reused for the new one.
    ASSERT_NE(currentBoss, first);
    KitTest::ClearQuadRecords();
    CSprite2D::ClearBatch(spriteSlotTable[20].sprite);
    // The first boss's calls had set this to 0; it must still be 1 after the new boss's first
    // frame.
    cGameScene::eventMode = 1;
    currentBoss->drawCutIn();
    EXPECT_EQ(cutInX(), 580.0f);
    EXPECT_EQ(cGameScene::eventMode, 1);
}

TEST_F(BossBaseTest, TileSidesPushFourPixelsAFrameAwayFromTheTileCentre) {
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        // The list holds raw pointers, so the tile from the other side is deleted before the list
        // is cleared.
        for (cMapHitObjectBase* t : cObjectManager::mapHitObjects) delete t;
        cObjectManager::mapHitObjects.clear();
        // A wall tile overlapping the boss by 10 px on one side, at her height.
        addTile(400.0f + side * 40.0f, 300.0f, true);
        // She reaches 30 px from her centre and the tile 20, so at 40 px apart they overlap by 10.
        // Pushes of 4 leave 6, then 2, then a gap of 2, which is why the fourth call moves
        // nothing. Her speed points into the tile, yet only the push changes x.
        cBossBase* b = bossAt(400.0f, 300.0f, side * 3.0f, 0.0f);
        b->collideSolidsShared();
        EXPECT_EQ(b->x, 400.0f - side * 4.0f);
        EXPECT_EQ(b->vx, side * 3.0f);  // the speed stays
        b->collideSolidsShared();
        EXPECT_EQ(b->x, 400.0f - side * 8.0f);
        b->collideSolidsShared();
        EXPECT_EQ(b->x, 400.0f - side * 12.0f) << "pushed on, never snapped to the tile's side";
        b->collideSolidsShared();
        EXPECT_EQ(b->x, 400.0f - side * 12.0f) << "free after the third frame";
        EXPECT_EQ(b->onGround, 0);
    }
    // A platform tile at her side does not push.
    for (cMapHitObjectBase* t : cObjectManager::mapHitObjects) delete t;
    cObjectManager::mapHitObjects.clear();
    addTile(440.0f, 300.0f, false);
    cBossBase* b = bossAt(400.0f, 300.0f, 0.0f, 0.0f);
    b->collideSolidsShared();
    EXPECT_EQ(b->x, 400.0f);
}

TEST_F(BossBaseTest, LandingAndHeadOnTiles) {
    cMapHitObjectBase* floor = addTile(400.0f, 350.0f, false);  // a platform: top 330
    // The feet are 2 px below the platform's top. Landing sets y to 330 - 30 = 300 and stops the
    // fall.
    cBossBase* b = bossAt(400.0f, 302.0f, 0.0f, 3.0f);            // feet at 332
    b->collideSolidsShared();
    EXPECT_EQ(b->onGround, 1);
    EXPECT_EQ(b->y, 300.0f);
    EXPECT_EQ(b->vy, 0.0f);
    // Rising through a platform: nothing; into a solid tile from below: stopped under it.
    b = bossAt(400.0f, 372.0f, 0.0f, -4.0f);
    b->collideSolidsShared();
    EXPECT_EQ(b->y, 372.0f);
    // The same tile stays in the list and is turned from a platform into a solid one, so the kind
    // is what changes the outcome for a rising boss.
    floor->solid = 1;
    floor->platform = 0;
    b = bossAt(400.0f, 398.0f, 0.0f, -4.0f);  // top at 368, the tile's bottom 370
    b->collideSolidsShared();
    // She is set just under the tile, 370 + 30 = 400, and gets a slight downward speed instead of
    // zero.
    EXPECT_EQ(b->y, 400.0f);
    EXPECT_EQ(b->vy, 0.1f);
}

TEST_F(BossBaseTest, SolidObjectsSnapBySpeedWhicheverSideTheyAreOn) {
    struct Case {
        float objectX, vx, wantX;
    };
    // Unlike tiles, objects place her in one step, and the sign of vx picks the side. For an
    // object at 440 its left side is 420, so moving right gives 420 - 30 = 390; moving left gives
    // 460 + 30 = 490. With the object at 360 and vx 2 she is carried 90 px, right across it.
    const Case cases[] = {
        {440.0f, 2.0f, 390.0f},   // right of her, moving right: to its left side
        {360.0f, 2.0f, 310.0f},   // left of her, moving right: still to its left side
        {440.0f, -2.0f, 490.0f},  // moving left: to its right side
        {360.0f, -2.0f, 410.0f},
        {440.0f, 0.0f, 400.0f},   // standing still: not at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objectX << " vx " << c.vx);
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) delete o;
        cObjectManager::stageObjects.clear();
        addSolidObject(c.objectX, 300.0f);
        cBossBase* b = bossAt(400.0f, 300.0f, c.vx, 0.0f);
        b->collideSolidsShared();
        EXPECT_EQ(b->x, c.wantX);
        EXPECT_EQ(b->vx, c.vx);
    }
    // A push block (kind 30) counts as solid; she lands on it.
    for (cEnemyObjectBase* o : cObjectManager::stageObjects) delete o;
    cObjectManager::stageObjects.clear();
    cEnemyObjectBase* block = addSolidObject(400.0f, 350.0f);
    // With solid at 0, only the kind can make the block hold her.
    block->solid = 0;
    block->kind = 30;
    cBossBase* b = bossAt(400.0f, 302.0f, 0.0f, 1.0f);
    b->collideSolidsShared();
    EXPECT_EQ(b->onGround, 1);
    EXPECT_EQ(b->y, 300.0f);
}

TEST_F(BossBaseTest, MapEdgesTurnHerBackAndTheBottomThrowsHerUpEveryFrame) {
    // The right limit lies 40 px inside the map, so she is put at 1560 - 30 = 1530 and her speed
    // is reversed.
    cBossBase* b = bossAt(1540.0f, 300.0f, 3.0f, 0.0f);  // right edge at 1570 >= 1600 - 40
    b->collideSolidsShared();
    EXPECT_EQ(b->x, 1530.0f);
    EXPECT_EQ(b->vx, -3.0f);
    // At the left her edge is exactly on 0: x stays at 30 and only the speed turns.
    b = bossAt(30.0f, 300.0f, -3.0f, 0.0f);
    b->collideSolidsShared();
    EXPECT_EQ(b->x, 30.0f);
    EXPECT_EQ(b->vx, 3.0f);

    b = bossAt(800.0f, 960.0f, 0.0f, 5.0f);
    int lifted = 0;
    // Plays frames as collide, move, then 0.5 of gravity, until her feet are above the bottom
    // edge. The first pass turns vy from 5 to -10, so y goes from 960 to 950 and vy to -9.5. The
    // cap of 40 ends the loop even if she does not rise.
    for (int f = 0; f < 40 && b->y >= 960.0f - 30.0f; ++f) {
        b->collideSolidsShared();
        if (b->y >= 960.0f) {
            EXPECT_EQ(b->vy, -10.0f);
            ++lifted;
        }
        b->y += b->vy;
        b->vy += 0.5f;
    }
    // Without this the test could pass with the throw not checked at all.
    EXPECT_GE(lifted, 1);
    EXPECT_LT(b->y, 960.0f);
    b->vy = 2.0f;
    b->collideSolidsShared();
    EXPECT_EQ(b->vy, 2.0f) << "above the bottom edge nothing throws her";
}

TEST_F(BossBaseTest, AReplacedBossIsDeletedAtTheFramesEndTheLastOneAtTheTitleOrAtExit) {
    registerBossClass(450, makeCountingBoss);
    createEnemy(450, 100.0f, 100.0f, 0, 0.0f, 0);
    cBossBase* first = currentBoss;
    first->bonusKept = 1;
    // Replacing a boss only queues the old one for deletion, so two are alive until the flush.
    // After the flush first dangles, and the counter is used instead.
    createEnemy(450, 300.0f, 100.0f, 0, 0.0f, 0);
    EXPECT_EQ(bossesAlive, 2);
    EXPECT_EQ(first->bonusKept, 1) << "still readable in the frame that replaced it";
    cObjectManager::flushDeferredDeletes();
    EXPECT_EQ(bossesAlive, 1);

    // The boss of the map stays after its fight and after its map is left.
    clearStageObjects();
    cObjectManager::flushDeferredDeletes();
    EXPECT_EQ(bossesAlive, 1);
    EXPECT_NE(currentBoss, nullptr);

    // The pointer is cleared at once, but the object lives until the next flush, so code still
    // running on it in this frame can finish.
    retireCurrentBoss();  // as the return to the title does
    EXPECT_EQ(currentBoss, nullptr);
    EXPECT_EQ(bossesAlive, 1);
    cObjectManager::flushDeferredDeletes();
    EXPECT_EQ(bossesAlive, 0);
    int ran = 0;
    // With no current boss the callback is not run and the result is false, so callers need no
    // null check of their own.
    EXPECT_FALSE(withCurrentBoss([&](cBossBase&) { ++ran; }));
    EXPECT_EQ(ran, 0);

    createEnemy(450, 300.0f, 100.0f, 0, 0.0f, 0);
    // The exit path deletes the current boss directly, with no flush needed, and leaves
    // currentBoss null.
    cObjectManager::deleteAllAtExit();
    EXPECT_EQ(bossesAlive, 0);
    EXPECT_EQ(currentBoss, nullptr);
}
