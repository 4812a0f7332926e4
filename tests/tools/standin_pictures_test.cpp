// The pictures of the stand-in set that the README shows (the title, play on the first map
// with the HUD, the pause menu, the options, the shop and a sign's message), taken from the
// real game headless. Run by scripts/readme_pictures.sh, which names the folder in MOSSCART_PICTURE_DIR; without it the
// run only checks that each scene is the one it should be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/key_config.h"
#include "frame/scene_state.h"
#include "kit/headless.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "story/vimmel.h"
#include "support/game_run.h"

namespace {

class ReadmePictures : public GameRun {
protected:
    void take(const char* name) {
        const char* dir = std::getenv("MOSSCART_PICTURE_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        const std::string path = (std::filesystem::path(dir) / name).string();
        ASSERT_TRUE(KitTest::SavePng(path.c_str(), picture, width, height)) << path;
    }
};

TEST_F(ReadmePictures, TitlePlayAndPause) {
    frames(60);
    ASSERT_EQ(currentScene, 0);
    take("standin_title.png");

    startGame();
    ASSERT_EQ(cStageState::world, 1);
    ASSERT_EQ(cStageState::map, 1);
    frames(60);
    frames(36, Button::RIGHT);
    frames(4);
    ASSERT_EQ(currentScene, 6);
    take("standin_play.png");

    tap(Button::MENU);
    ASSERT_EQ(cGameScene::pauseOpen, 1);
    frames(20);
    take("standin_pause.png");
}

}  // namespace

namespace {

// The options screen, the shop's list of goods and a sign's message, for the README.
TEST_F(ReadmePictures, OptionsShopAndSign) {
    frames(60);
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 1);
    frames(90);
    take("standin_options.png");
    tap(Button::JUMP);
    frames(40);
    ASSERT_EQ(currentScene, 0);
    tap(Button::UP);  // back to the start row

    startGame();
    // Over to the traders' room; the player placed in the shop's talk zone.
    cStageState::world = 1;
    cStageState::map = 2;
    cStageState::startX = 2450.0f;
    cStageState::startY = 1100.0f;
    cStageState::changeRequested = 1;
    frames(120);
    ASSERT_EQ(cVimmel::shown, 1);
    cKobbel::stop();
    cKobbel::setPosition(cVimmel::x, cKobbel::y);
    frames(40);
    cKobbel::mushrooms = 150;
    tap(Button::UP);
    ASSERT_EQ(cVimmel::talking, 1);
    frames(8);
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(cVimmel::shopOpen, 1);
    frames(30);
    take("standin_shop.png");
    for (int i = 0; i < 6 && cVimmel::talking; ++i) {
        tap(Button::JUMP);
        frames(6);
    }
    frames(20);

    // The first sign of the room; the player placed on the floor beside it.
    cEventObjectBase* sign = nullptr;
    for (cEventObjectBase* e : cObjectManager::events)
        if (e->code == 600 && !sign) sign = e;
    ASSERT_NE(sign, nullptr);
    cKobbel::stop();
    cKobbel::setPosition(sign->x - 30.0f, sign->y - 10.0f);
    frames(60);
    EXPECT_EQ(sign->counter, 31) << "the panel is open";
    take("standin_sign.png");
}

}  // namespace
