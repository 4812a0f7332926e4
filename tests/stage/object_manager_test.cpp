/*
 * Runs the object manager's cull, update, interact and draw passes over test doubles and checks
 * which entries run, in what order, and when they are deleted. The helpers push doubles straight
 * into the manager's static lists; each double counts itself in a shared counter, and most also
 * write to a shared trace, so a test can compare an order as one string and deletions as one
 * number. Stage objects are drawn only once a cull has marked them on screen, so tests that expect
 * them in the trace cull first. A teardown made inside a running pass empties the lists at once
 * but leaves the deleting to a later flush.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/enemy_bullet_base.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player_bullet.h"
#include "story/boss_base.h"
#include "story/event_base.h"
#include "story/vimmel.h"

namespace {

// The fixture does not reset it, so a test clears it just before the passes it compares.
std::string trace;  // what the doubles did, in order
// Tests compare it with absolute numbers, which works because each tear-down deletes the doubles
// still in the lists. Pool entries are not doubles and do not count.
int alive = 0;      // doubles constructed and not yet destroyed

// Each call writes its letter and the name before the hook runs, so whatever a hook triggers comes
// later in the trace: a spawner "s" gives "ms " and then the entries of its child.
struct Probe : cEnemyObjectBase {
    explicit Probe(std::string n = "o") : name(std::move(n)) { ++alive; }
    ~Probe() override { --alive; }
    void move() override {
        ++moves;
        trace += "m" + name + " ";
        if (onMove) onMove(*this);
    }
    void interact() override {
        ++interacts;
        trace += "i" + name + " ";
        if (onInteract) onInteract(*this);
    }
    void draw() override {
        ++draws;
        trace += "d" + name + " ";
    }
    std::string name;
    int moves = 0, interacts = 0, draws = 0;
    std::function<void(Probe&)> onMove, onInteract;
};

// Tiles count their draws but write nothing to the trace, so they can be added without changing an
// expected string.
struct ProbeTile : cMapHitObjectBase {
    ProbeTile() { ++alive; }
    ~ProbeTile() override { --alive; }
    void draw() override { ++draws; }
    int draws = 0;
};

struct ProbeEvent : cEventObjectBase {
    explicit ProbeEvent(std::string n = "e") : name(std::move(n)) { ++alive; }
    ~ProbeEvent() override { --alive; }
    void update() override { trace += "u" + name + " "; }
    void draw() override {
        ++draws;
        trace += "d" + name + " ";
        if (onDraw) onDraw(*this);
    }
    std::string name;
    int draws = 0;
    std::function<void(ProbeEvent&)> onDraw;
};

// The list takes the object over. The returned pointer is good until a cull finds `removed` set or
// the stage is cleared, and must not be used after that.
Probe* addObject(float x, float y, const std::string& name = "o") {
    auto* p = new Probe(name);
    p->x = x;
    p->y = y;
    cObjectManager::stageObjects.push_back(p);
    return p;
}

ProbeTile* addTile(float x, float y) {
    auto* t = new ProbeTile();
    t->x = x;
    t->y = y;
    cObjectManager::mapHitObjects.push_back(t);
    return t;
}

ProbeEvent* addEvent(float x, float y, const std::string& name = "e") {
    auto* e = new ProbeEvent(name);
    e->x = x;
    e->y = y;
    cObjectManager::events.push_back(e);
    return e;
}

// Fills the reused pools with default-built entries. Unlike stage objects, these are switched on
// and off by their fields and stay in their lists when the stage is cleared.
void fillPools(int effects, int bullets, int shots) {
    for (int i = 0; i < effects; ++i) cObjectManager::effects.push_back(new cEffectObjectBase());
    for (int i = 0; i < bullets; ++i) cObjectManager::enemyBullets.push_back(new cEnemyBulletBase());
    for (int i = 0; i < shots; ++i) cObjectManager::playerShots.push_back(new cPlayerBullet());
}

class ObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window limits below are worked out from this position. It is static state, so it is
        // set again for each test.
        cCameraState::x = 1000.0f;
        cCameraState::y = 500.0f;
    }
    // Empties the pools as well as the stage lists, so no entry reaches the next test.
    void TearDown() override { cObjectManager::deleteAllAtExit(); }
};

struct WindowCase {
    float x, y;
    bool inside;
};

// Without the half width the window runs from 80 px left of the camera to 720 px right of it: 1000
// - 80 - 20 = 900 and 1000 + 720 + 20 = 1740. Each limit is tried on both sides, half a pixel
// apart; the lower one belongs to the window, the upper one does not.
TEST_F(ObjectManagerTest, StageObjectOnScreenWindowUsesHalfWidthButNotHalfHeight) {
    // Camera (1000, 500), half width 20: x in [900, 1740), y in [420, 1060).
    const WindowCase cases[] = {
        {900.0f, 600.0f, true},     {899.5f, 600.0f, false}, {1739.5f, 600.0f, true},
        {1740.0f, 600.0f, false},   {1200.0f, 420.0f, true}, {1200.0f, 419.5f, false},
        {1200.0f, 1059.5f, true},   {1200.0f, 1060.0f, false},
    };
    for (const WindowCase& c : cases) {
        Probe* p = addObject(c.x, c.y);
        // If the half height counted, y = 419.5 would fall inside and the sixth case would fail.
        p->halfHeight = 300.0f;  // must not widen the vertical window
        cullObjects();
        EXPECT_EQ(p->onScreen, c.inside ? 1 : 0) << c.x << "," << c.y;
        // The second cull deletes the object, so the next case starts with an empty list.
        p->removed = 1;
        cullObjects();
    }
}

TEST_F(ObjectManagerTest, TileOnScreenWindow) {
    // x in [cx - 1100, cx + 1660), y in [cy - 920, cy + 1300).
    const WindowCase cases[] = {
        {-100.0f, 500.0f, true},  {-100.5f, 500.0f, false}, {2659.5f, 500.0f, true}, {2660.0f, 500.0f, false},
        {1000.0f, -420.0f, true}, {1000.0f, -420.5f, false}, {1000.0f, 1799.5f, true}, {1000.0f, 1800.0f, false},
    };
    // With the camera at (1000, 500) the limits become x from -100 to 2660 and y from -420 to
    // 1800, far wider than the window for stage objects.
    for (const WindowCase& c : cases) {
        ProbeTile* t = addTile(c.x, c.y);
        cullObjects();
        EXPECT_EQ(t->onScreen, c.inside ? 1 : 0) << c.x << "," << c.y;
        t->removed = 1;
        cullObjects();
    }
}

TEST_F(ObjectManagerTest, ActivationWindowUsesTheObjectsMargins) {
    // Margins 100 and 50: x in [900, 1740), y in [450, 1030).
    const WindowCase cases[] = {
        {900.0f, 600.0f, true},  {899.5f, 600.0f, false}, {1739.5f, 600.0f, true}, {1740.0f, 600.0f, false},
        {1200.0f, 450.0f, true}, {1200.0f, 449.5f, false}, {1200.0f, 1029.5f, true}, {1200.0f, 1030.0f, false},
    };
    // The margins widen a 640 by 480 view: 1000 - 100 = 900, 1000 + 640 + 100 = 1740, 500 - 50 =
    // 450 and 500 + 480 + 50 = 1030.
    for (const WindowCase& c : cases) {
        Probe* p = addObject(c.x, c.y);
        p->activationMarginX = 100.0f;
        p->activationMarginY = 50.0f;
        // No cull comes first: the update pass itself works out the window from the object's
        // present position.
        updateObjects();
        EXPECT_EQ(p->moves, c.inside ? 1 : 0) << c.x << "," << c.y;
        interactObjects();
        EXPECT_EQ(p->interacts, 1) << "interact runs whatever the distance";
        p->removed = 1;
        cullObjects();
    }
}

TEST_F(ObjectManagerTest, DrawWindowsOfTilesAndEvents) {
    // Tiles: x in [920, 1720), y in [420, 1060). Events: the same x, y in [420, 1560).
    struct DrawCase {
        float x, y;
        bool tileDrawn, eventDrawn;
    };
    const DrawCase cases[] = {
        {920.0f, 600.0f, true, true},    {919.5f, 600.0f, false, false}, {1719.5f, 600.0f, true, true},
        {1720.0f, 600.0f, false, false}, {1200.0f, 420.0f, true, true},  {1200.0f, 419.5f, false, false},
        {1200.0f, 1059.5f, true, true},  {1200.0f, 1060.0f, false, true}, {1200.0f, 1400.0f, false, true},
        {1200.0f, 1559.5f, false, true}, {1200.0f, 1560.0f, false, false},
    };
    for (const DrawCase& c : cases) {
        ProbeTile* t = addTile(c.x, c.y);
        ProbeEvent* e = addEvent(c.x, c.y);
        // Tiles and events are tested against the camera while drawing, so no cull is needed here.
        // Both stand at the same point, which shows the event window reaching 500 px further down:
        // at y = 1400 only the event is drawn.
        drawObjects();
        EXPECT_EQ(t->draws, c.tileDrawn ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(e->draws, c.eventDrawn ? 1 : 0) << c.x << "," << c.y;
        t->removed = 1;
        // Events are marked for deletion by `done`, where objects and tiles use `removed`.
        e->done = 1;
        cullObjects();
    }
}

// Neighbouring removed entries matter because erasing one moves the next into its place; a loop
// that then stepped on would skip "c". The lists also cover a removed last entry, a removed pair
// at the front, and a list in which everything goes.
TEST_F(ObjectManagerTest, CullDeletesAdjacentRemovedEntriesAndKeepsOrder) {
    Probe* a = addObject(1100, 600, "a");
    addObject(1100, 600, "b")->removed = 1;
    addObject(1100, 600, "c")->removed = 1;
    Probe* d = addObject(1100, 600, "d");
    addObject(1100, 600, "e")->removed = 1;
    addTile(1100, 600)->removed = 1;
    addTile(1100, 600)->removed = 1;
    ProbeTile* keptTile = addTile(1100, 600);
    addEvent(1100, 600)->done = 1;
    addEvent(1100, 600)->done = 1;

    cullObjects();

    ASSERT_EQ(cObjectManager::stageObjects.size(), 2u);
    EXPECT_EQ(cObjectManager::stageObjects[0], a);
    EXPECT_EQ(cObjectManager::stageObjects[1], d);
    ASSERT_EQ(cObjectManager::mapHitObjects.size(), 1u);
    EXPECT_EQ(cObjectManager::mapHitObjects[0], keptTile);
    EXPECT_TRUE(cObjectManager::events.empty());
    // The survivors are a, d and the kept tile, so the other seven were really deleted and not
    // just dropped from the lists.
    EXPECT_EQ(alive, 3);
}

// The passes reach entries appended while they run. The child is pushed during "ms" and moves in
// the same pass; the late object is pushed during "is" and interacts after the child. Neither has
// been through a cull, so the first draw shows only the spawner.
TEST_F(ObjectManagerTest, ObjectSpawnedDuringAPassRunsInThatPassAndIsDrawnAfterTheNextCull) {
    Probe* spawner = addObject(1100, 600, "s");
    Probe* child = nullptr;
    spawner->onMove = [&](Probe&) {
        // The check limits the spawner to one child, although its hook could run again.
        if (!child) child = addObject(1120, 600, "c");
    };
    Probe* late = nullptr;
    spawner->onInteract = [&](Probe&) {
        if (!late) late = addObject(1140, 600, "l");
    };
    // Marks the spawner as on screen; without this the first draw would leave out "ds".
    cullObjects();
    trace.clear();

    updateObjects();
    interactObjects();
    drawObjects();
    EXPECT_EQ(trace, "ms mc is ic il ds ");

    trace.clear();
    cullObjects();
    drawObjects();
    EXPECT_EQ(trace, "ds dc dl ");
}

TEST_F(ObjectManagerTest, PassesKeepTheRunningObjectsIndex) {
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Probe* p = addObject(1100, 600);
        // The index is read from inside the hook, while the object is running, and it starts again
        // from 0 in the second pass.
        p->onMove = [&](Probe&) { seen.push_back(cObjectManager::currentIndex); };
        p->onInteract = [&](Probe&) { seen.push_back(cObjectManager::currentIndex); };
    }
    updateObjects();
    interactObjects();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(ObjectManagerTest, EnemyBulletsRunAndAreCulledOnlyInShooterMode) {
    fillPools(0, 3, 0);
    cCameraState::x = 0.0f;
    cCameraState::y = 0.0f;
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) b->active = 1;
    // Radius 8: x in [-48, 648), y in [-48, 488).
    cObjectManager::enemyBullets[0]->x = -48.0f;
    cObjectManager::enemyBullets[1]->x = -48.5f;
    cObjectManager::enemyBullets[2]->y = 488.0f;

    // Outside shooter mode the cull leaves even the bullets beyond the limits active, so the same
    // three serve for the second half.
    cGameScene::shooterMode = 0;
    cullObjects();
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) EXPECT_EQ(b->active, 1);

    cGameScene::shooterMode = 1;
    cullObjects();
    // Culling a bullet only clears `active`; the entry stays in the pool and can still be read.
    EXPECT_EQ(cObjectManager::enemyBullets[0]->active, 1);
    EXPECT_EQ(cObjectManager::enemyBullets[1]->active, 0);
    EXPECT_EQ(cObjectManager::enemyBullets[2]->active, 0);
}

TEST_F(ObjectManagerTest, ClearStageObjectsEmptiesTheStageAndSwitchesThePoolsOff) {
    fillPools(3, 3, 3);
    for (cEffectObjectBase* fx : cObjectManager::effects) fx->kind = 7;
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) b->active = b->started = 1;
    for (cPlayerBullet* s : cObjectManager::playerShots) s->active = 1;
    addObject(1100, 600);
    addTile(1100, 600);
    addEvent(1100, 600);
    cVimmel::shown = 1;
    // The boss and the map are locals here, so clearing the stage must neither delete them nor
    // reset the pointers to them.
    cBossBase boss;
    cMapBase map;
    currentBoss = &boss;
    currentMap = &map;

    clearStageObjects();

    EXPECT_TRUE(cObjectManager::stageObjects.empty());
    EXPECT_TRUE(cObjectManager::mapHitObjects.empty());
    EXPECT_TRUE(cObjectManager::events.empty());
    // No pass is running, so the doubles are deleted at once and need no flush.
    EXPECT_EQ(alive, 0);
    for (cEffectObjectBase* fx : cObjectManager::effects) EXPECT_EQ(fx->kind, 0);
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) {
        EXPECT_EQ(b->active, 0);
        EXPECT_EQ(b->started, 0);
        EXPECT_EQ(b->motion, 100);
        EXPECT_EQ(b->sprite, 100);
    }
    for (cPlayerBullet* s : cObjectManager::playerShots) EXPECT_EQ(s->active, 0);
    EXPECT_EQ(cVimmel::shown, 0);
    EXPECT_EQ(cObjectManager::effects.size(), 3u);
    EXPECT_EQ(currentBoss, &boss);
    EXPECT_EQ(currentMap, &map);
    // Both locals end with the test, and the global pointers must not outlive them.
    currentBoss = nullptr;
    currentMap = nullptr;

    clearStageObjects();  // on an empty stage: nothing to delete, no harm
    EXPECT_TRUE(cObjectManager::stageObjects.empty());
}

// The first event clears the stage from inside its own draw. Neither the second event nor the
// object, which the cull had put on screen, is drawn after that.
TEST_F(ObjectManagerTest, StageTornDownByAnEventDuringTheDrawPassWaitsForTheEndOfTheFrame) {
    ProbeEvent* ending = addEvent(1100, 600, "a");
    ProbeEvent* next = addEvent(1100, 600, "b");
    Probe* obj = addObject(1100, 600, "o");
    (void)next;
    (void)obj;
    int aliveDuringDraw = -1;
    ending->onDraw = [&](ProbeEvent& self) {
        clearStageObjects();  // what the return to the title does
        // This writes to the event after the stage was cleared, which is valid only because its
        // deletion is put off.
        self.counter = 5;     // the running event still owns its fields
        aliveDuringDraw = alive;
    };
    cullObjects();
    trace.clear();

    drawObjects();

    EXPECT_EQ(trace, "da ") << "nothing of the torn-down stage runs after the teardown";
    // The three are both events and the object, already out of the lists but still in memory.
    EXPECT_EQ(aliveDuringDraw, 3) << "no object is deleted while the pass runs";
    EXPECT_TRUE(cObjectManager::events.empty());
    EXPECT_TRUE(cObjectManager::stageObjects.empty());
    cObjectManager::flushDeferredDeletes();
    EXPECT_EQ(alive, 0);
}

// The hook clears the stage and adds "n" while the interact pass is on "w". Neither "x" from the
// old stage nor "n" runs in that pass.
TEST_F(ObjectManagerTest, StageRebuiltDuringAPassDoesNotRunTheNewObjectsInThatPass) {
    Probe* warp = addObject(1100, 600, "w");
    warp->onInteract = [&](Probe&) {
        clearStageObjects();
        addObject(1100, 600, "n");  // the new map's objects
    };
    addObject(1100, 600, "x");
    trace.clear();
    interactObjects();
    EXPECT_EQ(trace, "iw ");
    // "w" and "x" wait for deletion while "n" is already in the list.
    EXPECT_EQ(alive, 3);
    cGameScene::update();  // the frame's end deletes the old stage
    EXPECT_EQ(alive, 1);
    ASSERT_EQ(cObjectManager::stageObjects.size(), 1u);
    EXPECT_EQ(static_cast<Probe*>(cObjectManager::stageObjects[0])->name, "n");
}

TEST_F(ObjectManagerTest, DeleteAllAtExitReleasesEveryList) {
    fillPools(2, 2, 2);
    addObject(0, 0);
    addTile(0, 0);
    addEvent(0, 0);
    // The tear-down calls this again, so it must also work on lists that are already empty.
    cObjectManager::deleteAllAtExit();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(cObjectManager::effects.empty());
    EXPECT_TRUE(cObjectManager::enemyBullets.empty());
    EXPECT_TRUE(cObjectManager::playerShots.empty());
    EXPECT_TRUE(cObjectManager::stageObjects.empty());
    EXPECT_TRUE(cObjectManager::mapHitObjects.empty());
    EXPECT_TRUE(cObjectManager::events.empty());
}

}  // namespace
