// The doll boss in the real main loop on the stand-in set, headless: her room (1_6) entered,
// the player walks up to her, the intro talk is skipped with CHANGEF, the cut-in holds play
// and lets it go, she walks to her post and the fight starts; the warning shows while the
// player is above her; the player takes the bomb from its ledge above her post, and the defeat
// talk and her leaving follow, with the world-select transition and the achievement.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/pack_fs.h"
#include "frame/font.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/doll_boss.h"
#include "support/game_run.h"

namespace {

class DollBossRun : public GameRun {
protected:
    static int quadsIn(int slot) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) n += q.batch == spriteSlotTable[slot].sprite ? 1 : 0;
        return n;
    }
    static float firstX(int slot) {
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[slot].sprite) return q.dst.x;
        return -9999.0f;
    }
    // Glyphs the game font queued in the rows of the message frame.
    static int glyphsInFrame() {
        CFontSprite2D* font = fontTable.empty() ? nullptr : fontTable[0];
        if (!font) return 0;
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            bool fontBatch = false;
            for (int s = 0; s < font->SheetCount(); ++s) fontBatch = fontBatch || q.batch == font->SheetBatch(s);
            n += fontBatch && q.dst.y >= 370.0f && q.dst.y < 460.0f ? 1 : 0;
        }
        return n;
    }
};

}  // namespace

TEST_F(DollBossRun, TalkCutInFightDefeatAndLeaving) {
    useStandinFont();

    startGame(0);
    ASSERT_EQ(cStageState::world, 1);
    restartAt(1, 6, 120.0f, 400.0f);
    frames(40);
    ASSERT_EQ(cGameScene::bossActive, 1);
    auto* boss = dynamic_cast<Boss01*>(currentBoss);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->x, 800.0f);
    EXPECT_EQ(boss->y, 986.0f);

    // Walk up to her: the talk starts within 300 px.
    const float floorTop = 1040.0f;
    putPlayer(460.0f, floorTop);
    frames(2);
    ASSERT_EQ(boss->state, Boss01::kWaiting);
    int walked = 0;
    while (boss->state == Boss01::kWaiting && walked++ < 300) frame(Button::RIGHT);
    ASSERT_EQ(boss->state, Boss01::kIntroTalk);
    EXPECT_GE(cKobbel::x, 800.0f - 300.0f - 4.0f);
    EXPECT_EQ(cKobbel::vx, 0.0f);

    // The talk holds play and draws the portraits; CHANGEF held skips it.
    KitTest::RecordQuads(true);
    KitTest::ClearQuadRecords();
    const float heldX = cKobbel::x;
    frame(0);
    EXPECT_EQ(cGameScene::talkActive, 1);
    EXPECT_GT(quadsIn(21), 0);
    EXPECT_GT(quadsIn(25), 0);
    frame(Button::RIGHT);
    EXPECT_EQ(cKobbel::x, heldX) << "play is held by the talk";
    int skipped = 0;
    bool cutInSeen = false;
    while (boss->state == Boss01::kIntroTalk && skipped++ < 60) {
        KitTest::ClearQuadRecords();
        frame(Button::CHANGEF);
        if (boss->state == Boss01::kApproach) {
            cutInSeen = true;
            EXPECT_EQ(firstX(20), 580.0f) << "the cut-in's first frame";
        }
    }
    ASSERT_EQ(boss->state, Boss01::kApproach);
    EXPECT_TRUE(cutInSeen);
    EXPECT_EQ(currentBgmId, 10);
    EXPECT_EQ(boss->pose, 1);

    // The cut-in holds play until its 90th frame.
    frame(0);
    EXPECT_EQ(cGameScene::eventMode, 1);
    int held = 0;
    while (cGameScene::eventMode == 1 && held++ < 200) frame(0);
    EXPECT_EQ(boss->cutInTimer, 90);
    EXPECT_EQ(boss->x, 804.0f) << "she moved only in the frame that let play go";

    // She walks to her post; the fight starts at timer 380.
    int walking = 0;
    while (boss->state == Boss01::kApproach && walking++ < 400) frame(0);
    ASSERT_EQ(boss->state, Boss01::kFight);
    EXPECT_EQ(boss->x, 1164.0f);
    EXPECT_EQ(boss->y, 982.0f);
    EXPECT_EQ(boss->timer, 380);
    frame(0);
    EXPECT_EQ(boss->timer, 381);

    // The player 100 px above her: the warning fades in, its text from step 11.
    for (int n = 1; n <= 12; ++n) {
        cKobbel::setPosition(1000.0f, boss->y - 150.0f);
        KitTest::ClearQuadRecords();
        frame(0);
        EXPECT_EQ(boss->warningStep, n);
        const char* warning = "私を無視して先に行ったって、\nそう簡単に渡さないわよ！";
        int glyphs = 0;
        for (const char* p = warning; *p;) {
            uint32_t code = 0;
            p += ShiftJis::ReadChar(p, &code);
            glyphs += code != '\n' && fontTable[0]->FindGlyph(code) ? 1 : 0;
        }
        EXPECT_EQ(glyphsInFrame(), n >= 11 ? glyphs : 0) << "step " << n;
    }
    putPlayer(1000.0f, floorTop);
    frame(0);
    EXPECT_EQ(boss->warningStep, 0);

    // The bomb on its ledge above her post: its window holds play, closing it ends her fight.
    putPlayer(1160.0f, 880.0f);
    int reaching = 0;
    while (cGameScene::eventMode != 2 && reaching++ < 30) frame(0);
    ASSERT_EQ(cGameScene::eventMode, 2) << "the bomb's window";
    EXPECT_EQ(boss->state, Boss01::kFight);
    EXPECT_GT(boss->warningStep, 0) << "on the ledge the player is above her";
    tap(Button::ITEM);
    EXPECT_EQ(boss->defeated, 1);
    EXPECT_EQ(boss->state, Boss01::kDefeatTalk);
    EXPECT_GE(cSaveData::storyProgress, 1);
    int talking = 0;
    while (boss->state == Boss01::kDefeatTalk && talking++ < 60) frame(Button::CHANGEF);
    ASSERT_EQ(boss->state, Boss01::kLeaving);
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(cGameScene::talkActive, 0);
    int leaving = 0;
    while (!cWorldSelectScreen::transitionActive && leaving++ < 100) frame(0);
    EXPECT_TRUE(cWorldSelectScreen::transitionActive);
    EXPECT_EQ(boss->timer, 50);
    EXPECT_EQ(cSaveData::achievements[1], 1) << "no doll ever hit her";
    KitTest::RecordQuads(false);
}
