// The doll boss: the talk trigger, the approach and the fight's timer, the dolls she sends and
// their limit, the stun, the warning panel, the defeat and the leaving with its achievement.
// Her dolls are not built here: makers for their codes stand in and count what she asks for.
#include <gtest/gtest.h>

#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/pools.h"
#include "stage/save_data.h"
#include "story/doll_boss.h"
#include "story/talk_window.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

namespace {

// Drives one boss through her states by calling interact, update and draw by hand, each update
// standing for one frame, and reads back her state, timer and pose. The fixture registers makers
// for the two doll codes, creates the boss through the factory and picks her up from currentBoss.
// Tests then jump into a state by setting state and prevState: when the two differ, the next
// update runs the state's entry step. The player's position, the event mode, the input and the
// save data are statics shared by all tests, so each test depends on what SetUp or its own first
// lines put there.
struct AskedFor {
    int code;
    float x, y, vx;
};
std::vector<AskedFor> asked;

// What the doll classes would set of themselves: the walking doll is of kind 51.
cEnemyObjectBase* makeDoll() {
    auto* o = new cEnemyObjectBase();
    o->kind = 51;
    return o;
}
// Keeps the base class's kind, because made() tells homing dolls from walking ones only by their
// kind not being 51.
cEnemyObjectBase* makeHomingDoll() { return new cEnemyObjectBase(); }

class DollBossTest : public ::testing::Test {
protected:
    // The makers must be registered before a boss is updated, since she creates her dolls by code.
    // The story progress and the achievement are cleared because they are statics that outlive a
    // test. createEnemy has to come before currentBoss is read, as that pointer is the only way
    // the test gets at her.
    void SetUp() override {
        initResourceTables();
        fillEffectPool();
        registerEnemyClass(51, makeDoll);
        registerEnemyClass(61, makeHomingDoll);
        asked.clear();
        cSaveData::storyProgress = 0;
        cSaveData::achievements[1] = 0;
        cWorldSelectScreen::transitionActive = false;
        createEnemy(450, 700.0f, 986.0f, 0, 0.0f, 0);
        boss = static_cast<Boss01*>(currentBoss);
        playerAt(400.0f, 1010.0f);
    }
    void TearDown() override {
        cObjectManager::deleteAllAtExit();
        device.stop();
    }
    static void playerAt(float x, float y) { cKobbel::setPosition(x, y); }
    // The dolls of each code on the map, after the frames run so far.
    static int made(int code) {
        int n = 0;
        // Counts an object when "51 was asked for" and "the object is of kind 51" agree. So
        // made(61) means everything in the list that is not a walking doll, and the checks for
        // zero also rely on the boss not being in this list.
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += (code == 51) == (o->kind == 51) ? 1 : 0;
        return n;
    }
    // Into the fight as the approach leaves her: state 3 at timer 380.
    void fighting() {
        // State and prevState are set equal so that the update skips the entry step, which would
        // put the timer back to 170. From 379 a single update then reaches 380 and changes to the
        // fight. An ASSERT in here leaves only this helper, not the test that called it.
        boss->state = Boss01::kApproach;
        boss->prevState = Boss01::kApproach;
        boss->timer = 379;
        boss->x = 1164.0f;
        boss->y = 982.0f;
        boss->update();
        ASSERT_EQ(boss->state, Boss01::kFight);
        ASSERT_EQ(boss->timer, 380);
    }

    Boss01* boss = nullptr;
    StageTestDevice device;
};

}  // namespace

// The trigger distance includes its limit: she stands at x 700, so a player at 399 is 301 px away
// and nothing happens, while 400 is exactly 300 and starts the talk. It is a distance of its own,
// apart from the contactRadius of 20.
TEST_F(DollBossTest, SheStartsTalkingWhenThePlayerComesWithin300) {
    EXPECT_EQ(boss->contactRadius, 20);
    playerAt(399.0f, 986.0f);  // 301 px away
    cKobbel::vx = 3.0f;
    boss->interact();
    EXPECT_EQ(boss->state, Boss01::kWaiting);
    playerAt(400.0f, 986.0f);
    // Speed and line index are given values other than zero first, so the zeros below prove that
    // the trigger stops the player and rewinds the talk.
    cTalkWindow::lineIndex = 9;
    boss->interact();
    EXPECT_EQ(boss->state, Boss01::kIntroTalk);
    EXPECT_EQ(boss->bonusKept, 1);
    EXPECT_EQ(boss->timer, 0);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cTalkWindow::lineIndex, 0);
}

TEST_F(DollBossTest, TheApproachHoldsPlayForTheCutInWalksToHerPostAndTheFightCountsOnFrom380) {
    boss->state = Boss01::kApproach;  // as the intro talk leaves her
    boss->prevState = Boss01::kIntroTalk;
    // State and prevState differ, so this update is the entry step: it holds play and sets the
    // timer to 170, but does not move her yet.
    boss->update();
    EXPECT_EQ(cGameScene::eventMode, 1);
    EXPECT_EQ(boss->timer, 170);
    EXPECT_EQ(boss->x, 700.0f);
    cGameScene::eventMode = 0;  // the cut-in's 90th frame
    int frames = 0;
    // The limit of 1000 frames ends the loop if she never reaches the fight, so a failure shows up
    // as a wrong count instead of a hang.
    while (boss->state == Boss01::kApproach && frames < 1000) {
        boss->update();
        ++frames;
    }
    EXPECT_EQ(frames, 210);  // timers 171 to 379 walk, 380 fights
    EXPECT_EQ(boss->x, 1164.0f);  // moves while at or left of 1160
    EXPECT_EQ(boss->y, 982.0f);
    EXPECT_EQ(boss->state, Boss01::kFight);
    EXPECT_EQ(boss->timer, 380);
    EXPECT_EQ(cGameScene::talkActive, 0);
    // The fight goes on from the approach's timer instead of starting at 0. The doll periods are
    // counted on this same timer, so a restart would shift all of them.
    boss->update();
    EXPECT_EQ(boss->timer, 381);
}

TEST_F(DollBossTest, WalkingDollsEvery240FramesWhileThePlayerIsLevelOrBelow) {
    fighting();
    playerAt(900.0f, 982.0f);  // level with her
    // Here t equals the boss's timer after each update, because fighting() leaves it at 380. The
    // multiples of 240 in this range are 480, 720 and 960.
    for (int t = 381; t <= 960; ++t) {
        boss->update();
        if (t == 479) {
            EXPECT_EQ(made(51), 0);
        }
        if (t == 480) {
            EXPECT_EQ(made(51), 1) << "the first doll at 480";
            EXPECT_EQ(boss->pose, 1);
            const cEnemyObjectBase* d = cObjectManager::stageObjects.back();
            EXPECT_EQ(d->x, 1164.0f);
            // A negative speed sends the doll left, the side on which the player stands at 900.
            EXPECT_EQ(d->vx, -2.0f);
        }
        if (t == 700) playerAt(900.0f, 981.0f);  // a little above her at 720: that period passes
    }
    // The player is still at 981 when the timer reaches 960, so that period passes without a doll
    // just as 720 did. The next chance is 1200, after the player has moved below her.
    EXPECT_EQ(made(51), 1);
    EXPECT_EQ(made(61), 0) << "not 100 px above: no homing doll";
    playerAt(900.0f, 1010.0f);
    while (boss->timer < 1200) boss->update();
    EXPECT_EQ(made(51), 2);
}

TEST_F(DollBossTest, HomingDollsEvery80FramesWhileThePlayerIs100Above) {
    fighting();
    // She stands at y 982, so 882 is exactly 100 px above and still counts.
    playerAt(900.0f, 882.0f);
    for (int t = 381; t <= 480; ++t) boss->update();
    EXPECT_EQ(made(61), 2);  // at 400 and 480
    // 480 is a multiple of 240 as well as of 80, yet no walking doll comes, because the player is
    // above her.
    EXPECT_EQ(made(51), 0);
    EXPECT_EQ(PlayerStage::countEffects(18), 2);
    // Now 99 px above: too low for a homing doll at 560 (7 * 80), and too high for a walking one.
    playerAt(900.0f, 883.0f);
    for (int t = 481; t <= 560; ++t) boss->update();
    EXPECT_EQ(made(61), 2);
}

// With ten walking dolls already in the list the period at 480 sends none. After one is removed,
// the period at 720 finds nine and brings the count back to ten. Since the count reads 10 both
// times, the pose is what shows whether she acted.
TEST_F(DollBossTest, TheDollLimitCountsTheDollsTheMapPlacedToo) {
    for (int i = 0; i < 10; ++i) cObjectManager::stageObjects.push_back(makeDoll());
    fighting();
    playerAt(900.0f, 1010.0f);
    boss->pose = 0;
    while (boss->timer < 480) boss->update();
    EXPECT_EQ(made(51), 10);
    EXPECT_EQ(boss->pose, 0) << "no pose change without a doll";
    // The list holds plain pointers, so the doll is deleted before its entry is dropped.
    delete cObjectManager::stageObjects.back();
    cObjectManager::stageObjects.pop_back();
    while (boss->timer < 720) boss->update();
    EXPECT_EQ(made(51), 10);
    EXPECT_EQ(boss->pose, 1);
}

TEST_F(DollBossTest, ADollHitStunsHerFor3600FramesAndAHitWhileStunnedStartsThemAgain) {
    fighting();
    // Leaves prevState alone, so the first hit runs the entry step with its pose and lost bonus,
    // while a hit during the stun only sets the timer back to 0.
    auto hit = [&] {  // what a doll does when it reaches her
        boss->state = Boss01::kStunned;
        boss->timer = 0;
    };
    hit();
    boss->update();
    EXPECT_EQ(boss->pose, 3);
    EXPECT_EQ(boss->bonusKept, 0);
    // The entry update kept the timer at 0. The first counted frame is this one, and it brings the
    // camera shake and the effect.
    boss->update();
    EXPECT_EQ(boss->timer, 1);
    EXPECT_EQ(cCameraState::shakeFrames, 40);
    EXPECT_EQ(cCameraState::shakeAmplitude, 2.0f);
    EXPECT_EQ(PlayerStage::countEffects(41), 1);
    for (int i = 0; i < 2000; ++i) boss->update();
    hit();
    // The timer stood at 2001 before the second hit, so without the restart the stun would end
    // after 1599 more updates. Reaching 3599 while still stunned proves that it began again from
    // 0.
    for (int i = 0; i < 3599; ++i) boss->update();
    EXPECT_EQ(boss->state, Boss01::kStunned);
    boss->update();
    EXPECT_EQ(boss->state, Boss01::kApproach);
    EXPECT_EQ(boss->pose, 0);
    // She walks back (already at her post she stays) and the used-up cut-in lets play go at once.
    cGameScene::eventMode = 0;
    boss->cutInTimer = 200;
    boss->update();
    EXPECT_EQ(boss->timer, 170);
    // Entering the approach holds play as it did the first time, and it is the cut-in's drawing
    // that lets it go. With cutInTimer at 200, past the 90th frame, one call is enough.
    boss->drawCutIn();
    EXPECT_EQ(cGameScene::eventMode, 0);
    while (boss->state == Boss01::kApproach) boss->update();
    EXPECT_EQ(boss->x, 1164.0f);
}

TEST_F(DollBossTest, TheWarningPanelFadesInWhileThePlayerIsAboveAndGoesAtOnce) {
    ASSERT_TRUE(device.start({16, 25}));
    fighting();
    playerAt(900.0f, 882.0f);
    for (int n = 1; n <= 25; ++n) {
        KitTest::ClearQuadRecords();
        boss->draw();
        // The step rises by one per draw and stops at 20, so the last five passes check that it
        // stays there.
        const int step = std::min(n, 20);
        EXPECT_EQ(boss->warningStep, step);
        int frames = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            if (q.batch != spriteSlotTable[25].sprite) continue;
            ++frames;
            // The alpha is the low byte of 6 * step - 121: step 1 gives -115, which is 141 as a
            // byte, and step 20 gives -1, which is 255. The panel therefore starts half visible
            // and ends opaque, with its colour left at white.
            EXPECT_EQ(q.argb, (static_cast<uint32_t>((6 * step - 121) & 0xFF) << 24) | 0x00FFFFFFu) << n;
            EXPECT_EQ(q.dst.x, 50.0f);
            EXPECT_EQ(q.dst.y, 350.0f);
        }
        EXPECT_EQ(frames, 1);
        CSprite2D::ClearBatch(spriteSlotTable[25].sprite);
        CSprite2D::ClearBatch(spriteSlotTable[16].sprite);
    }
    // One pixel short of 100 above her, and a single draw takes the step from 20 to 0 with no
    // fading out.
    playerAt(900.0f, 883.0f);
    KitTest::ClearQuadRecords();
    boss->draw();
    EXPECT_EQ(boss->warningStep, 0);
    for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) EXPECT_NE(q.batch, spriteSlotTable[25].sprite);
}

// Only draw is called here, so the idle animation and the change of pose 1 to 0 both belong to
// drawing and need no update.
TEST_F(DollBossTest, HerBodyIdlesInFourCellsAndShowsTheStunnedCell) {
    ASSERT_TRUE(device.start({16}));
    cCameraState::x = 500.0f;
    cCameraState::y = 700.0f;
    boss->pose = 1;
    std::vector<float> cells;
    for (int f = 0; f < 40; ++f) {
        KitTest::ClearQuadRecords();
        CSprite2D::ClearBatch(spriteSlotTable[16].sprite);
        boss->draw();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
        cells.push_back(q.src.x);
        EXPECT_EQ(q.src.y, 13.0f);
        // The screen position is her world position less the camera, less 20 across and 10 down:
        // 180 and 276 here.
        EXPECT_EQ(q.dst.x, 700.0f - 500.0f - 20.0f);
        EXPECT_EQ(q.dst.y, 986.0f - 700.0f - 10.0f);
    }
    // Pose 1 became 0 (a change: the counter starts again), then the cycle of 32 frames.
    EXPECT_EQ(cells[0], 0.0f);
    // A cell is 40 px wide and lasts eight draws, and the counter is one ahead of the index. Draw
    // 7 has counter 8, which is cell 1 at x 40; draw 30 has 31, cell 3 at 120; draw 31 has 32 and
    // wraps to cell 0.
    EXPECT_EQ(cells[7], 40.0f);
    EXPECT_EQ(cells[30], 120.0f);
    EXPECT_EQ(cells[31], 0.0f);
    EXPECT_EQ(boss->pose, 0);
    boss->pose = 11;
    KitTest::ClearQuadRecords();
    boss->draw();
    ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
    EXPECT_EQ(KitTest::QueuedQuads()[0].src.x, 0.0f);
    EXPECT_EQ(KitTest::QueuedQuads()[0].src.y, 93.0f);
}

TEST_F(DollBossTest, TheBombEndsTheFightIntoTheDefeatTalkAndTheLeaving) {
    fighting();
    cSaveData::storyProgress = 0;
    boss->defeated = 1;  // as the bomb does when its window closes
    cGameScene::talkActive = 1;
    boss->interact();
    EXPECT_EQ(boss->state, Boss01::kDefeatTalk);
    EXPECT_EQ(cSaveData::storyProgress, 1);
    EXPECT_EQ(cGameScene::talkActive, 0);
    // The defeated flag is still set, so the second interact would write 1 again if progress were
    // assigned instead of raised.
    cSaveData::storyProgress = 3;
    boss->interact();
    EXPECT_EQ(cSaveData::storyProgress, 3) << "only ever raised";

    int frames = 0;
    // The talk is run by draw, so holding the button while drawing gets through it without any
    // update. The input is a static and is cleared after the loop to keep it out of later tests.
    cInputState::held = Button::CHANGEF;
    while (boss->state == Boss01::kDefeatTalk && frames++ < 100) boss->draw();
    cInputState::held = 0;
    EXPECT_EQ(boss->state, Boss01::kLeaving);
    EXPECT_EQ(boss->pose, 11);
    EXPECT_EQ(boss->timer, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
}

TEST_F(DollBossTest, LeavingStartsTheTransitionAt50AndEarnsTheAchievementOnlyWithoutAHit) {
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit ? "hit once" : "never hit");
        cSaveData::achievements[1] = 0;
        cWorldSelectScreen::transitionActive = false;
        boss->bonusKept = 1;
        if (hit) {
            boss->state = Boss01::kStunned;
            // One update in the stun is enough to clear bonusKept, and nothing on the way to the
            // leaving sets it again.
            boss->update();
        }
        boss->state = Boss01::kLeaving;
        boss->pose = 11;
        boss->timer = 0;
        boss->prevState = Boss01::kDefeatTalk;
        // Covers from the first pass may still be in the pool, so the test compares with the count
        // taken before leaving.
        const int fadeCovers = PlayerStage::countEffects(43);
        // The first update is the entry step and keeps the timer at 0, so these fifty updates end
        // at 49 and the next one reaches 50.
        for (int t = 0; t <= 49; ++t) {
            boss->update();
            EXPECT_FALSE(cWorldSelectScreen::transitionActive) << t;
        }
        EXPECT_EQ(PlayerStage::countEffects(43), fadeCovers + 1);
        boss->update();
        EXPECT_EQ(boss->timer, 50);
        EXPECT_TRUE(cWorldSelectScreen::transitionActive);
        EXPECT_EQ(boss->pose, 1);
        EXPECT_EQ(cSaveData::achievements[1], hit ? 0 : 1);
        cWorldSelectScreen::transitionActive = false;
        boss->update();
        EXPECT_TRUE(cWorldSelectScreen::transitionActive) << "set again every frame";
    }
}
