// The three pictures of the stand-in set that the README shows (the title, play on the first
// map with the HUD, the pause menu), taken from the real game headless. Run by
// scripts/readme_pictures.sh, which names the folder in MOSSCART_PICTURE_DIR; without it the
// run only checks that each scene is the one it should be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/key_config.h"
#include "frame/scene_state.h"
#include "kit/headless.h"
#include "stage/game_scene.h"
#include "stage/stage_state.h"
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
