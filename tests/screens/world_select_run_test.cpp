// The way from the beaten world-1 boss to world 2, played through the real main loop on the
// stand-in set: the doll boss defeated as her bomb does it, her defeat talk and leaving, the fade
// over play, the world select, world 2 chosen, play on its first map.
#include <gtest/gtest.h>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/image.h"
#include "screens/world_select_screen.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "story/doll_boss.h"
#include "support/game_run.h"

namespace {

using Screen = cWorldSelectScreen;

class WorldSelectRun : public GameRun {};

TEST_F(WorldSelectRun, DollBossBeatenThenTheWorldSelectThenWorldTwo) {
    startGame();
    ASSERT_EQ(cStageState::world, 1);
    restartAt(1, 6, 120.0f, 400.0f);  // her room
    frames(40);
    ASSERT_EQ(cGameScene::bossActive, 1);
    auto* boss = dynamic_cast<Boss01*>(currentBoss);
    ASSERT_NE(boss, nullptr);

    // What closing the bomb's window does to her.
    boss->defeated = 1;
    boss->state = Boss01::kDefeatTalk;
    int talking = 0;
    while (boss->state == Boss01::kDefeatTalk && talking++ < 80) frame(Button::CHANGEF);
    ASSERT_EQ(boss->state, Boss01::kLeaving);
    EXPECT_GE(cSaveData::storyProgress, 1);
    int leaving = 0;
    while (!Screen::transitionActive && leaving++ < 100) frame(0);
    ASSERT_TRUE(Screen::transitionActive);

    // The fade runs over play for 60 stage steps (the first in the frame she started it), then
    // the screen takes over.
    EXPECT_EQ(Screen::transitionFrames, 1);
    for (int n = 2; n < Screen::kTransitionFrames; ++n) {
        frame(0);
        ASSERT_EQ(currentScene, 6) << "the fade runs over play, step " << n;
        ASSERT_EQ(Screen::transitionFrames, n);
    }
    frame(0);
    ASSERT_EQ(currentScene, 4);
    EXPECT_FALSE(Screen::transitionActive);
    EXPECT_TRUE(cObjectManager::events.empty()) << "the stage is cleared";
    EXPECT_EQ(Screen::cursor, 1) << "the screen opens on the world left";
    EXPECT_EQ(currentBgmId, Screen::kBgmId);

    // The screen: its map and the selection frame on world 1's tile.
    frames(2);
    KitImage sheet;
    ASSERT_TRUE(loadImage("img/system/worldselect.png", &sheet));
    expectFromSheet(sheet, 0, 0, 0, 0, 640, 170, "the world map");
    // The frame's top edge, clear of the marker turning at its middle.
    expectFromSheet(sheet, Screen::kTiles[1].x, Screen::kTiles[1].y, 762, 0, 120, 6, "the frame on world 1");

    tap(Button::RIGHT);
    EXPECT_EQ(Screen::cursor, 2);
    frame(Button::ITEM);
    ASSERT_EQ(currentScene, 6);
    EXPECT_EQ(cStageState::world, 2);
    EXPECT_EQ(cStageState::map, 1);
    ASSERT_NE(currentMap, nullptr);
    EXPECT_EQ(cKobbel::x, Screen::kStarts[2].x);
    EXPECT_EQ(cKobbel::y, Screen::kStarts[2].y);

    // Play runs on 2_1 from its start: the player lands on the ledge there and stays on the map.
    frames(60);
    EXPECT_EQ(currentScene, 6);
    EXPECT_EQ(cStageState::world, 2);
    EXPECT_EQ(cStageState::map, 1);
    EXPECT_EQ(cKobbel::inAir, 0);
    EXPECT_EQ(cKobbel::x, Screen::kStarts[2].x);
    EXPECT_EQ(cStageState::changeRequested, 0);
    frames(20, Button::RIGHT);
    EXPECT_GT(cKobbel::x, Screen::kStarts[2].x) << "the player walks";
}

}  // namespace
