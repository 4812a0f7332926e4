// The raven boss: the wait and the talk's start, the shots' points and the rounds' ends (with
// several hits in one frame), the choice after an attack, her attacks' throws, contact and the
// lava, the dash blocks, the bonus, the berserk flight and her pictures. Her fireballs and bombs
// are stood in by tagged objects, so the tests read what she asked the factory for.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "story/raven_boss.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

namespace {

// The room is 1280 px wide, so a raven made at x 640 hovers in its middle. kH doubles as the level
// where the lava has to start once the first rage ends, so the lava checks compare lavaY with it.
constexpr float kW = 1280.0f, kH = 3000.0f;

// Stand-ins for what she throws: the object's kind is its code.
template <int32_t Code>
cEnemyObjectBase* makeTagged() {
    // The code is a template argument because a maker is called without arguments and could not be
    // told which object was asked for. Each instantiation is its own function, and `kind` carries
    // the code back to thrown().
    auto* o = new cEnemyObjectBase();
    o->kind = Code;
    return o;
}

// Each test gets a fresh raven and drives her by hand through interact(), update(), takeDamage()
// or draw(), without the main loop. A test can therefore step one of them and see its effect apart
// from the others.
class RavenBossTest : public ::testing::Test {
protected:
    // The stage comes first, then the tables and makers, then the raven, whom createEnemy(453)
    // leaves in currentBoss. The player ends up 340 px left of her at the same height, far outside
    // contact range, with full life and no invincibility.
    void SetUp() override {
        PlayerStage::begin(kW, kH);
        initResourceTables();
        // The random sequence restarts for each test, so her choices and the rain's positions do
        // not depend on which tests ran before.
        GameRand::Reset();
        registerEnemyClass(36, makeTagged<36>);
        registerEnemyClass(87, makeTagged<87>);
        registerEnemyClass(88, makeTagged<88>);
        cGameScene::eventMode = 0;
        cCameraState::x = 0.0f;
        cCameraState::y = 0.0f;
        createEnemy(453, 640.0f, 2000.0f, 0, 0.0f, 0);
        boss = dynamic_cast<Boss04*>(currentBoss);
        // A failed ASSERT here keeps the test body from running, so no test goes on to use a null
        // `boss`.
        ASSERT_NE(boss, nullptr);
        playerAt(300.0f, 2000.0f);
        cKobbel::life = 100;
        cKobbel::invincible = 0;
        cKobbel::statueForm = 0;
    }
    void TearDown() override {
        // The registered makers outlive the fixture. Without putting the real ones back, later
        // tests in the same program would get tagged objects for these three codes.
        registerEnemyClass(36, create_FireBall);
        registerEnemyClass(87, create_KalvraBomb);
        registerEnemyClass(88, create_KalvraBomb_Big);
        PlayerStage::end();
        cGameScene::eventMode = 0;
        cGameScene::bossActive = 0;
        device.stop();
    }
    static void playerAt(float x, float y) { cKobbel::setPosition(x, y); }
    // In a round as its start leaves her: the points of the round, hovering.
    void inRound(int phase, int points) {
        // Sets just the fields that a round's choices depend on; position, speed, pose and shots
        // already in the list stay as they are, so a test that needs those sets them itself. lavaY
        // is left alone for round 1, which lets a test plant a value there and see what the rage
        // makes of it.
        boss->phase = phase;
        boss->state = Boss04::kHover;
        boss->hitPoints = points;
        boss->timer = 0;
        if (phase >= Boss04::kRound2) boss->lavaY = kH;
    }
    static cPlayerBullet* shot(int32_t kind, float x, float y) {
        // The shot goes straight into the list that her interact() walks. It stays in that list
        // after the test is done with it, so callers that place several in turn set `active` to 0
        // before the next case.
        auto* s = new cPlayerBullet();
        s->active = 1;
        s->kind = kind;
        s->drawKind = kind;
        s->x = x;
        s->y = y;
        cObjectManager::playerShots.push_back(s);
        return s;
    }
    // Finds objects by their present `kind`, not by who made them. Tests that throw the same code
    // twice set `kind` to 0 on the old objects to leave them out of the next count.
    static std::vector<cEnemyObjectBase*> thrown(int32_t code) {
        std::vector<cEnemyObjectBase*> v;
        for (cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == code) v.push_back(o);
        return v;
    }
    // Frames of update until she is back to choosing; -1 when she is not within `limit`.
    int runAttack(int limit = 2000) {
        // The caller sets the attack's state first. The check comes after update(), so the result
        // includes the update that brought her back to hovering: an attack that ends on its 260th
        // update returns 260.
        for (int f = 1; f <= limit; ++f) {
            boss->update();
            if (boss->state == Boss04::kHover) return f;
        }
        return -1;
    }

    // Borrowed from currentBoss, not owned by the fixture. Once another raven is created or the
    // current one is retired, it must not be used.
    Boss04* boss = nullptr;
    StageTestDevice device;
};

}  // namespace

// interact() makes the step from waiting to talking, and `onGround` alone decides it here. The
// fight's 80 points and the bonus are set at that step: she is built with 100 points and bonusKept
// at 0.
TEST_F(RavenBossTest, SheWaitsUntilThePlayerStandsOnGroundThenTalks) {
    EXPECT_EQ(boss->x, 640.0f);
    EXPECT_EQ(boss->hitPoints, 100);
    EXPECT_EQ(boss->contactRadius, 30);
    EXPECT_EQ(boss->pulse, 255);
    EXPECT_EQ(boss->pulseStep, -3);
    cKobbel::onGround = 0;
    // A speed other than 0, and the pose 3 set below, make it visible that the talk's start stops
    // the player and stands him still.
    cKobbel::vx = 4.0f;
    boss->interact();
    EXPECT_EQ(boss->phase, Boss04::kWaiting);
    EXPECT_EQ(boss->bonusKept, 0);
    cKobbel::onGround = 1;
    cKobbel::pose = 3;
    boss->interact();
    EXPECT_EQ(boss->phase, Boss04::kTalk);
    EXPECT_EQ(cGameScene::eventMode, 1);
    EXPECT_EQ(boss->bonusKept, 1);
    EXPECT_EQ(boss->hitPoints, 80);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::pose, 0);
}

// A shot counts up to and including 40 px from her centre: the stun shot at 40 takes its 2 points
// (80 to 78), the drill edge at 41 takes none. The stun shot stays active but turns into kBurst,
// and the kBurst row shows that this kind takes nothing, so one stun shot cannot hurt her twice.
TEST_F(RavenBossTest, EachShotKindTakesItsPointsAndOthersPass) {
    struct Case {
        const char* name;
        int32_t kind;
        float dx;
        int points;
        uint8_t activeAfter;
        int32_t kindAfter;
    };
    const Case cases[] = {
        {"drill edge", ShotKind::kDrillEdge, 0.0f, 20, 0, ShotKind::kDrillEdge},
        {"stun shot, marked spent", ShotKind::kStunShot, 40.0f, 2, 1, ShotKind::kBurst},
        {"water jet (kind 14)", ShotKind::kExplosion, -30.0f, 10, 0, ShotKind::kExplosion},
        {"arm", ShotKind::kArm, 0.0f, 0, 1, ShotKind::kArm},
        {"bomb", ShotKind::kBomb, 0.0f, 0, 1, ShotKind::kBomb},
        {"spent stun shot", ShotKind::kBurst, 0.0f, 0, 1, ShotKind::kBurst},
        {"drill edge 41 px away", ShotKind::kDrillEdge, 41.0f, 0, 1, ShotKind::kDrillEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inRound(Boss04::kRound1, 80);
        cPlayerBullet* s = shot(c.kind, boss->x + c.dx, boss->y);
        boss->interact();
        EXPECT_EQ(boss->hitPoints, 80 - c.points);
        EXPECT_EQ(s->active, c.activeAfter);
        EXPECT_EQ(s->kind, c.kindAfter);
        // Retired so that a shot which passed through her does not hit in the next case; the list
        // itself is not emptied between cases.
        s->active = 0;
    }
    // No points outside the rounds.
    for (int phase : {Boss04::kWaiting, Boss04::kRage1, Boss04::kBerserk, Boss04::kFlyingOff}) {
        SCOPED_TRACE(phase);
        boss->phase = phase;
        boss->hitPoints = 50;
        cPlayerBullet* s = shot(ShotKind::kDrillEdge, boss->x, boss->y);
        boss->interact();
        EXPECT_EQ(boss->hitPoints, 50);
        EXPECT_EQ(s->active, 1);
        s->active = 0;
    }
}

TEST_F(RavenBossTest, RoundsEndAfter80Then81Then121PointsAndTheRagesRefill) {
    inRound(Boss04::kRound1, 80);
    // Planted so that finding kH after the first rage proves that the rage set the level, rather
    // than that it was there from the beginning.
    boss->lavaY = 0.0f;
    // `points` is how many single-point hits end the round, `rage` the phase that follows, and
    // `refilledTo` her points when that phase is over. The rows must stay in this order, since
    // each starts in the phase where the one before left her.
    struct Round {
        int phase, points, rage, refilledTo;
    };
    for (const Round& r : {Round{Boss04::kRound1, 80, Boss04::kRage1, 81}, Round{Boss04::kRound2, 81, Boss04::kRage2, 121},
                           Round{Boss04::kRound3, 121, Boss04::kBerserk, 0}}) {
        SCOPED_TRACE(r.phase);
        ASSERT_EQ(boss->phase, r.phase);
        int hits = 0;
        while (boss->phase == r.phase && hits < 500) {
            ++hits;
            // takeDamage() reports true just on the hit that ends the round. The caller needs that
            // answer to know that the phase has changed under it.
            const bool ended = boss->takeDamage(1);
            EXPECT_EQ(ended, boss->phase != r.phase);
        }
        EXPECT_EQ(hits, r.points);
        EXPECT_EQ(boss->phase, r.rage);
        EXPECT_EQ(boss->timer, 0);
        // The berserk refills nothing and has its own length, so the rage checks below do not fit
        // it.
        if (r.rage == Boss04::kBerserk) break;
        // The rage: one point a frame from 0, the shake every frame, 240 frames.
        int frames = 0;
        while (boss->phase == r.rage && frames < 1000) {
            boss->update();
            ++frames;
            if (frames == 1) {
                EXPECT_EQ(boss->pose, 4);
                EXPECT_EQ(boss->hitPoints, 1);
            }
            EXPECT_EQ(cCameraState::shakeFrames, 240);
            EXPECT_EQ(cCameraState::shakeAmplitude, 1.0f);
        }
        EXPECT_EQ(frames, 240);
        EXPECT_EQ(boss->hitPoints, r.refilledTo);
        EXPECT_EQ(boss->pose, 0);
        EXPECT_EQ(boss->state, Boss04::kHover);
        if (r.rage == Boss04::kRage1) {
            EXPECT_EQ(boss->lavaY, kH) << "the lava starts at the map's bottom";
        }
        // Read after the rage, so only the single update below counts. With the lava at 3000, one
        // frame of round 2 brings it to 2999.5; round 3 raises it half as fast, by 0.25 px a
        // frame.
        const float lavaAtStart = boss->lavaY;
        boss->state = 99;  // no attack runs: only the lava's rise
        boss->update();
        EXPECT_EQ(boss->lavaY, lavaAtStart - (r.rage == Boss04::kRage1 ? 0.5f : 0.25f));
        boss->state = Boss04::kHover;
    }
}

// Two shots in the frame that empties a round: the second passes, the rage follows and round 2's
// lava starts at the map's bottom (not at 0, which would flood the whole map).
TEST_F(RavenBossTest, AHitThatEndsARoundEndsTheFramesHitsOnHer) {
    struct Case {
        int phase, next;
    };
    for (const Case& c : {Case{Boss04::kRound1, Boss04::kRage1}, Case{Boss04::kRound2, Boss04::kRage2},
                          Case{Boss04::kRound3, Boss04::kBerserk}}) {
        SCOPED_TRACE(c.phase);
        // 20 points are exactly one drill edge, so the first shot in the list empties the round
        // and the other two, both within reach, must be left untouched. If they still counted,
        // they would hit her in the phase that has just begun.
        inRound(c.phase, 20);
        const float lava = boss->lavaY;
        cPlayerBullet* first = shot(ShotKind::kDrillEdge, boss->x, boss->y);
        cPlayerBullet* second = shot(ShotKind::kDrillEdge, boss->x + 10.0f, boss->y);
        cPlayerBullet* third = shot(ShotKind::kStunShot, boss->x - 10.0f, boss->y);
        boss->interact();
        EXPECT_EQ(boss->phase, c.next);
        EXPECT_EQ(boss->hitPoints, 0);
        EXPECT_EQ(first->active, 0);
        EXPECT_EQ(second->active, 1);
        EXPECT_EQ(third->kind, ShotKind::kStunShot);
        if (c.phase == Boss04::kRound1) {
            // These updates run the whole first rage, up to the start of round 2, where the lava's
            // level is set.
            for (int f = 0; f < 240; ++f) boss->update();
            EXPECT_EQ(boss->phase, Boss04::kRound2);
            EXPECT_EQ(boss->lavaY, kH);
        } else {
            EXPECT_EQ(boss->lavaY, lava);
        }
        for (cPlayerBullet* s : {first, second, third}) s->active = 0;
    }
}

TEST_F(RavenBossTest, AnAttackThatLeavesTheTimerPastTheThresholdIsFollowedByTheNextChoice) {
    // `frames` is what runAttack() returns with the timer starting at 0. `nextChoiceAtOnce` tells
    // whether the timer she is left with already exceeds the round's hover time: the fire ring
    // ends after 260 updates, past round 1's 180, so the very next update chooses again.
    struct Case {
        const char* name;
        int phase, state, frames;
        bool nextChoiceAtOnce;
    };
    const Case cases[] = {
        {"round 1 fire ring", Boss04::kRound1, Boss04::kFireballs, 260, true},
        {"round 1 aimed bombs", Boss04::kRound1, Boss04::kBombs, 390, true},
        {"round 2 aimed fireballs", Boss04::kRound2, Boss04::kFireballs, 240, true},
        {"round 2 volley", Boss04::kRound2, Boss04::kBombs, 250, true},
        {"round 2 rain", Boss04::kRound2, Boss04::kBombRain, 550, false},
        {"round 3 spinning fireballs", Boss04::kRound3, Boss04::kFireballs, 280, true},
        {"round 3 volley", Boss04::kRound3, Boss04::kBombs, 250, true},
        {"round 3 rain", Boss04::kRound3, Boss04::kBombRain, 540, false},
        {"round 3 big bomb", Boss04::kRound3, Boss04::kBigBomb, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inRound(c.phase, 50);
        boss->state = c.state;
        EXPECT_EQ(runAttack(), c.frames);
        boss->update();
        if (c.nextChoiceAtOnce) {
            EXPECT_NE(boss->state, Boss04::kHover);
            EXPECT_EQ(boss->timer, 0);
        } else {
            // The rains end with the timer at 0, so this update only counts it to 1 and a full
            // hover follows before the next choice.
            EXPECT_EQ(boss->state, Boss04::kHover);
            EXPECT_EQ(boss->timer, 1);
        }
    }
}

// The choice falls on the first update that takes the timer past the hover time, such as the 181st
// for 180. The attack states are numbered from 1 without gaps, so the number of different states
// seen, the lowest and the highest together prove that a round picks all of its own attacks and
// none of a later round's.
TEST_F(RavenBossTest, EachRoundChoosesAmongItsOwnAttacksAfterItsHover) {
    struct Case {
        int phase, chooseOn, attacks;
    };
    for (const Case& c : {Case{Boss04::kRound1, 181, 3}, Case{Boss04::kRound2, 141, 4}, Case{Boss04::kRound3, 101, 5}}) {
        SCOPED_TRACE(c.phase);
        std::set<int> seen;
        // Sixty choices are plenty for each of at most five attacks to turn up, and the restarted
        // random sequence makes the outcome repeatable.
        for (int n = 0; n < 60; ++n) {
            inRound(c.phase, 50);
            // Set anew in each pass because hovering moves her vertically toward the player's
            // height.
            playerAt(300.0f, boss->y);
            int f = 0;
            while (boss->state == Boss04::kHover && f < 1000) {
                boss->update();
                ++f;
            }
            EXPECT_EQ(f, c.chooseOn);
            seen.insert(boss->state);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.attacks));
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), c.attacks);
    }
}

// The band in which she holds still lies around her own centre, while round 1 chooses between up
// and down at 30 px below it. So in round 1 a player 29 px below makes her rise 2 px, and one 3 px
// below lets her hold. Round 3 moves 3 px a frame and still holds at 4 px, where round 2 already
// moves.
TEST_F(RavenBossTest, SheHoversToThePlayersHeightAndHoldsInItsBand) {
    struct Case {
        int phase;
        float playerDy;
        float step;
    };
    // Round 1 aims 30 px below her centre.
    const Case cases[] = {{Boss04::kRound1, 100.0f, 2.0f}, {Boss04::kRound1, 29.0f, -2.0f},
                          {Boss04::kRound1, 3.0f, 0.0f},   {Boss04::kRound2, -100.0f, -2.0f},
                          {Boss04::kRound2, 4.0f, 2.0f},   {Boss04::kRound2, -3.0f, 0.0f},
                          {Boss04::kRound3, 100.0f, 3.0f}, {Boss04::kRound3, -4.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " dy " << c.playerDy);
        inRound(c.phase, 50);
        boss->y = 2000.0f;
        playerAt(300.0f, 2000.0f + c.playerDy);
        boss->update();
        EXPECT_EQ(boss->y, 2000.0f + c.step);
        EXPECT_EQ(boss->pose, 2);
    }
}

// The side is picked once, on the charge's first update, from where the player is then: 4 is left
// and 6 is right. That update also jumps the timer to 20, in round 1 as well as later.
TEST_F(RavenBossTest, TheChargeRunsToAWallAndLaterRoundsTurnAtOnce) {
    for (int phase : {Boss04::kRound1, Boss04::kRound2}) {
        SCOPED_TRACE(phase);
        inRound(phase, 50);
        boss->x = 640.0f;
        boss->vx = 0.0f;
        playerAt(100.0f, 2000.0f);  // left of her
        boss->state = Boss04::kCharge;
        boss->update();
        EXPECT_EQ(boss->chargeSide, 4);
        EXPECT_EQ(boss->timer, 20);
        EXPECT_EQ(boss->pose, 3);
        EXPECT_FLOAT_EQ(boss->vx, -0.1f);
        int frames = 1;
        // She speeds up from -0.1 and leaves the charge state only at the wall, at x 0 or beyond.
        while (boss->state == Boss04::kCharge && frames < 1000) {
            boss->update();
            ++frames;
        }
        EXPECT_LE(boss->x, 0.0f);
        EXPECT_EQ(boss->vx, 0.0f);
        if (phase == Boss04::kRound1) {
            EXPECT_EQ(boss->timer, 0);
            EXPECT_EQ(boss->pose, 2);
        } else {
            // In round 2 the update that reaches the wall already aims the next charge: the timer
            // and pose are those of a charge's start, and the side has flipped because the player
            // at x 100 is now on her right.
            EXPECT_EQ(boss->timer, 20);
            EXPECT_EQ(boss->pose, 3);
            EXPECT_EQ(boss->chargeSide, 6);  // the player is right of her now
        }
    }
}

TEST_F(RavenBossTest, HerAttacksThrowAtTheirFrames) {
    // `speed` and `turn` are compared with the thrown object's vx and state, which is where the
    // tagged objects keep what she asked for.
    struct Case {
        const char* name;
        int phase, state;
        int32_t code;
        std::vector<int> frames;  // the frames of the throws
        int perThrow;
        float speed;
        int32_t turn;
    };
    // The player level with her x, so the fireballs come from both sides.
    const Case cases[] = {
        {"round 1 fire ring", Boss04::kRound1, Boss04::kFireballs, 36, {180, 200}, 24, 3.0f, 20},
        {"round 1 aimed bombs", Boss04::kRound1, Boss04::kBombs, 87, {180, 270, 330}, 1, 4.0f, 0},
        {"round 2 fireballs", Boss04::kRound2, Boss04::kFireballs, 36, {100, 120, 140, 160, 180, 200, 220, 240}, 2, 6.0f, 0},
        {"round 2 volley", Boss04::kRound2, Boss04::kBombs, 87, {130}, 8, 3.0f, 20},
        {"round 2 rain", Boss04::kRound2, Boss04::kBombRain, 87, {100, 160, 190, 220, 250, 280, 310, 340, 370}, 1, 8.0f,
         0},
        {"round 3 spinning", Boss04::kRound3, Boss04::kFireballs, 36,
         {100, 108, 116, 124, 132, 140, 148, 156, 164, 172, 180, 188, 196, 204, 212, 220, 228, 236, 244, 252, 260, 268,
          276},
         2, 4.0f, 0},
        {"round 3 rain", Boss04::kRound3, Boss04::kBombRain, 87,
         {100, 200, 225, 250, 275, 300, 325, 350, 375, 400, 425, 450}, 1, 8.0f, 0},
        {"round 3 big bomb", Boss04::kRound3, Boss04::kBigBomb, 88, {120}, 1, 4.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inRound(c.phase, 50);
        boss->state = c.state;
        // Position is reset for each case because an attack may leave her elsewhere, and the
        // two-sided fireballs depend on the player sharing her x.
        boss->x = 640.0f;
        boss->y = 2000.0f;
        playerAt(640.0f, 2300.0f);
        size_t next = 0;
        // t counts updates from 1, so it matches the frame numbers in the table. The loop runs
        // until she leaves the attack, which also catches throws after the last expected one.
        for (int t = 1; boss->state == c.state && t < 1000; ++t) {
            // The difference in count is what this one update threw; nothing culls or deletes
            // objects in this test, so the count cannot fall in between.
            const size_t before = thrown(c.code).size();
            boss->update();
            const size_t made = thrown(c.code).size() - before;
            const bool expected = next < c.frames.size() && c.frames[next] == t;
            EXPECT_EQ(made, expected ? static_cast<size_t>(c.perThrow) : 0u) << "frame " << t;
            if (expected) ++next;
        }
        // Catches an attack that ended before its last listed throw.
        EXPECT_EQ(next, c.frames.size());
        for (cEnemyObjectBase* o : thrown(c.code)) {
            EXPECT_EQ(o->vx, c.speed);
            EXPECT_EQ(o->state, c.turn);
            o->removed = 1;
            // Removed objects stay in the list until a flush, which this test does not run.
            // Clearing the kind keeps round 2's volley out of the count for the rain, which throws
            // the same code.
            o->kind = 0;
        }
    }
}

// Angles have 16384 units to a quarter turn, with positive pointing down, so a full turn is 65536.
// The volley's step of 8191 is one unit short of an eighth: the eighth bomb flies at aim + 65528,
// almost back at the aimed direction.
TEST_F(RavenBossTest, TheVolleyAndTheRainAimAsTheyShould) {
    inRound(Boss04::kRound2, 50);
    boss->x = 640.0f;
    boss->y = 2000.0f;
    playerAt(1040.0f, 2300.0f);
    boss->state = Boss04::kBombs;
    runAttack();
    const auto volley = thrown(87);
    ASSERT_EQ(volley.size(), 8u);
    // Read after the attack has ended, so the check relies on her keeping the angle she aimed
    // with.
    const int32_t aim = boss->aimAngle;
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(volley[k]->param, aim + 8191 * static_cast<int32_t>(k + 1));
        EXPECT_NEAR(volley[k]->y, boss->y - 20.0f, 1.0f);  // placed at whole pixels
    }
    for (cEnemyObjectBase* o : volley) o->kind = 0;

    boss->state = Boss04::kBombRain;
    // The volley leaves the timer at a high value. Starting the rain from there would skip its
    // early throws.
    boss->timer = 0;
    runAttack();
    const auto rain = thrown(87);
    ASSERT_EQ(rain.size(), 9u);
    EXPECT_EQ(rain[0]->param, -16384);  // the first one straight up
    // After the first bomb the rest start 600 px above the player and fall straight down, at a
    // random x from 600 px left of him up to, but not including, 600 px right.
    for (size_t k = 1; k < rain.size(); ++k) {
        EXPECT_EQ(rain[k]->param, 16384);
        EXPECT_EQ(rain[k]->y, cKobbel::y - 600.0f);
        EXPECT_GE(rain[k]->x, cKobbel::x - 600.0f);
        EXPECT_LT(rain[k]->x, cKobbel::x + 600.0f);
    }
}

TEST_F(RavenBossTest, ContactHurtsButNotTheStatueWhileTheLavaHurtsAnyway) {
    inRound(Boss04::kRound2, 50);
    playerAt(boss->x + 40.0f, boss->y);
    boss->lavaY = kH;
    boss->interact();
    EXPECT_EQ(cKobbel::life, 99);
    // The first hit made the player invincible. Without clearing that, the next check would pass
    // even if the statue gave no protection.
    cKobbel::invincible = 0;
    cKobbel::statueForm = 1;
    boss->interact();
    EXPECT_EQ(cKobbel::life, 99) << "the statue takes no contact damage";
    // The lava, 420 px or more below its top: 1 point; 800 or more: 10.
    struct Case {
        float below;
        int lost;
    };
    for (const Case& c : {Case{419.0f, 0}, Case{420.0f, 1}, Case{799.0f, 1}, Case{800.0f, 10}}) {
        SCOPED_TRACE(c.below);
        cKobbel::life = 50;
        cKobbel::invincible = 0;
        // The statue stays on to show that it does not help against the lava. The player at x 200
        // is far from her, so each lost point comes from the lava: 420 px below its top costs 1,
        // leaving 49, and 800 px costs 10, leaving 40.
        cKobbel::statueForm = 1;
        playerAt(200.0f, 2500.0f);
        boss->lavaY = 2500.0f - c.below;
        boss->interact();
        EXPECT_EQ(cKobbel::life, 50 - c.lost);
    }
    // Before round 2 there is no lava, whatever its field holds.
    boss->phase = Boss04::kRage1;
    cKobbel::life = 50;
    cKobbel::invincible = 0;
    // This would put the player 2500 px deep, enough for the 10-point hit, if the phase were not
    // checked.
    boss->lavaY = 0.0f;
    boss->interact();
    EXPECT_EQ(cKobbel::life, 50);
}

// The charge's reach is the sum of the two radii, 30 + 20 = 50, with the edge included: the block
// at x 690 is 50 px from her and flies off, the one at 589 is 51 px away and stays.
TEST_F(RavenBossTest, DashBlocksAreKnockedAwayByTheChargeAndTakenByTheLava) {
    inRound(Boss04::kRound1, 50);
    boss->state = Boss04::kCharge;
    boss->x = 640.0f;
    boss->y = 2000.0f;
    playerAt(100.0f, 100.0f);
    // A dash block's contact radius is 20: it flies off within 50 px of her centre.
    createEnemy(16, 640.0f + 50.0f - 40.0f, 2000.0f - 40.0f, 0, 0.0f, 0);
    cEnemyObjectBase* nearBlock = cObjectManager::stageObjects.back();
    createEnemy(16, 640.0f - 60.0f, 2000.0f, 0, 0.0f, 0);
    cEnemyObjectBase* farBlock = cObjectManager::stageObjects.back();
    ASSERT_EQ(nearBlock->kind, 16);
    // Placed directly, so that the distances are exact whatever offset creation gives a block.
    nearBlock->x = 690.0f;
    nearBlock->y = 2000.0f;
    farBlock->x = 589.0f;
    farBlock->y = 2000.0f;
    boss->interact();
    EXPECT_EQ(nearBlock->state, 1);
    EXPECT_EQ(nearBlock->param % 2, 0);
    EXPECT_EQ(farBlock->state, 0);
    boss->state = Boss04::kHover;

    // The lava takes a block once its top is 60 px below the block's centre.
    boss->phase = Boss04::kRound2;
    // The block's centre is at 2000: lava at 1941 leaves it alone, and lava at 1940 takes it.
    boss->lavaY = farBlock->y - 59.0f;
    boss->interact();
    EXPECT_EQ(farBlock->removed, 0);
    boss->lavaY = farBlock->y - 60.0f;
    boss->interact();
    EXPECT_EQ(farBlock->removed, 1);
}

// She learns of a hit from the player's invincibility rather than from the damage itself, so the
// source does not matter. The player stands far off here, and the flag alone must lose the bonus.
TEST_F(RavenBossTest, OneHitAtAnyTimeLosesTheBonus) {
    for (int phase : {Boss04::kRound1, Boss04::kRage1, Boss04::kRound3, Boss04::kBerserk, Boss04::kFlyingOff}) {
        SCOPED_TRACE(phase);
        boss->phase = phase;
        boss->bonusKept = 1;
        cKobbel::invincible = 0;
        playerAt(100.0f, 100.0f);
        boss->interact();
        EXPECT_EQ(boss->bonusKept, 1);
        cKobbel::invincible = 1;
        boss->interact();
        EXPECT_EQ(boss->bonusKept, 0);
    }
    // The lava's hit counts too: the next frame sees the player invincible.
    boss->phase = Boss04::kRound2;
    boss->bonusKept = 1;
    cKobbel::invincible = 0;
    // The player is 500 px below the top, deep enough for one point. The bonus is checked before
    // the lava hurts him, so the first interact() still keeps it and only the second one loses it.
    boss->lavaY = 1000.0f;
    playerAt(100.0f, 1500.0f);
    boss->interact();
    EXPECT_EQ(boss->bonusKept, 1);
    boss->interact();
    EXPECT_EQ(boss->bonusKept, 0);
}

// In the berserk the lava rises 0.2 px a frame: 300 updates take it from 1000 to 940. Her climb
// gathers speed until vy is about -8 and stays there; the small margins allow for float steps
// adding up.
TEST_F(RavenBossTest, TheBerserkFlightAndFlyingOffWithTheLavaFollowing) {
    boss->phase = Boss04::kBerserk;
    boss->timer = 0;
    boss->vy = 0.0f;
    boss->lavaY = 1000.0f;
    boss->y = 2000.0f;
    for (int f = 1; f <= 300; ++f) boss->update();
    EXPECT_EQ(boss->phase, Boss04::kFlyingOff);
    EXPECT_EQ(boss->timer, 0);
    EXPECT_EQ(boss->hitPoints, 1);
    EXPECT_EQ(boss->pose, 4);
    EXPECT_LE(boss->vy, -7.95f);
    EXPECT_NEAR(boss->lavaY, 1000.0f - 60.0f, 0.05f);
    // Long enough for the lava to reach its last level. It stops once it is at or above -160, so
    // it may overshoot by one step, which the -160.3 bound allows.
    for (int f = 0; f < 10000; ++f) boss->update();
    EXPECT_EQ(boss->phase, Boss04::kFlyingOff);
    EXPECT_LE(boss->lavaY, -160.0f);
    EXPECT_GT(boss->lavaY, -160.3f);
    EXPECT_GE(boss->vy, -8.05f);
}

// Checks the queued quads rather than pixels. Quads are told apart by the sheet they use and then
// by their order, so a change in her drawing order breaks the indexes here even when the picture
// looks the same.
TEST_F(RavenBossTest, TheBarFromConstructionTheLavaAndHerBody) {
    ASSERT_TRUE(device.start({6, 16, 25, 28}));
    KitTest::RecordQuads(true);
    const auto quadsOf = [](int slot) {
        std::vector<KitTest::QuadRecord> v;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[slot].sprite) v.push_back(q);
        return v;
    };
    // Before the fight: 100 points, 200 px.
    playerAt(700.0f, 2000.0f);
    // Cleared before each draw, so the indexes below count the quads of one frame only.
    KitTest::ClearQuadRecords();
    boss->draw();
    auto sheet = quadsOf(16);
    ASSERT_EQ(sheet.size(), 3u);  // body, fill, frame
    // The bar's fill is 2 px wide per point: 100 points give 200 px here, and round 2's 81 points
    // give 162 below.
    EXPECT_EQ(sheet[1].src, (RectF{312, 497, 200, 15}));
    EXPECT_EQ(sheet[1].dst, (RectF{408, 19, 200, 15}));
    EXPECT_EQ(sheet[1].argb, 0xFDFFFFFFu);  // the pulse stepped from 255
    EXPECT_EQ(sheet[2].src, (RectF{301, 465, 211, 32}));
    EXPECT_EQ(sheet[2].dst, (RectF{400, 5, 211, 32}));
    EXPECT_EQ(sheet[0].src, (RectF{240, 0, 80, 80}));  // facing right: the player is right of her
    EXPECT_EQ(sheet[0].dst, (RectF{600, 1960, 80, 80}));
    EXPECT_TRUE(quadsOf(28).empty());

    // Round 2: the lava band and body; a second body piece once the player is deep below.
    boss->phase = Boss04::kRound2;
    boss->hitPoints = 81;
    boss->lavaY = 1500.0f;
    cCameraState::y = 1400.0f;
    struct Case {
        float playerY;
        size_t pieces;
    };
    // With the camera at 1400 the lava's top at 1500 shows at y 100. The band is 452 px high, so
    // the body starts at 552, and its 460 px end at 1012, where the extra piece begins. That piece
    // appears once the player is 612 px below the top.
    for (const Case& c : {Case{2111.0f, 2}, Case{2112.0f, 3}}) {
        SCOPED_TRACE(c.playerY);
        playerAt(700.0f, c.playerY);
        // Read before draw(), which steps the pulse; the lava band is drawn with the value from
        // before the step.
        const int32_t pulse = boss->pulse;
        KitTest::ClearQuadRecords();
        boss->draw();
        const auto lava = quadsOf(28);
        ASSERT_EQ(lava.size(), c.pieces);
        EXPECT_EQ(lava[0].src, (RectF{452, 60, 50, 452}));
        EXPECT_EQ(lava[0].dst, (RectF{0, 100, 640, 452}));
        EXPECT_EQ(lava[0].argb, whiteAlpha(pulse));
        EXPECT_EQ(lava[1].src, (RectF{452, 475, 50, 5}));
        EXPECT_EQ(lava[1].dst, (RectF{0, 552, 640, 460}));
        EXPECT_EQ(lava[1].argb, 0xCDFFFFFFu);
        if (c.pieces == 3) {
            EXPECT_EQ(lava[2].dst, (RectF{0, 1012, 640, 860}));
        }
        EXPECT_EQ(quadsOf(16)[1].src.w, 162.0f);
    }
    cCameraState::y = 0.0f;

    // The body by pose; the player left of her.
    struct Pose {
        int pose;
        float vx;
        int frame;  // the animation counter before the draw
        float sx, sy;
    };
    // The sheet row is the pose times 80, so pose 3 is at y 240. The column depends on facing,
    // speed or the animation counter: in pose 4, counter 3 shows x 80 and counter 7 shows x 0.
    const Pose poses[] = {{0, 0, 0, 0, 0},     {1, 0, 12, 80, 80},  {2, 0, 35, 0, 160},  {3, -1, 6, 80, 240},
                          {3, 1, 0, 160, 240}, {4, 0, 3, 80, 320},  {4, 0, 7, 0, 320}};
    playerAt(100.0f, 2000.0f);
    for (const Pose& p : poses) {
        SCOPED_TRACE(testing::Message() << "pose " << p.pose << " frame " << p.frame);
        boss->phase = Boss04::kRage1;
        boss->pose = p.pose;
        boss->vx = p.vx;
        boss->animCounter = p.frame;
        KitTest::ClearQuadRecords();
        boss->draw();
        ASSERT_FALSE(quadsOf(16).empty());
        EXPECT_EQ(quadsOf(16)[0].src.x, p.sx);
        EXPECT_EQ(quadsOf(16)[0].src.y, p.sy);
    }
    KitTest::RecordQuads(false);
}

// draw() also moves things on: it flies her in during the talk, releases play at the first round
// and fades in the player's line.
TEST_F(RavenBossTest, HerFlyInDuringTheTalkAndThePlayersLineWhenSheGoesBerserk) {
    boss->phase = Boss04::kTalk;
    for (int f = 0; f < 200 && boss->phase == Boss04::kTalk; ++f) boss->draw();
    // The counter goes up once per draw and runs on after she has arrived. 110 of the 200 draws,
    // at 3 px left and 2 px down each, make the 330 and 220 px below.
    EXPECT_EQ(boss->counter, 200);
    EXPECT_EQ(boss->x, 640.0f - 330.0f);
    EXPECT_EQ(boss->y, 2000.0f + 220.0f);
    boss->phase = Boss04::kRound1;
    cGameScene::eventMode = 1;
    boss->draw();
    // The first draw in round 1 gives control back to the player, so a round that is updated but
    // not drawn would stay held.
    EXPECT_EQ(cGameScene::eventMode, 0);

    boss->phase = Boss04::kBerserk;
    for (int n = 1; n <= 25; ++n) boss->draw();
    // The line's fade stops at 20 steps, though 25 draws were made.
    EXPECT_EQ(boss->messageStep, 20);
}

// The real makers come back here, because the objects' own code is what runs. There are no values
// to compare: the test passes when 600 frames with a raven and 100 without one run through.
TEST_F(RavenBossTest, BombsAndPillarsPlacedAnywhereOrOutlivingHerAreHarmless) {
    registerEnemyClass(87, create_KalvraBomb);
    registerEnemyClass(88, create_KalvraBomb_Big);
    for (int code = 87; code <= 90; ++code) {
        createEnemy(code, 100.0f, 100.0f, 0, 0.0f, 0);
        // Far outside the map, with an unusual state, speed and parameter, to exercise culling and
        // movement at extreme values.
        createEnemy(code, -5000.0f, 1e9f, 7, -3.0f, -123456);
        createEnemy(code, 640.0f, 2000.0f, 20, 8.0f, 16384);
    }
    // From here `boss` no longer names the current raven, so the loop reaches her through
    // withCurrentBoss.
    createEnemy(453, 10.0f, 10.0f, 0, 0.0f, 0);  // another raven replaces her
    for (int f = 0; f < 600; ++f) {
        cullObjects();
        updateObjects();
        interactObjects();
        withCurrentBoss([](cBossBase& b) {
            b.interact();
            b.update();
        });
        // Flushed last, when no list is being walked any more, so an object removed during the
        // frame stays valid until the frame's end.
        cObjectManager::flushDeferredDeletes();
    }
    // What she threw is still in the lists and has to go on without a current boss to refer to.
    retireCurrentBoss();
    for (int f = 0; f < 100; ++f) {
        cullObjects();
        updateObjects();
        interactObjects();
        cObjectManager::flushDeferredDeletes();
    }
    SUCCEED();
}
