// What the tengu of world 3 attack with: the photograph's closing frame (harmless until its
// flash, then ten frames of contact damage, its spin kept within one turn) and the gust (its
// flight, its push with the 7.5 caps, the arm pulled in, a wall-clinging player left alone, its
// end after 280 moved frames, standing still outside the activation window), and their pictures.
#include <gtest/gtest.h>

#include <vector>

#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "objects/object_stage.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;
using ObjectStage::add;

namespace {

constexpr int kFlashCode = 77;
constexpr int kGustCode = 78;

// The fixture gives a 2000 by 1200 stage floored from edge to edge: 50 blocks of 40 px, the top of
// row 20 at 20 * 40 = 800. The player's and the camera's fields are static, so a test that depends
// on a position, a speed or a view sets it again itself.
class TenguHazards : public ObjectStage::StageTest {
protected:
    TenguHazards() : StageTest(2000.0f, 1200.0f) {}
    void SetUp() override {
        StageTest::SetUp();
        addRow(Tile::Block, 0, 49, 20);  // a floor with its top at 800
        standOn(400.0f, 20);
        cKobbel::invincible = 0;
        cCameraState::y = 400.0f;
    }
};

}  // namespace

TEST_F(TenguHazards, BothAreHarmlessUnshootable40By40BoxesWithTheirOwnReach) {
    const struct {
        int code;
        float radius;
    } cases[] = {{kFlashCode, 35.0f}, {kGustCode, 40.0f}};
    for (const auto& c : cases) {
        // The last three arguments are the state, the horizontal speed and the param. The gust
        // reads its param as its flight angle.
        cEnemyObjectBase* o = add(c.code, 500.0f, 600.0f, 0, 0.0f, 1234);
        ASSERT_NE(o, nullptr) << c.code;
        EXPECT_EQ(o->contactRadius, c.radius) << c.code;
        EXPECT_EQ(o->halfWidth, 20.0f);
        EXPECT_EQ(o->halfHeight, 20.0f);
        EXPECT_EQ(o->harmful, 0);
        EXPECT_EQ(o->shootable, 0);
        EXPECT_EQ(o->x, 500.0f) << "placed where the boss asks, not on the grid";
        EXPECT_EQ(o->param, 1234);
    }
}

TEST_F(TenguHazards, APlayerWhoLeavesTheFrameBeforeTheFlashIsNotHitOneInsideTakesOneHit) {
    for (bool leaves : {true, false}) {
        // An object that ends only sets its removed flag; the next pass takes it off the list.
        // Without this pass the first round's frame would still be listed when the second round
        // begins.
        ObjectStage::runPasses(1);  // the first frame's removal done
        standOn(leaves ? 400.0f : 500.0f, 20);
        cKobbel::invincible = 0;
        // Leftover invincibility would swallow the hit that the second round expects.
        cKobbel::invincibleTimer = 0;
        const int lifeBefore = cKobbel::life;
        const int sparksBefore = countEffects(24);
        // Centred on the player, so a player who stays is at distance 0 when the flash comes.
        cEnemyObjectBase* frame = add(kFlashCode, cKobbel::x, cKobbel::y);
        ASSERT_NE(frame, nullptr);
        for (int t = 1; t <= 200; ++t) {
            // The step comes before the stage frame is run, so the player is already 300 px away
            // when frame 170 turns the object harmful.
            if (leaves && t == 169) standOn(700.0f, 20);  // steps out on the last harmless frame
            stageFrame(0);
            if (t == 169) {
                EXPECT_EQ(frame->harmful, 0);
            }
            if (t == 170) {
                EXPECT_EQ(frame->harmful, 1) << "harmful from the flash on";
                EXPECT_EQ(countEffects(24) - sparksBefore, 10) << "the flash's sparks";
            }
            // Harmful on frames 170 to 179, which makes ten; the 180th ends it.
            if (t == 179) {
                EXPECT_EQ(frame->removed, 0) << "still there on its 179th frame";
            }
            if (t == 180) {
                EXPECT_EQ(frame->removed, 1) << "gone after ten harmful frames";
                // The loop has to stop here: the next stage frame would take the object off the
                // list, and the pointer could no longer be read.
                break;
            }
        }
        // Ten harmful frames cost a single life, so the invincibility from the first contact has
        // to outlast the rest of them.
        EXPECT_EQ(lifeBefore - cKobbel::life, leaves ? 0 : 1) << (leaves ? "left the frame" : "stood in it");
    }
}

TEST_F(TenguHazards, TheFrameClosesInAndItsSpinStaysWithinOneTurnHoweverLongItIsShown) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({16}));
    cEnemyObjectBase* frame = add(kFlashCode, 500.0f, 600.0f);
    ASSERT_NE(frame, nullptr);
    cCameraState::x = 100.0f;
    cCameraState::y = 400.0f;
    // Clearing first leaves only this draw's quads, and they are returned by value, so an earlier
    // result survives the next call. Each call also turns the spin on by one step, because drawing
    // advances it and interact does not.
    auto quads = [&] {
        KitTest::ClearQuadRecords();
        frame->draw();
        return KitTest::QueuedQuads();
    };
    auto q = quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].src, (RectF{0, 324, 100, 70})) << "the viewfinder before the shot";
    // The object is at 500 - 100 = 400, 600 - 400 = 200 on the screen; half of 100 by 70 taken off
    // gives 350, 165.
    EXPECT_EQ(q[0].dst, (RectF{350, 165, 100, 70}));
    EXPECT_FALSE(q[0].rotated);
    EXPECT_EQ(q[1].src, (RectF{100, 324, 188, 188}));
    EXPECT_EQ(q[1].dst, (RectF{290, 90, 220, 220})) << "110 half size at the start";
    EXPECT_TRUE(q[1].rotated);
    // The angle starts at 0 and one draw takes off 240, wrapped into 0..65535.
    EXPECT_EQ(q[1].angle, 65536 - 240);

    for (int t = 1; t <= 165; ++t) frame->interact();
    q = quads();
    EXPECT_EQ(q[0].src, (RectF{0, 394, 100, 70})) << "the shot is taken from 165 on";
    // It closes by 0.55 a frame: 110 - 165 * 0.55 = 19.25. The quad is twice the half size.
    EXPECT_NEAR(q[1].dst.w, 2.0f * 19.25f, 0.01f) << "closed to 19.25 after 165 frames";
    const float closed = q[1].dst.w;
    frame->interact();
    EXPECT_EQ(quads()[1].dst.w, closed) << "it closes no further";

    // The spin counts on for as long as play is held and the frame drawn: always one turn's worth.
    frame->angle = 100;
    frame->draw();
    // 100 - 240 = -140, which wraps to 65536 - 140 = 65396.
    EXPECT_EQ(frame->angle, 65396);
    for (int i = 0; i < 100000; ++i) frame->draw();
    EXPECT_GE(frame->angle, 0);
    EXPECT_LT(frame->angle, 65536);
    // The unsigned sum may wrap at 2^32, a multiple of 65536, so its low 16 bits stay right:
    // 24,000,000 leaves 13,824 over whole turns, and 65396 - 13824 = 51572.
    EXPECT_EQ(frame->angle, static_cast<int>((65396u - 240u * 100000u) & 0xFFFFu));
    device.stop();
}

TEST_F(TenguHazards, TheGustPushesAlongItsAngleUpToTheCapsAndPullsTheArmIn) {
    // A full turn is 65536, so 8192 is 45 degrees; y grows downward. Both parts of the push are
    // about 0.707.
    constexpr int kDownRight = 8192;
    const float c = LunaAngle::Cos(kDownRight);
    const float s = LunaAngle::Sin(kDownRight);
    struct Case {
        const char* what;
        float vx, vy;
        uint8_t wallMode, armOut;
        int pose;
        float wantVx, wantVy;
        int wantPose;
    };
    // Each axis is checked against 7.5 before the push and on its own, so the cap limits who is
    // pushed, not the resulting speed: 7.4 ends near 8.107, while 7.5 stays as it is.
    const Case cases[] = {
        {"at rest: pushed both ways", 0.0f, 0.0f, 0, 0, 0, c, s, 0},
        {"running at 7.5 along it: vertical only", 7.5f, 0.0f, 0, 0, 0, 7.5f, s, 0},
        {"just under the cap: pushed past it", 7.4f, 7.0f, 0, 0, 0, 7.4f + c, 7.0f + s, 0},
        {"falling at 7.5: horizontal only", 1.0f, 7.5f, 0, 0, 0, 1.0f + c, 7.5f, 0},
        {"a ducking player is stood up (left)", 0.0f, 0.0f, 0, 0, 19, c, s, 1},
        {"a ducking player is stood up (right)", 0.0f, 0.0f, 0, 0, 18, c, s, 0},
        {"clinging to a wall: not moved, the arm still pulled in", 0.0f, -2.0f, 1, 1, 19, 0.0f, -2.0f, 19},
        {"the arm out: pulled in and pushed", 0.0f, 0.0f, 0, 1, 22, c, s, 22},
    };
    for (const Case& k : cases) {
        cObjectManager::deleteStageLists();
        cKobbel::setPosition(400.0f, 600.0f);
        cKobbel::vx = k.vx;
        cKobbel::vy = k.vy;
        cKobbel::wallMode = k.wallMode;
        cKobbel::armOut = k.armOut;
        cKobbel::toolLock = k.armOut;
        cKobbel::toolBusy = k.armOut;
        cKobbel::pose = k.pose;
        // The gust's radius of 40 plus 12 for the player; exactly 52 still counts as contact, 53
        // does not.
        cEnemyObjectBase* gust = add(kGustCode, 400.0f + 52.0f, 600.0f, 0, 0.0f, kDownRight);  // 40 + 12 away
        ASSERT_NE(gust, nullptr);
        ObjectStage::interact(gust);
        EXPECT_EQ(cKobbel::vx, k.wantVx) << k.what;
        EXPECT_EQ(cKobbel::vy, k.wantVy) << k.what;
        EXPECT_EQ(cKobbel::pose, k.wantPose) << k.what;
        EXPECT_EQ(cKobbel::armOut, 0) << k.what;
        EXPECT_EQ(cKobbel::toolLock, 0) << k.what;
        EXPECT_EQ(cKobbel::toolBusy, 0) << k.what;
    }
    cKobbel::wallMode = 0;

    // Just out of reach: nothing at all.
    cObjectManager::deleteStageLists();
    cKobbel::setPosition(400.0f, 600.0f);
    cKobbel::vx = 0.0f;
    cKobbel::vy = 0.0f;
    // Contact pulls the arm in even when nothing is pushed, so an arm still out shows that there
    // was no contact.
    cKobbel::armOut = 1;
    cEnemyObjectBase* far = add(kGustCode, 400.0f + 53.0f, 600.0f, 0, 0.0f, 0);
    ObjectStage::interact(far);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::armOut, 1);
    cKobbel::armOut = 0;
}

TEST_F(TenguHazards, TheGustFlies6PxAFrameFor280MovedFramesAndStandsStillOutsideTheWindow) {
    cKobbel::setPosition(1900.0f, 200.0f);  // out of its way
    cCameraState::x = 0.0f;
    cCameraState::y = 0.0f;
    // 49152 is three quarters of a turn, which is up because y grows downward. Ten frames of 6 px
    // bring y from 300 to 240.
    cEnemyObjectBase* gust = add(kGustCode, 0.0f, 300.0f, 0, 0.0f, 16384 + 32768);  // straight up
    ASSERT_NE(gust, nullptr);
    ObjectStage::runPasses(10);
    EXPECT_EQ(gust->x, 0.0f);
    EXPECT_EQ(gust->y, 240.0f);
    EXPECT_EQ(gust->timer, 10);
    gust->param = 0;  // and on to the right

    // The view far away: the gust waits where it is, and its life does not run out.
    cCameraState::x = 1400.0f;
    cCameraState::y = 1500.0f;
    // More passes than the 280 of its whole life, so a timer that also counted waiting frames
    // would have ended it.
    ObjectStage::runPasses(400);
    EXPECT_EQ(gust->x, 0.0f);
    EXPECT_EQ(gust->timer, 10);
    EXPECT_EQ(ObjectStage::indexOf(gust), 0);

    // Back in range it flies on and ends when it has moved 280 frames.
    cCameraState::x = 500.0f;
    cCameraState::y = 0.0f;
    ObjectStage::runPasses(269);
    EXPECT_EQ(gust->timer, 279);
    EXPECT_EQ(gust->removed, 0);
    ObjectStage::runPasses(1);
    EXPECT_EQ(gust->removed, 1);
}

TEST_F(TenguHazards, TheGustIsDrawnTurnedAlongItsFlightFromItsThreeCells) {
    initResourceTables();
    StageTestDevice device;
    ASSERT_TRUE(device.start({14}));
    cEnemyObjectBase* gust = add(kGustCode, 500.0f, 600.0f, 0, 0.0f, 30000);
    cCameraState::x = 100.0f;
    cCameraState::y = 400.0f;
    std::vector<float> sources;
    // Only draw is called, so the cells advance with the pictures drawn and not with the frames
    // moved.
    for (int i = 0; i < 9; ++i) {
        KitTest::ClearQuadRecords();
        gust->draw();
        const auto& q = KitTest::QueuedQuads();
        ASSERT_EQ(q.size(), 1u);
        sources.push_back(q[0].src.x);
        EXPECT_EQ(q[0].src.y, 416.0f);
        EXPECT_EQ(q[0].dst, (RectF{325, 152, 150, 96}));
        EXPECT_TRUE(q[0].rotated);
        EXPECT_EQ(q[0].angle, 30000);
        EXPECT_EQ(q[0].argb, 0xFAFFFFFFu);
    }
    // The cells lie 150 px apart. The first shows for two draws, the second for three, the third
    // for two, and then the first comes round again.
    const std::vector<float> want = {290, 290, 440, 440, 440, 590, 590, 290, 290};
    EXPECT_EQ(sources, want);
    device.stop();
}

TEST_F(TenguHazards, OddValuesFromAMapNeverBreakThem) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    const int params[] = {0, -1, 65536, 2147483647, -2147483647 - 1};
    std::vector<cEnemyObjectBase*> gusts;
    for (int p : params) {
        add(kFlashCode, 300.0f, 300.0f, 99, -3.0f, p);
        gusts.push_back(add(kGustCode, 300.0f, 300.0f, -5, 1e30f, p));
        // A gust outside its window never ages, so the wide margins let its timer run. They also
        // show that the 1e30 speed is not used: one step of it would carry the gust far beyond
        // 1e9.
        gusts.back()->activationMarginX = gusts.back()->activationMarginY = 1e9f;  // always in the window
    }
    // 180 frames to end plus one pass to leave the list; the gusts likewise need 280 + 1 = 281
    // passes in all.
    ObjectStage::runPasses(181);
    EXPECT_EQ(cObjectManager::stageObjects.size(), gusts.size()) << "every frame ended";
    ObjectStage::runPasses(100);
    EXPECT_TRUE(cObjectManager::stageObjects.empty()) << "every gust ended";
}
