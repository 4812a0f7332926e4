// World 1's main line in the real main loop on the stand-in set, as one run: a new game on
// 1_1 saves at the save point by the start, goes on to the doll boss's room by the warp that
// leads there (the player is put beside each trigger), skips her talk, waits out the cut-in,
// takes the bomb during the fight, and her defeat talk and leaving start the world-select
// transition. The slot file holds the save made on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "story/doll_boss.h"
#include "story/warp_table.h"
#include "support/game_run.h"

namespace {

class WorldOneMainLine : public GameRun {};

TEST_F(WorldOneMainLine, NewGameSaveBossBombAndTheTransition) {
    startGame(0);
    ASSERT_EQ(cStageState::map, 1);

    // The save point by the start (its floor line at 1320).
    putPlayer(300.0f, 1320.0f);
    frames(30);
    ASSERT_EQ(cKobbel::hitBottom, 1320.0f);
    tap(Button::UP);
    ASSERT_EQ(cSaveData::saveCount, 1);

    // The boss room by a row that leads there, through the real map change.
    const WarpRow* toBoss = nullptr;
    for (const WarpTable* table : {&kDoorWarps, &kTouchWarps, &kEdgeWarps})
        for (const WarpRow& row : *table)
            if (!toBoss && row.world == 1 && row.map == 6) toBoss = &row;
    ASSERT_NE(toBoss, nullptr) << "a warp leads to the boss room";
    cStageState::world = 1;
    cStageState::map = 6;
    cStageState::startX = toBoss->startX;
    cStageState::startY = toBoss->startY;
    cStageState::changeRequested = 1;
    int changing = 0;
    while ((cStageState::changeRequested || cStageState::map != 6) && changing++ < 200) frame(0);
    frames(30);
    ASSERT_EQ(cStageState::map, 6);
    ASSERT_EQ(cGameScene::bossActive, 1);
    auto* boss = dynamic_cast<Boss01*>(currentBoss);
    ASSERT_NE(boss, nullptr);

    // Up to her; the talk skipped with CHANGEF; the cut-in lets play go; the fight.
    putPlayer(460.0f, 1040.0f);
    int walked = 0;
    while (boss->state == Boss01::kWaiting && walked++ < 300) frame(Button::RIGHT);
    ASSERT_EQ(boss->state, Boss01::kIntroTalk);
    int skipped = 0;
    while (boss->state == Boss01::kIntroTalk && skipped++ < 60) frame(Button::CHANGEF);
    ASSERT_EQ(boss->state, Boss01::kApproach);
    int approach = 0;
    while (boss->state == Boss01::kApproach && approach++ < 600) frame(0);
    ASSERT_EQ(boss->state, Boss01::kFight);

    // The bomb on its ledge ends the fight; the defeat talk and her leaving follow.
    putPlayer(1160.0f, 880.0f);
    int reaching = 0;
    while (cGameScene::eventMode != 2 && reaching++ < 30) frame(0);
    ASSERT_EQ(cGameScene::eventMode, 2);
    tap(Button::ITEM);
    EXPECT_EQ(boss->defeated, 1);
    int talking = 0;
    while (boss->state == Boss01::kDefeatTalk && talking++ < 60) frame(Button::CHANGEF);
    int leaving = 0;
    while (!cWorldSelectScreen::transitionActive && leaving++ < 200) frame(0);
    EXPECT_TRUE(cWorldSelectScreen::transitionActive);

    // The slot holds the save made on 1_1.
    std::ifstream slot("save/save00.dat");
    std::vector<std::string> lines;
    for (std::string line; std::getline(slot, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "1") << "saved once";
    EXPECT_EQ(lines[5], "1 1") << "on 1_1";
}

}  // namespace
