// The pause menu's steps, the game-over screen and the retry, frame by frame: the menu on its
// own with scripted buttons, then the real game on the stand-in set.
#include <gtest/gtest.h>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/game_run.h"

namespace {

using namespace Button;

// One frame as the scene runs it: the picture (the draw's half of the timers), then the menu.
void pauseStep(uint16_t buttons) {
    // The timers move before the menu reads them, so the frame that opens the menu adds nothing
    // here: pauseOpen is still 0 at this point. The count stops at 15.
    if (cGameScene::pauseOpen == 1 && cGameScene::pauseTimer < 15) ++cGameScene::pauseTimer;
    if (cGameScene::confirmOpen == 1 && cGameScene::confirmTimer < 15) ++cGameScene::confirmTimer;
    cInputState::pressed = buttons;
    cGameScene::updatePauseMenu();
    // Cleared so that a press lasts for one menu step and is not seen by whatever runs next.
    cInputState::pressed = 0;
}

TEST(PauseMenu, OpensAndClosesByItsTimer) {
    pauseStep(MENU);
    ASSERT_EQ(cGameScene::pauseOpen, 1) << "MENU in the opening frame does not close it";
    pauseStep(MENU);
    EXPECT_EQ(cGameScene::pauseOpen, 1) << "the timer is 2 in the second frame";
    pauseStep(MENU);
    EXPECT_EQ(cGameScene::pauseOpen, 0) << "and above 2 in the third";
    EXPECT_EQ(cGameScene::pauseTimer, 0);
}

TEST(PauseMenu, NoPauseDuringAMapChange) {
    cStageState::changeRequested = 1;
    pauseStep(MENU);
    EXPECT_EQ(cGameScene::pauseOpen, 0);
}

// The menu rows are 0 resume, 1 retry and 2 title; in the question, 0 is yes and 1 is no.
TEST(PauseMenu, RetryWithoutASaveIsRefusedAndNoClosesEverything) {
    cSaveData::saveCount = 0;
    pauseStep(MENU);
    pauseStep(DOWN);
    EXPECT_EQ(cGameScene::pauseRow, 1);
    pauseStep(ITEM);
    EXPECT_EQ(cGameScene::confirmOpen, 0) << "never saved: no question";
    EXPECT_EQ(cGameScene::pauseOpen, 1) << "the menu stays";

    pauseStep(DOWN);
    pauseStep(ITEM);
    ASSERT_EQ(cGameScene::confirmOpen, 1) << "the title row asks";
    EXPECT_EQ(cGameScene::confirmRow, 1) << "on no";
    pauseStep(ITEM);
    EXPECT_EQ(cGameScene::confirmOpen, 1) << "the question takes input from its fourth frame";
    // The question opened in its first frame and ignored ITEM in its second; this idle third frame
    // makes the UP below land on the fourth, the first that counts.
    pauseStep(0);
    pauseStep(UP);
    EXPECT_EQ(cGameScene::confirmRow, 0);
    // Moves from yes back to no, so the ITEM that follows closes the menu instead of leaving for
    // the title.
    pauseStep(DOWN);
    pauseStep(ITEM);
    EXPECT_EQ(cGameScene::confirmOpen, 0);
    EXPECT_EQ(cGameScene::pauseOpen, 0) << "no closes the whole menu";
    EXPECT_EQ(cGameScene::pauseTimer, 0);
}

TEST(PauseMenu, RowsWrapAndResumeCloses) {
    pauseStep(MENU);
    // UP from row 0 wraps to 2, the last row, and DOWN from there wraps back to resume.
    pauseStep(UP);
    EXPECT_EQ(cGameScene::pauseRow, 2);
    pauseStep(DOWN);
    EXPECT_EQ(cGameScene::pauseRow, 0);
    pauseStep(ITEM);
    EXPECT_EQ(cGameScene::pauseOpen, 0) << "resume";
    EXPECT_EQ(cGameScene::pauseTimer, 0);
}

TEST(GameOver, AnEarlyItemSkipsTheWait) {
    cGameScene::gameOver = 1;
    cGameScene::gameOverTimer = 0;
    for (int i = 0; i < 20; ++i) cGameScene::updateGameOver();
    EXPECT_EQ(cGameScene::gameOverTimer, 20);
    cInputState::pressed = ITEM;
    cGameScene::updateGameOver();
    cInputState::pressed = 0;
    EXPECT_EQ(cGameScene::gameOverTimer, 60) << "the press sets 60";
    EXPECT_EQ(cGameScene::gameOver, 1) << "and does not yet leave";
    // From 60, the first 41 calls bring the timer to 101 and the other 19 leave it there.
    for (int i = 0; i < 60; ++i) cGameScene::updateGameOver();
    EXPECT_EQ(cGameScene::gameOverTimer, 101) << "the timer stops above 100";
}

TEST(GameOver, FadeAlphaIsTwiceTheTimerUpTo202) {
    initResourceTables();
    spriteSlotTable[9].sprite = CSprite2D::Create(600, 1, false);
    KitTest::RecordQuads(true);
    // The alpha is the top byte of the colour: 0 gives 0, 30 gives 60 and 101 gives 202, the
    // highest because the timer stops at 101.
    for (int t : {0, 30, 101}) {
        KitTest::ClearQuadRecords();
        // The records and the batch are both emptied, so the one quad expected below belongs to
        // this timer value.
        CSprite2D::ClearBatch(spriteSlotTable[9].sprite);
        cGameScene::gameOverTimer = t;
        cGameScene::drawGameOverFade();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        EXPECT_EQ(KitTest::QueuedQuads()[0].argb >> 24, static_cast<uint32_t>(std::min(2 * t, 202)));
        EXPECT_EQ(KitTest::QueuedQuads()[0].src.y, 256.0f);
    }
    // Recording and the sprite slot are shared beyond this test; the slot is nulled after the
    // release so that it does not keep a pointer to a freed batch.
    KitTest::RecordQuads(false);
    CSprite2D::Release(spriteSlotTable[9].sprite);
    spriteSlotTable[9].sprite = nullptr;
}

// ---- the real game ----------------------------------------------------------------------

class PauseRun : public GameRun {};

TEST_F(PauseRun, PauseAndBackToTheTitleWithYes) {
    startGame();
    frames(30);
    tap(MENU);
    ASSERT_EQ(cGameScene::pauseOpen, 1);
    // Taken once the pause is open, so any movement in the next 20 frames would show.
    const float x = cKobbel::x, y = cKobbel::y;
    frames(20);
    EXPECT_EQ(cKobbel::x, x);
    EXPECT_EQ(cKobbel::y, y) << "play is held";
    tap(DOWN);
    tap(DOWN);
    tap(ITEM);
    ASSERT_EQ(cGameScene::confirmOpen, 1);
    // Lets the question get past the first frames, in which it ignores input; UP then moves from
    // no to yes.
    frames(5);
    tap(UP);
    ASSERT_EQ(cGameScene::confirmRow, 0);
    frame(ITEM);
    EXPECT_EQ(currentScene, 0);
    frames(60);
    EXPECT_EQ(currentScene, 0);
    EXPECT_EQ(currentBgmId, 9) << "the title is shown again with its music";
}

TEST_F(PauseRun, HudPiecesWhereTheyBelong) {
    startGame();
    frames(5);
    KitImage sheet;
    ASSERT_TRUE(loadImage("img/system/main.png", &sheet));
    // The tool icon and the hearts are drawn after the frame, so nothing covers them.
    const int tool = cKobbel::currentTool;
    // The icons lie side by side, 68 wide, at the top of the sheet: tool 3 starts at x 204. A tool
    // outside 0 to 10 is not compared.
    if (tool >= 0 && tool <= 10) expectFromSheet(sheet, 7, 9, 68 * tool, 0, 68, 68, "the tool icon");
    // Hearts 24 wide stand 28 apart: the third is at 151 + 56 = 207.
    for (int i = 0; i < cKobbel::life; ++i)
        expectFromSheet(sheet, 151 + 28 * i, 5, 0, 88, 24, 24, "a full heart");
}

TEST_F(PauseRun, KilledThenTitleWithoutASaveOrRetryWithOne) {
    startGame();
    frames(30);
    // No save yet: ITEM after the wait goes to the title.
    cKobbel::invincible = 0;
    // With invincibility off and one life left, a single damage(1) is fatal.
    cKobbel::life = 1;
    cKobbel::damage(1);
    ASSERT_EQ(cGameScene::gameOver, 1);
    frames(59);
    EXPECT_EQ(cGameScene::gameOverTimer, 59);
    frame(ITEM);
    EXPECT_EQ(cGameScene::gameOverTimer, 60) << "not yet 60 when pressed: only the wait is skipped";
    // An idle frame separates the two ITEM presses; the second one finds the wait over and leaves.
    frame(0);
    frame(ITEM);
    EXPECT_EQ(currentScene, 0);

    // Saved on the first map: the retry puts the player back on it with full life.
    frames(60);
    startGame();
    frames(10);
    // The save makes saveCount positive, and the same ITEM then leads to a retry instead of the
    // title.
    cSaveData::saveSlot();
    ASSERT_GT(cSaveData::saveCount, 0);
    cKobbel::invincible = 0;
    cKobbel::life = 1;
    cKobbel::damage(1);
    ASSERT_EQ(cGameScene::gameOver, 1);
    // Past the wait of 60, so one ITEM is enough this time.
    frames(70);
    frame(ITEM);
    EXPECT_EQ(currentScene, 6);
    EXPECT_EQ(cGameScene::gameOver, 0);
    EXPECT_EQ(cKobbel::life, cKobbel::maxLife);
    EXPECT_EQ(cStageState::world, 1);
    EXPECT_EQ(cStageState::map, 1);
}

TEST_F(PauseRun, ShooterStageRestartsInPlace) {
    startGame();
    frames(10);
    cGameScene::shooterMode = 1;
    cKobbel::invincible = 0;
    cKobbel::life = 1;
    cKobbel::damage(1);
    ASSERT_EQ(cGameScene::gameOver, 1);
    // Far short of 60: in shooter mode ITEM restarts the stage at once, without first skipping the
    // wait.
    frames(3);
    frame(ITEM);
    EXPECT_EQ(cGameScene::gameOver, 0);
    EXPECT_EQ(cGameScene::shooterMode, 1);
    EXPECT_EQ(cKobbel::x, 240.0f);
    EXPECT_EQ(cKobbel::y, 80.0f);
    EXPECT_EQ(cKobbel::currentTool, 12);
    EXPECT_EQ(currentScene, 6);
    // The view the stage is pinned to, from the restart's first frame on.
    EXPECT_EQ(cCameraState::x, 0.0f);
    EXPECT_EQ(cCameraState::y, 0.0f);
}

}  // namespace
