// The rock room of stand-in 1_5 on a later visit, in the real main loop headless: the player,
// with the bomb (given, as the doll boss leaves it) and put on the step beside the rocks, drops a
// bomb there, backs off up the steps, and walks back down and in for the mushroom.
#include <gtest/gtest.h>

#include <vector>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/game_run.h"

namespace {

class RockRoomRun : public GameRun {};

std::vector<cEnemyObjectBase*> rocks() {
    std::vector<cEnemyObjectBase*> out;
    for (cEnemyObjectBase* o : cObjectManager::stageObjects)
        if (o->kind == 50 && o->removed == 0) out.push_back(o);
    return out;
}

}  // namespace

TEST_F(RockRoomRun, TheBombOpensTheRockRoomOf1_5AndItsMushroomIsTaken) {
    startGame(0);
    cSaveData::toolOwned[2] = 1;
    cKobbel::currentTool = 2;
    restartAt(1, 5, 120.0f, 900.0f);
    frames(30);
    ASSERT_EQ(cStageState::map, 5);
    const std::vector<cEnemyObjectBase*> closed = rocks();
    ASSERT_EQ(closed.size(), 2u);
    const float rockLeft = closed[0]->x - 20.0f;
    putPlayer(rockLeft - 20.0f, 1000.0f);
    frames(10);
    const int mushrooms = cKobbel::mushrooms;

    tap(Button::ITEM);
    frames(12, Button::LEFT | Button::JUMP);
    frames(20, Button::LEFT);
    frames(150);
    EXPECT_EQ(rocks().size(), 0u) << "the blast broke both rocks";

    // Down off the steps and in.
    cKobbel::life = cKobbel::maxLife;
    for (int f = 0; f < 300 && cKobbel::mushrooms == mushrooms; ++f) frame(Button::RIGHT);
    EXPECT_EQ(cKobbel::mushrooms, mushrooms + 1) << "the mushroom inside taken";
    EXPECT_EQ(cStageState::changeRequested, 0);
}
