// The shooting stage's boss: the start, the rounds with their ring volleys and attacks, the state
// carried from one round into the next, the pauses and their refill, the timed last round and
// how it is lost or won, the sinking, the staff roll with its plates, story progress and the
// bonus, and the hand-over to the next map. The bombs and pillars she launches are stood in for
// by plain objects that keep what the factory gave them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/enemy_bullet_base.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/shooter_boss.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

namespace {

constexpr int kBomb = 87, kPillar = 89, kMega = 90;

template <int Code>
cEnemyObjectBase* makeStandIn() {
    auto* o = new cEnemyObjectBase();
    o->kind = Code;
    o->activationMarginX = o->activationMarginY = 0.0f;  // stands still where it was made
    return o;
}

class ShooterBoss : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        PlayerStage::begin(640.0f, 480.0f);
        fillPlayerBulletPool();
        fillEnemyBulletPool();
        cObjectManager::enemyBulletCursor = 0;
        cObjectManager::playerShotCursor = 0;
        for (int code : {kBomb, kPillar, kMega}) saved.push_back(enemyMakerFor(code));
        registerEnemyClass(kBomb, makeStandIn<kBomb>);
        registerEnemyClass(kPillar, makeStandIn<kPillar>);
        registerEnemyClass(kMega, makeStandIn<kMega>);
        cCameraState::x = cCameraState::y = 0.0f;
        cGameScene::shooterMode = 1;
        cSaveData::storyProgress = 3;
        cSaveData::achievements[5] = 0;
        cKobbel::setPosition(100.0f, 240.0f);
        cKobbel::invincible = 0;
        createEnemy(454, 560.0f, 240.0f, 0, 0.0f, 0);
        boss = static_cast<Boss04STG*>(currentBoss);
    }
    void TearDown() override {
        int i = 0;
        for (int code : {kBomb, kPillar, kMega}) registerEnemyClass(code, saved[static_cast<size_t>(i++)]);
        cGameScene::shooterMode = 0;
        cGameScene::bossActive = 0;
        cGameScene::gameOver = 0;
        cStageState::changeRequested = 0;
        device.stop();
        retireCurrentBoss();
        PlayerStage::end();
    }
    static std::vector<cEnemyObjectBase*> made(int kind) {
        std::vector<cEnemyObjectBase*> out;
        for (cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == kind && o->removed == 0) out.push_back(o);
        return out;
    }
    static int activeBullets() {
        int n = 0;
        for (const cEnemyBulletBase* b : cObjectManager::enemyBullets) n += b->active;
        return n;
    }
    // n frames of her update alone.
    void run(int n) {
        for (int i = 0; i < n; ++i) boss->update();
    }
    // Into a round at its first frame, in a state; the round's hit points are full.
    void startRound(int phase, int state) {
        boss->phase = phase;
        boss->state = state;
        boss->timer = 0;
        boss->hitPoints = 100.0f;
    }
    // Ends the running round as shots would: one hit with the hit points spent.
    void endRoundByShot() {
        boss->hitPoints = 0.01f;
        boss->takeHit();
    }

    std::vector<EnemyMaker> saved;
    Boss04STG* boss = nullptr;
    StageTestDevice device;
};

TEST_F(ShooterBoss, HerFirstUpdateGoesStraightToTheFirstRound) {
    EXPECT_EQ(boss->phase, 0);
    EXPECT_EQ(boss->hitPoints, 100.0f);
    EXPECT_EQ(boss->barAlpha, 255);
    EXPECT_EQ(boss->contactRadius, 30);
    boss->hitPoints = 3.0f;
    boss->update();
    EXPECT_EQ(boss->phase, Boss04STG::kRound1);
    EXPECT_EQ(boss->hitPoints, 100.0f);
    EXPECT_EQ(boss->timer, 0);
    boss->update();
    EXPECT_EQ(boss->timer, 1);
}

TEST_F(ShooterBoss, RingVolleysOfTheIdleStateByRoundAndFrame) {
    struct Case {
        int phase, frame, count, spacing, step;
        float speed;
    };
    const Case cases[] = {
        {2, 30, 24, 2730, 30, 3.0f}, {4, 30, 24, 2730, 30, 3.0f}, {4, 70, 32, 2047, -70, 4.0f},
        {6, 30, 24, 2730, 30, 4.0f}, {6, 50, 32, 2047, -70, 3.0f}, {6, 70, 32, 2047, 80, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << c.phase << " frame " << c.frame);
        startRound(c.phase, 0);
        boss->timer = c.frame - 1;
        for (cEnemyBulletBase* b : cObjectManager::enemyBullets) b->active = 0;
        const int first = cObjectManager::enemyBulletCursor + 1;
        boss->update();
        ASSERT_EQ(activeBullets(), c.count);
        for (int k = 1; k <= c.count; ++k) {
            const cEnemyBulletBase* b = cObjectManager::enemyBullets[static_cast<size_t>((first + k - 2) % 699 + 1)];
            EXPECT_EQ(b->angle, boss->ringAngle + k * c.spacing);
            EXPECT_EQ(b->angleStep, c.step);
            EXPECT_EQ(b->speed, c.speed);
            EXPECT_EQ(b->accel, 0.01f);
            EXPECT_EQ(b->x, boss->x);
        }
    }
    // No volley in the other frames, and the idle state follows the player's height.
    startRound(2, 0);
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) b->active = 0;
    boss->y = 400.0f;
    run(29);
    EXPECT_EQ(activeBullets(), 0);
    EXPECT_EQ(boss->y, 371.0f);  // 1 px a frame up toward the player's height
}

TEST_F(ShooterBoss, TheIdleStatePicksAnAttackAtFrame90AndRunsItsFirstFrameAtOnce) {
    struct Case {
        int phase, attacks;
    };
    for (const Case& c : {Case{2, 3}, Case{4, 4}, Case{6, 6}}) {
        SCOPED_TRACE(c.phase);
        std::vector<int> seen(7, 0);
        for (int i = 0; i < 60; ++i) {
            startRound(c.phase, 0);
            boss->timer = 89;
            boss->x = 560.0f;
            boss->update();
            ASSERT_GE(boss->state, 1);
            ASSERT_LE(boss->state, c.attacks);
            EXPECT_EQ(boss->timer, boss->state == 1 ? 200 : 0);  // a sweep jumps to its frame 200
            seen[static_cast<size_t>(boss->state)] = 1;
            clearStageObjects();
        }
        for (int s = 1; s <= c.attacks; ++s) EXPECT_EQ(seen[static_cast<size_t>(s)], 1) << "state " << s;
    }
}

TEST_F(ShooterBoss, TheSweepGoesOffToTheLeftAndComesBack) {
    startRound(2, 1);
    boss->x = 560.0f;
    int frames = 0;
    float leftMost = boss->x;
    while (boss->state == 1 && frames < 2000) {
        boss->update();
        leftMost = std::min(leftMost, boss->x);
        ++frames;
    }
    EXPECT_EQ(boss->state, 0);
    EXPECT_LE(leftMost, -100.0f);
    EXPECT_GE(boss->x, 560.0f);
    EXPECT_LT(frames, 400);
    EXPECT_GT(activeBullets(), 50);  // the trail of round 1
}

TEST_F(ShooterBoss, BombRingsByRound) {
    struct Case {
        int phase, secondFrame, end;
        float speedA, speedB;
    };
    const Case cases[] = {{2, 110, 180, 3, 3}, {4, 110, 160, 2, 4}, {6, 90, 160, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        clearStageObjects();
        startRound(c.phase, 2);
        run(30);
        std::vector<cEnemyObjectBase*> ring = made(kBomb);
        ASSERT_EQ(ring.size(), 16u);
        for (size_t k = 0; k < ring.size(); ++k) {
            EXPECT_EQ(ring[k]->param, boss->ringAngle + static_cast<int>(k + 1) * 4095);
            EXPECT_EQ(ring[k]->vx, c.speedA);
            EXPECT_EQ(ring[k]->state, 20);
            EXPECT_EQ(ring[k]->y, static_cast<float>(static_cast<int>(boss->y - 20.0f)));
        }
        run(c.secondFrame - 30);
        ASSERT_EQ(made(kBomb).size(), 34u);
        EXPECT_EQ(made(kBomb).back()->vx, c.speedB);
        EXPECT_EQ(made(kBomb).back()->param, boss->ringAngle + 18 * 3640);
        run(c.end - c.secondFrame - 1);
        EXPECT_EQ(boss->state, 2);
        run(1);
        EXPECT_EQ(boss->state, 0);
    }
}

TEST_F(ShooterBoss, ARoundEndedMidAttackOpensTheNextWithThatStatesAttack) {
    // Ended during round 1's bomb rings: round 2 opens with its own bomb rings.
    startRound(2, 2);
    run(20);
    endRoundByShot();
    EXPECT_EQ(boss->phase, 3);
    EXPECT_EQ(boss->hitPoints, 1.0f);
    EXPECT_EQ(boss->state, 2);
    EXPECT_EQ(made(103).size(), 1u);  // the drifting life pick-up
    run(120);
    EXPECT_EQ(boss->phase, 4);
    EXPECT_EQ(boss->timer, 0);
    run(30);
    ASSERT_EQ(made(kBomb).size(), 16u);
    EXPECT_EQ(made(kBomb)[0]->vx, 2.0f);

    // Ended in round 1's dive: round 2 opens with its lava pillars.
    clearStageObjects();
    startRound(2, 3);
    run(100);
    ASSERT_EQ(made(kBomb).size(), 1u);  // the first falling bomb
    endRoundByShot();
    EXPECT_EQ(made(kBomb).size(), 0u);  // every stage object went with the round
    run(120);
    run(40);
    ASSERT_EQ(made(kPillar).size(), 1u);
    EXPECT_EQ(made(kPillar)[0]->x, 600.0f);  // 720 - 3 x 40
    EXPECT_EQ(made(kBomb).size(), 0u);
}

TEST_F(ShooterBoss, RoundThreesPillarsEndItsLaterStates) {
    struct Case {
        int state;
        int endsAt, timerAfter;
        int pillars, megas;
    };
    // Pillars every 30 frames from frame 0; the mega bomb's states end at 220, keeping the timer.
    const Case cases[] = {{3, 281, 0, 10, 0}, {4, 281, 0, 10, 0}, {5, 220, 220, 8, 1}, {6, 220, 220, 8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        clearStageObjects();
        startRound(6, c.state);
        boss->timer = -1;  // its first frame is t = 0, as when the idle state picked it
        int frames = 0;
        while (boss->state == c.state && frames < 1000) {
            boss->update();
            ++frames;
        }
        EXPECT_EQ(frames - 1, c.endsAt);
        EXPECT_EQ(boss->state, 0);
        EXPECT_EQ(boss->timer, c.timerAfter);
        EXPECT_EQ(static_cast<int>(made(kPillar).size()), c.pillars);
        EXPECT_EQ(static_cast<int>(made(kMega).size()), c.megas);
    }
    // After the mega bomb the idle frame picks again at once, with no volley.
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) b->active = 0;
    boss->update();
    EXPECT_NE(boss->state, 0);
    EXPECT_LE(activeBullets(), 1);  // at most the first bullet of the picked attack, never a ring
}

TEST_F(ShooterBoss, APauseRefillsTheBarFromOneTo101AndWalksHerHome) {
    ASSERT_TRUE(device.start({16}));
    startRound(2, 0);
    endRoundByShot();
    boss->x = 400.0f;
    run(119);
    EXPECT_EQ(boss->phase, 3);
    EXPECT_EQ(boss->hitPoints, 101.0f);
    EXPECT_GE(boss->x, 557.0f);
    EXPECT_LE(boss->x, 563.0f);
    run(1);
    EXPECT_EQ(boss->phase, 4);
    KitTest::ClearQuadRecords();
    boss->draw();
    bool bar = false;
    for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
        if (q.src.x == 312.0f && q.src.y == 497.0f) {
            bar = true;
            EXPECT_EQ(q.src.w, 202.0f);
            EXPECT_EQ(q.dst, (RectF{408, 19, 202, 15}));
        }
    }
    EXPECT_TRUE(bar);
}

TEST_F(ShooterBoss, ShotsWithinReachHitOnceAFrameAndARoundsLastHitEndsTheFramesHits) {
    startRound(2, 0);
    spawnPlayerBullet(boss->x + 40.0f, boss->y, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
    spawnPlayerBullet(boss->x, boss->y + 41.0f, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
    boss->interact();
    boss->interact();
    EXPECT_NEAR(boss->hitPoints, 99.8f, 1e-4f);
    for (int phase : {4, 6, 8}) {
        boss->phase = phase;
        const float before = boss->hitPoints;
        boss->interact();
        EXPECT_NEAR(before - boss->hitPoints, phase == 4 ? 0.08f : phase == 6 ? 0.06f : 0.1f, 1e-4f);
    }
    // Two shots on the round's last hit: the second does not count into the next round.
    startRound(2, 0);
    spawnPlayerBullet(boss->x, boss->y, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
    boss->hitPoints = 0.05f;
    boss->interact();
    EXPECT_EQ(boss->phase, 3);
    EXPECT_EQ(boss->hitPoints, 1.0f);
    // No hits outside the rounds.
    boss->interact();
    EXPECT_EQ(boss->hitPoints, 1.0f);
}

TEST_F(ShooterBoss, TheLastRoundIsLostByOneHitOrByTime) {
    struct Case {
        const char* name;
        int hitOnFrame;  // 0: never hit
        int lostOnFrame;
    };
    const Case cases[] = {{"hit on frame 500", 500, 500}, {"still invincible", 1, 1}, {"never hit", 0, 1210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStageObjects();
        startRound(8, 0);
        cKobbel::life = cKobbel::maxLife = 5;
        cKobbel::invincible = 0;
        cGameScene::gameOver = 0;
        int frame = 0;
        while (cGameScene::gameOver == 0 && frame < 2000) {
            ++frame;
            if (frame == c.hitOnFrame) cKobbel::invincible = 1;
            boss->update();
        }
        EXPECT_EQ(frame, c.lostOnFrame);
        EXPECT_LE(cKobbel::life, 0);
        EXPECT_EQ(boss->pose, 4);
        EXPECT_EQ(boss->phase, 8);
        // The two 64-bomb rings, on the round's base angle.
        EXPECT_EQ(static_cast<int>(made(kBomb).size()), frame >= 1010 ? 128 : frame >= 810 ? 64 : 0);
        cKobbel::invincible = 0;
    }
    ASSERT_EQ(made(kBomb).size(), 128u);
    EXPECT_EQ(made(kBomb)[0]->param, boss->ringAngle + 1023);
    EXPECT_EQ(made(kBomb)[63]->vx, 5.0f);
}

TEST_F(ShooterBoss, WonTheLastRoundSheSinksAndTheStaffRollSendsItsPlates) {
    startRound(8, 0);
    run(5);
    cObjectManager::enemyBullets[5]->active = 1;
    endRoundByShot();
    EXPECT_EQ(boss->phase, Boss04STG::kSinking);
    EXPECT_EQ(activeBullets(), 0);
    boss->y = 240.0f;
    int frames = 0;
    while (boss->phase == Boss04STG::kSinking) {
        boss->update();
        ++frames;
    }
    EXPECT_EQ(frames, 182);  // 2 px a frame from 240 to past 600, and one more frame
    EXPECT_EQ(boss->phase, Boss04STG::kStaffRoll);
    EXPECT_EQ(boss->bonusKept, 1);

    // The plates of the roll, in the table's order; each picture's small plate is shown once
    // or more, the two large plates open and close it.
    std::vector<const cEnemyObjectBase*> plates;
    for (int t = 1; t <= 6959; ++t) {
        const size_t before = cObjectManager::stageObjects.size();
        boss->update();
        if (cObjectManager::stageObjects.size() > before) plates.push_back(cObjectManager::stageObjects.back());
        if (t == 1) {
            EXPECT_EQ(cSaveData::storyProgress, 4);
        }
    }
    ASSERT_EQ(plates.size(), 40u);
    EXPECT_EQ(plates.front()->kind, 92);
    EXPECT_EQ(plates.front()->x, 880.0f);
    EXPECT_EQ(plates.front()->vx, 3.0f);
    EXPECT_EQ(plates[1]->x, 800.0f);
    EXPECT_EQ(plates[1]->vx, 2.0f);
    EXPECT_EQ(plates[1]->param, 32768);
    EXPECT_EQ(plates.back()->kind, 92);
    EXPECT_EQ(plates.back()->state, 1);
    std::vector<int> pictures(33, 0);
    for (const cEnemyObjectBase* p : plates) {
        if (p->kind == 0) pictures[static_cast<size_t>(p->state)] += 1;
    }
    for (int s = 0; s < 33; ++s) EXPECT_GE(pictures[static_cast<size_t>(s)], 1) << "picture " << s;
    EXPECT_EQ(boss->phase, Boss04STG::kStaffRoll);

    boss->update();
    EXPECT_EQ(boss->phase, Boss04STG::kHandOver);
    EXPECT_EQ(cSaveData::achievements[5], 1);  // nothing cleared the bonus

    cCameraState::panMode = 1;
    cGameScene::eventMode = 1;
    boss->update();
    EXPECT_EQ(cStageState::changeRequested, 1);
    EXPECT_EQ(cStageState::world, 4);
    EXPECT_EQ(cStageState::map, 20);
    EXPECT_EQ(cStageState::startX, 50.0f);
    EXPECT_EQ(cStageState::startY, 980.0f);
    EXPECT_EQ(cCameraState::panMode, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
}

TEST_F(ShooterBoss, AnEscapedPlateCostsTheBonusAndStoryProgressIsNeverLowered) {
    cSaveData::storyProgress = 5;
    boss->phase = Boss04STG::kSinking;
    boss->y = 601.0f;
    boss->update();
    ASSERT_EQ(boss->phase, Boss04STG::kStaffRoll);
    // The plates fly through the passes unshot: the first small one gets away.
    for (int t = 1; t <= 6960; ++t) {
        cullObjects();
        updateObjects();
        interactObjects();
        boss->update();
        cObjectManager::flushDeferredDeletes();
    }
    EXPECT_EQ(boss->phase, Boss04STG::kHandOver);
    EXPECT_EQ(boss->bonusKept, 0);
    EXPECT_EQ(cSaveData::achievements[5], 0);
    EXPECT_EQ(cSaveData::storyProgress, 5);
}

}  // namespace

namespace {

// Codes 91, 92 and 454 are map codes: any map may place them with any values. None of them
// crashes, whatever the values, in shooter mode or not, with or without a boss.
TEST_F(ShooterBoss, ThePlatesAndTheBossPlacedWithAnyValuesNeverCrash) {
    ASSERT_TRUE(device.start({14, 16, 29}));
    const int32_t states[] = {0, 1, 2, 32, 33, -1, -7, 1000000, INT32_MIN, INT32_MAX};
    const float speeds[] = {0.0f, 2.0f, -3.0f, 1e30f, -1e30f, std::nanf("")};
    const int32_t params[] = {0, 32768, -1, 123456789, INT32_MIN};
    for (int shooter : {1, 0}) {
        cGameScene::shooterMode = static_cast<uint8_t>(shooter);
        for (int32_t s : states)
            for (float v : speeds)
                for (int32_t p : params) {
                    createEnemy(91, 300.0f, 200.0f, s, v, p);
                    createEnemy(92, 500.0f, 300.0f, s, v, p);
                }
        spawnPlayerBullet(300.0f, 200.0f, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
        createEnemy(454, static_cast<float>(states[shooter + 3]), -5.0f, INT32_MIN, std::nanf(""), -1);
        for (int f = 0; f < 30; ++f) {
            cullObjects();
            updateObjects();
            interactObjects();
            withCurrentBoss([](cBossBase& b) {
                b.interact();
                b.update();
                b.draw();
            });
            drawObjects();
            cObjectManager::flushDeferredDeletes();
            if (f == 10) retireCurrentBoss();  // the plates fly on with no boss at all
        }
        clearStageObjects();
    }
    SUCCEED();
}

}  // namespace
