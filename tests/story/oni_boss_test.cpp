// The oni boss: her waiting and entry, round 1 (no harm while she floats, the command cycle on
// mini onis that are not sinking), round 2's arm (the grab's and the hold's sides, the drain
// and its ends), the pauses, the collecting game (the smash, the landing, the crushing, the
// cakes), the final round (the approach, the bullet rounds, the tool-taking steps and their
// sweeps, the bar), the hits of one frame, and the ending's steps up to the last white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "story/event_base.h"
#include "story/oni_boss.h"
#include "story/talk_window.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;

namespace {

// The bullets stand in as plain objects of the kind of their code, so a round's shots are counted.
template <int Code>
cEnemyObjectBase* plainOfCode() {
    // Only the kind is filled in here, so that countKind can find the object. The position and
    // param that the bullet-round test checks have to come from the creation that calls this
    // maker. Code is a template argument because each registered class needs a maker function of
    // its own that takes no arguments.
    auto* o = new cEnemyObjectBase();
    o->kind = Code;
    return o;
}

// Drives the boss by calling her interact, update and draw directly, without the main loop.
// Nothing else moves between the calls: shots and mini onis stay where a test puts them, and her
// timer and counter can be matched to an exact number of calls.
class OniBossTest : public ::testing::Test {
protected:
    // The resource tables and the stage come before the device, and the boss comes last. A failed
    // ASSERT here keeps the test body from running, so the tests may use boss without checking it
    // again.
    void SetUp() override {
        initResourceTables();
        begin(4000.0f, 4000.0f);
        // The sprite slots that the tests need. Sheets 16 and 30 must stay in the list, because
        // quadsFrom compares queued quads with the sprites of those two slots.
        ASSERT_TRUE(device.start({5, 6, 13, 16, 20, 25, 28, 30, 31}));
        cCameraState::x = 1400.0f;
        cCameraState::y = 3000.0f;
        cGameScene::eventMode = 0;
        cGameScene::bossPhase = 0;
        cGameScene::talkActive = 0;
        cKobbel::invincible = 0;
        // Creating code 455 also sets currentBoss, which is where the next line finds her. She
        // starts at (2000, 2500); the player is then put 500 px to her left, well outside her
        // contact radius of 30.
        createEnemy(455, 2000.0f, 2500.0f, 0, 0.0f, 0);
        boss = dynamic_cast<Boss05*>(currentBoss);
        ASSERT_NE(boss, nullptr);
        cKobbel::setPosition(1500.0f, 2500.0f);
    }
    void TearDown() override {
        // EachBulletRoundFiresItsPatternInItsCycle swaps these three makers for plain objects.
        // They are put back here and not at the end of that test, so that a failed ASSERT in it
        // cannot leave the plain makers to the tests that follow.
        registerEnemyClass(107, create_GondaBullet_Small);
        registerEnemyClass(108, create_GondalongBullet);
        registerEnemyClass(109, create_GondalongBullet_Big);
        cTalkWindow::close();
        cTalkWindow::reset();
        cGameScene::eventMode = 0;
        cGameScene::talkActive = 0;
        cGameScene::bossPhase = 0;
        // The boss is retired and then freed while the stage and the device are still up. The
        // fixture's boss pointer must not be used after this.
        retireCurrentBoss();
        freeRetiredBosses();
        end();
        device.stop();
    }
    // Puts a shot straight into the player's list at an exact place. The list holds the shot; the
    // returned pointer lets a test see afterwards whether she spent it (active 0) or changed its
    // kind.
    static cPlayerBullet* shotAt(float x, float y, int kind) {
        auto* s = new cPlayerBullet();
        s->active = 1;
        s->kind = kind;
        s->drawKind = kind;
        s->x = x;
        s->y = y;
        cObjectManager::playerShots.push_back(s);
        return s;
    }
    // Relies on createEnemy appending the new object to stageObjects, so that back() is the mini
    // oni just made.
    static cEnemyObjectBase* miniOni(float x, float y) {
        createEnemy(106, x, y, 0, 0.0f, 0);
        return cObjectManager::stageObjects.back();
    }
    // Objects marked as removed stay in the list until cullObjects runs, so they are left out of
    // the count.
    static int countKind(int kind) {
        int n = 0;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kind && !o->removed ? 1 : 0;
        return n;
    }
    // Sets a known player before a case: 50 hearts, so that a loss reads directly as 49 or 40, and
    // no invincibility, so that hits land. Speed and pose are not reset; a case that checks them
    // sets them itself.
    static void freshPlayer(float x, float y) {
        cKobbel::setPosition(x, y);
        cKobbel::invincible = 0;
        cKobbel::maxLife = cKobbel::life = 50;
        cKobbel::energy = 100.0f;
        cKobbel::statueForm = 0;
    }
    // Jumps to a step of the fight without playing up to it. Only these three fields change:
    // hitPoints, counter, vulnerable, armReach, commands and giant keep what the last case left,
    // so a case must set the ones it depends on.
    void into(int phase, int state, int timer = 0) {
        boss->phase = phase;
        boss->state = state;
        boss->timer = timer;
    }
    // Quads queued from a sheet's source rectangle at (sx, sy).
    static int quadsFrom(int slot, float sx, float sy) {
        // Counts what has been queued since the last ClearQuadRecords. The exact float comparison
        // works because the source corners looked for are whole numbers.
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            n += q.batch == spriteSlotTable[slot].sprite && q.src.x == sx && q.src.y == sy ? 1 : 0;
        return n;
    }

    // Not owned by the fixture: she belongs to the game's boss handling and goes in TearDown.
    Boss05* boss = nullptr;
    StageTestDevice device;
};

}  // namespace

TEST_F(OniBossTest, SheWaits40FramesOfPlayThenHoldsPlayAndGlidesIntoHerTalk) {
    EXPECT_EQ(boss->hitPoints, 160.0f);
    EXPECT_EQ(boss->bodyAlpha, 255);
    EXPECT_EQ(boss->barAlphaStep, -3);
    EXPECT_EQ(boss->scrollX, 50.0f);
    EXPECT_EQ(boss->contactRadius, 30);
    EXPECT_EQ(cGameScene::bossActive, 1);
    // Values other than zero, so that the zeros checked below show that her entry stops the player
    // and resets the pose.
    cKobbel::vx = 3.0f;
    cKobbel::pose = 4;
    // Interact comes before update in a frame. After 40 pairs she is still waiting, and it is the
    // interact of the 41st frame that ends it, before any update of that frame.
    for (int f = 0; f < 40; ++f) {
        boss->interact();
        boss->update();
    }
    EXPECT_EQ(boss->phase, Boss05::kWaiting);
    boss->interact();
    EXPECT_EQ(boss->phase, Boss05::kEntry);
    EXPECT_EQ(boss->hitPoints, 180.0f);
    EXPECT_EQ(cGameScene::eventMode, 1);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::pose, 0);
    EXPECT_EQ(boss->timer, 0);

    // The glide: down and to the left, ghostly, for 111 draws; her talk from the 110th.
    const float x0 = boss->x, y0 = boss->y;
    // The glide is counted in draws, not updates. Each draw moves her 1 px left and 3 px down, so
    // 111 draws give -111 and +333. The talk opens with the 110th draw, and the 111st makes her
    // opaque again.
    for (int d = 0; d < 109; ++d) boss->draw();
    EXPECT_EQ(boss->bodyAlpha, 20);
    EXPECT_EQ(cGameScene::talkActive, 0);
    boss->draw();
    EXPECT_EQ(cGameScene::talkActive, 1);
    boss->draw();
    EXPECT_EQ(boss->counter, 111);
    EXPECT_EQ(boss->x, x0 - 111.0f);
    EXPECT_EQ(boss->y, y0 + 333.0f);
    EXPECT_EQ(boss->bodyAlpha, 255);
    EXPECT_EQ(cGameScene::talkActive, 1);
}

TEST_F(OniBossTest, RoundOneFloatingSheCannotBeHurtAndACountOfNoneBringsHerDownFor400Frames) {
    into(Boss05::kRoundOne, 1);
    miniOni(300.0f, 300.0f);
    freshPlayer(1000.0f, 2500.0f);
    boss->update();
    EXPECT_EQ(boss->vulnerable, 0);
    EXPECT_EQ(boss->bodyAlpha, 20);
    EXPECT_EQ(boss->counted, 1);
    // Placed right on her. While she floats it must neither hurt her nor be spent, so the same
    // shot can be used again once she is down.
    cPlayerBullet* s = shotAt(boss->x, boss->y, ShotKind::kDrillEdge);
    boss->interact();
    EXPECT_EQ(boss->hitPoints, 160.0f);
    EXPECT_EQ(s->active, 1);

    // Marking the mini oni is followed by a cull, so that it is gone from the list when she counts
    // in the next update.
    cObjectManager::stageObjects.back()->removed = 1;
    cullObjects();
    boss->update();
    EXPECT_EQ(boss->state, 0) << "a count of none";
    EXPECT_EQ(boss->timer, 0);
    // The update that finds no mini oni only changes her state; it takes this next one to make her
    // vulnerable and opaque. The waiting drill shot then takes 20 of her 160 points.
    boss->update();
    EXPECT_EQ(boss->vulnerable, 1);
    EXPECT_EQ(boss->bodyAlpha, 255);
    boss->interact();
    EXPECT_EQ(boss->hitPoints, 140.0f);
    EXPECT_EQ(s->active, 0);
    // Starts at 1 because one update on the floor has already run above. The loop then ends with
    // the 400th.
    int frames = 1;
    while (boss->state == 0 && frames < 1000) {
        boss->update();
        ++frames;
    }
    EXPECT_EQ(frames, 400);
    // Without a mini oni she comes straight down again.
    boss->update();
    // State 1 lasted for a single update here, because its count found no mini oni.
    EXPECT_EQ(boss->state, 0);
}

// A command is written straight into the state of a mini oni, as a number from 1 to 4. State 5 is
// the sinking one and must be left alone, or a mini oni on its way out would come back into play.
TEST_F(OniBossTest, CommandsGoToEveryMiniOniThatIsNotSinkingAndRestartItsTimer) {
    into(Boss05::kRoundOne, 1);
    boss->x = 2000.0f;
    boss->y = 2500.0f;
    cEnemyObjectBase* a = miniOni(300.0f, 300.0f);
    cEnemyObjectBase* b = miniOni(500.0f, 300.0f);
    cEnemyObjectBase* sinking = miniOni(700.0f, 300.0f);
    sinking->state = 5;
    for (int t = 1; t <= 200; ++t) {
        // The mini onis are not updated in this test, so a timer that reads 0 instead of 77 can
        // only have been restarted by her command.
        a->timer = b->timer = sinking->timer = 77;
        boss->update();
        ASSERT_EQ(boss->timer, t);
        // The four commands are already drawn by frame 70, well before the first is given at 110.
        if (t == 70) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_GE(boss->commands[k], 1);
                EXPECT_LE(boss->commands[k], 4);
            }
        }
        // The commands go out 30 frames apart, at 110, 140, 170 and 200; -1 stands for a frame in
        // which none is given.
        const int k = t == 110 ? 0 : t == 140 ? 1 : t == 170 ? 2 : t == 200 ? 3 : -1;
        if (k >= 0) {
            SCOPED_TRACE(t);
            EXPECT_EQ(a->state, boss->commands[k]);
            EXPECT_EQ(b->state, boss->commands[k]);
            EXPECT_EQ(a->timer, 0);
            EXPECT_EQ(b->timer, 0);
        } else {
            EXPECT_EQ(a->timer, 77);
        }
        EXPECT_EQ(sinking->state, 5);
        EXPECT_EQ(sinking->timer, 77);
    }
    for (int t = 201; t <= 261; ++t) boss->update();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(boss->commands[k], 0) << "cleared after 260";
}

TEST_F(OniBossTest, TheArmReaches40PxFurtherOnTheRightInTheGrabAndTheHold) {
    struct Case {
        const char* name;
        // 6 is her right side and 4 her left, the same values as attackSide.
        int side;
        float dx;  // the player's x less hers
        bool caught;
    };
    // After this frame's step the reach is 100.
    const Case grabs[] = {{"right at reach + 40", 6, 140.0f, true}, {"right beyond", 6, 141.0f, false},
                          {"left at reach", 4, -100.0f, true},      {"left beyond", 4, -101.0f, false},
                          {"right side, player left", 6, -50.0f, false}, {"left side, player right", 4, 50.0f, false}};
    // Starting from 90, the update adds 10 and then tests the grab. On the right the limit is 100
    // + 40, so 140 is caught and 141 is not; on the left it is 100. The limit itself counts as
    // caught. Her speed is zeroed so that dx is still true when it is tested.
    for (const Case& c : grabs) {
        SCOPED_TRACE(c.name);
        into(Boss05::kRoundTwo, 2, 40);
        boss->x = 2000.0f;
        boss->y = 2500.0f;
        boss->vx = boss->vy = 0.0f;
        boss->armReach = 90;
        boss->attackSide = c.side;
        freshPlayer(2000.0f + c.dx, 2500.0f);
        boss->update();
        EXPECT_EQ(boss->armReach, 100);
        EXPECT_EQ(boss->state == 3, c.caught);
        // The grab itself costs one heart; the hold that follows drains energy instead.
        EXPECT_EQ(cKobbel::life, c.caught ? 49 : 50);
        if (c.caught) {
            // The hold starts from timer 30, not 0, which is why holding until 301 takes 271
            // frames.
            EXPECT_EQ(boss->timer, 30);
        }
    }
    // The hold, with a reach of 100: held while reach + 20 > the distance (less 40 on the right).
    const Case holds[] = {{"right, held", 6, 159.0f, true}, {"right, out of reach", 6, 160.0f, false},
                          {"left, held", 4, -119.0f, true}, {"left, out of reach", 4, -120.0f, false}};
    // The limit is strict here, unlike in the grab. On the right 159 - 40 = 119 is less than 100 +
    // 20 and holds, while 160 - 40 = 120 does not. When she loses the player the arm goes back to
    // 0 and no energy is drained in that frame.
    for (const Case& c : holds) {
        SCOPED_TRACE(c.name);
        into(Boss05::kRoundTwo, 3, 30);
        boss->x = 2000.0f;
        boss->y = 2500.0f;
        boss->vx = boss->vy = 0.0f;
        boss->armReach = 100;
        boss->attackSide = c.side;
        freshPlayer(2000.0f + c.dx, 2500.0f);
        cKobbel::vx = 2.0f;
        boss->update();
        EXPECT_EQ(boss->state == 3, c.caught);
        EXPECT_EQ(cKobbel::energy, c.caught ? 97.0f : 100.0f);
        if (c.caught) {
            EXPECT_EQ(cKobbel::pose, 17);
            EXPECT_EQ(cKobbel::vx, 0.0f);
        } else {
            EXPECT_EQ(boss->armReach, 0);
            EXPECT_EQ(boss->timer, 0);
        }
    }
}

TEST_F(OniBossTest, TheHoldDrains3AFrameDownToEmptyAndLetsGoAfterFrame300) {
    into(Boss05::kRoundTwo, 3, 30);
    boss->x = 2000.0f;
    boss->y = 2500.0f;
    boss->armReach = 100;
    boss->attackSide = 6;
    // A leftover command, set so that the check at the end shows the release clearing it.
    boss->commands[0] = 2;
    freshPlayer(2100.0f, 2500.0f);
    cKobbel::energy = 8.0f;
    const float energies[] = {5.0f, 2.0f, 0.0f, 0.0f};
    // From 8 the drain gives 5, then 2, and then 0 instead of -1.
    for (float e : energies) {
        // Her height and vertical speed are put back before each update, so that her own motion
        // cannot build up over the 271 updates of the hold and change the distance to the player.
        boss->y = 2500.0f;
        boss->vy = 0.0f;
        boss->update();
        EXPECT_EQ(cKobbel::energy, e) << "the bar never goes below empty";
    }
    // Held on to frame 300, let go at 301.
    while (boss->timer < 300) {
        boss->y = 2500.0f;
        boss->vy = 0.0f;
        boss->update();
        ASSERT_EQ(boss->state, 3);
    }
    boss->y = 2500.0f;
    boss->vy = 0.0f;
    boss->update();
    EXPECT_EQ(boss->state, 0);
    EXPECT_EQ(boss->armReach, 0);
    EXPECT_EQ(boss->commands[0], 0);
}

TEST_F(OniBossTest, ThePausesLast240120And120FramesOfPlayAndRefillHerHitPoints) {
    struct Case {
        int phase;
        int frames;
        // The most that this pause refills. She gains one point a frame, so the 240 frames of the
        // first pause stop at 141, while the first taunt ends at 120, one short of its 121.
        float hitPoints;
    };
    const Case cases[] = {{Boss05::kFirstPause, 240, 141.0f}, {Boss05::kFirstTaunt, 120, 121.0f},
                          {Boss05::kSecondTaunt, 120, 81.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        into(c.phase, 0);
        // Below zero, as a last hit may leave her. The deficit does not carry over: the first
        // taunt still ends at 120 and not at 108.
        boss->hitPoints = -12.0f;
        int frames = 0;
        while (boss->phase == c.phase && frames < 1000) {
            boss->draw();  // the taunts advance her timer in the draw too
            boss->update();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(boss->phase, c.phase + 1);
        EXPECT_EQ(boss->state, 0);
        EXPECT_EQ(boss->timer, 0);
        EXPECT_EQ(boss->vulnerable, 0);
        EXPECT_EQ(boss->hitPoints, std::min(c.hitPoints, static_cast<float>(frames)));
    }
}

TEST_F(OniBossTest, TheGiantsSmashHurtsWithin120PxFromItsTimer60) {
    struct Case {
        int timer;
        float distance;
        bool hurt;
    };
    // The smash is centred at (1820, 2040), 180 px to her left and 40 px below her, and distance
    // is measured straight down from there. 120 px is still a hit and 121 is not. Timer 59 is one
    // frame too early even for a player well inside.
    const Case cases[] = {{59, 100.0f, false}, {60, 120.0f, true}, {60, 121.0f, false}, {150, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        into(Boss05::kCollecting, 3, c.timer);
        boss->giant = 1;
        boss->x = 2000.0f;
        boss->y = 2000.0f;
        boss->attackSide = 4;
        // Only interact is called, so the box that she is tested with is set by hand. Its left
        // edge at 1880 leaves the player at 1820 outside it, so the loss of 10 hearts comes from
        // the smash and not from touching her.
        boss->boxLeft = 1880.0f;
        boss->boxRight = 2120.0f;
        boss->boxTop = 1840.0f;
        boss->boxBottom = 2230.0f;
        freshPlayer(1820.0f, 2040.0f + c.distance);
        boss->interact();
        EXPECT_EQ(cKobbel::life, c.hurt ? 40 : 50);
    }
}

TEST_F(OniBossTest, TheCollectingGameRisesFallsLandsSmashesAndEndsWithTheLastCake) {
    addRow(Tile::Block, 30, 70, 70);  // ground with its top at 2800
    // Code 761 is the cake. It is placed far from the player, so that nobody takes it by accident
    // and the game goes on until the test ends it.
    createEvent(761, 600.0f, 600.0f, 0, 0);
    cEventObjectBase* cake = cObjectManager::events.back();
    // Stands where the player is, because she comes down over the player's x.
    cEnemyObjectBase* underfoot = miniOni(1500.0f, 2780.0f);
    into(Boss05::kCollecting, 0);
    boss->x = 2000.0f;
    boss->y = 2700.0f;
    freshPlayer(1500.0f, 2780.0f);
    cKobbel::invincible = 1;  // the player's hits are not what this test follows
    cCameraState::y = 2400.0f;
    int frames = 0;
    while (boss->state == 0 && frames++ < 1000) boss->update();
    // The increment sits behind the state check, so it is skipped when the state has changed, and
    // frames is the exact number of updates.
    EXPECT_EQ(frames, 240);
    EXPECT_EQ(boss->counted, 1);
    while (boss->state == 1 && frames++ < 2000) boss->update();
    ASSERT_EQ(boss->state, 2);
    // She has to be more than 400 px above the top of the view before she is made a giant and
    // moved over the player, so neither change is seen.
    EXPECT_LT(boss->y + 400.0f, cCameraState::y);
    EXPECT_EQ(boss->giant, 1);
    EXPECT_EQ(boss->x, 1500.0f) << "over the player";
    EXPECT_EQ(boss->vy, 8.0f);
    // Falling, the giant lands on the ground and stands until its timer passes 180.
    int landing = 0;
    // A vertical speed of 0 marks the landing; until then she falls. Interact runs along with
    // update, as in a frame of play.
    while (boss->vy != 0.0f && landing++ < 1000) {
        boss->interact();
        boss->update();
    }
    EXPECT_EQ(cCameraState::shakeFrames, 60);
    EXPECT_EQ(boss->y + static_cast<float>(boss->halfHeight), 2800.0f);
    EXPECT_EQ(underfoot->removed, 1) << "crushed under her";
    int standing = 0;
    while (boss->state == 2 && standing++ < 1000) {
        boss->interact();
        boss->update();
    }
    EXPECT_EQ(boss->state, 3);
    EXPECT_EQ(boss->pose, 6);
    EXPECT_EQ(standing + 1, 51) << "with the landing frame";

    // The last cake taken: the game ends.
    cake->done = 1;
    // The next count must not find the cake, so it is culled before the update. The end of the
    // game also has to clear giant, or she would enter the taunt at the wrong size.
    cullObjects();
    boss->update();
    EXPECT_EQ(boss->phase, Boss05::kSecondTaunt);
    EXPECT_EQ(boss->giant, 0);
    EXPECT_EQ(boss->timer, 0);
}

TEST_F(OniBossTest, AnArenaWithoutCakesEndsTheCollectingGameAtOnce) {
    into(Boss05::kCollecting, 0);
    // With no event of code 761 on the map the first count is already zero, so the rise and the
    // fall are skipped.
    boss->update();
    EXPECT_EQ(boss->phase, Boss05::kSecondTaunt);
}

TEST_F(OniBossTest, TheFinalRoundBeginsWhenBothCoordinatesAreInTheirBandsTogether) {
    into(Boss05::kFinalRound, 0);
    boss->x = 1700.0f;
    boss->y = 3000.0f;
    boss->vx = boss->vy = 0.0f;
    int frames = 0;
    // She has 54 px to go to the x band (1754 to 1760) and 196 px to the y band (3196 to 3198).
    // Once x has arrived she must hover about its band until y has arrived too, and not start the
    // round on x alone.
    bool enteredX = false;
    while (boss->state == 0 && frames++ < 1000) {
        boss->update();
        EXPECT_EQ(boss->vulnerable, 0);
        if (boss->x >= 1754.0f) enteredX = true;
        if (enteredX) {
            ASSERT_GE(boss->x, 1752.0f) << "it swings 2 px around the band";
            ASSERT_LE(boss->x, 1762.0f);
        }
    }
    ASSERT_EQ(boss->state, 1);
    EXPECT_GE(boss->x, 1754.0f);
    EXPECT_LE(boss->x, 1760.0f);
    EXPECT_GE(boss->y, 3196.0f);
    EXPECT_LE(boss->y, 3198.0f);
    EXPECT_EQ(boss->timer, 0);
}

TEST_F(OniBossTest, EachBulletRoundFiresItsPatternInItsCycle) {
    registerEnemyClass(107, plainOfCode<107>);
    registerEnemyClass(108, plainOfCode<108>);
    registerEnemyClass(109, plainOfCode<109>);
    struct Case {
        int state;
        int cycle;
        // Bullets expected in one cycle, by code: 107, 108 and 109.
        int small, longs, big;
    };
    const Case cases[] = {{1, 40, 3, 0, 0}, {3, 40, 3, 3, 0}, {5, 55, 5, 5, 0}, {7, 390, 48, 26, 1}, {9, 390, 48, 48, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The bullets of the last case are cleared out, so that each count starts from zero.
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) o->removed = 1;
        cullObjects();
        into(Boss05::kFinalRound, c.state);
        // Only 536 short of 65536, the highest angle allowed, so her turning aim has to wrap
        // within the cycle. Her own angle may touch 65536, but the param handed to a bullet must
        // stay below it.
        boss->aimAngle = 65000;
        boss->x = 1757.0f;
        boss->y = 3200.0f;
        for (int t = 1; t <= c.cycle; ++t) {
            boss->update();
            ASSERT_GE(boss->aimAngle, 0);
            ASSERT_LE(boss->aimAngle, 65536);
        }
        EXPECT_EQ(boss->timer, 0) << "the cycle starts again";
        EXPECT_EQ(boss->vulnerable, 1);
        EXPECT_EQ(countKind(107), c.small);
        EXPECT_EQ(countKind(108), c.longs);
        EXPECT_EQ(countKind(109), c.big);
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
            EXPECT_GE(o->param, 0);
            EXPECT_LT(o->param, 65536);
            EXPECT_EQ(o->x, 1757.0f);
        }
    }
}

TEST_F(OniBossTest, AToolTakingStepActs90FramesAfterTheRoundEnds) {
    struct Case {
        int state;
        int tool;       // the current tool before the step
        int toolAfter;  // as the step leaves it
        std::vector<int> taken;
        int bossPhase;
        // The hit points she has after the 90 frames of the step, to start the next round with.
        float cap;
    };
    // The current tool is not simply cleared when it is taken: 9 is taken in state 2 and stays
    // current, while 4 is not taken and is still reset to 0. Keep the expected tool and the list
    // of taken tools apart when changing a step.
    const Case cases[] = {
        {2, 6, 0, {9, 6}, 1, 71.0f}, {2, 4, 0, {9, 6}, 1, 71.0f},  // the statue form is reset but kept
        {2, 9, 9, {9, 6}, 1, 71.0f},
        {4, 3, 3, {3, 5}, 2, 81.0f},  // the arm is taken but stays the current tool
        {4, 5, 0, {3, 5}, 2, 81.0f}, {4, 6, 0, {3, 5}, 2, 81.0f},
        {6, 7, 7, {7, 2}, 3, 81.0f}, {6, 2, 2, {7, 2}, 3, 81.0f}, {6, 5, 0, {7, 2}, 3, 81.0f},
        {8, 1, 0, {1}, 4, 21.0f},    {8, 0, 0, {1}, 4, 21.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", tool " << c.tool);
        for (uint8_t& owned : cSaveData::extraToolOwned) owned = 1;
        cSaveData::returnItemCount = 3;
        cSaveData::healItemCount = 4;
        // Each step raises bossPhase by one, so it starts one lower: state 4 starts at 1 and ends
        // at 2.
        cGameScene::bossPhase = c.state / 2 - 1;
        cKobbel::currentTool = c.tool;
        into(Boss05::kFinalRound, c.state);
        boss->hitPoints = -4.0f;
        // -1 marks that nothing was set aside, which a saved count of 0 could not show.
        boss->savedReturnItems = boss->savedHealItems = -1;
        for (int t = 1; t < 90; ++t) boss->update();
        // Effects from the last case are switched off just before the 90th update, so that the
        // burst counts and heights below belong to this step alone.
        for (cEffectObjectBase* fx : cObjectManager::effects) fx->active = 0;
        EXPECT_EQ(boss->state, c.state);
        EXPECT_EQ(cGameScene::bossPhase, c.state / 2 - 1);
        EXPECT_EQ(boss->vulnerable, 0);
        for (uint8_t owned : cSaveData::extraToolOwned) EXPECT_EQ(owned, 1);
        boss->update();
        EXPECT_EQ(boss->state, c.state + 1);
        EXPECT_EQ(boss->timer, 0);
        EXPECT_EQ(countEffects(41), c.state == 2 ? 1 : 2) << "the bursts over the HUD's lost parts";
        for (const cEffectObjectBase* fx : cObjectManager::effects) {
            if (fx->active == 1) {
                EXPECT_EQ(fx->y, cCameraState::y + (c.state == 4 ? 10.0f : 30.0f));
            }
        }
        EXPECT_EQ(cGameScene::bossPhase, c.bossPhase);
        EXPECT_EQ(boss->hitPoints, c.cap);
        for (int tool = 0; tool < 12; ++tool) {
            const bool taken = std::find(c.taken.begin(), c.taken.end(), tool) != c.taken.end();
            EXPECT_EQ(cSaveData::extraToolOwned[tool], taken ? 0 : 1) << "tool " << tool;
        }
        EXPECT_EQ(cKobbel::currentTool, c.toolAfter);
        // The return items go in the first step and the healing items in the last. Each count is
        // moved to its saved field before it is zeroed, since the ending gives it back from there.
        EXPECT_EQ(cSaveData::returnItemCount, c.state == 2 ? 0 : 3);
        EXPECT_EQ(boss->savedReturnItems, c.state == 2 ? 3 : -1);
        EXPECT_EQ(cSaveData::healItemCount, c.state == 8 ? 0 : 4);
        EXPECT_EQ(boss->savedHealItems, c.state == 8 ? 4 : -1);
    }
}

TEST_F(OniBossTest, TheStepsSweepHarmfulObjectsThenAllButHiddenBlocksThenEverySolidTile) {
    // The column range includes both ends, so this gives three blocks and the next line two
    // platforms.
    addRow(Tile::Block, 10, 12, 80);
    addRow(Tile::Platform, 13, 14, 80);
    // Puts the object into the list directly, so that kind and harmful are exactly as given.
    auto plain = [](int kind, uint8_t harmful) {
        auto* o = new cEnemyObjectBase();
        o->kind = kind;
        o->harmful = harmful;
        cObjectManager::stageObjects.push_back(o);
        return o;
    };
    cEnemyObjectBase* harmful = plain(106, 1);
    cEnemyObjectBase* harmless = plain(105, 0);
    cEnemyObjectBase* hidden = plain(31, 0);
    // Timer 89 makes the next update the 90th, the one in which the step acts.
    into(Boss05::kFinalRound, 4, 89);
    boss->update();
    EXPECT_EQ(harmful->removed, 1);
    EXPECT_EQ(harmless->removed, 0);
    into(Boss05::kFinalRound, 6, 89);
    boss->update();
    EXPECT_EQ(harmless->removed, 1);
    EXPECT_EQ(hidden->removed, 0);
    into(Boss05::kFinalRound, 8, 89);
    boss->update();
    int solidLeft = 0, platformsLeft = 0;
    // Nothing is culled in this test, so swept tiles are still in the list and the removed mark
    // has to be checked. Platforms must survive: the player needs something to stand on in the
    // last round.
    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        solidLeft += t->solid == 1 && t->removed == 0 ? 1 : 0;
        platformsLeft += t->platform == 1 && t->removed == 0 ? 1 : 0;
    }
    EXPECT_EQ(solidLeft, 0);
    EXPECT_EQ(platformsLeft, 2);
    EXPECT_EQ(hidden->removed, 0);
    into(Boss05::kFinalRound, Boss05::kFinalEnd);
    boss->update();
    EXPECT_EQ(boss->phase, Boss05::kEndingWhiteOut);
    // The ending counts its draws from here, so the counter has to start at 0.
    EXPECT_EQ(boss->counter, 0);
}

TEST_F(OniBossTest, TheBarShowsInItsPhasesUntilTheThirdStep) {
    struct Case {
        int phase;
        int bossPhase;
        bool shown;
    };
    // In phase 8 the bar depends on bossPhase too: shown at 2, gone at 3. Phase 6, the collecting
    // game, has no bar because hit points play no part in it.
    const Case cases[] = {{2, 0, true},  {3, 0, true},  {4, 0, true},  {5, 0, true}, {6, 0, false},
                          {7, 0, true},  {8, 2, true},  {8, 3, false}, {1, 0, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", step " << c.bossPhase);
        into(c.phase, 1);
        boss->counter = 200;
        cGameScene::bossPhase = c.bossPhase;
        boss->hitPoints = 50.0f;
        KitTest::ClearQuadRecords();
        boss->draw();
        EXPECT_EQ(quadsFrom(16, 312, 497), c.shown ? 1 : 0);
        EXPECT_EQ(quadsFrom(16, 301, 465), c.shown ? 1 : 0);
        // A draw may have opened a talk in this case; it is closed so that it does not reach the
        // next one.
        cTalkWindow::close();
    }
}

TEST_F(OniBossTest, TheCommandPanelsShowTheQueuedCommandsAndChangeWhenEachIsGiven) {
    // Between the first command, given at 110, and the second, due at 140, so both looks of a
    // panel appear in one draw.
    into(Boss05::kRoundOne, 1, 139);
    boss->commands[0] = 2;
    boss->commands[1] = 4;
    KitTest::ClearQuadRecords();
    boss->drawNotices();
    EXPECT_EQ(quadsFrom(16, 768, 332), 1) << "the first given";
    EXPECT_EQ(quadsFrom(16, 512, 452), 1) << "the second queued";
    // The commands are still set here, so it is the timer that takes the panels away.
    boss->timer = 260;
    KitTest::ClearQuadRecords();
    boss->drawNotices();
    EXPECT_EQ(KitTest::QueuedQuads().size(), 0u);
}

// Once a hit has ended a round, the frame's other hits do not count: with two of them the fight
// would go on two steps at once, skipping a pause or a tool-taking step (and its saved count).
TEST_F(OniBossTest, TwoHitsInTheFrameThatEndsARoundAdvanceItOnce) {
    struct Case {
        const char* name;
        int phase, state;
        bool statue;
        int phaseAfter, stateAfter;
    };
    const Case cases[] = {
        {"round 4 of the final round", Boss05::kFinalRound, 7, false, Boss05::kFinalRound, 8},
        {"round 5 of the final round", Boss05::kFinalRound, 9, false, Boss05::kFinalRound, 10},
        {"round 5, the statue and a shot", Boss05::kFinalRound, 9, true, Boss05::kFinalRound, 10},
        {"round 1", Boss05::kRoundOne, 0, false, Boss05::kFirstPause, 0},
        {"round 2", Boss05::kRoundTwo, 0, false, Boss05::kFirstTaunt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        into(c.phase, c.state);
        boss->vulnerable = 1;
        // Less than one drill shot's 20, so the first hit ends the round and the second finds it
        // already over.
        boss->hitPoints = 5.0f;
        boss->x = 2000.0f;
        boss->y = 2500.0f;
        freshPlayer(1000.0f, 2500.0f);
        if (c.statue) {
            // 20 px above her, close enough for the statue's touch. The touch ends the round
            // before the shots are looked at, so both stay active.
            cKobbel::setPosition(2000.0f, 2480.0f);
            cKobbel::statueForm = 1;
        }
        cPlayerBullet* a = shotAt(2010.0f, 2500.0f, ShotKind::kDrillEdge);
        cPlayerBullet* b = shotAt(1990.0f, 2500.0f, ShotKind::kDrillEdge);
        boss->interact();
        EXPECT_EQ(boss->phase, c.phaseAfter);
        EXPECT_EQ(boss->state, c.stateAfter);
        EXPECT_EQ(boss->timer, 0);
        EXPECT_EQ(a->active + b->active, c.statue ? 2 : 1) << "the other shot is not spent";
        // The shots stay in the list, so they are switched off to keep them from hitting her in
        // the next case.
        a->active = b->active = 0;
    }

    // Round 4 won with two shots: the step that sets the healing items aside still comes, and
    // the ending can give them back.
    into(Boss05::kFinalRound, 7);
    boss->vulnerable = 1;
    boss->hitPoints = 5.0f;
    shotAt(boss->x, boss->y, ShotKind::kDrillEdge);
    shotAt(boss->x, boss->y, ShotKind::kDrillEdge);
    cSaveData::healItemCount = 6;
    boss->interact();
    // If the second shot had counted, she would have gone from state 7 straight to 9, and the
    // healing items would never have been set aside. Instead the 90 updates run through state 8
    // and save the 6.
    for (int t = 0; t < 90; ++t) boss->update();
    EXPECT_EQ(boss->state, 9);
    EXPECT_EQ(boss->savedHealItems, 6);
}

TEST_F(OniBossTest, ShotsCountByKind) {
    struct Case {
        int kind;
        float damage;
        int activeAfter;
        int kindAfter;
    };
    // A drill edge or an explosion is spent by the hit. A stun shot stays active and becomes kind
    // 15, while the arm and the bomb do nothing to her and are left as they were.
    const Case cases[] = {{ShotKind::kDrillEdge, 20, 0, 0}, {ShotKind::kStunShot, 2, 1, 15},
                          {ShotKind::kExplosion, 10, 0, 14}, {ShotKind::kArm, 0, 1, 2}, {ShotKind::kBomb, 0, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        into(Boss05::kRoundTwo, 0);
        boss->vulnerable = 1;
        boss->hitPoints = 100.0f;
        freshPlayer(1000.0f, 2500.0f);
        // One shot on either side of the limit of her reach: 39 px away is a hit, 41 px is not.
        cPlayerBullet* s = shotAt(boss->x + 39.0f, boss->y, c.kind);
        cPlayerBullet* far = shotAt(boss->x + 41.0f, boss->y, c.kind);
        boss->interact();
        EXPECT_EQ(boss->hitPoints, 100.0f - c.damage);
        EXPECT_EQ(s->active, c.activeAfter);
        EXPECT_EQ(s->kind, c.kindAfter);
        EXPECT_EQ(far->active, 1);
        s->active = far->active = 0;
    }
}

TEST_F(OniBossTest, TheEndingWaitsForTheTalkTheMusicAndLateItemPresses) {
    into(Boss05::kEndingWhiteOut, 0);
    boss->counter = 0;
    int draws = 0;
    while (boss->phase == 9 && draws++ < 200) boss->draw();
    EXPECT_EQ(draws, 91);
    EXPECT_EQ(boss->fadeA, 255);

    // The oni picture stays hidden until the ending talk's first line has been shown.
    currentBgmId = 15;
    for (int d = 0; d < 59; ++d) {
        KitTest::ClearQuadRecords();
        boss->draw();
        ASSERT_EQ(quadsFrom(30, 0, 0), 0);
    }
    boss->draw();
    EXPECT_EQ(currentBgmId, 16) << "the party music at draw 60";
    // With the 60 draws above this makes 125, enough for the ending talk to have opened.
    for (int d = 60; d < 125; ++d) boss->draw();
    EXPECT_EQ(cGameScene::talkActive, 1);
    // Stands in for a player who has read past the first line.
    cTalkWindow::lineIndex = 2;
    KitTest::ClearQuadRecords();
    boss->draw();
    EXPECT_EQ(quadsFrom(30, 0, 0), 1);

    // The party music is not started again when it already plays.
    into(10, 0);
    // The next draw is the 60th, the one that would start the music.
    boss->counter = 59;
    // The id would read 16 after a restart as well; only an unchanged handle shows that the music
    // was left playing.
    const uint32_t handle = bgmHandle;
    boss->draw();
    EXPECT_EQ(bgmHandle, handle);
    EXPECT_EQ(currentBgmId, 16);

    // Phase 11: the oni picture fades out over 128 draws.
    into(11, 0);
    boss->counter = 0;
    for (int d = 0; d < 128; ++d) boss->draw();
    EXPECT_EQ(boss->fadeB, 0);
    EXPECT_EQ(boss->fadeA, 255);

    // ITEM before the 201st draw of phases 12 and 13 does nothing.
    for (int phase : {12, 13}) {
        SCOPED_TRACE(phase);
        into(phase, 0);
        boss->counter = 0;
        // No input is polled here, so ITEM counts as pressed in every draw until it is cleared
        // below. The 201st draw is the first to take it, and the counter restarts so that the same
        // press cannot end the next phase too.
        cInputState::pressed = Button::ITEM;
        for (int d = 0; d < 200; ++d) boss->draw();
        EXPECT_EQ(boss->phase, phase);
        boss->draw();
        EXPECT_EQ(boss->phase, phase + 1);
        EXPECT_EQ(boss->counter, 0);
        cInputState::pressed = 0;
    }
}

TEST_F(OniBossTest, OddValuesAndMapsNeverCrash) {
    // Every code of the fight placed with odd values, on a map without spawners or cakes, and
    // her phases and states set out of range.
    const float speeds[] = {0.0f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    // The ends of the integer range are included because negating or adding to them overflows.
    const int32_t values[] = {0, 5, -1, INT32_MIN, INT32_MAX};
    for (int code = 105; code <= 109; ++code)
        for (float v : speeds)
            for (int32_t p : values) createEnemy(code, 1000.0f, 1000.0f, p, v, p);
    createEnemy(455, 1e30f, -1e30f, 7, 1.0f, INT32_MIN);
    // A second boss has replaced the one from SetUp, so the pointer is taken again.
    boss = dynamic_cast<Boss05*>(currentBoss);
    ASSERT_NE(boss, nullptr);
    for (int phase = -1; phase <= 16; ++phase) {
        for (int state : {-3, 0, 3, 11, 99}) {
            into(phase, state, 0);
            boss->vulnerable = 1;
            for (int f = 0; f < 5; ++f) {
                boss->interact();
                boss->update();
                // From phase 14 on the ending leaves for the title, so those phases are not drawn.
                // The check uses the loop's phase, not the one she may have moved on to.
                if (phase < 14) boss->draw();
            }
        }
    }
    // There is nothing to compare: the test passes by getting here.
    SUCCEED();
}
