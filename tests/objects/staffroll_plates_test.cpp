// The staff-roll plates: their values and flight, the touch that costs no life, the shots that
// hit every frame they stay near the centre, the pieces a broken plate flies apart into, the
// escape lines that clear the shooting-stage boss's bonus, and the pictures. A plate placed
// with no boss, or with another boss, leaves that boss alone.
#include <gtest/gtest.h>

#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "story/boss_base.h"
#include "story/shooter_boss.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace ObjectStage;

namespace {

class StaffrollPlates : public StageTest {
protected:
    StaffrollPlates() : StageTest(640.0f, 480.0f) {}
    void SetUp() override {
        initResourceTables();
        StageTest::SetUp();
        fillPlayerBulletPool();
        cGameScene::shooterMode = 1;
        cKobbel::setPosition(60.0f, 440.0f);
        cKobbel::invincible = 0;
        createEnemy(454, 560.0f, 240.0f, 0, 0.0f, 0);
        boss = currentBoss;
        boss->bonusKept = 1;
    }
    void TearDown() override {
        cGameScene::shooterMode = 0;
        cGameScene::bossActive = 0;
        device.stop();
        retireCurrentBoss();
        StageTest::TearDown();
    }
    static cPlayerBullet* shotAt(float x, float y) {
        spawnPlayerBullet(x, y, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
        return cObjectManager::playerShots[static_cast<size_t>(cObjectManager::playerShotCursor)];
    }
    static int effects(int kind) { return PlayerStage::countEffects(kind); }

    cBossBase* boss = nullptr;
    StageTestDevice device;
};

TEST_F(StaffrollPlates, ValuesAndFlightToTheLeft) {
    struct Case {
        int code;
        float radius, halfWidth;
        int kind, hitPoints;
        float vx;
    };
    for (const Case& c : {Case{91, 60, 200, 0, 160, 2.0f}, Case{92, 80, 300, 92, 230, 3.0f}}) {
        SCOPED_TRACE(c.code);
        cEnemyObjectBase* p = add(c.code, 800.0f, 240.0f, 1, c.vx, 32768);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->contactRadius, c.radius);
        EXPECT_EQ(p->halfWidth, c.halfWidth);
        EXPECT_EQ(p->halfHeight, 20.0f);
        EXPECT_EQ(p->kind, c.kind);
        EXPECT_EQ(p->harmful, 0);
        EXPECT_EQ(p->shootable, 0);
        EXPECT_EQ(p->state, 1);
        move(p);
        move(p);
        EXPECT_NEAR(p->x, 800.0f - 2.0f * c.vx, 1e-3f);
        EXPECT_NEAR(p->y, 240.0f, 1e-3f);
        // Its hit points show in the shots it takes to break.
        int shots = 0;
        shotAt(p->x, p->y);
        while (p->removed == 0 && shots < 1000) {
            interact(p);
            ++shots;
        }
        EXPECT_EQ(shots, c.hitPoints);
        cObjectManager::playerShots[static_cast<size_t>(cObjectManager::playerShotCursor)]->active = 0;
    }
}

TEST_F(StaffrollPlates, AShotRestingNearTheCentreHitsEveryFrameAndIsNotUsedUp) {
    cEnemyObjectBase* p = add(91, 400.0f, 240.0f, 0, 0.0f, 32768);
    cPlayerBullet* s = shotAt(400.0f, 280.0f);  // 40 px below the centre
    cPlayerBullet* far = shotAt(441.0f, 240.0f);
    for (int i = 0; i < 4; ++i) interact(p);
    EXPECT_EQ(effects(10), 4);
    EXPECT_EQ(effects(14), 4);
    EXPECT_EQ(s->active, 1);
    EXPECT_EQ(far->active, 1);
    EXPECT_EQ(p->removed, 0);
    // The far end of a wide plate is not hit: only the centre counts.
    s->active = 0;
    shotAt(400.0f + 150.0f, 240.0f);
    interact(p);
    EXPECT_EQ(effects(10), 4);
}

TEST_F(StaffrollPlates, ABrokenPlateFliesApartOnce) {
    struct Case {
        int code, hitPoints, pieces;
    };
    for (const Case& c : {Case{91, 160, 20}, Case{92, 230, 21}}) {
        SCOPED_TRACE(c.code);
        clearStageObjects();
        cEnemyObjectBase* p = add(c.code, 400.0f, 240.0f, 0, 0.0f, 32768);
        shotAt(400.0f, 240.0f);
        for (int i = 1; i < c.hitPoints; ++i) interact(p);
        ASSERT_EQ(p->removed, 0);
        EXPECT_EQ(effects(14), c.hitPoints - 1);
        // A second shot on its last frame: it breaks on the first and takes no more hits.
        shotAt(401.0f, 240.0f);
        interact(p);
        EXPECT_EQ(p->removed, 1);
        EXPECT_EQ(effects(14), c.hitPoints + c.pieces);
    }
}

TEST_F(StaffrollPlates, ATouchCostsNoLifeButIsAHit) {
    cEnemyObjectBase* p = add(91, 300.0f, 240.0f, 0, 0.0f, 32768);
    cKobbel::setPosition(300.0f, 280.0f);
    const int life = cKobbel::life;
    interact(p);
    EXPECT_EQ(cKobbel::life, life);
    EXPECT_EQ(cKobbel::invincible, 1);
    EXPECT_EQ(cKobbel::pose, 0);  // shooter mode keeps the pose; the fixture left it standing
    EXPECT_EQ(effects(1), 1);
    interact(p);
    EXPECT_EQ(effects(1), 1);  // the invincibility holds off the next touches
    cKobbel::invincible = 0;
    cKobbel::setPosition(300.0f, 281.0f);
    interact(p);
    EXPECT_EQ(cKobbel::invincible, 0);
}

TEST_F(StaffrollPlates, PlatesPastTheirEscapeLineClearTheBonus) {
    struct Case {
        int code;
        float x;
        bool clears;
    };
    cCameraState::x = 100.0f;  // the lines are measured from the view's left edge
    const Case cases[] = {{91, -50.0f, false}, {91, -50.5f, true}, {92, -250.0f, false}, {92, -250.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " at " << c.x);
        boss->bonusKept = 1;
        cEnemyObjectBase* p = add(c.code, 0.0f, 240.0f, 0, 0.0f, 32768);
        p->x = c.x;  // placement takes whole pixels
        interact(p);
        EXPECT_EQ(boss->bonusKept, c.clears ? 0 : 1);
        p->removed = 1;
    }
    // A plate broken on screen never clears it, however far the roll goes on.
    boss->bonusKept = 1;
    cCameraState::x = 0.0f;
    cEnemyObjectBase* p = add(91, 300.0f, 240.0f, 0, 0.0f, 32768);
    cPlayerBullet* s = shotAt(300.0f, 240.0f);
    for (int frame = 0; frame < 160; ++frame) interact(p);
    ASSERT_EQ(p->removed, 1);
    s->active = 0;
    p->x = -1000.0f;  // wherever it was left, a broken plate is gone at the next cull
    runPasses(1);
    EXPECT_EQ(indexOf(p), -1);
    EXPECT_EQ(boss->bonusKept, 1);
}

// The plates are map codes: placed where there is no boss, or another boss, they fly and break
// as ever and write into no boss.
TEST_F(StaffrollPlates, PlatesWithNoBossOrAnotherBossWriteNothing) {
    retireCurrentBoss();
    cEnemyObjectBase* lost = add(91, -500.0f, 240.0f, 0, 2.0f, 32768);
    interact(lost);  // no boss: nothing to clear
    EXPECT_EQ(currentBoss, nullptr);

    createEnemy(450, 300.0f, 240.0f, 0, 0.0f, 0);  // the doll boss of world 1
    ASSERT_NE(currentBoss, nullptr);
    currentBoss->bonusKept = 1;
    cEnemyObjectBase* big = add(92, -800.0f, 240.0f, 0, 3.0f, 32768);
    interact(lost);
    interact(big);
    EXPECT_EQ(currentBoss->bonusKept, 1);
}

TEST_F(StaffrollPlates, PicturesFromTheStaffRollSheet) {
    ASSERT_TRUE(device.start({29}));
    struct Case {
        int code, state;
        RectF src, dst;
        bool drawn;
    };
    const Case cases[] = {
        {91, 0, {0, 0, 300, 100}, {250, 190, 300, 100}, true},
        {91, 7, {300, 200, 300, 100}, {250, 190, 300, 100}, true},
        {91, 32, {600, 1000, 300, 100}, {250, 190, 300, 100}, true},
        {92, 0, {0, 1300, 600, 200}, {100, 140, 600, 200}, true},
        {92, 1, {0, 1500, 750, 200}, {25, 140, 750, 200}, true},
        {92, 2, {}, {}, false},
    };
    cCameraState::x = 10.0f;
    cCameraState::y = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " picture " << c.state);
        cEnemyObjectBase* p = add(c.code, 410.0f, 250.0f, c.state, 0.0f, 32768);
        KitTest::ClearQuadRecords();
        p->draw();
        if (!c.drawn) {
            EXPECT_TRUE(KitTest::QueuedQuads().empty());
            continue;
        }
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
        EXPECT_EQ(q.src, c.src);
        EXPECT_EQ(q.dst, c.dst);
        EXPECT_EQ(q.argb, 0xFFFFFFFFu);
        EXPECT_EQ(q.z, 32767.0f);
    }
}

}  // namespace
