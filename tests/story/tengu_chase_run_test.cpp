// The two-tengu chase in the real main loop on the stand-in set, headless: the player walks
// into the gap of world 3's map 2 that leads up into the chase map (3_14) with the view climbing
// on its own, the chase waits and talks (skipped with CHANGEF), the player jumps up the ledges
// after the view, both flyers chase, a gust pushes the player and a camera frame's flash hits;
// the player walks off a ledge into the shaft and falls out of the view, and the chase starts
// again near the top of map 12, where the player jumps up the ledges to the top for
// achievement 3, and then (put on the floor) walks out through a band. A second run plays a
// chase map with no ledges and odd lines: it only starts the chase again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/event_base.h"
#include "story/tengu_chase.h"
#include "support/game_run.h"

namespace {

class TenguChaseRun : public GameRun {
protected:
    // The player put standing on a ledge whose top is `top`, the view left as it is (it climbs
    // on its own in the chase).
    static void standAt(float x, float top) {
        cKobbel::stop();
        cKobbel::setPosition(x, top - 30.0f);
    }
    // The map's n-th row of tiles has its top here.
    static float rowTop(int row) { return 40.0f * static_cast<float>(row - 1); }
    // The x a player walking right starts from to fall into the gap of edge row `row` (its strip's
    // centre less 100 px), wherever the room's layout put it.
    static float leftOfEdgeGap(int row) {
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == 503 && e->param == row) return e->x - 100.0f;
        ADD_FAILURE() << "no gap of edge row " << row << " on this map";
        return 0.0f;
    }
    // The x 100 px left of the room's first touch band along the floor.
    static float leftOfFirstBand() {
        float x = 1e9f;
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == 502) x = std::min(x, e->x);
        EXPECT_LT(x, 1e9f) << "no touch band on this map";
        return x - 100.0f;
    }
    static cEnemyObjectBase* newestOfReach(float reach) {
        cEnemyObjectBase* found = nullptr;
        for (cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->contactRadius == reach && o->removed == 0) found = o;
        return found;
    }
    static Boss03* chase() { return dynamic_cast<Boss03*>(currentBoss); }
    // Quads queued this frame from a sprite slot whose source starts at (sx, sy).
    static int quadsFrom(int slot, float sx, float sy) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            n += q.batch == spriteSlotTable[slot].sprite && q.src.x == sx && q.src.y == sy ? 1 : 0;
        return n;
    }
    static int quadsFromRow(int slot, float sy, float w, float h) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            n += q.batch == spriteSlotTable[slot].sprite && q.src.y == sy && q.src.w == w && q.src.h == h ? 1 : 0;
        return n;
    }
    // From 3_2, into the gap of the edge row that leads up into the chase, and on to 3_14.
    void intoTheChaseMap() {
        enterMap(3, 2, 440.0f, 80.0f);
        frames(30);
        putPlayer(leftOfEdgeGap(67), 880.0f);
        frame(0);
        int walked = 0;
        while (cStageState::changeRequested == 0 && walked++ < 200) frame(Button::RIGHT);
        ASSERT_EQ(cStageState::changeRequested, 1);
        waitForMap(3, 14, 60);
    }
    void waitForMap(int world, int map, int limit) {
        for (int i = 0; i < limit && !(cStageState::world == world && cStageState::map == map &&
                                      cStageState::changeRequested == 0);
             ++i)
            frame(0);
        ASSERT_EQ(cStageState::world, world);
        ASSERT_EQ(cStageState::map, map);
        ASSERT_EQ(cStageState::changeRequested, 0);
    }
    // A jump held for `hold` frames with `dir` held all the way, until the player stands again;
    // the top it lands on.
    float jump(uint16_t dir, int hold) {
        for (int i = 0; i < hold; ++i) frame(static_cast<uint16_t>(dir | Button::JUMP));
        for (int i = 0; i < 120 && cKobbel::inAir == 1; ++i) frame(dir);
        frame(0);
        return cKobbel::hitBottom;
    }
    // The wait, then the talk skipped with CHANGEF held, up to the chase's first frame.
    void throughTheTalk(Boss03* boss) {
        int waited = 0;
        while (boss->phase == Boss03::kWaitPhase && waited++ < 100) frame(0);
        ASSERT_EQ(boss->phase, Boss03::kTalkPhase);
        EXPECT_EQ(boss->bonusKept, 1);
        frame(0);
        EXPECT_EQ(cGameScene::talkActive, 1);
        int talking = 0;
        while (boss->phase == Boss03::kTalkPhase && talking++ < 80) frame(Button::CHANGEF);
        ASSERT_EQ(boss->phase, Boss03::kChasePhase);
        EXPECT_EQ(cGameScene::eventMode, 0);
        EXPECT_EQ(currentBgmId, 10);
        frame(0);
        EXPECT_EQ(cGameScene::talkActive, 0);
    }
};

}  // namespace

TEST_F(TenguChaseRun, ChaseGustFlashFallRestartOnMap12ClimbAndLeave) {
    startGame(0);
    cSaveData::achievements[3] = 0;
    intoTheChaseMap();
    if (HasFatalFailure()) return;
    int walked = 0;
    EXPECT_EQ(cCameraState::panMode, 1) << "the view climbs on its own";
    ASSERT_EQ(cGameScene::bossActive, 1);
    Boss03* first = chase();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 200.0f);
    EXPECT_EQ(first->flyer2X, 300.0f);
    throughTheTalk(first);
    EXPECT_GT(first->y, 4100.0f) << "they sank into the view during the talk";

    // The chase: the player keeps up with the view, jumping up the ledges three rows.
    const float start1x = first->x, start1y = first->y, start2x = first->flyer2X, start2y = first->flyer2Y;
    const float viewAtStart = cCameraState::y;
    int chaseFrames = frameNumber;
    EXPECT_EQ(cKobbel::hitBottom, rowTop(118));
    EXPECT_EQ(jump(Button::LEFT, 12), rowTop(116));
    EXPECT_EQ(jump(Button::RIGHT, 12), rowTop(114));
    EXPECT_EQ(jump(Button::LEFT, 12), rowTop(112));
    EXPECT_EQ(first->fellOff, 0);

    // It stands there: a gust comes at it and pushes (down onto the ledge, the flyer being
    // above), and a frame closes on it and flashes.
    bool pushed = false, drawn = false;
    cEnemyObjectBase* flash = nullptr;
    const int lifeBefore = cKobbel::life;
    KitTest::RecordQuads(true);
    for (int t = 0; t < 600 && cKobbel::life == lifeBefore; ++t) {
        KitTest::ClearQuadRecords();
        frame(0);
        if (!flash && (flash = newestOfReach(35.0f)) != nullptr) {
            EXPECT_EQ(flash->x, std::trunc(cKobbel::x)) << "the frame closes on where the player stands";
        }
        const cEnemyObjectBase* g = newestOfReach(40.0f);
        if (g) {
            // In the gust's reach the player's speed takes its push (a standing player's is 0).
            const float dx = g->x - cKobbel::x, dy = g->y - cKobbel::y;
            const bool touching = std::sqrt(dx * dx + dy * dy) <= 52.0f;
            pushed = pushed || (touching && (cKobbel::vx != 0.0f || cKobbel::vy != 0.0f));
        }
        const bool frameAlive = flash && newestOfReach(35.0f) == flash;
        if (g && g->timer >= 2 && frameAlive && !drawn) {  // both drawn once since they came
            // Both flyers, the frame closing on the player and the gust, from their cells.
            drawn = true;
            EXPECT_EQ(quadsFromRow(16, 20, 40, 60), 1) << "flyer 2 flying";
            EXPECT_EQ(quadsFromRow(16, 180, 40, 60) + quadsFromRow(16, 80, 80, 80) + quadsFromRow(16, 240, 80, 80), 1)
                << "flyer 1 flying or throwing";
            EXPECT_EQ(quadsFrom(16, 0, 324), 1) << "the viewfinder";
            EXPECT_EQ(quadsFrom(16, 100, 324), 1) << "the closing frame";
            EXPECT_EQ(quadsFromRow(14, 416, 150, 96), 1) << "the gust";
        }
    }
    KitTest::RecordQuads(false);
    chaseFrames = frameNumber - chaseFrames;
    EXPECT_TRUE(pushed) << "a gust pushed the player";
    EXPECT_TRUE(drawn);
    EXPECT_EQ(lifeBefore - cKobbel::life, 1) << "the flash hit once";
    EXPECT_EQ(first->state, Boss03::kChase);
    EXPECT_NEAR(cCameraState::y, viewAtStart - 0.5f * static_cast<float>(chaseFrames), 1.0f) << "half a pixel a frame";
    EXPECT_NE(first->x, start1x);
    EXPECT_NE(first->y, start1y);
    EXPECT_NE(first->flyer2X, start2x);
    EXPECT_NE(first->flyer2Y, start2y);
    EXPECT_EQ(first->fellOff, 0);

    // Off the right end of a ledge into the shaft: out of the view, one flash, and after 20
    // frames the chase starts again on map 12.
    standAt(430.0f, rowTop(110));
    int falling = 0;
    while (first->fellOff == 0 && falling++ < 200) frame(Button::RIGHT);
    ASSERT_EQ(first->fellOff, 1);
    EXPECT_GE(cKobbel::hitBottom - cCameraState::y, 560.0f);
    for (int i = 0; i < 18; ++i) frame(0);
    EXPECT_EQ(cStageState::changeRequested, 0);
    frame(0);
    EXPECT_EQ(cStageState::changeRequested, 1);
    waitForMap(3, 12, 60);
    EXPECT_EQ(cKobbel::x, 960.0f);
    EXPECT_EQ(cCameraState::panMode, 0);
    Boss03* second = chase();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a new chase";
    EXPECT_EQ(cSaveData::achievements[3], 0);
    throughTheTalk(second);

    // Up the three ledges above the start to the top of the map, jumping from each to the next.
    EXPECT_EQ(cKobbel::hitBottom, rowTop(8));
    EXPECT_EQ(jump(Button::RIGHT, 12), rowTop(6));
    EXPECT_EQ(second->state, Boss03::kFastChase) << "the view is above y 1000";
    EXPECT_EQ(cSaveData::achievements[3], 0) << "not yet near the top";
    EXPECT_EQ(jump(Button::LEFT, 12), rowTop(4));
    EXPECT_EQ(jump(Button::RIGHT, 12), rowTop(2));
    frames(3);
    EXPECT_LT(cKobbel::hitTop, 30.0f);
    EXPECT_EQ(cSaveData::achievements[3], 1) << "the top without the statue form";

    // Down on the floor (put there) and right into the room's first band, which leads on.
    putPlayer(leftOfFirstBand(), 5960.0f);
    frame(0);
    walked = 0;
    while (cStageState::changeRequested == 0 && walked++ < 200) frame(Button::RIGHT);
    ASSERT_EQ(cStageState::changeRequested, 1);
    for (int i = 0; i < 60 && cStageState::changeRequested != 0; ++i) frame(0);
    ASSERT_EQ(cStageState::changeRequested, 0);
    EXPECT_EQ(cStageState::world, 3);
    EXPECT_NE(cStageState::map, 12) << "the player left the chase map";
    EXPECT_EQ(cGameScene::bossActive, 0) << "the chase ends with its map";
}

TEST_F(TenguChaseRun, AChaseMapWithoutLedgesAndWithOddLinesOnlyStartsTheChaseAgain) {
    // The chase map rewritten: no ledges, chases placed twice and far off, and gusts and frames
    // placed by the map with odd values.
    {
        std::ofstream out(gameFolder() / "data" / "mapdata" / "3_14Enemy.dat", std::ios::binary | std::ios::trunc);
        out << "32 121\n"
               "360 4680 999 0 0 0\n"
               "240 4140 452 7 -3 99\n"
               "77 99999 -99999 2147483647 1e30 -2147483648\n"
               "78 -400 4500 -5 nan 2147483647\n"
               "78 300 4600 0 0 -1\n"
               "77 300 4600 1 2 3\n"
               "1000000000 -1000000000 452 0 0 0\n";
    }
    startGame(0);
    intoTheChaseMap();
    if (HasFatalFailure()) return;
    Boss03* boss = chase();
    ASSERT_NE(boss, nullptr);
    throughTheTalk(boss);

    // The player stands on the floor while the view climbs away: it falls out of the view's
    // reach, and the chase starts again on map 12.
    int waited = 0;
    while (boss->fellOff == 0 && waited++ < 600) frame(0);
    ASSERT_EQ(boss->fellOff, 1);
    waitForMap(3, 12, 60);
    EXPECT_NE(chase(), boss);
    EXPECT_GT(cKobbel::life, 0);
}

// The chase's way on: a player near the top of the chase map (put on the ledge of row 6 once the
// chase runs, the view kept above it as the climb would leave it) jumps up the last two ledges
// and into the strip along the map's top edge, which leads on to the world's last map; the
// achievement is paid on the way.
TEST_F(TenguChaseRun, TheTopOfTheChaseMapLeadsOnToTheWorldsLastMap) {
    startGame(0);
    cSaveData::achievements[3] = 0;
    intoTheChaseMap();
    if (HasFatalFailure()) return;
    Boss03* boss = chase();
    ASSERT_NE(boss, nullptr);
    throughTheTalk(boss);

    cCameraState::y = 0.0f;
    standAt(300.0f, rowTop(6));
    frames(2);
    ASSERT_EQ(cKobbel::hitBottom, rowTop(6));
    EXPECT_EQ(jump(Button::LEFT, 12), rowTop(4));
    for (int i = 0; i < 12; ++i) frame(static_cast<uint16_t>(Button::RIGHT | Button::JUMP));
    for (int i = 0; i < 60 && cStageState::changeRequested == 0; ++i) frame(Button::RIGHT);
    EXPECT_EQ(boss->fellOff, 0);
    EXPECT_EQ(cSaveData::achievements[3], 1) << "the top without the statue form";
    waitForMap(3, 15, 90);
    EXPECT_GT(cKobbel::life, 0);
}
