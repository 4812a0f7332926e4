// The two-tengu chase: the wait and the talk, the flyers' placing, flight and move band, the
// attack cycles of both states, the stun by shots, the fall out of the view with its restart,
// the achievement and the statue form, and both flyers' pictures. The gusts and frames the boss
// asks for are the real ones (told apart by their reach: 40 for a gust, 35 for a frame).
#include <gtest/gtest.h>

#include <vector>

#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/talk_window.h"
#include "story/tengu_chase.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

namespace {

// The match on contactRadius is exact, which holds for 40 and 35 because a float stores both
// without rounding. The boss's own radius of 30 keeps it out of both counts.
int countByReach(float reach) {
    int n = 0;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->contactRadius == reach ? 1 : 0;
    return n;
}
int gusts() { return countByReach(40.0f); }
int flashes() { return countByReach(35.0f); }

// The game's state is static and outlives a test, so SetUp puts back the values the chase reads
// and TearDown clears what a test may have left behind. Tests step the boss by hand through
// frame(), update() or draw(), with no game loop running.
class TenguChase : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        fillEffectPool();
        cSaveData::achievements[3] = 0;
        cStageState::changeRequested = 0;
        cStageState::world = 3;
        cStageState::map = 14;
        cGameScene::eventMode = 0;
        cKobbel::statueForm = 0;
        // With the view at 0, 3000, a view x equals the world x, and flyer 1 at 3200 stands 200
        // down the view, flyer 2 at 3120 stands 120 down.
        cCameraState::x = 0.0f;
        cCameraState::y = 3000.0f;
        createEnemy(452, 300.0f, 3200.0f, 0, 0.0f, 0);
        // createEnemy gives nothing back here; the new boss is picked up from currentBoss. The
        // cast yields null for another type, and the fatal check then keeps the test body from
        // running.
        boss = dynamic_cast<Boss03*>(currentBoss);
        ASSERT_NE(boss, nullptr);
        cKobbel::setPosition(320.0f, 3240.0f);
    }
    void TearDown() override {
        // A shot is taken out of the pool before it is deleted, so the pool holds no dangling
        // pointer when deleteAllAtExit runs.
        for (cPlayerBullet* s : shots) {
            auto& pool = cObjectManager::playerShots;
            for (size_t i = 0; i < pool.size(); ++i)
                if (pool[i] == s) pool.erase(pool.begin() + static_cast<long>(i));
            delete s;
        }
        cObjectManager::deleteAllAtExit();
        cCameraState::resetPan();
        cCameraState::panRequested = 0;
        cStageState::changeRequested = 0;
    }
    // Into the chase as the talk's end leaves it, with the view still below y 1000.
    void chasing() {
        // Only the phase, state and pose are set. The counters restart in the next update, when
        // the changed state is noticed, so frame 1 ends at counter 0 and frame 2 at counter 1.
        boss->phase = Boss03::kChasePhase;
        boss->state = Boss03::kChase;
        boss->pose = 0;
    }
    // A frame of play: the boss's interact, then its update.
    void frame() {
        // The order matters for the counts below: a shot that hits in interact already stuns the
        // flyer for the update of the same frame.
        boss->interact();
        boss->update();
    }
    // Both flyers held where they are: their aims point nowhere they would leave the view by.
    void holdStill() {
        // Both halves are needed. A count past 30 makes the band apply, and x 50 lies outside it
        // (100 to 540); with a count of 0 a flyer would still fly from x 50.
        boss->flyer1MoveCount = boss->flyer2MoveCount = 1000;
        boss->x = 50.0f;  // left of the band
        boss->flyer2X = 50.0f;
    }
    // The same pointer goes into the game's pool and into the fixture's list. The test gets it
    // back to see what interact does to its kind, or to switch it off through active.
    cPlayerBullet* shotAt(float x, float y, int kind) {
        auto* s = new cPlayerBullet();
        s->active = 1;
        s->kind = kind;
        s->drawKind = kind;
        s->x = x;
        s->y = y;
        cObjectManager::playerShots.push_back(s);
        shots.push_back(s);
        return s;
    }

    // Not deleted by the fixture itself. A test that calls createEnemy again has to read
    // currentBoss again, or it would go on stepping the earlier boss.
    Boss03* boss = nullptr;
    // Owns the shots made by shotAt; they live until TearDown even when a test sets active to 0.
    std::vector<cPlayerBullet*> shots;
};

}  // namespace

TEST_F(TenguChase, TheSecondFlyerStarts100RightAnd80AboveAndBothAimAt18000) {
    EXPECT_EQ(boss->x, 300.0f);
    EXPECT_EQ(boss->y, 3200.0f);
    EXPECT_EQ(boss->flyer2X, 400.0f);
    EXPECT_EQ(boss->flyer2Y, 3120.0f);
    // A full turn is 65536 with 0 to the right and 16384 straight down, so 18000 is about 99
    // degrees: down and slightly to the left.
    EXPECT_EQ(boss->aimAngle, 18000);
    EXPECT_EQ(boss->flyer2AimAngle, 18000);
    EXPECT_EQ(boss->contactRadius, 30);
    EXPECT_EQ(boss->bonusKept, 0);
}

TEST_F(TenguChase, SixtyFramesOfWaitingThenTheTalkWithBothFlyersSinkingFor120Frames) {
    for (int i = 0; i < 59; ++i) frame();
    EXPECT_EQ(boss->phase, Boss03::kWaitPhase);
    EXPECT_EQ(cGameScene::eventMode, 0);
    frame();
    EXPECT_EQ(boss->phase, Boss03::kTalkPhase);
    EXPECT_EQ(cGameScene::eventMode, 1);
    EXPECT_EQ(boss->bonusKept, 1);

    // The talk runs in the draw; with no key it stays on its first line.
    for (int i = 0; i < 130; ++i) boss->draw();
    // The counter runs on to 130 while the sinking ends at 120: 120 draws of 2 make the 240 below,
    // where 130 would have made 260.
    EXPECT_EQ(boss->counter, 130);
    EXPECT_EQ(boss->y, 3200.0f + 240.0f);
    EXPECT_EQ(boss->flyer2Y, 3120.0f + 240.0f);
    EXPECT_EQ(cGameScene::talkActive, 1);
    // The talk is still open on its first line, so it is closed by hand. SetUp does not reset
    // talkActive, and it would carry over into the next test.
    cTalkWindow::close();
    cGameScene::talkActive = 0;
    cGameScene::eventMode = 0;
}

TEST_F(TenguChase, GustsEvery300AndFramesEvery250WithTheirWarningsAndAimRenewals) {
    chasing();
    holdStill();
    std::vector<int> gustFrames, flashFrames;
    int warnings19 = 0, warnings18 = 0;
    for (int t = 1; t <= 601; ++t) {
        // Counts are taken just before the frame and compared just after it, so only what this
        // frame added is noticed, whatever earlier throws left in the list.
        const int g = gusts(), f = flashes();
        const int w19 = PlayerStage::countEffects(19), w18 = PlayerStage::countEffects(18);
        frame();
        if (gusts() > g) gustFrames.push_back(t);
        if (flashes() > f) flashFrames.push_back(t);
        // A frame counts as one warning however many effects it adds. Gust warnings fall on frames
        // 251 and 551, those for frames on 211 and 461.
        warnings19 += PlayerStage::countEffects(19) > w19 ? 1 : 0;
        warnings18 += PlayerStage::countEffects(18) > w18 ? 1 : 0;
        // Frame 301 is counter 300, the first gust. No frame is thrown on this count, so the
        // newest object in the list is the gust.
        if (t == 301) {
            EXPECT_EQ(boss->pose, 1) << "throwing";
            const cEnemyObjectBase* gust = cObjectManager::stageObjects.back();
            EXPECT_EQ(gust->x, static_cast<float>(truncCoord(boss->x))) << "thrown from flyer 1";
            // The x difference goes into Atan2 first. From flyer 1 at 50, 3200 to the player at
            // 320, 3240 the differences are 270 and 40: to the right and a little down.
            EXPECT_EQ(gust->param, LunaAngle::Atan2(truncCoord(320.0f - boss->x), truncCoord(3240.0f - boss->y)))
                << "aimed at the player's centre";
            EXPECT_EQ(boss->aimAngle, gust->param) << "and flies that way";
        }
        if (t == 351) {
            // Flyer 2 renewed its aim at 100 past its throw at 250: toward 80 above the player.
            EXPECT_EQ(boss->flyer2AimAngle,
                      LunaAngle::Atan2(truncCoord(320.0f - boss->flyer2X), truncCoord(3160.0f - boss->flyer2Y)));
        }
    }
    // The counters restart in the chase's first frame (the state changed from the wait's 0).
    EXPECT_EQ(gustFrames, (std::vector<int>{301, 601}));
    EXPECT_EQ(flashFrames, (std::vector<int>{251, 501}));
    EXPECT_EQ(warnings19, 2) << "50 before each gust";
    EXPECT_EQ(warnings18, 2) << "40 before each frame";
    // The loop keeps the last match. The player does not move during this test, so both frames
    // belong at the same spot.
    const cEnemyObjectBase* frameObject = nullptr;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
        if (o->contactRadius == 35.0f) frameObject = o;
    ASSERT_NE(frameObject, nullptr);
    EXPECT_EQ(frameObject->x, 320.0f) << "the frame around the player";
    EXPECT_EQ(frameObject->y, 3240.0f);
}

TEST_F(TenguChase, AboveY1000TheFastChaseThrowsThreeGustsAndTwoFramesACycle) {
    chasing();
    holdStill();
    frame();
    frame();
    // The counter has to have left 0 first, otherwise the zero checked after the state change
    // would prove no restart.
    ASSERT_EQ(boss->timer, 1);
    cCameraState::y = 999.0f;
    // The player and both flyers move up along with the view. Left at 3240, the player would be
    // 2241 below the view's top and count as fallen out, which starts at 560.
    cKobbel::setPosition(320.0f, 1240.0f);
    boss->y = 1200.0f;
    boss->flyer2Y = 1120.0f;
    frame();
    EXPECT_EQ(boss->state, Boss03::kFastChase);
    EXPECT_EQ(boss->timer, 0) << "both counters restart with the state";
    EXPECT_EQ(boss->flyer2Timer, 0);
    std::vector<int> gustFrames, flashFrames;
    // The frame that changed the state already left the counters at 0, so here t equals the
    // counter, without the offset of one seen in the slow chase.
    for (int t = 1; t <= 560; ++t) {
        const int g = gusts(), f = flashes();
        frame();
        if (gusts() > g) gustFrames.push_back(t);
        if (flashes() > f) flashFrames.push_back(t);
    }
    // Gusts repeat every 280 counts: 20, 260 and 280, then 300, 540 and 560. Frames repeat every
    // 220: 20 and 220, then 240 and 440, then 460. The two cycles drift apart.
    EXPECT_EQ(gustFrames, (std::vector<int>{20, 260, 280, 300, 540, 560}));
    EXPECT_EQ(flashFrames, (std::vector<int>{20, 220, 240, 440, 460}));
}

TEST_F(TenguChase, AFlyerStunnedAtCycle299ThrowsItsGust41FramesLater) {
    chasing();
    holdStill();
    while (boss->timer < 299) frame();
    // A stun shot is spent by its hit, so it stuns once and the stun can run out while the shot is
    // still in the pool.
    shotAt(boss->x + 30.0f, boss->y, ShotKind::kStunShot);  // at the edge of its reach
    int waited = 0;
    // The limit of 100 turns a throw that never comes into a failed count instead of an endless
    // loop.
    while (gusts() == 0 && waited < 100) {
        frame();
        ++waited;
    }
    // The first frame's interact stuns, updates 1 to 41 use up the stun, and update 42 moves the
    // counter from 299 to 300 and throws.
    EXPECT_EQ(waited, 42) << "41 frames of stun, then the counter moves on to 300";
    EXPECT_EQ(boss->timer, 300);
}

TEST_F(TenguChase, StunShotsAndExplosionsStopAFlyerFor41Frames) {
    chasing();
    holdStill();
    struct Case {
        const char* what;
        int kind;
        float dx;
        bool stuns;
        int kindAfter;
    };
    const Case cases[] = {
        {"a stun shot 30 away: spent", ShotKind::kStunShot, 30.0f, true, ShotKind::kBurst},
        {"an explosion: stays an explosion", ShotKind::kExplosion, 10.0f, true, ShotKind::kExplosion},
        {"a stun shot 31 away", ShotKind::kStunShot, 31.0f, false, ShotKind::kStunShot},
        {"the drill's edge", ShotKind::kDrillEdge, 0.0f, false, ShotKind::kDrillEdge},
        {"a bomb", ShotKind::kBomb, 0.0f, false, ShotKind::kBomb},
    };
    for (const Case& c : cases) {
        boss->flyer1Stunned = boss->flyer2Stunned = 0;
        // The flyers are 80 apart in height, far beyond the reach of 30, so a shot at flyer 2 must
        // leave flyer 1 alone.
        cPlayerBullet* s = shotAt(boss->flyer2X + c.dx, boss->flyer2Y, c.kind);
        boss->interact();
        EXPECT_EQ(boss->flyer2Stunned, c.stuns ? 1 : 0) << c.what;
        EXPECT_EQ(boss->flyer1Stunned, 0) << c.what;
        EXPECT_EQ(s->kind, c.kindAfter) << c.what;
        EXPECT_EQ(s->drawKind, c.kindAfter) << c.what;
        // The shot stays in the pool until TearDown; switching it off keeps it from stunning the
        // flyer in the next case.
        s->active = 0;
    }
    // The stun: 41 frames with the counter standing still and the flyer not moving.
    boss->flyer2Stunned = 1;
    boss->flyer2StunTimer = 0;
    // A move count of 0 and an x inside the band mean the flyer would fly if it could, so an
    // unchanged x can only come from the stun.
    boss->flyer2MoveCount = 0;
    boss->flyer2X = 300.0f;
    const int counterBefore = boss->flyer2Timer;
    // Only update runs here, so no shot can renew the stun. It still holds after 40 updates, ends
    // in the 41st, and the 42nd counts and flies again.
    for (int i = 0; i < 40; ++i) boss->update();
    EXPECT_EQ(boss->flyer2Stunned, 1);
    EXPECT_EQ(boss->flyer2X, 300.0f);
    boss->update();
    EXPECT_EQ(boss->flyer2Stunned, 0);
    EXPECT_EQ(boss->flyer2Timer, counterBefore);
    boss->update();
    EXPECT_EQ(boss->flyer2Timer, counterBefore + 1);
    EXPECT_NE(boss->flyer2X, 300.0f);
}

TEST_F(TenguChase, AFlyerStunnedOnItsThrowingFrameThrowsOnceNotEveryFrameOfItsStun) {
    chasing();
    holdStill();
    while (gusts() == 0) frame();
    // The stun will freeze the counter on 300, the very value that throws. A throw decided by the
    // counter alone would repeat in each stunned frame.
    ASSERT_EQ(boss->timer, 300);
    shotAt(boss->x, boss->y, ShotKind::kExplosion);  // stays active: restuns every frame it lasts
    for (int i = 0; i < 60; ++i) frame();
    shots.back()->active = 0;
    // Sixty frames outlast the 41 of the stun, so this also covers the counter moving on from 300
    // without a second gust.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(gusts(), 1);
}

TEST_F(TenguChase, FlyersKeepToTheBandAndDoNotDiveAtAPlayerFarDownTheView) {
    chasing();
    struct Case {
        const char* what;
        float playerViewY;  // the player's y in the view
        int aim;
        float wantDy;
    };
    // Flight is 4 per frame and y grows downward, so this is about +3.9 and the climb about -3.9.
    // The 2000 tilts the path off the vertical, so that x moves too and its check means something.
    const float down = LunaAngle::Sin(16384 + 2000) * 4.0f;
    const float up = LunaAngle::Sin(49152 + 2000) * 4.0f;
    const Case cases[] = {
        {"player 440 down: dives", 440.0f, 16384 + 2000, down},
        {"player 441 down: holds its height", 441.0f, 16384 + 2000, 0.0f},
        {"player 441 down: still climbs", 441.0f, 49152 + 2000, up},
    };
    for (const Case& c : cases) {
        cKobbel::setPosition(320.0f, cCameraState::y + c.playerViewY);
        boss->x = 300.0f;
        boss->y = cCameraState::y + 200.0f;
        boss->aimAngle = c.aim;
        boss->flyer1MoveCount = 0;
        // A low counter keeps the flyer away from its throw at 300, which would replace the aim
        // set above.
        boss->timer = 1;
        boss->update();
        // Near y 3200 a float resolves only about 0.0002, so the difference gets a tolerance. Only
        // the height is held back: x must move by its full step in all three cases.
        EXPECT_NEAR(boss->y - (cCameraState::y + 200.0f), c.wantDy, 1e-3f) << c.what;
        EXPECT_EQ(boss->x, 300.0f + LunaAngle::Cos(c.aim) * 4.0f) << c.what;
    }

    // After 30 frames of flight a flyer moves only inside the band of the view.
    cKobbel::setPosition(320.0f, cCameraState::y + 240.0f);
    // The band is x 100 to 540 and y 40 to 840 in the view, edges included: two opposite corners,
    // then one step outside each side.
    const struct {
        float vx, vy;
        bool moves;
    } band[] = {{100, 40, true}, {540, 840, true}, {99, 400, false}, {541, 400, false}, {300, 39, false}, {300, 841, false}};
    for (const auto& b : band) {
        boss->x = b.vx;
        boss->y = cCameraState::y + b.vy;
        // Aiming right makes movement show in x. It also shows that the flyer's present place
        // decides: from 99 the step would lead into the band, yet it stays.
        boss->aimAngle = 0;
        // 31 is the first count past the 30 frames of free flight.
        boss->flyer1MoveCount = 31;
        boss->timer = 1;
        boss->update();
        EXPECT_EQ(boss->x != b.vx, b.moves) << b.vx << ", " << b.vy;
    }
}

TEST_F(TenguChase, FlyerOnesThrowLastsUntilEitherFlyerFliesOn) {
    chasing();
    holdStill();  // neither flies
    boss->timer = 1;
    boss->pose = 1;
    boss->update();
    EXPECT_EQ(boss->pose, 1);
    // A count of 0 lets flyer 2 fly although its x of 50 is outside the band. Flyer 1 is still
    // held, yet its throwing pose ends.
    boss->flyer2MoveCount = 0;  // flyer 2 flies on
    boss->update();
    EXPECT_EQ(boss->pose, 0);
    EXPECT_EQ(boss->flyer2Pose, 0);
}

TEST_F(TenguChase, AFallOutOfTheViewFlashesOnceAndRestartsOnMap12After20Frames) {
    chasing();
    holdStill();
    // A pan is requested and the running pan's values are set by hand, so the restart has both a
    // waiting and an active pan to cancel.
    requestCameraPan(0.5f, -16384, 0.0f, 4240.0f);
    cCameraState::panMode = 1;
    cCameraState::panSpeed = 0.5f;
    cCameraState::panAngle = -16384;
    // 559 below the view's top: still in play.
    cKobbel::setPosition(320.0f, cCameraState::y + 559.0f - 30.0f);
    frame();
    EXPECT_EQ(boss->fellOff, 0);
    // Effects of this kind are compared with their number before the fall, so only the fall's own
    // flash is counted.
    const int flashesBefore = PlayerStage::countEffects(12);
    cKobbel::setPosition(320.0f, cCameraState::y + 560.0f - 30.0f);
    // This is frame 1 of the fall: the loop below covers 2 to 19, and the frame after it is the
    // 20th, which asks for the restart.
    frame();
    EXPECT_EQ(boss->fellOff, 1);
    for (int t = 2; t <= 19; ++t) {
        // The player stays past the limit while falling on, so a flash tied to the position alone
        // would show up again in these frames.
        cKobbel::setPosition(320.0f, cKobbel::y + 8.0f);  // falling on
        frame();
    }
    EXPECT_EQ(boss->fellOff, 1);
    EXPECT_EQ(PlayerStage::countEffects(12) - flashesBefore, 1) << "one flash";
    EXPECT_EQ(cStageState::changeRequested, 0);
    EXPECT_EQ(cCameraState::panMode, 1);
    frame();
    EXPECT_EQ(boss->fallTimer, 20);
    EXPECT_EQ(cStageState::changeRequested, 1);
    EXPECT_EQ(cStageState::world, 3);
    EXPECT_EQ(cStageState::map, 12);
    EXPECT_EQ(cStageState::startX, 960.0f);
    EXPECT_EQ(cStageState::startY, 240.0f);
    EXPECT_EQ(cCameraState::panMode, 0);
    EXPECT_EQ(cCameraState::pendingPanMode, 0);
    EXPECT_EQ(cCameraState::panRequested, 0);
    EXPECT_EQ(cCameraState::panSpeed, 0.0f);
    // Cleared as if the request had been taken, so that the next frame has to set it again by
    // itself.
    cStageState::changeRequested = 0;
    frame();
    EXPECT_EQ(cStageState::changeRequested, 1) << "asked again every frame until the change";
    EXPECT_EQ(PlayerStage::countEffects(12) - flashesBefore, 1);
}

TEST_F(TenguChase, TheStatueFormOnceEndsTheAchievementForThisChaseAndANewChaseSetsItsBonusAgain) {
    // The bonus is set when the wait ends, in the 60th frame, so the wait is played out before
    // chasing() skips the talk. Without it bonusKept would be 0 from the start and the check after
    // the statue form would prove nothing.
    for (int i = 0; i < 60; ++i) frame();
    cGameScene::eventMode = 0;
    chasing();
    holdStill();
    cKobbel::statueForm = 1;
    frame();
    EXPECT_EQ(boss->bonusKept, 0);
    // Leaving the form does not give the bonus back; one frame in it was enough.
    cKobbel::statueForm = 0;
    cCameraState::y = -40.0f;
    cKobbel::setPosition(320.0f, 50.0f);  // its top at 20: the top of the map
    // Makes sure the height condition is met, so that the missing achievement can only be due to
    // the lost bonus.
    ASSERT_LT(cKobbel::hitTop, 30.0f);
    frame();
    EXPECT_EQ(cSaveData::achievements[3], 0) << "the statue form was used in this chase";

    // The restart's map load makes a new chase object: its bonus is set again at its talk.
    Boss03* old = boss;
    createEnemy(452, 300.0f, 600.0f, 0, 0.0f, 0);
    boss = dynamic_cast<Boss03*>(currentBoss);
    ASSERT_NE(boss, old);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(boss->bonusKept, 1);
    cGameScene::eventMode = 0;
    chasing();
    holdStill();
    cKobbel::setPosition(320.0f, 60.0f);  // top at 30: not yet
    frame();
    EXPECT_EQ(cSaveData::achievements[3], 0);
    // The hit top is 30 above the position, so 60 gives exactly 30, which is not enough, and 59.5
    // gives 29.5, which is: the limit is strict.
    cKobbel::setPosition(320.0f, 59.5f);
    frame();
    EXPECT_EQ(cSaveData::achievements[3], 1);
}

TEST_F(TenguChase, NothingHappensBeforeTheChaseButTheWait) {
    boss->phase = Boss03::kTalkPhase;
    cStageState::changeRequested = 0;
    // At 900 below the view's top the player is past the fall limit of 560. Together with the
    // statue form and a stun shot right on flyer 1, the chase's triggers are all present at once.
    cKobbel::setPosition(320.0f, cCameraState::y + 900.0f);  // far below the view
    cKobbel::statueForm = 1;
    shotAt(boss->x, boss->y, ShotKind::kStunShot);
    // 400 frames would include a gust and a frame if the counters ran. The talk advances in draw,
    // which is not called, so the phase stays where it was put.
    for (int i = 0; i < 400; ++i) frame();
    EXPECT_EQ(boss->fellOff, 0);
    EXPECT_EQ(boss->flyer1Stunned, 0);
    EXPECT_EQ(gusts() + flashes(), 0);
    EXPECT_EQ(boss->timer, 0);
    EXPECT_EQ(boss->x, 300.0f);
}

TEST_F(TenguChase, BothFlyersAreDrawnFromTheirCellsFacingTheirFlightAndPaleWhileStunned) {
    StageTestDevice device;
    ASSERT_TRUE(device.start({16}));
    chasing();
    boss->x = 300.0f;
    boss->y = 3200.0f;
    boss->flyer2X = 500.0f;
    boss->flyer2Y = 3100.0f;
    boss->aimAngle = 0;              // right
    boss->flyer2AimAngle = 32768;    // left
    boss->flyer2Stunned = 1;
    std::vector<std::vector<KitTest::QuadRecord>> frames;
    for (int i = 0; i < 25; ++i) {
        // Cleared before each draw so that the two quads belong to that draw alone: flyer 1 first,
        // then flyer 2.
        KitTest::ClearQuadRecords();
        boss->draw();
        frames.push_back(KitTest::QueuedQuads());
        ASSERT_EQ(frames.back().size(), 2u);
    }
    EXPECT_EQ(frames[0][0].src, (RectF{160, 180, 40, 60})) << "flyer 1 flying right, first cell";
    // The 40 by 60 cell is centred on the flyer: view position 300, 200 less half the size gives
    // 280, 170.
    EXPECT_EQ(frames[0][0].dst, (RectF{280, 170, 40, 60}));
    EXPECT_EQ(frames[0][0].argb, 0xFFFFFFFFu);
    // A cell lasts six draws, and the first draw already has counter 1, so index 5 is counter 6.
    // Four cells of six make the cycle of 24.
    EXPECT_EQ(frames[5][0].src.x, 200.0f) << "counter 6: the second cell";
    EXPECT_EQ(frames[11][0].src.x, 240.0f) << "counter 12: the third";
    EXPECT_EQ(frames[23][0].src.x, 160.0f) << "the 24-frame cycle starts again";
    EXPECT_EQ(frames[0][1].src, (RectF{0, 20, 40, 60})) << "flyer 2 flying left";
    EXPECT_EQ(frames[0][1].dst, (RectF{480, 70, 40, 60}));
    // Alpha 0x78 is 120 of 255. Only draw runs in this test, so the stun set above does not run
    // out.
    EXPECT_EQ(frames[0][1].argb, 0x78FFFFFFu) << "stunned";

    // Throwing: the 80 by 80 cells from the start of the pose, held on the fourth.
    boss->pose = 1;
    std::vector<float> xs;
    for (int i = 0; i < 16; ++i) {
        KitTest::ClearQuadRecords();
        boss->draw();
        const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
        xs.push_back(q.src.x);
        EXPECT_EQ(q.src.y, 240.0f);
        EXPECT_EQ(q.dst, (RectF{260, 160, 80, 80}));
    }
    // Three draws for each of the first three cells, then the fourth for the remaining seven. The
    // 25 draws before the throw do not shift this: the pose starts at its own first cell.
    EXPECT_EQ(xs, (std::vector<float>{80, 80, 80, 160, 160, 160, 240, 240, 240, 320, 320, 320, 320, 320, 320, 320}));
    device.stop();
}

TEST_F(TenguChase, ABossPlacedAnywhereWithAnyValuesRunsWithoutHarm) {
    // Positions far outside the map, up to sizes where a float no longer resolves single steps,
    // combined with arbitrary other arguments to createEnemy.
    const float places[][2] = {{0, 0}, {-5000, -5000}, {1e9f, -1e9f}, {40, 99999}};
    for (const auto& p : places) {
        createEnemy(452, p[0], p[1], 77, 1e30f, -1);
        boss = dynamic_cast<Boss03*>(currentBoss);
        ASSERT_NE(boss, nullptr);
        cKobbel::setPosition(320.0f, 200.0f);
        for (int i = 0; i < 60; ++i) frame();
        cGameScene::eventMode = 0;
        chasing();
        // 700 frames reach past two full gust cycles of the slow chase, with both flyers free to
        // move and drawn after each frame.
        for (int i = 0; i < 700; ++i) {
            frame();
            boss->draw();
        }
        cStageState::changeRequested = 0;
    }
    // Apart from the check on the boss's type nothing is compared; the test passes by running to
    // this point.
    SUCCEED();
}
