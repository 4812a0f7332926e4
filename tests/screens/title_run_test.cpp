// The game started headless on the stand-in set, in a folder of its own, and played from the
// keyboard frame by frame through the real main loop: the title shows, the file select opens and
// a new game starts on its first map. Every frame read back is written as a PNG file into
// game_runs/TitleRun.*/ in the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/app_frame.h"
#include "game/game_shell.h"
#include "frame/key_config.h"
#include "base/pack_fs.h"
#include "frame/resources.h"
#include "game/common_resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "support/game_run.h"

namespace {

class TitleRun : public GameRun {
protected:
    void SetUp() override {
        savePictures = true;
        GameRun::SetUp();
    }
};

const cMapHitObjectBase* floorUnder(float x, float feet) {
    const cMapHitObjectBase* best = nullptr;
    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        if (!t->solid && !t->platform) continue;
        if (x < t->left || x > t->right || t->top < feet) continue;
        if (!best || t->top < best->top) best = t;
    }
    return best;
}

TEST_F(TitleRun, TitleFileSelectAndANewGameOnTheFirstMap) {
    KitImage sheet;
    ASSERT_TRUE(loadImage("img/system/title.png", &sheet));
    ASSERT_GE(sheet.width, 1280);
    ASSERT_GE(sheet.height, 862);

    // The title: the picture and the plates slide in.
    frames(60);
    ASSERT_EQ(currentScene, 0);
    EXPECT_EQ(currentBgmId, 9);
    EXPECT_EQ(cTitleScreen::plateX[0], 316);
    expectFromSheet(sheet, 0, 0, 640, 0, 200, 190, "the title picture");
    expectFromSheet(sheet, 330, 200, 1294, 0, 150, 45, "the start plate");

    // ITEM on start opens the file select; the window grows to its full width.
    tap(Button::ITEM);
    ASSERT_EQ(cTitleScreen::fileSelectOpen, 1);
    frames(25);
    EXPECT_EQ(cTitleScreen::windowWidth, 594);
    expectFromSheet(sheet, 22, 52, 2, 482, 20, 80, "the file-select window");

    // ITEM on the first slot, never saved: a new game on map 1_1.
    frame(Button::ITEM);
    ASSERT_EQ(currentScene, 6);
    EXPECT_EQ(cStageState::world, 1);
    EXPECT_EQ(cStageState::map, 1);
    ASSERT_NE(currentMap, nullptr);
    EXPECT_EQ(spriteSlotTable[0].sprite, nullptr) << "the title sheets are released";
    EXPECT_NE(spriteSlotTable[4].texture, nullptr) << "the world sheets are loaded";

    // The player starts at the new game's start, falls onto the room's floor and stands there.
    EXPECT_EQ(cKobbel::x, 420.0f);
    EXPECT_EQ(cKobbel::y, 1200.0f);
    const cMapHitObjectBase* floor = floorUnder(420.0f, 1200.0f);
    ASSERT_NE(floor, nullptr) << "a floor under the start";
    frames(120);
    EXPECT_EQ(currentScene, 6);
    EXPECT_EQ(cKobbel::x, 420.0f);
    EXPECT_EQ(cKobbel::hitBottom, floor->top) << "standing on the floor";
    EXPECT_EQ(cKobbel::inAir, 0);
    EXPECT_EQ(cKobbel::vy, 0.0f);
    EXPECT_EQ(cKobbel::pose, 0);
    EXPECT_EQ(cKobbel::life, cKobbel::maxLife);
}

}  // namespace
