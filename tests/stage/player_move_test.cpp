// The player's control step on small tile stages: walking, dashing, jumping, ducking, wall
// clinging, the control gate after a hit, the energy refill and the stop and reset operations.
#include <gtest/gtest.h>

#include <vector>

#include "frame/key_config.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;

namespace {

// Speeds build up by repeated float additions of steps such as 0.2, which binary floats cannot
// hold exactly, so they are compared within a margin far below the smallest step checked.
constexpr float kTol = 1e-4f;

// Puts the player at x = 400 on a block floor before each test. Tiles are 40 pixels wide and high,
// so row 20 has its top at 20 * 40 = 800. The player's state lives in static members of cKobbel,
// which is why tests that loop over cases set it up again inside the loop.
class PlayerMove : public ::testing::Test {
protected:
    void SetUp() override {
        begin();
        addRow(Tile::Block, 0, 31, 20);  // floor with its top at y = 800
        standOn(400.0f, 20);
    }
    void TearDown() override { end(); }

    // vx after each of `frames` frames with `buttons` held (the first frame is the press).
    std::vector<float> speedsHolding(uint16_t buttons, int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            // The buttons are given again before each step, so from the second frame on they count
            // as held and no longer as a new press.
            hold(buttons);
            step();
            out.push_back(cKobbel::vx);
        }
        return out;
    }
};

void expectSpeeds(const std::vector<float>& got, const std::vector<float>& want) {
    // A failed ASSERT returns from this helper only, not from the calling test. It has to come
    // first because the loop indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kTol) << "frame " << i;
}

}  // namespace

TEST_F(PlayerMove, WalkingAndDashingSpeedsFrameByFrame) {
    struct Case {
        const char* name;
        uint16_t buttons;
        bool dashShoes;
        std::vector<float> speeds;  // the first frame is the press: nothing moves yet
    };
    // Right gains 0.4 a frame and left 0.2, both ending at 2.6, so the last step to the right,
    // from 2.4, adds only 0.2. With both directions held, left wins.
    const Case cases[] = {
        {"right", Button::RIGHT, false, {0, 0.4f, 0.8f, 1.2f, 1.6f, 2.0f, 2.4f, 2.6f, 2.6f, 2.6f}},
        {"left",
         Button::LEFT,
         false,
         {0, -0.2f, -0.4f, -0.6f, -0.8f, -1.0f, -1.2f, -1.4f, -1.6f, -1.8f, -2.0f, -2.2f, -2.4f, -2.6f, -2.6f, -2.6f}},
        {"right and left walk left", Button::RIGHT | Button::LEFT, false, {0, -0.2f, -0.4f, -0.6f}},
        {"dash without the shoes walks", Button::RIGHT | Button::DASH, false, {0, 0.4f, 0.8f, 1.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standOn(400.0f, 20);
        // Flag 11 is what lets DASH act. With it at 0 the last row must give the same speeds as
        // plain walking.
        cSaveData::toolOwned[11] = c.dashShoes ? 1 : 0;
        // A frame without buttons separates the cases. Otherwise a direction still down from the
        // case before would not count as a press in the first frame.
        hold(0);
        expectSpeeds(speedsHolding(c.buttons, static_cast<int>(c.speeds.size())), c.speeds);
    }
}

TEST_F(PlayerMove, DashFromWalkingSpeedSettlesNearThreePointEight) {
    cSaveData::toolOwned[11] = 1;
    hold(0);
    // Ten frames are enough for full walking speed: the press, six steps of 0.4 to 2.4, one of 0.2
    // to 2.6, and two at the limit.
    speedsHolding(Button::RIGHT, 10);
    ASSERT_NEAR(cKobbel::vx, 2.6f, kTol);
    hold(Button::RIGHT | Button::DASH);  // the DASH press frame neither walks nor dashes
    step();
    EXPECT_NEAR(cKobbel::vx, 2.6f, kTol);
    expectSpeeds(speedsHolding(Button::RIGHT | Button::DASH, 5), {3.0f, 3.4f, 3.8f, 3.8f, 3.8f});
    EXPECT_EQ(cKobbel::pose, 4);
}

TEST_F(PlayerMove, ReleasingStopsByFrictionAndStands) {
    hold(0);
    // Sixteen frames are the press, thirteen steps of 0.2 to -2.6 and two at the limit.
    speedsHolding(Button::LEFT, 16);
    EXPECT_EQ(cKobbel::pose, 3);
    hold(0);  // released this frame: neither held nor idle, so no friction yet
    step();
    EXPECT_NEAR(cKobbel::vx, -2.6f, kTol);
    // Friction takes 0.3 a frame. From -0.5 the next value is 0 and not -0.2, so a small remainder
    // ends the slide instead of creeping on.
    expectSpeeds(speedsHolding(0, 9), {-2.3f, -2.0f, -1.7f, -1.4f, -1.1f, -0.8f, -0.5f, 0.0f, 0.0f});
    EXPECT_EQ(cKobbel::pose, 1);  // standing, still facing left
}

TEST_F(PlayerMove, HeldJumpRisesForTenFramesThenOnlyGravityActs) {
    hold(0);
    step();
    std::vector<float> vys;
    for (int i = 0; i < 14; ++i) {
        hold(Button::JUMP);
        step();
        vys.push_back(cKobbel::vy);
    }
    // The press gives -3.5. Of the ten held frames after it, five gain 0.8 each up to the cap of
    // -7.5 and five stay there. Then gravity takes 0.5 a frame although JUMP is still down.
    const std::vector<float> want = {-3.5f, -4.3f, -5.1f, -5.9f, -6.7f, -7.5f, -7.5f, -7.5f,
                                     -7.5f, -7.5f, -7.5f, -7.0f, -6.5f, -6.0f};
    expectSpeeds(vys, want);
    EXPECT_EQ(cKobbel::jumpLimit, 9);
    // A count one past the limit marks the jump as used up, which is why holding on gives no more
    // lift.
    EXPECT_EQ(cKobbel::jumpCount, 10);
    EXPECT_EQ(cKobbel::pose, 8);
    EXPECT_EQ(cKobbel::inAir, 1);
}

TEST_F(PlayerMove, JumpLimitAndAirSpeedFollowTheTakeOffSpeed) {
    struct Case {
        float vx;
        int limit;
        float airMax;
    };
    // The cases sit on both sides of the threshold: a take-off at 2.8 in either direction still
    // gets limit 9, while 2.9 gets the longer limit 12. The air limits are symmetric and use the
    // size of the speed, so -3.5 allows -3.5 to 3.5.
    for (const Case& c : {Case{2.8f, 9, 2.8f}, Case{-2.8f, 9, 2.8f}, Case{2.9f, 12, 2.9f}, Case{-3.5f, 12, 3.5f}}) {
        SCOPED_TRACE(c.vx);
        standOn(400.0f, 20);
        cKobbel::friction = 0.0f;  // keep the take-off speed through the ground control
        cKobbel::vx = c.vx;
        // The first argument is this frame's buttons, the second those of the frame before. JUMP
        // after 0 is therefore a press, and JUMP after JUMP in the second call is a hold. The jump
        // limit is checked after the press, the air limits after the hold.
        setButtons(Button::JUMP, 0);
        cKobbel::updateControl();
        EXPECT_EQ(cKobbel::jumpLimit, c.limit);
        setButtons(Button::JUMP, Button::JUMP);
        cKobbel::updateControl();
        EXPECT_FLOAT_EQ(cKobbel::airMaxVx, c.airMax);
        EXPECT_FLOAT_EQ(cKobbel::airMinVx, -c.airMax);
    }
}

TEST_F(PlayerMove, ReleasedJumpCannotBeResumedAndAirPressDoesNothing) {
    hold(0);
    step();
    hold(Button::JUMP);
    step();
    hold(Button::JUMP);
    step();
    hold(0);  // released
    step();
    hold(0);  // idle: the jump is over
    step();
    // Letting go moves the count past the limit, the same state a fully used jump ends in.
    EXPECT_GT(cKobbel::jumpCount, cKobbel::jumpLimit);
    const float before = cKobbel::vy;
    hold(Button::JUMP);  // a new press in the air
    step();
    // The speed changes by gravity's 0.5 alone, so the press added no lift.
    EXPECT_NEAR(cKobbel::vy, before + 0.5f, kTol);
    EXPECT_EQ(cKobbel::inAir, 1);
}

TEST_F(PlayerMove, LandingAfterAJumpAllowsTheNextOne) {
    hold(0);
    step();
    hold(Button::JUMP);
    int frames = 0;
    // The step has to run before onGround is tested, because the player starts on the floor. JUMP
    // is down for the first step only, and the bound of 200 frames turns a jump that never lands
    // into a failure instead of a hang.
    do {
        step();
        hold(0);
        ++frames;
    } while (cKobbel::onGround == 0 && frames < 200);
    ASSERT_LT(frames, 200);
    // Landing clears both counters, and the press below then starts again from -3.5.
    EXPECT_EQ(cKobbel::jumpCount, 0);
    EXPECT_EQ(cKobbel::jumpLimit, 0);
    EXPECT_FLOAT_EQ(cKobbel::y + cKobbel::halfHeight, 800.0f);
    hold(Button::JUMP);
    step();
    EXPECT_FLOAT_EQ(cKobbel::vy, -3.5f);
}

TEST_F(PlayerMove, DuckingByFacingLowersTheBoxAndBrakesThreeTimesOnIce) {
    struct Case {
        int facing;
        int duckPose;
    };
    for (const Case& c : {Case{0, 18}, Case{1, 19}}) {
        SCOPED_TRACE(c.facing);
        standOn(400.0f, 20);
        // The duck pose follows the facing of the pose before it: 0 faces right and leads to 18, 1
        // faces left and leads to 19.
        cKobbel::pose = cKobbel::prevPose = c.facing;
        hold(0);
        step();
        hold(Button::DOWN);
        step();
        hold(Button::DOWN);
        step();
        EXPECT_EQ(cKobbel::pose, c.duckPose);
        EXPECT_FLOAT_EQ(cKobbel::hitTop, cKobbel::y - 2.0f);
        EXPECT_EQ(cKobbel::hitRadius, 4);
        // Two frames are needed: the first is the release, and only the second counts as idle and
        // brings back the standing pose and the full radius.
        hold(0);
        step();
        hold(0);
        step();
        EXPECT_EQ(cKobbel::pose, c.facing);
        EXPECT_EQ(cKobbel::hitRadius, 12);
    }

    // On ice a ducking player with no direction brakes by three times the ice friction.
    end();
    // The stage is built anew because the fixture's floor is made of blocks. TearDown closes this
    // second stage.
    begin();
    addRow(Tile::Ice, 0, 31, 20);
    standOn(400.0f, 20);
    hold(0);
    step();  // lands on the ice: the ice values hold from now on
    hold(Button::DOWN);
    step();
    // The speed is set after the press frame, so the next step measures a held duck alone: 1.0 -
    // 0.06 = 0.94.
    cKobbel::vx = 1.0f;
    hold(Button::DOWN);
    step();
    EXPECT_NEAR(cKobbel::vx, 1.0f - 3 * 0.02f, kTol);
}

TEST_F(PlayerMove, NoControlForTwentyFramesAfterAHitButGravityActs) {
    cKobbel::invincible = 1;
    cKobbel::invincibleTimer = 120;
    // Both the next and the committed height are moved, so that the two positions agree when the
    // step starts.
    cKobbel::nextY -= 300.0f;  // in the air
    cKobbel::y = cKobbel::nextY;
    cKobbel::inAir = 1;
    hold(0);
    step();
    int frozen = 0;
    // The step above took the timer from 120 to 119, and 19 more bring it to 100, where control
    // returns.
    while (cKobbel::invincibleTimer > 100) {
        hold(Button::RIGHT);
        const float vy = cKobbel::vy;
        step();
        EXPECT_EQ(cKobbel::vx, 0.0f);
        EXPECT_GE(cKobbel::vy, vy);
        ++frozen;
    }
    EXPECT_EQ(frozen, 19);  // the first frame after the hit ran above, with no button
    // RIGHT has been down through the whole gate, so it counts as held and moves the player in the
    // first open frame, without a press frame in between.
    hold(Button::RIGHT);
    step();
    EXPECT_GT(cKobbel::vx, 0.0f);
}

TEST_F(PlayerMove, EnergyRefillsByPose) {
    struct Case {
        int pose;
        float perFrame;
    };
    // The refill grows as the pose gets calmer: 0.2 in the air, 0.5 dashing, 1.0 walking or moving
    // on a climb, 1.5 standing or hanging still, 1.8 ducking. Poses 10 and 24 refill nothing.
    const Case cases[] = {{6, 0.2f},  {9, 0.2f},  {4, 0.5f},  {13, 0.5f}, {2, 1.0f},  {28, 1.0f}, {0, 1.5f},
                          {17, 1.5f}, {26, 1.5f}, {18, 1.8f}, {19, 1.8f}, {10, 0.0f}, {24, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        cKobbel::pose = c.pose;
        cKobbel::energy = 50.0f;
        cKobbel::toolBusy = 0;
        cKobbel::commitPosition();
        EXPECT_NEAR(cKobbel::energy, 50.0f + c.perFrame, kTol);
        cKobbel::energy = 50.0f;
        cKobbel::toolBusy = 1;  // a running tool stops the refill
        cKobbel::commitPosition();
        EXPECT_EQ(cKobbel::energy, 50.0f);
    }
    cKobbel::toolBusy = 0;
    cKobbel::pose = 0;
    // Pose 0 adds 1.5, so 99.5 would become 101, and the result is held at maxEnergy. The same
    // call brings life from 9 to maxLife.
    cKobbel::energy = 99.5f;
    cKobbel::life = 9;
    cKobbel::commitPosition();
    EXPECT_EQ(cKobbel::energy, cKobbel::maxEnergy);
    EXPECT_EQ(cKobbel::life, cKobbel::maxLife);
}

TEST_F(PlayerMove, WallShoesClingClimbAndJumpOff) {
    addTile(Tile::Block, 12, 19);  // a wall two tiles high on the floor, right of the player
    addTile(Tile::Block, 12, 18);
    // The tiles in rows 17 to 19 cover y 680 to 800, and their left face is at x = 12 * 40 = 480.
    addTile(Tile::Block, 12, 17);
    cKobbel::currentTool = 5;
    // The box reaches 15 pixels to each side of x, so its right edge starts at 455, 25 pixels
    // short of the wall.
    standOn(440.0f, 20);
    hold(0);
    step();
    int frames = 0;
    while (cKobbel::wallMode == 0 && frames < 60) {
        hold(Button::RIGHT);
        step();
        ++frames;
    }
    ASSERT_EQ(cKobbel::wallMode, 1);
    EXPECT_EQ(cKobbel::wallSide, 1);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_FLOAT_EQ(cKobbel::hitRight, 480.0f);

    // Climbing the wall gains 0.2 a frame and settles near the walking speed, as walking does.
    hold(Button::UP);
    // Even at 2.6 in all 16 frames the player would rise less than 42 pixels, so it cannot climb
    // past the top of the wall here.
    for (int i = 0; i < 16; ++i) {
        step();
        hold(Button::UP);
        EXPECT_EQ(cKobbel::wallMode, 1) << i;
    }
    EXPECT_NEAR(cKobbel::vy, -2.6f, kTol);
    EXPECT_EQ(cKobbel::pose, 2);

    hold(Button::UP | Button::JUMP);
    step();
    EXPECT_EQ(cKobbel::wallMode, 0);
    // The wall is on the right, so the jump pushes the player left. Its count is set to the
    // walking limit instead of starting from 0.
    EXPECT_FLOAT_EQ(cKobbel::vx, -2.0f);
    EXPECT_EQ(cKobbel::jumpCount, cKobbel::jumpLimitWalk);
}

TEST_F(PlayerMove, OtherToolEndsWallMode) {
    cKobbel::wallMode = 1;
    cKobbel::currentTool = 0;
    hold(0);
    cKobbel::updateControl();
    EXPECT_EQ(cKobbel::wallMode, 0);
}

TEST_F(PlayerMove, ClimbingOverridesControlAndMovesByDirection) {
    struct Case {
        uint16_t buttons;
        int pose;
        float vx, vy;
    };
    // Sideways speed is 1 and vertical speed 2, with y growing downwards. DOWN decides the pose
    // when combined: DOWN with RIGHT gives 28, though RIGHT alone gives 27.
    const Case cases[] = {
        {0, 26, 0, 0},
        {Button::RIGHT, 27, 1, 0},
        {Button::LEFT, 28, -1, 0},
        {Button::DOWN, 28, 0, 2},
        {Button::UP | Button::RIGHT, 27, 1, -2},
        {Button::DOWN | Button::RIGHT, 28, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        cKobbel::climbing = 1;
        cKobbel::invincible = 1;  // the gate may be closed: climbing runs anyway
        cKobbel::invincibleTimer = 119;
        setButtons(c.buttons, c.buttons);
        cKobbel::updateControl();
        EXPECT_EQ(cKobbel::pose, c.pose);
        EXPECT_EQ(cKobbel::vx, c.vx);
        EXPECT_EQ(cKobbel::vy, c.vy);
        EXPECT_EQ(cKobbel::jumpCount, 0);
        // Climbing leaves the jump counters at 0 of 9, the limit of a slow take-off.
        EXPECT_EQ(cKobbel::jumpLimit, 9);
    }
}

TEST_F(PlayerMove, EmptyStockItemIsDeselected) {
    struct Case {
        int world, tool, heal, back;
        int toolAfter;
    };
    // Tool 8 depends on the heal stock and tool 9 on the return stock. An empty selected one falls
    // back to tool 0 in world 1 but to tool 4 in world 5. Another tool's empty stock changes
    // nothing: 9 stays selected with no heal items, and 3 stays with both stocks empty.
    const Case cases[] = {{1, 8, 0, 1, 0}, {5, 8, 0, 1, 4}, {1, 9, 2, 0, 0}, {1, 9, 0, 1, 9}, {1, 3, 0, 0, 3}};
    for (const Case& c : cases) {
        cStageState::world = c.world;
        cKobbel::currentTool = c.tool;
        cSaveData::healItemCount = c.heal;
        cSaveData::returnItemCount = c.back;
        hold(0);
        cKobbel::updateControl();
        EXPECT_EQ(cKobbel::currentTool, c.toolAfter);
        // The owned flags follow the stock counts whichever tool is selected.
        EXPECT_EQ(cSaveData::toolOwned[8], c.heal >= 1 ? 1 : 0);
        EXPECT_EQ(cSaveData::toolOwned[9], c.back >= 1 ? 1 : 0);
    }
}

TEST_F(PlayerMove, StopAndResetEndEveryAction) {
    // Sets the flags to 1 and the values away from rest, so anything stop or reset fails to clear
    // shows up in the checks.
    auto busy = [] {
        cKobbel::vx = 3.0f;
        cKobbel::vy = -2.0f;
        cKobbel::toolBusy = cKobbel::toolLock = cKobbel::invincible = cKobbel::armOut = 1;
        cKobbel::riding = cKobbel::climbing = cKobbel::statueForm = cKobbel::hyperDash = 1;
        cKobbel::inAir = cKobbel::onGround = cKobbel::wallMode = cKobbel::wallContact = 1;
        cKobbel::toolTimer = 7;
        cKobbel::toolDuration = 9;
        cKobbel::pose = 13;
        cKobbel::life = 1;
        cKobbel::energy = 3.0f;
    };
    busy();
    // Only x is moved here, not the box, so the edges 485 and 515 below show that stop rebuilds
    // the box around x.
    cKobbel::x = 500.0f;
    cKobbel::stop();
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::vy, 0.0f);
    for (uint8_t f : {cKobbel::toolBusy, cKobbel::toolLock, cKobbel::invincible, cKobbel::armOut, cKobbel::riding,
                      cKobbel::climbing, cKobbel::statueForm, cKobbel::hyperDash, cKobbel::inAir, cKobbel::onGround,
                      cKobbel::wallMode, cKobbel::wallContact})
        EXPECT_EQ(f, 0);
    EXPECT_EQ(cKobbel::pose, 1);
    EXPECT_FLOAT_EQ(cKobbel::hitLeft, 485.0f);
    EXPECT_FLOAT_EQ(cKobbel::hitRight, 515.0f);
    EXPECT_EQ(cKobbel::life, 1);  // stop refills nothing

    busy();
    cGameScene::windowCursor = 4;
    cKobbel::reset();
    // From the same busy state stop ends in pose 1 and reset in pose 0. Unlike stop, reset also
    // refills life and energy.
    EXPECT_EQ(cKobbel::pose, 0);
    EXPECT_EQ(cKobbel::wallMode, 1);  // reset leaves the wall flags
    EXPECT_EQ(cKobbel::wallContact, 1);
    EXPECT_EQ(cKobbel::toolBusy, 0);
    EXPECT_EQ(cKobbel::hyperDash, 0);
    EXPECT_EQ(cGameScene::windowCursor, 0);
    EXPECT_EQ(cKobbel::life, cKobbel::maxLife);
    EXPECT_EQ(cKobbel::energy, cKobbel::maxEnergy);
}

TEST_F(PlayerMove, SteeringClampsInTheAirAndOnTheGroundFromOneFrame) {
    struct Case {
        const char* name;
        bool air;
        uint16_t buttons;  // held this frame and the one before
        float vx, airMax;  // start speed; air limit of the jump (min is its negative)
        int poseFrames;
        float vxAfter;
        int poseAfter;
        int dust;
    };
    // Air steering adds 0.16 a frame, and speed beyond the limit loses 0.05 instead of being cut:
    // 2.7 becomes 2.86, then 2.81. At the limit steering adds nothing, so 3.5 falls to 3.45. A
    // dash far too fast loses 0.2. Without steering the facing is kept, so a drift to the left
    // still shows pose 6.
    const Case cases[] = {
        {"air right from rest", true, Button::RIGHT, 0.0f, 2.8f, 1, 0.16f, 6, 0},
        {"air left from rest", true, Button::LEFT, 0.0f, 2.8f, 1, -0.16f, 7, 0},
        {"air right over the limit eases back", true, Button::RIGHT, 2.7f, 2.8f, 1, 2.81f, 6, 0},
        {"air right against a fast left drift", true, Button::RIGHT, -3.5f, 2.8f, 1, -3.13f, 6, 0},
        {"air no steering above the limit", true, 0, 3.0f, 2.8f, 1, 2.95f, 6, 0},
        {"air no steering at the left limit", true, 0, -2.8f, 2.8f, 1, -2.75f, 6, 0},
        {"air dash jump keeps its speed", true, Button::RIGHT, 3.5f, 3.5f, 1, 3.45f, 6, 0},
        {"dash right far above the limit", false, Button::RIGHT | Button::DASH, 13.0f, 2.8f, 1, 12.8f, 4, 0},
        {"dash left far above the limit", false, Button::LEFT | Button::DASH, -13.0f, 2.8f, 1, -12.8f, 5, 0},
        {"dash right turning raises dust", false, Button::RIGHT | Button::DASH, -1.0f, 2.8f, 3, -0.4f, 4, 1},
        {"walk left turning raises dust", false, Button::LEFT, 1.0f, 2.8f, 6, 0.6f, 3, 1},
        {"turning dust only every third frame", false, Button::LEFT, 1.0f, 2.8f, 4, 0.6f, 3, 0},
    };
    cSaveData::toolOwned[11] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standOn(400.0f, 20);
        cKobbel::pose = cKobbel::prevPose = 0;
        cKobbel::inAir = c.air ? 1 : 0;
        cKobbel::vy = c.air ? 2.0f : 0.0f;  // falling, outside the apex band
        // Puts the count past the limit, so the jump is over and cannot add lift.
        cKobbel::jumpCount = cKobbel::jumpLimit + 1;
        cKobbel::vx = c.vx;
        cKobbel::airMaxVx = c.airMax;
        cKobbel::airMinVx = -c.airMax;
        // Turning raises dust only when this count is a multiple of three: 3 and 6 do, 4 does not.
        cKobbel::poseFrames = c.poseFrames;
        // Effects from earlier cases may still be there, so only the difference is compared.
        const int dustBefore = countEffects(7);
        setButtons(c.buttons, c.buttons);
        cKobbel::updateControl();
        EXPECT_NEAR(cKobbel::vx, c.vxAfter, kTol);
        EXPECT_EQ(cKobbel::pose, c.poseAfter);
        EXPECT_EQ(countEffects(7) - dustBefore, c.dust);
    }
}
