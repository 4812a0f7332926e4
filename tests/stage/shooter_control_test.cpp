// The flying control of shooter mode: the steps and which key wins, the slow step, the bounds
// tested before the step, the stream of shots on ITEM and its pause after a hit, and the
// invincibility countdown.
#include <gtest/gtest.h>

#include "frame/key_config.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;
using K = cKobbel;

namespace {

class ShooterControl : public ::testing::Test {
protected:
    void SetUp() override {
        begin(640.0f, 480.0f);
        fillPlayerBulletPool();
        cObjectManager::playerShotCursor = 0;
        cCameraState::x = cCameraState::y = 0.0f;
        cGameScene::shooterMode = 1;
        K::setPosition(320.0f, 240.0f);
        K::toolTimer = 0;
        K::invincible = 0;
        K::invincibleTimer = 0;
    }
    void TearDown() override {
        cGameScene::shooterMode = 0;
        end();
    }
    // One control frame with `buttons` down now and the frame before, then the commit.
    static void fly(uint16_t buttons) {
        setButtons(buttons, buttons);
        K::updateShooter();
        K::commitPosition();
    }
    static int activeShots() {
        int n = 0;
        for (const cPlayerBullet* s : cObjectManager::playerShots) n += s->active;
        return n;
    }
};

TEST_F(ShooterControl, StepsByHeldKeysWithDownAndLeftWinning) {
    using namespace Button;
    struct Case {
        const char* name;
        uint16_t buttons;
        float dx, dy;
    };
    const Case cases[] = {
        {"down", DOWN, 0, 5},
        {"up", UP, 0, -5},
        {"left", LEFT, -5, 0},
        {"right", RIGHT, 5, 0},
        {"down and up: down", static_cast<uint16_t>(DOWN | UP), 0, 5},
        {"left and right: left", static_cast<uint16_t>(LEFT | RIGHT), -5, 0},
        {"diagonal", static_cast<uint16_t>(DOWN | RIGHT), 5, 5},
        {"slow with JUMP", static_cast<uint16_t>(UP | JUMP), 0, -2},
        {"slow with CHANGEF", static_cast<uint16_t>(LEFT | CHANGEF), -2, 0},
        {"slow diagonal", static_cast<uint16_t>(UP | LEFT | JUMP), -2, -2},
        {"all four, slow", static_cast<uint16_t>(UP | DOWN | LEFT | RIGHT | CHANGEF), -2, 2},
        {"nothing", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        K::setPosition(320.0f, 240.0f);
        K::pose = 0;
        K::hitRadius = 12;
        fly(c.buttons);
        EXPECT_EQ(K::x, 320.0f + c.dx);
        EXPECT_EQ(K::y, 240.0f + c.dy);
        EXPECT_EQ(K::pose, 30);
        EXPECT_EQ(K::hitRadius, 5);
    }
}

TEST_F(ShooterControl, BoundsAreTestedBeforeTheStep) {
    using namespace Button;
    struct Case {
        const char* name;
        uint16_t buttons;
        float endX, endY;
    };
    // Held for 200 frames from the middle: the centre stops one step beyond each bound.
    const Case cases[] = {
        {"down to 484", DOWN, 320, 485}, {"up to -4", UP, 320, -5},
        {"left to 0", LEFT, 0, 240},     {"right to 640", RIGHT, 640, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        K::setPosition(320.0f, 240.0f);
        for (int i = 0; i < 200; ++i) fly(c.buttons);
        EXPECT_EQ(K::x, c.endX);
        EXPECT_EQ(K::y, c.endY);
    }
    // From 479 and 1 the last steps land on 484 and -4.
    K::setPosition(320.0f, 479.0f);
    fly(DOWN);
    fly(DOWN);
    EXPECT_EQ(K::y, 484.0f);
    K::setPosition(320.0f, 1.0f);
    fly(UP);
    fly(UP);
    EXPECT_EQ(K::y, -4.0f);
    K::setPosition(1.0f, 240.0f);
    fly(LEFT);
    EXPECT_EQ(K::x, -4.0f);
}

TEST_F(ShooterControl, FiresEverySecondHeldFrameAndKeepsTheCountOverARelease) {
    std::vector<int> firedOn;
    for (int frame = 1; frame <= 6; ++frame) {
        const int before = activeShots();
        fly(Button::ITEM);
        if (activeShots() > before) firedOn.push_back(frame);
    }
    EXPECT_EQ(firedOn, (std::vector<int>{2, 4, 6}));

    // The shot starts 10 px ahead of the committed centre, as a shooter shot.
    const cPlayerBullet* shot = cObjectManager::playerShots[static_cast<size_t>(cObjectManager::playerShotCursor)];
    EXPECT_EQ(shot->kind, ShotKind::kShooterShot);
    EXPECT_EQ(shot->drawKind, ShotKind::kShooterShot);
    EXPECT_EQ(shot->x, K::x + 10.0f);
    EXPECT_EQ(shot->y, K::y);

    // One held frame, a release, and the next held frame fires.
    fly(Button::ITEM);
    const int before = activeShots();
    fly(0);
    fly(0);
    EXPECT_EQ(activeShots(), before);
    fly(Button::ITEM);
    EXPECT_EQ(activeShots(), before + 1);
}

TEST_F(ShooterControl, NoFireForTheFirst30FramesOfAHitThenTheCountdownEndsIt) {
    K::invincible = 1;
    K::invincibleTimer = 120;
    int firstShotFrame = 0;
    for (int frame = 1; frame <= 200 && firstShotFrame == 0; ++frame) {
        fly(Button::ITEM);
        if (activeShots() > 0) firstShotFrame = frame;
    }
    // The timer is 90 after frame 30: frame 31 counts 1, frame 32 fires.
    EXPECT_EQ(firstShotFrame, 32);

    K::invincible = 1;
    K::invincibleTimer = 3;
    fly(0);
    fly(0);
    EXPECT_EQ(K::invincible, 1);
    fly(0);
    EXPECT_EQ(K::invincible, 0);
    EXPECT_EQ(K::invincibleTimer, 0);
}

}  // namespace
