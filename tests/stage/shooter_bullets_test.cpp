// The enemy bullets of the shooting stage and the cull of shooter mode: the pool's ring of
// slots, the motion with its curve and acceleration, the 400-frame life, the rotated picture,
// the view cull by the bullet's radius, and the player shots that end when they leave the view.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/resources.h"
#include "kit/headless.h"
#include "stage/camera.h"
#include "stage/enemy_bullet_base.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

namespace {

class ShooterBullets : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        PlayerStage::begin(640.0f, 480.0f);
        fillEnemyBulletPool();
        fillPlayerBulletPool();
        cObjectManager::enemyBulletCursor = 0;
        cObjectManager::playerShotCursor = 0;
        cCameraState::x = cCameraState::y = 0.0f;
        cGameScene::shooterMode = 1;
    }
    void TearDown() override {
        cGameScene::shooterMode = 0;
        device.stop();
        PlayerStage::end();
    }
    static cEnemyBulletBase* bullet(int i) { return cObjectManager::enemyBullets[static_cast<size_t>(i)]; }
    static cPlayerBullet* shot(int i) { return cObjectManager::playerShots[static_cast<size_t>(i)]; }

    StageTestDevice device;
};

TEST_F(ShooterBullets, ThePoolHoldsSevenHundredAndOneAndTheSevenHundredthLaunchReusesSlotOne) {
    EXPECT_EQ(cObjectManager::enemyBullets.size(), 701u);
    for (int i = 1; i <= 699; ++i) spawnEnemyBullet(static_cast<float>(i), 0, 0, 0, 0, 0);
    EXPECT_EQ(cObjectManager::enemyBulletCursor, 699);
    EXPECT_EQ(bullet(699)->x, 699.0f);
    spawnEnemyBullet(5000.0f, 7.0f, 123, 4, 1.5f, 0.25f);
    EXPECT_EQ(cObjectManager::enemyBulletCursor, 1);
    const cEnemyBulletBase* b = bullet(1);
    EXPECT_EQ(b->x, 5000.0f);
    EXPECT_EQ(b->y, 7.0f);
    EXPECT_EQ(b->angle, 123);
    EXPECT_EQ(b->angleStep, 4);
    EXPECT_EQ(b->speed, 1.5f);
    EXPECT_EQ(b->accel, 0.25f);
    EXPECT_EQ(b->motion, 3);
    EXPECT_EQ(b->sprite, 2);
    EXPECT_EQ(b->frames, 0);
    EXPECT_EQ(b->active, 1);
    EXPECT_EQ(b->started, 1);
    // Slot 0 and the last slot are never handed out.
    EXPECT_EQ(bullet(0)->active, 0);
    EXPECT_EQ(bullet(700)->active, 0);
}

TEST_F(ShooterBullets, AFallingBulletSpeedsUpAndEndsOnItsFourHundredthFrame) {
    spawnEnemyBullet(320.0f, 0.0f, 16384, 0, 2.0f, 0.05f);
    cEnemyBulletBase* b = bullet(1);
    b->move();
    EXPECT_NEAR(b->y, 2.0f, 1e-5f);
    EXPECT_NEAR(b->x, 320.0f, 1e-4f);
    b->move();
    EXPECT_NEAR(b->y, 4.05f, 1e-4f);
    for (int i = 3; i < 400; ++i) b->move();
    EXPECT_EQ(b->frames, 399);
    EXPECT_EQ(b->active, 1);
    b->move();
    EXPECT_EQ(b->active, 0);

    // In the passes the view cull ends it long before: it leaves the bottom on its 20th frame.
    spawnEnemyBullet(320.0f, 0.0f, 16384, 0, 2.0f, 0.05f);
    int frames = 0;
    for (; frames < 400 && bullet(2)->active == 1; ++frames) {
        cullObjects();
        updateObjects();
    }
    EXPECT_LT(frames, 400);
    EXPECT_GT(bullet(2)->y, 480.0f + 8.0f);
}

TEST_F(ShooterBullets, ACurvingBulletEndsBeforeItsFullCircle) {
    spawnEnemyBullet(320.0f, 240.0f, 0, 100, 1.0f, 0.0f);
    cEnemyBulletBase* b = bullet(1);
    int turned = 0;
    while (b->active == 1) {
        b->move();
        turned += 100;
    }
    EXPECT_EQ(b->frames, 400);
    EXPECT_LT(turned, 65536);  // 656 frames would close the circle
    // It flew along an arc of radius 65536 / (2 pi 100) around a point above it.
    const float r = 65536.0f / (2.0f * 3.14159265f * 100.0f);
    EXPECT_NEAR(std::hypot(b->x - 320.0f, b->y - (240.0f + r)), r, 0.5f);
}

TEST_F(ShooterBullets, BulletsRunOnlyInShooterModeAndAreDrawnRotatedFromTheEffectSheet) {
    ASSERT_TRUE(device.start({14}));
    spawnEnemyBullet(100.0f, 50.0f, 5000, 0, 3.0f, 0.0f);
    cGameScene::shooterMode = 0;
    updateObjects();
    KitTest::ClearQuadRecords();
    drawObjects();
    EXPECT_EQ(bullet(1)->frames, 0);
    EXPECT_TRUE(KitTest::QueuedQuads().empty());

    cGameScene::shooterMode = 1;
    cCameraState::x = 10.0f;
    cCameraState::y = 20.0f;
    bullet(1)->radius = 3;
    drawObjects();
    ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
    const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
    EXPECT_EQ(q.src, (RectF{102, 198, 30, 30}));
    EXPECT_EQ(q.dst, (RectF{75, 15, 30, 30}));
    EXPECT_TRUE(q.rotated);
    EXPECT_EQ(q.angle, 5000);
    EXPECT_EQ(q.argb, 0xFFFFFFFFu);
    EXPECT_EQ(q.z, 32767.0f);
    EXPECT_EQ(bullet(1)->radius, 8);  // the picture sets the contact radius
}

// The cull's margins are the bullet's radius, as it has no half size of its own.
TEST_F(ShooterBullets, TheViewCullUsesTheBulletsRadius) {
    struct Case {
        float x, y;
        int radius;
        bool kept;
    };
    const Case cases[] = {
        {-48.0f, 240.0f, 8, true},   {-48.5f, 240.0f, 8, false}, {647.5f, 240.0f, 8, true},
        {648.0f, 240.0f, 8, false},  {320.0f, -48.0f, 8, true},  {320.0f, 488.0f, 8, false},
        {-70.0f, 240.0f, 30, true},  {-71.0f, 240.0f, 30, false}, {669.0f, 240.0f, 30, true},
        {320.0f, 509.5f, 30, true},  {320.0f, 510.0f, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " radius " << c.radius);
        spawnEnemyBullet(c.x, c.y, 0, 0, 0, 0);
        cEnemyBulletBase* b = bullet(cObjectManager::enemyBulletCursor);
        b->radius = c.radius;
        cullObjects();
        EXPECT_EQ(b->active, c.kept ? 1 : 0);
    }
}

// Shooter shots never end by themselves: the cull ends those whose centre left the view, so a
// held ITEM does not fill the pool with shots flying on off screen.
TEST_F(ShooterBullets, ShooterModeEndsPlayerShotsThatLeaveTheView) {
    struct Case {
        float x, y;
        bool kept;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},     {639.5f, 479.5f, true}, {640.0f, 240.0f, false}, {-0.5f, 240.0f, false},
        {320.0f, -1.0f, false}, {320.0f, 480.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        spawnPlayerBullet(c.x, c.y, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
        cPlayerBullet* s = shot(cObjectManager::playerShotCursor);
        cullObjects();
        EXPECT_EQ(s->active, c.kept ? 1 : 0);
    }

    // A held ITEM for ten seconds: the shots in flight are the few on screen, not the pool.
    PlayerStage::setButtons(0, 0);
    cKobbel::setPosition(100.0f, 240.0f);
    for (int frame = 0; frame < 600; ++frame) {
        PlayerStage::setButtons(0x010, 0x010);
        cullObjects();
        cKobbel::updateShooter();
        updateObjects();
        cKobbel::commitPosition();
    }
    int active = 0;
    for (const cPlayerBullet* s : cObjectManager::playerShots) active += s->active;
    EXPECT_LE(active, 20);

    // A plate flying in from the right is not hit before its centre is on screen.
    for (cPlayerBullet* s : cObjectManager::playerShots) s->active = 0;
    createEnemy(91, 700.0f, 240.0f, 0, 0.0f, 32768);
    const int sparksBefore = PlayerStage::countEffects(10);
    cKobbel::setPosition(600.0f, 240.0f);
    for (int frame = 0; frame < 30; ++frame) {
        PlayerStage::setButtons(0x010, 0x010);
        cullObjects();
        cKobbel::updateShooter();
        updateObjects();
        interactObjects();
        cKobbel::commitPosition();
    }
    EXPECT_EQ(PlayerStage::countEffects(10), sparksBefore);

    // Outside shooter mode the shots are left to their own ends.
    cGameScene::shooterMode = 0;
    spawnPlayerBullet(900.0f, 240.0f, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
    cPlayerBullet* far = shot(cObjectManager::playerShotCursor);
    cullObjects();
    EXPECT_EQ(far->active, 1);
}

}  // namespace
