// The camera: the follow table with its dead zones, the scripted pan, the shake, the shooter pin.
#include <gtest/gtest.h>

#include "base/game_rand.h"
#include "kit/angle.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/player.h"

namespace {

// Gives each test a 1280 by 960 map, a view at 0, 0, and no pan, shake or shooter mode. The camera
// and player state is static and outlives a test, so whatever a test changes has to be put back
// here or set by the test itself. Tests place the player, run updateCamera once per frame and read
// the view from cCameraState.
class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        currentMap = new cMapBase();
        currentMap->width = 1280.0f;
        currentMap->height = 960.0f;
        cCameraState::x = cCameraState::y = 0.0f;
        cCameraState::resetPan();
        cCameraState::shakeFrames = 0;
        cGameScene::shooterMode = 0;
    }
    void TearDown() override {
        delete currentMap;
        currentMap = nullptr;
    }
    // Each call is one full camera frame, so it also advances a running pan counter and uses up
    // one shake frame.
    static void followPlayerAt(float px, float py) {
        cKobbel::x = px;
        cKobbel::y = py;
        updateCamera();
    }
};

}  // namespace

// Inside the dead zones the view is the player's position minus 320 and 240. It is held between
// -40 and the map size minus 680 across, minus 520 down, here 600 and 440. So a player at 281, 201
// gives -39, -39, the first step off the near edge, while 921, 681 still gives 600, 440.
TEST_F(Camera, FollowTableOnA1280By960Map) {
    struct Case {
        float px, py;
        float viewX, viewY;
    };
    const Case cases[] = {
        {0, 0, -40, -40},        {100, 150, -40, -40},  {280, 200, -40, -40},   {281, 201, -39, -39},
        {600, 480, 280, 240},    {920, 680, 600, 440},  {921, 681, 600, 440},   {1280, 960, 600, 440},
        {500.5f, 333.25f, 180.5f, 93.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        followPlayerAt(c.px, c.py);
        EXPECT_EQ(cCameraState::x, c.viewX);
        EXPECT_EQ(cCameraState::y, c.viewY);
    }
}

// The first call puts the view at 280, 240. Positions past the map's edges must then skip the
// follow altogether, not clamp: -1 would otherwise give -40, and 1281 would give 600. Exactly 0
// and exactly 1280 still follow, as the table above shows.
TEST_F(Camera, PlayerOutsideTheMapLeavesTheViewWhereItIs) {
    followPlayerAt(600, 480);
    for (auto [px, py] : {std::pair{-1.0f, -5.0f}, std::pair{1281.0f, 961.0f}}) {
        followPlayerAt(px, py);
        EXPECT_EQ(cCameraState::x, 280.0f);
        EXPECT_EQ(cCameraState::y, 240.0f);
    }
}

// On a 400 px map the far limit is 400 - 680 = -280, which lies below the near limit of -40. The
// near limit has to win, whatever the player's position.
TEST_F(Camera, NarrowMapKeepsTheViewAtItsNearEdge) {
    currentMap->width = 400.0f;
    currentMap->height = 300.0f;
    for (float p : {0.0f, 150.0f, 300.0f, 400.0f}) {
        followPlayerAt(p, p * 0.75f);
        EXPECT_EQ(cCameraState::x, -40.0f) << p;
        EXPECT_EQ(cCameraState::y, -40.0f) << p;
    }
}

TEST_F(Camera, PanWaitsTwentyNineFramesThenMovesAndStopsAtTheEdges) {
    cCameraState::panMode = 1;
    cCameraState::panAngle = 0;  // to the right
    cCameraState::panSpeed = 5.0f;
    cCameraState::x = 500.0f;
    cCameraState::y = 100.0f;
    cKobbel::x = 100.0f;  // the pan ignores the player
    // The counter starts at 0 from resetPan. Updates 1 to 29 only count, and the 30th is the first
    // to move the view, by panSpeed.
    for (int f = 1; f <= 29; ++f) {
        updateCamera();
        ASSERT_EQ(cCameraState::x, 500.0f) << f;
    }
    updateCamera();
    EXPECT_FLOAT_EQ(cCameraState::x, 505.0f);
    EXPECT_EQ(cCameraState::panCounter, 30);
    // 40 more steps of 5 px would reach 705, so the edge has to stop the view.
    for (int f = 0; f < 40; ++f) updateCamera();
    EXPECT_FLOAT_EQ(cCameraState::x, 600.0f);  // W - 680

    // Downwards a pan may reach H - 480, where following stops at H - 520.
    cCameraState::panAngle = 16384;
    for (int f = 0; f < 200; ++f) updateCamera();
    EXPECT_FLOAT_EQ(cCameraState::y, 480.0f);
    cCameraState::panAngle = 32768 + 16384;  // up
    for (int f = 0; f < 200; ++f) updateCamera();
    EXPECT_FLOAT_EQ(cCameraState::y, -40.0f);
}

// With mode 2 neither the pan nor the follow may write the view; following this player would give
// 280, 240.
TEST_F(Camera, OtherPanModesLeaveTheViewAlone) {
    cCameraState::panMode = 2;
    cCameraState::x = 12.0f;
    cCameraState::y = 34.0f;
    followPlayerAt(600, 480);
    EXPECT_EQ(cCameraState::x, 12.0f);
    EXPECT_EQ(cCameraState::y, 34.0f);
}

TEST_F(Camera, ShakeAddsARandomOffsetAfterTheFollowForItsFrames) {
    GameRand::Reset();
    // Records the numbers the shake will use, two per frame for ten frames, then restarts the
    // generator so updateCamera draws the same ones. Any additional draw inside updateCamera would
    // shift the sequence and fail the test.
    int draws[20];
    for (int& r : draws) r = GameRand::Next();
    GameRand::Reset();
    cCameraState::shakeFrames = 10;
    cCameraState::shakeAmplitude = 4.0f;
    for (int f = 0; f < 10; ++f) {
        followPlayerAt(600, 480);
        // The x offset takes the first draw of the frame and the y offset the second, so frame 3
        // uses draws 6 and 7. The offset is added to the fresh follow position each time and does
        // not build up from frame to frame.
        EXPECT_FLOAT_EQ(cCameraState::x, 280.0f + LunaAngle::Cos(2 * draws[2 * f]) * 4.0f) << f;
        EXPECT_FLOAT_EQ(cCameraState::y, 240.0f + LunaAngle::Sin(2 * draws[2 * f + 1]) * 4.0f) << f;
    }
    EXPECT_EQ(cCameraState::shakeFrames, 0);
    followPlayerAt(600, 480);
    EXPECT_EQ(cCameraState::x, 280.0f);
    EXPECT_EQ(cCameraState::y, 240.0f);
}

TEST_F(Camera, ShooterModePinsTheViewWhateverThePanOrShake) {
    cGameScene::shooterMode = 1;
    cCameraState::panMode = 1;
    // Already past the 29 frames of waiting, so without the pin this pan would be moving the view.
    cCameraState::panCounter = 100;
    cCameraState::panSpeed = 3.0f;
    cCameraState::shakeFrames = 5;
    cCameraState::shakeAmplitude = 6.0f;
    for (int f = 0; f < 3; ++f) {
        followPlayerAt(600, 480);
        EXPECT_EQ(cCameraState::x, 0.0f);
        EXPECT_EQ(cCameraState::y, 0.0f);
    }
    EXPECT_EQ(cCameraState::panCounter, 103);  // the pan still counts
    EXPECT_EQ(cCameraState::shakeFrames, 2);
}

TEST_F(Camera, RequestStoresAPanAndResetClearsAllButTheFlagViewAndShake) {
    requestCameraPan(2.5f, 16384, 100.0f, 200.0f);
    EXPECT_EQ(cCameraState::pendingPanMode, 1);
    EXPECT_EQ(cCameraState::pendingPanSpeed, 2.5f);
    EXPECT_EQ(cCameraState::pendingPanAngle, 16384);
    EXPECT_EQ(cCameraState::pendingPanX, 100.0f);
    EXPECT_EQ(cCameraState::pendingPanY, 200.0f);
    EXPECT_EQ(cCameraState::panRequested, 1);
    // Nonzero values are set by hand so that the checks can tell a field that was cleared from one
    // that was left alone.
    cCameraState::panMode = 1;
    cCameraState::panCounter = 7;
    cCameraState::x = 33.0f;
    cCameraState::shakeFrames = 4;
    cCameraState::resetPan();
    EXPECT_EQ(cCameraState::panMode, 0);
    EXPECT_EQ(cCameraState::panCounter, 0);
    EXPECT_EQ(cCameraState::pendingPanMode, 0);
    EXPECT_EQ(cCameraState::pendingPanSpeed, 0.0f);
    EXPECT_EQ(cCameraState::panRequested, 1);
    EXPECT_EQ(cCameraState::x, 33.0f);
    EXPECT_EQ(cCameraState::shakeFrames, 4);
}
