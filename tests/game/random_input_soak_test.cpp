// Random input in the real main loop on the stand-in set, headless: a new game is saved on each
// world's first map and continued from the slot, then a fixed-seed stream of key presses and
// holds plays for a few thousand frames. Nothing may crash, and the object lists stay within
// their pools and within a bound for the rest. If play leaves the stage (the title after a game
// over, the pause menu's way out), the slot is continued again from the file select.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "frame/key_config.h"
#include "frame/scene_state.h"
#include "screens/world_select_screen.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "support/game_run.h"

namespace {

constexpr int kFramesPerWorld = 6000;

// Far above what any stand-in room holds at once, far below a list that never lets go.
constexpr size_t kStageObjectBound = 1500;
constexpr size_t kMapHitBound = 3000;
constexpr size_t kEventBound = 600;

class RandomInputSoak : public GameRun, public ::testing::WithParamInterface<int> {
protected:
    // The slot saved on the world's first map, as the world select leaves the player there.
    void saveSlotOnFirstMap(int world) {
        startGame(0);
        ASSERT_EQ(currentScene, 6);
        releaseWorldSheets(cStageState::world);
        cStageState::world = world;
        cStageState::map = 1;
        cStageState::startX = cWorldSelectScreen::kStarts[world].x;
        cStageState::startY = cWorldSelectScreen::kStarts[world].y;
        // Every tool owned, so that the stream has them all to use and change between.
        for (uint8_t& t : cSaveData::toolOwned) t = 1;
        for (uint8_t& t : cSaveData::extraToolOwned) t = 1;
        cSaveData::storyProgress = 4;
        loadWorldSheets();
        cGameScene::restartMap();
        frames(5);
        ASSERT_TRUE(cSaveData::saveSlot());
    }

    // From the title: the file select and slot 1's saved game.
    // Any other screen the stream left open is closed by ITEM first.
    void continueSlot() {
        for (int i = 0; i < 600 && currentScene != 0 && currentScene != 6; ++i) frame(i % 2 ? Button::ITEM : 0);
        if (currentScene == 6) return;
        ASSERT_EQ(currentScene, 0) << "back on the title";
        frames(60);
        tap(Button::ITEM);
        frames(25);
        frame(Button::ITEM);
        frames(2);
    }

    static void expectBounded(int at) {
        ASSERT_LE(cObjectManager::effects.size(), static_cast<size_t>(cObjectManager::effectPoolSize + 1)) << at;
        ASSERT_LE(cObjectManager::enemyBullets.size(), static_cast<size_t>(cObjectManager::enemyBulletPoolSize + 1))
            << at;
        ASSERT_LE(cObjectManager::playerShots.size(), static_cast<size_t>(cObjectManager::playerShotPoolSize + 1))
            << at;
        ASSERT_LE(cObjectManager::stageObjects.size(), kStageObjectBound) << "frame " << at;
        ASSERT_LE(cObjectManager::mapHitObjects.size(), kMapHitBound) << "frame " << at;
        ASSERT_LE(cObjectManager::events.size(), kEventBound) << "frame " << at;
    }
};

}  // namespace

TEST_P(RandomInputSoak, KeyPressesAndHoldsFromTheWorldsFirstMap) {
    const int world = GetParam();
    saveSlotOnFirstMap(world);
    if (HasFatalFailure()) return;
    // The run goes to the title and continues the slot from the file.
    cGameScene::returnToTitle();
    continueSlot();
    if (HasFatalFailure()) return;
    ASSERT_EQ(currentScene, 6);
    ASSERT_EQ(cStageState::world, world) << "the slot continues on the world it was saved in";
    ASSERT_EQ(cStageState::map, 1);

    std::mt19937 stream(0x5eed0000u + static_cast<unsigned>(world));
    // Mostly moving and jumping, with the tools, the dash and the item window among them; the
    // menu button is rare, so that the pause menu is seen without play ending at once.
    const uint16_t kinds[] = {Button::LEFT,  Button::RIGHT, Button::JUMP,    Button::ITEM,    Button::DASH,
                              Button::UP,    Button::DOWN,  Button::CHANGEF, Button::CHANGEB, Button::IWINDOW};
    int continued = 0, mapsSeen = 1, lastMap = cStageState::map;
    size_t mostObjects = 0;
    for (int at = 0; at < kFramesPerWorld;) {
        uint16_t buttons = 0;
        const int pressed = static_cast<int>(stream() % 3) + 1;
        for (int k = 0; k < pressed; ++k) buttons |= kinds[stream() % (sizeof kinds / sizeof kinds[0])];
        if (stream() % 200 == 0) buttons = Button::MENU;
        // A tap, a short hold or a long one.
        const unsigned r = stream() % 10;
        const int hold = r < 5 ? 1 : r < 8 ? static_cast<int>(stream() % 12) + 2 : static_cast<int>(stream() % 60) + 14;
        for (int i = 0; i < hold && at < kFramesPerWorld; ++i, ++at) {
            frame(buttons);
            if (HasFatalFailure()) return;
            expectBounded(at);
            if (HasFatalFailure()) return;
            mostObjects = std::max(mostObjects, cObjectManager::stageObjects.size());
            if (cStageState::map != lastMap) {
                lastMap = cStageState::map;
                ++mapsSeen;
            }
        }
        if (buttons == Button::MENU) {
            frame(0);
            // Out of the pause menu again, by the same button.
            tap(Button::MENU);
        }
        if (currentScene != 6) {
            ++continued;
            continueSlot();
            if (HasFatalFailure()) return;
            ASSERT_EQ(currentScene, 6) << "slot 1 continued after frame " << at;
        }
    }
    RecordProperty("continued", continued);
    RecordProperty("mapsSeen", mapsSeen);
    RecordProperty("mostStageObjects", static_cast<int>(mostObjects));
    EXPECT_LT(continued, 20) << "play mostly went on in the stage";
}

INSTANTIATE_TEST_SUITE_P(Worlds, RandomInputSoak, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return "World" + std::to_string(info.param); });
