/*
 * Moves the test into the build folder, remembers the old one for TearDown(), and gives each
 * load() a newly begun stage.
 */
#include "objects/standin_rooms.h"

#include <unistd.h>

#include "stage/object_manager.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/player_test_stage.h"

void StandinRoomTest::SetUp() {
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(MOSSCART_BINARY_DIR), 0);
    for (int& s : cSaveData::switchState) s = 0;
}

void StandinRoomTest::TearDown() {
    PlayerStage::end();
    cObjectManager::flushDeferredDeletes();
    ASSERT_EQ(chdir(old_), 0);
}

void StandinRoomTest::load(int world, int map) {
    PlayerStage::end();
    PlayerStage::begin();
    // loadMapData() takes no arguments, so the room is chosen through these two first.
    cStageState::world = world;
    cStageState::map = map;
    cStageState::loadMapData();
}
