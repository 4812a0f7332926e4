// The story events in the real main loop on the stand-in set, headless: a new game's greeting on
// 1_1 and the map without it once it was held, the last battle on 4_18 up to the shooting
// stage's map, and the ending on 4_20 from its start to the title with the slot it writes.
#include <gtest/gtest.h>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/headless.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/event_base.h"
#include "story/story_events.h"
#include "support/game_run.h"

namespace {

class StoryRun : public GameRun {
protected:
    static cEventObjectBase* eventOfCode(int code) {
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == code) return e;
        return nullptr;
    }
    // The witch's picture was queued this frame.
    static bool witchDrawn() {
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[6].sprite && q.src.x == 40.0f && q.src.y == 0.0f && q.src.w == 40.0f &&
                q.src.h == 80.0f)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(StoryRun, NewGameMeetsTheWitchOnTheFirstMapAndGetsControlBack) {
    keepOpening = true;
    startGame(0);
    ASSERT_EQ(cStageState::world, 1);
    ASSERT_EQ(cStageState::map, 1);
    cEventObjectBase* opening = eventOfCode(518);
    ASSERT_NE(opening, nullptr);
    int waited = 0;
    while (cGameScene::eventMode == 0 && waited++ < 120) frame(0);
    ASSERT_EQ(cGameScene::eventMode, 1) << "the greeting starts once the player has landed";
    EXPECT_EQ(opening->param, 1);

    KitTest::RecordQuads(true);
    KitTest::ClearQuadRecords();
    const float x = cKobbel::x;
    frame(Button::RIGHT);
    EXPECT_TRUE(witchDrawn());
    EXPECT_EQ(cGameScene::talkActive, 1);
    EXPECT_EQ(cKobbel::x, x) << "play is held by the talk";

    int skipped = 0;
    bool flashSeen = false;
    while (cSaveData::eventFlags[3] == 0 && skipped++ < 200) {
        frame(Button::CHANGEF);
        flashSeen = flashSeen || opening->param == 3;
    }
    ASSERT_EQ(cSaveData::eventFlags[3], 1);
    EXPECT_TRUE(flashSeen);
    EXPECT_EQ(cGameScene::eventMode, 0);
    KitTest::ClearQuadRecords();
    frame(0);
    EXPECT_FALSE(witchDrawn()) << "she has gone";
    frames(20, Button::RIGHT);
    EXPECT_GT(cKobbel::x, x + 20.0f) << "the player walks again";
    KitTest::RecordQuads(false);
}

TEST_F(StoryRun, OnceTheGreetingWasHeldTheFirstMapShowsNoWitchAndHoldsNothing) {
    startGame(0);  // the greeting skipped
    ASSERT_EQ(cSaveData::eventFlags[3], 1);
    cStageState::startX = 420.0f;
    cStageState::startY = 1200.0f;
    cGameScene::restartMap();
    KitTest::RecordQuads(true);
    for (int i = 0; i < 60; ++i) {
        KitTest::ClearQuadRecords();
        frame(0);
        ASSERT_FALSE(witchDrawn()) << i;
        ASSERT_EQ(cGameScene::eventMode, 0) << i;
    }
    ASSERT_NE(eventOfCode(518), nullptr);
    EXPECT_EQ(eventOfCode(518)->param, 0);
    KitTest::RecordQuads(false);
}

TEST_F(StoryRun, LastBattleWithoutTheRavensFightEarnsNothingAndCarriesThePlayerUp) {
    startGame(0);
    enterMap(4, 18, 800.0f, 290.0f);  // as a slot loaded on this map: no boss in this run
    frames(30);
    auto* e = dynamic_cast<cVimmel_LastBattle*>(eventOfCode(520));
    ASSERT_NE(e, nullptr);
    int walked = 0;
    while (e->param == 0 && walked++ < 300) frame(Button::RIGHT);
    ASSERT_EQ(e->param, 1);
    EXPECT_EQ(cSaveData::achievements[4], 0);
    int steps = 0;
    while (cStageState::map == 18 && steps++ < 600) frame(Button::CHANGEF);
    EXPECT_EQ(cStageState::world, 4);
    EXPECT_EQ(cStageState::map, 19);
    frames(40);
    EXPECT_EQ(cStageState::changeRequested, 0) << "the shooting stage's map is loaded";
}

TEST_F(StoryRun, EndingPlaysToTheTitleAndLeavesTheEndingSave) {
    startGame(0);
    enterMap(4, 20, 50.0f, 980.0f);
    const int returnItems = cSaveData::returnItemCount;
    auto* e = dynamic_cast<cEndingEvent*>(eventOfCode(521));
    ASSERT_NE(e, nullptr);
    int waited = 0;
    while (e->param == 0 && waited++ < 120) frame(0);
    ASSERT_EQ(e->param, 1);
    EXPECT_EQ(cSaveData::achievements[0], 1);
    EXPECT_EQ(cSaveData::storyProgress, 4);
    EXPECT_EQ(cSaveData::returnItemCount, returnItems + 1);
    cSaveData::readSlotHeaders();
    EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(0)], 4);
    EXPECT_EQ(cSaveData::slotMap[cSaveData::slotSummaryIndex(0)], 17);

    int played = 0;
    while (e->param != 6 && played++ < 1400) frame(0);
    ASSERT_EQ(e->param, 6);
    // DASH before the picture has been shown for 120 frames does nothing.
    while (e->counter < 117) tap(Button::DASH);
    EXPECT_EQ(currentScene, 6);
    EXPECT_EQ(e->fade, 255);
    while (e->counter < 119) frame(0);
    // The return to the title runs inside the event's own draw; the event is set aside until
    // the frame's end, so its draw finishes on live memory.
    frame(Button::DASH);
    EXPECT_EQ(currentScene, 0);
    EXPECT_EQ(cStageState::startX, 420.0f);
    EXPECT_EQ(cStageState::startY, 1240.0f);
    EXPECT_TRUE(cObjectManager::events.empty());
    frames(30);
    EXPECT_EQ(currentScene, 0);
}

TEST_F(StoryRun, WorldThreeEndTalksThenTheWorldSelectOpens) {
    startGame(0);
    cSaveData::storyProgress = 2;
    enterMap(3, 15, 280.0f, 480.0f);
    auto* e = eventOfCode(519);
    ASSERT_NE(e, nullptr);
    int waited = 0;
    while (e->param == 0 && waited++ < 200) frame(0);
    ASSERT_EQ(e->param, 1);
    EXPECT_GE(waited, 59) << "a second on the map first";
    int steps = 0;
    while (currentScene == 6 && steps++ < 200) frame(Button::CHANGEF);
    EXPECT_EQ(currentScene, 4);
    EXPECT_EQ(cSaveData::storyProgress, 3);
}

TEST_F(StoryRun, ExtraStartTakesTheToolsAndLeavesToolFourWithinReach) {
    startGame(0);
    for (uint8_t& f : cSaveData::extraToolOwned) f = 1;
    enterMap(5, 1, 2440.0f, 1840.0f);
    int steps = 0;
    while (cSaveData::eventFlags[5] == 0 && steps++ < 2000) frame(Button::CHANGEF);
    ASSERT_EQ(cSaveData::eventFlags[5], 1);
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(cSaveData::extraToolOwned[0], 0);
    cEventObjectBase* item = eventOfCode(705);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, 2400.0f);
    EXPECT_EQ(item->y, 1680.0f);
    EXPECT_EQ(item->param, 4);
    // Up on the ledge below it, a jump takes it.
    frames(10);
    cKobbel::setPosition(2400.0f, 1770.0f);
    frames(10);
    for (int i = 0; i < 20 && cSaveData::extraToolOwned[4] == 0; ++i) frame(Button::JUMP);
    EXPECT_EQ(cSaveData::extraToolOwned[4], 1);
}
