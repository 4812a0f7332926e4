// Play rebuilt in place (a continue, a retry, the world select) in the real main loop, headless,
// on a room of the test's own: the view is put on the player where the map is rebuilt, so the
// first frame already sees the floor under it, however far the view was before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "frame/scene_state.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "support/game_run.h"

namespace {

class RestartRun : public GameRun {
protected:
    void writeMapFile(const char* name, const std::string& text) {
        std::ofstream out(gameFolder() / "data" / "mapdata" / name, std::ios::binary | std::ios::trunc);
        out << text;
    }
};

// A room 30 tiles wide and 50 high whose floor fills the rows from 41 down (its top at map y
// 1600, more than 1300 px below a view at the map's top), with a walker standing on the start.
TEST_F(RestartRun, APlayerStartingFarBelowTheOldViewStandsOnTheFloorBesideAWalker) {
    startGame(0);
    ASSERT_EQ(currentScene, 6);

    constexpr int kColumns = 30, kRows = 50, kFloorRow = 41;
    std::string tiles;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) tiles += row >= kFloorRow ? "1 " : "0 ";
        tiles += "\n";
    }
    writeMapFile("1_1Map.dat", tiles);
    // The walker (file positions are one tile right of and below the map's) stands on the floor
    // where the player starts, and stays there.
    writeMapFile("1_1Enemy.dat", "# fixture\n30 50\n440 1620 1 0 0 0\n");

    // Placed: the player starts standing on the floor; the view was left at the map's top.
    cCameraState::x = 0.0f;
    cCameraState::y = 0.0f;
    restartAt(1, 1, 400.0f, 1600.0f - cKobbel::halfHeight);
    EXPECT_FLOAT_EQ(cCameraState::x, 400.0f - 320.0f);
    EXPECT_FLOAT_EQ(cCameraState::y, 1600.0f - cKobbel::halfHeight - 240.0f);

    const int lifeAtStart = cKobbel::life;
    for (int f = 0; f < 120; ++f) {
        frame(0);
        ASSERT_EQ(cGameScene::gameOver, 0) << "frame " << f;
        ASSERT_LE(cKobbel::y + cKobbel::halfHeight, 1600.0f) << "sunk into the floor in frame " << f;
    }
    EXPECT_FLOAT_EQ(cKobbel::y + cKobbel::halfHeight, 1600.0f);
    EXPECT_LT(cKobbel::life, lifeAtStart) << "the walker touched the player";
    EXPECT_GT(cKobbel::life, 0) << "its touches cost a life each, the floor nothing";
}

}  // namespace
