// The lifts: carrying the player through real frames without sinking or floating, the falling
// lift's start and its way home, the sinking lift, the turning lift's directions, its homes,
// and periods of 0 from a broken map.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;
using ObjectStage::add;
using K = cKobbel;

namespace {

constexpr uint16_t kJump = 0x020;

class Lifts : public ObjectStage::StageTest {
protected:
    Lifts() : StageTest(2000.0f, 2000.0f) {}

    // The player standing on the lift's top, above its centre.
    static void standOnLift(const cEnemyObjectBase* lift, float dx = 0.0f) {
        K::setPosition(lift->x + dx, lift->boxTop - static_cast<float>(K::halfHeight));
        K::vx = K::vy = 0.0f;
        K::inAir = 0;
    }
    // The player's box put where the lift's interaction step looks for it.
    static void placePlayerBox(float x, float bottom) {
        K::setPosition(x, bottom - static_cast<float>(K::halfHeight));
    }

    // One stage step as the in-game frame runs it, the view following the player; true when
    // the collision pass landed the player exactly on the lift's top.
    static bool frame(const cEnemyObjectBase* lift, uint16_t buttons = 0) {
        cCameraState::x = K::x - 320.0f;
        cCameraState::y = K::y - 240.0f;
        cullObjects();
        hold(buttons);
        K::updateControl();
        updateObjects();
        K::collide();
        const bool onTop = K::onGround == 1 && K::hitBottom == lift->boxTop;
        interactObjects();
        K::commitPosition();
        return onTop;
    }
};

}  // namespace

TEST_F(Lifts, APlayerRidesEachLiftFor600FramesLandedExactlyOnItsTop) {
    struct Case {
        const char* name;
        int code, state;
        float vx;
        int period;
    };
    const Case cases[] = {
        {"swinging sideways", 20, 0, 1.5f, 120},
        {"swinging up and down, down first", 22, 0, 1.0f, 90},
        {"swinging up and down, up first", 22, 0, -1.25f, 100},
        {"turning lift sent up by the landing", 23, 0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(2000.0f, 2000.0f);
        cEnemyObjectBase* lift = add(c.code, 600.0f, 1000.0f, c.state, c.vx, c.period);
        ASSERT_TRUE(lift);
        // Dropped onto it from a little above.
        standOnLift(lift);
        K::setPosition(K::x, K::y - 20.0f);
        K::inAir = 1;
        int f = 0;
        while (!frame(lift) && ++f < 60) {
        }
        ASSERT_LT(f, 60) << "never landed";
        for (f = 0; f < 600; ++f) {
            const float playerX = K::x;
            ASSERT_TRUE(frame(lift)) << "frame " << f << ": bottom " << K::hitBottom << ", lift top " << lift->boxTop;
            // Sideways the player is carried by the lift's speed (after a reversal, the new one).
            if (c.code == 20) {
                EXPECT_NEAR(K::x - playerX, lift->vx, 1e-3f) << "frame " << f;
            }
            // After the commit the player stands where the lift's next step puts its top: a
            // rising lift has lifted it ahead by its step.
            float ahead = 0.0f;
            if (c.code == 22 && lift->vx < 0.0f) ahead = -lift->vx;
            if (c.code == 23 && (lift->state == 1 || lift->state == 4)) ahead = lift->vx;
            EXPECT_NEAR(lift->boxTop - (K::y + static_cast<float>(K::halfHeight)), ahead, 1e-4f) << "frame " << f;
        }
        EXPECT_EQ(K::life, 5);
    }
}

TEST_F(Lifts, ThePlayerIsCarriedOnlyWhenStandingExactlyOnTheTop) {
    cEnemyObjectBase* lift = add(20, 600.0f, 1000.0f, 0, 2.0f, 100);
    ASSERT_TRUE(lift);
    struct Case {
        float dx, bottomAbove;
        bool carried;
    };
    const Case cases[] = {{0.0f, 0.0f, true}, {0.0f, 0.1f, false}, {84.0f, 0.0f, true}, {85.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.bottomAbove);
        placePlayerBox(lift->x + c.dx, lift->boxTop - c.bottomAbove);
        const float before = K::nextX;
        ObjectStage::interact(lift);
        EXPECT_EQ(K::nextX, before + (c.carried ? 2.0f : 0.0f));
    }
}

TEST_F(Lifts, APeriodOfZeroOrLessNeverReverses) {
    for (int code : {20, 22}) {
        for (int period : {0, -1, -7}) {
            SCOPED_TRACE(testing::Message() << code << " period " << period);
            cEnemyObjectBase* lift = add(code, 600.0f, 1000.0f, 0, 1.0f, period);
            ASSERT_TRUE(lift);
            for (int f = 0; f < 500; ++f) ObjectStage::move(lift);
            EXPECT_EQ(lift->vx, 1.0f);
            EXPECT_EQ(code == 20 ? lift->x : lift->y, (code == 20 ? 600.0f : 1000.0f) + 500.0f);
        }
    }
    // A period of 1 reverses after every step.
    cEnemyObjectBase* lift = add(20, 600.0f, 1000.0f, 0, 1.0f, 1);
    ObjectStage::move(lift);
    ObjectStage::move(lift);
    EXPECT_EQ(lift->x, 600.0f);
}

TEST_F(Lifts, TheFallingLiftStartsTheFrameAfterTheLandingAndGathersSpeed) {
    cEnemyObjectBase* lift = add(21, 600.0f, 1000.0f, 0, 0.0f, 0);
    ASSERT_TRUE(lift);
    standOnLift(lift);
    frame(lift);  // the landing frame: its move had run before the player stood on it
    EXPECT_EQ(lift->state, 1);
    EXPECT_EQ(lift->y, 1000.0f);
    frame(lift);
    EXPECT_EQ(lift->y, 1000.05f);
    for (int f = 0; f < 200; ++f) ObjectStage::move(lift);
    EXPECT_GT(lift->vx, 5.0f);
    EXPECT_LE(lift->vx, 5.05f + 1e-4f);  // no more speed once past 5
}

TEST_F(Lifts, TheStatueFallingLiftWaitsForTheStatueFormThenCarriesAnyForm) {
    cEnemyObjectBase* lift = add(21, 600.0f, 1000.0f, 2, 0.5f, 0);
    ASSERT_TRUE(lift);
    placePlayerBox(600.0f, lift->boxTop);
    K::statueForm = 0;
    ObjectStage::interact(lift);
    EXPECT_EQ(lift->state, 2);
    K::statueForm = 1;
    K::vy = 0.0f;
    ObjectStage::interact(lift);
    EXPECT_EQ(lift->state, 3);
    EXPECT_EQ(K::vy, 1.0f);  // pushed down once by the start and once by the ride
    K::statueForm = 0;
    K::vy = 0.0f;
    placePlayerBox(600.0f, lift->boxTop + 1.0f);
    ObjectStage::interact(lift);
    EXPECT_EQ(K::vy, 0.5f);
}

TEST_F(Lifts, TheFallingLiftGoesHomeOffScreenMoreThan1000PxFromThePlayer) {
    struct Case {
        float playerDx;
        uint8_t onScreen;
        bool home;
    };
    for (const Case c : {Case{1001.0f, 0, true}, Case{-1001.0f, 0, true}, Case{1000.0f, 0, false},
                         Case{1500.0f, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.playerDx << (c.onScreen ? " on screen" : ""));
        cEnemyObjectBase* lift = add(21, 600.0f, 1000.0f, 2, 0.0f, 0);
        ASSERT_TRUE(lift);
        ObjectStage::interact(lift);  // remembers its resting state
        lift->state = 3;
        lift->vx = 3.0f;
        lift->y = 1500.0f;
        lift->onScreen = c.onScreen;
        placePlayerBox(600.0f + c.playerDx, 200.0f);
        ObjectStage::interact(lift);
        EXPECT_EQ(lift->y, c.home ? 1000.0f : 1500.0f);
        EXPECT_EQ(lift->state, c.home ? 2 : 3);
        EXPECT_EQ(lift->vx, c.home ? 0.0f : 3.0f);
        lift->removed = 1;
    }
}

TEST_F(Lifts, TheSinkingLiftSinksWhileStoodOnAndRisesHomeWhenLeft) {
    cEnemyObjectBase* lift = add(24, 600.0f, 1000.0f, 0, 0.0f, 0);
    ASSERT_TRUE(lift);
    standOnLift(lift);
    for (int f = 0; f < 60; ++f) ASSERT_TRUE(frame(lift) || f == 0) << "frame " << f;
    EXPECT_EQ(lift->state, 1);
    const float sunk = lift->y;
    EXPECT_GT(sunk, 1000.0f + 50.0f);
    // The player leaves: it rises 0.6 a frame back to exactly its home height.
    K::setPosition(100.0f, 300.0f);
    ObjectStage::interact(lift);
    EXPECT_EQ(lift->state, 0);
    ObjectStage::move(lift);
    EXPECT_NEAR(lift->y, sunk - 0.6f, 1e-3f);
    for (int f = 0; f < 1000; ++f) ObjectStage::move(lift);
    EXPECT_EQ(lift->y, 1000.0f);
}

TEST_F(Lifts, TheStatueSinkingLiftRisesCarryingAPlayerInNormalForm) {
    cEnemyObjectBase* lift = add(24, 600.0f, 1000.0f, 2, 0.0f, 0);
    ASSERT_TRUE(lift);
    lift->y = 1100.0f;  // below its home
    lift->rebuildBox();
    placePlayerBox(600.0f, lift->boxTop);
    const float y0 = K::y;
    ObjectStage::interact(lift);
    EXPECT_EQ(lift->state, 2);
    EXPECT_FLOAT_EQ(K::y, y0 - 0.8f);
    EXPECT_FLOAT_EQ(K::hitBottom, lift->boxTop - 0.8f);
    K::statueForm = 1;
    placePlayerBox(600.0f, lift->boxTop);
    ObjectStage::interact(lift);
    EXPECT_EQ(lift->state, 3);
    K::statueForm = 0;
}

TEST_F(Lifts, TheTurningLiftStepsItsDirectionOnEachNewLanding) {
    cEnemyObjectBase* lift = add(23, 600.0f, 1000.0f, 0, 1.0f, 0);
    ASSERT_TRUE(lift);
    const int want[] = {1, 2, 4, 3, 1, 2};
    for (int landing = 0; landing < 6; ++landing) {
        SCOPED_TRACE(landing);
        placePlayerBox(lift->x, lift->boxTop);
        ObjectStage::interact(lift);
        EXPECT_EQ(lift->state, want[landing]);
        ObjectStage::interact(lift);  // still standing: no new landing
        EXPECT_EQ(lift->state, want[landing]);
        placePlayerBox(lift->x, lift->boxTop - 50.0f);  // in the air above it
        ObjectStage::interact(lift);
        // Keep the lift away from its home so the home test stays out of the way.
        lift->x = 900.0f;
        lift->y = 700.0f;
        lift->rebuildBox();
    }
    // State 5 goes down and stays 5 on a landing.
    cEnemyObjectBase* down = add(23, 300.0f, 600.0f, 5, 1.0f, 0);
    down->y = 700.0f;
    down->rebuildBox();
    placePlayerBox(300.0f, down->boxTop);
    ObjectStage::interact(down);
    EXPECT_EQ(down->state, 5);
}

TEST_F(Lifts, ARealJumpAndLandingOnTheTurningLiftTurnsIt) {
    cEnemyObjectBase* lift = add(23, 600.0f, 1000.0f, 0, 1.0f, 0);
    ASSERT_TRUE(lift);
    standOnLift(lift);
    frame(lift);
    ASSERT_EQ(lift->state, 1);  // the first landing sends it up
    frame(lift);
    frame(lift, kJump);
    bool left = false, back = false;
    for (int f = 0; f < 120 && !back; ++f) {
        const bool on = frame(lift, f < 10 ? kJump : 0);
        left = left || !on;
        back = left && on;
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(lift->state, 2);  // the second landing sends it left
}

TEST_F(Lifts, TheTurningLiftRemembersItsAlignedHomeAndJumpsThere) {
    cEnemyObjectBase* lift = add(23, 600.0f, 1000.0f, 0, 1.0f, 0);
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->x, 620.0f);  // the factory's alignment of a box 80 wide
    struct Case {
        const char* name;
        float playerX, playerBottom;
        bool home;
    };
    const Case cases[] = {
        {"player 4001 px away", 620.0f + 4001.0f + 500.0f, 300.0f, true},
        {"player 4000 px away", 1120.0f + 4000.0f, 300.0f, false},
        {"player standing at its home", 620.0f, 1000.0f + 20.0f, true},
        {"player above its home", 620.0f, 1000.0f - 21.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lift->state = 3;
        lift->x = 1120.0f;
        lift->y = 1000.0f;
        lift->rebuildBox();
        placePlayerBox(c.playerX, c.playerBottom);
        ObjectStage::interact(lift);
        EXPECT_EQ(lift->state, c.home ? 0 : 3);
        EXPECT_EQ(lift->x, c.home ? 620.0f : 1120.0f);
    }
}
