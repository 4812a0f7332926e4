// The sheets across map changes and changes of world in the real game on the stand-in set: a map
// with the backgrounds of the one before keeps them as they were decoded, and a continue into
// another world keeps the sheets both worlds use and lets the old world's own ones go.
#include <gtest/gtest.h>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "screens/world_select_screen.h"
#include "stage/game_scene.h"
#include "stage/map_table.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "stage/object_manager.h"
#include "support/game_run.h"

#include <cstring>

namespace {

class SheetKeepingRun : public GameRun {};

TEST_F(SheetKeepingRun, MapsAndWorldsKeepTheSheetsTheyShare) {
    startGame(0);
    ASSERT_EQ(currentScene, 6);
    ASSERT_EQ(cStageState::world, 1);
    // 1_1 to 1_2 through the fade, as a door takes the player.
    const MapClassInfo* from = findMapClass(1, 1);
    const MapClassInfo* to = findMapClass(1, 2);
    ASSERT_TRUE(from && to);
    ASSERT_STREQ(from->backSheet, to->backSheet) << "the stand-in rooms share their backgrounds";
    CTexture* back = spriteSlotTable[2].texture;
    CTexture* front = spriteSlotTable[3].texture;
    ASSERT_NE(back, nullptr);
    cStageState::map = 2;
    cStageState::changeRequested = 1;
    cStageState::fadeStep = kMapChangeDarkest - 1;
    frame(0);
    ASSERT_EQ(cStageState::changeRequested, 0);
    EXPECT_EQ(spriteSlotTable[2].texture, back);
    EXPECT_EQ(spriteSlotTable[3].texture, front);

    // A continue into world 2, as a save from there is played.
    CTexture* shared = spriteSlotTable[4].texture;  // the map chips, in every world
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(spriteSlotTable[16].texture, nullptr);
    clearStageObjects();
    cKobbel::stop();
    releaseWorldSheets(1);
    EXPECT_GT(CTexture::KeptCount(), 0) << "released, still decoded";
    cStageState::world = 2;
    cStageState::map = 1;
    loadWorldSheets();
    EXPECT_EQ(CTexture::KeptCount(), 0) << "what world 2 does not use is gone";
    cGameScene::restartMap();
    frame(0);
    EXPECT_EQ(spriteSlotTable[4].texture, shared);
    ASSERT_NE(spriteSlotTable[16].texture, nullptr);
    EXPECT_STREQ(CTexture::Name(spriteSlotTable[16].texture), "img/moppa.png");
    // Through the world select: while it shows, only the sheets every world loads are kept (the
    // screen holds no more than play did), and the world chosen takes them as they are.
    const int common = static_cast<int>(worldSheetsFor(1).size()) - 4;  // less map names, boss, portraits
    cWorldSelectScreen::transitionActive = true;
    for (int i = 0; i < 200 && currentScene != 4; ++i) frame(0);
    ASSERT_EQ(currentScene, 4);
    EXPECT_EQ(CTexture::KeptCount(), common);
    frames(3);
    frame(Button::ITEM);
    ASSERT_EQ(currentScene, 6);
    EXPECT_EQ(spriteSlotTable[4].texture, shared);
    EXPECT_EQ(CTexture::KeptCount(), 0);

    // Back at the title nothing of play is left decoded.
    cGameScene::returnToTitle();
    EXPECT_EQ(CTexture::KeptCount(), 0);
}

}  // namespace
