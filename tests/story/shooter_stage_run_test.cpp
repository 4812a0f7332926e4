// The shooting stage in the real main loop on the stand-in set, headless: the last battle's carry
// brings the player to map 19 of world 4 in shooter mode; the player wins the boss's four rounds
// with real shots, shoots the staff roll's plates and arrives on map 20 with story progress 4
// and the bonus achievement in the save. A second run lets one plate get away and has no bonus.
//
// The test steers the player with the direction keys toward a place 60 px left of and level
// with what it aims at (the boss, then the oldest plate on screen), holding ITEM all the while.
// In the first three rounds it also tops the player's life up each frame, so the run tests the
// stage rather than the dodging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player_bullet.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/shooter_boss.h"
#include "support/game_run.h"

namespace {

class ShooterStageRun : public GameRun {
protected:
    // Arrives on the shooting stage by the last battle's carry: from a slot loaded on 4_18 the
    // player walks right to the witch, the talk is skipped with CHANGEF, and she lifts the
    // player up to 4_19.
    Boss04STG* arrive() {
        startGame(0);
        enterMap(4, 18, 800.0f, 290.0f);
        frames(30);
        int steps = 0;
        while (cGameScene::eventMode == 0 && steps++ < 300) frame(Button::RIGHT);
        steps = 0;
        while (cStageState::map == 18 && steps++ < 600) frame(Button::CHANGEF);
        steps = 0;
        while (cStageState::changeRequested != 0 && steps++ < 300) frame(0);
        frames(2);
        EXPECT_EQ(cStageState::world, 4);
        EXPECT_EQ(cStageState::map, 19);
        EXPECT_EQ(cGameScene::shooterMode, 1);
        EXPECT_EQ(cGameScene::bossActive, 1);
        EXPECT_EQ(cGameScene::eventMode, 0);
        return dynamic_cast<Boss04STG*>(currentBoss);
    }
    // Through the map change's fade onto map 20, where the ending event saves as the player lands.
    void arriveOnTheEndingMap() {
        ASSERT_EQ(cStageState::world, 4);
        ASSERT_EQ(cStageState::map, 20);
        int n = 0;
        while (cStageState::changeRequested != 0 && n++ < 300) frame(0);
        ASSERT_EQ(cStageState::changeRequested, 0);
        EXPECT_EQ(cGameScene::shooterMode, 0);
        EXPECT_EQ(cGameScene::eventMode, 0);
        frames(60);
    }
    // The plate the player goes for: the one furthest left that is still to be broken and that
    // the run does not mean to let go.
    static const cEnemyObjectBase* target(const cEnemyObjectBase* spared) {
        const cEnemyObjectBase* best = nullptr;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
            if (o->removed || o == spared || o->x > 700.0f || o->x < -100.0f) continue;
            if (!best || o->x < best->x) best = o;
        }
        return best;
    }
    // The staff roll, shooting every plate but the one `spare` picks; frames until the map 20.
    int staffRoll(Boss04STG* boss, bool spareTheFirstSmallPlate) {
        const cEnemyObjectBase* spared = nullptr;
        int n = 0;
        KitTest::RecordQuads(true);
        while (cStageState::map == 19 && n < 8000) {
            if (spareTheFirstSmallPlate && !spared) {
                for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
                    if (o->kind == 0 && o->removed == 0) spared = o;
            }
            const cEnemyObjectBase* t = target(spared);
            KitTest::ClearQuadRecords();
            if (t) flyToward(t->x - 60.0f, t->y);
            else flyToward(100.0f, 240.0f);
            ++n;
            for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
                platesDrawn += q.batch == spriteSlotTable[29].sprite ? 1 : 0;
            if (boss->phase == Boss04STG::kHandOver) {
                EXPECT_EQ(cSaveData::achievements[5], spareTheFirstSmallPlate ? 0 : 1);
            }
        }
        KitTest::RecordQuads(false);
        return n;
    }
    int platesDrawn = 0;  // plate quads the staff roll queued
};

TEST_F(ShooterStageRun, FourRoundsWonWithShotsTheStaffRollShotAndOnToTheEnding) {
    Boss04STG* boss = arrive();
    ASSERT_NE(boss, nullptr);
    cSaveData::achievements[5] = 0;
    EXPECT_EQ(cKobbel::pose, 30);

    int roundFrames = 0;
    int rounds = 0;
    int lastPhase = boss->phase;
    while (boss->phase <= Boss04STG::kLastRound && roundFrames < 12000 && cGameScene::gameOver == 0) {
        if (boss->phase < Boss04STG::kLastRound) cKobbel::life = cKobbel::maxLife;
        flyToward(boss->x - 60.0f, boss->y);
        ++roundFrames;
        if (boss->phase != lastPhase && lastPhase % 2 == 0 && lastPhase >= Boss04STG::kRound1) ++rounds;
        lastPhase = boss->phase;
    }
    ASSERT_EQ(cGameScene::gameOver, 0);
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(boss->phase, Boss04STG::kSinking);
    EXPECT_EQ(cKobbel::hitRadius, 5);

    const int rollFrames = staffRoll(boss, false);
    EXPECT_GT(rollFrames, 6960);
    EXPECT_GT(platesDrawn, 40 * 60);
    arriveOnTheEndingMap();
    EXPECT_EQ(cSaveData::storyProgress, 4);
    EXPECT_EQ(cSaveData::achievements[5], 1);

    // In the save: the slot's story progress, the global file's achievement.
    ASSERT_TRUE(cSaveData::saveGlobal());
    cSaveData::storyProgress = 0;
    cSaveData::achievements[5] = 0;
    cSaveData::loadSlot();
    cSaveData::loadGlobal();
    EXPECT_EQ(cSaveData::storyProgress, 4);
    EXPECT_EQ(cSaveData::achievements[5], 1);
}

TEST_F(ShooterStageRun, APlateThatGetsAwayCostsTheBonus) {
    Boss04STG* boss = arrive();
    ASSERT_NE(boss, nullptr);
    cSaveData::achievements[5] = 0;
    // Straight to the end of the fight: the last round's hit points nearly spent.
    frames(2);
    boss->phase = Boss04STG::kLastRound;
    boss->timer = 0;
    boss->hitPoints = 0.3f;
    int n = 0;
    while (boss->phase == Boss04STG::kLastRound && n++ < 600) flyToward(boss->x - 60.0f, boss->y);
    ASSERT_EQ(boss->phase, Boss04STG::kSinking);

    staffRoll(boss, true);
    arriveOnTheEndingMap();
    EXPECT_EQ(cSaveData::storyProgress, 4);
    EXPECT_EQ(cSaveData::achievements[5], 0);
}

// A shooting stage entered with no boss (a map whose boss is missing): nothing holds play, and
// the player flies and fires as ever.
TEST_F(ShooterStageRun, WithoutABossThePlayerStillFlies) {
    ASSERT_NE(arrive(), nullptr);
    retireCurrentBoss();
    cGameScene::bossActive = 0;
    frames(2);
    const float x = cKobbel::x, y = cKobbel::y;
    frames(20, Button::RIGHT | Button::DOWN | Button::ITEM);
    EXPECT_EQ(cKobbel::x, x + 95.0f);  // the first frame of a press is not yet held
    EXPECT_EQ(cKobbel::y, y + 95.0f);
    int shots = 0;
    for (const cPlayerBullet* s : cObjectManager::playerShots) shots += s->active;
    EXPECT_GT(shots, 0);
    EXPECT_EQ(cGameScene::shooterMode, 1);
}

}  // namespace
