// The blocks on the stand-in maps of worlds 1 to 3: every kind where a player meets it, the rock
// rooms closed closets on the floor so that no way on passes through them, the crate in 3_3
// pushed onto the hold switch, and a warp between the two warp blocks of a room.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "objects/standin_rooms.h"
#include "stage/camera.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/player_test_stage.h"

using K = cKobbel;

namespace {

class BlockStandins : public StandinRoomTest {
protected:
    static std::vector<cEnemyObjectBase*> ofKind(int kind) {
        std::vector<cEnemyObjectBase*> out;
        for (cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == kind) out.push_back(o);
        return out;
    }
    static const cMapHitObjectBase* tileAt(int column, int row) {
        for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects)
            if (t->x == 40.0f * column - 20.0f && t->y == 40.0f * row - 20.0f) return t;
        return nullptr;
    }
    // One stage frame with `buttons` down, the view kept around the player.
    static void frame(uint16_t buttons) {
        cCameraState::x = K::x - 320.0f;
        cCameraState::y = K::y - 240.0f;
        PlayerStage::stageFrame(buttons);
    }
};

}  // namespace

TEST_F(BlockStandins, EachWorldHoldsTheBlocksWhereAPlayerMeetsThem) {
    struct Case {
        int world;
        std::vector<int> maps;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6}, {25, 50, 31, 16, 58}},
        {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {25, 50, 31, 58, 59}},
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {25, 50, 31, 16, 30, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        std::set<int> found;
        for (int map : c.maps) {
            load(c.world, map);
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects) found.insert(o->kind);
            // Warp blocks come in pairs: one alone takes the player nowhere.
            EXPECT_NE(ofKind(59).size(), 1u) << "map " << map;
        }
        for (int kind : c.kinds) EXPECT_TRUE(found.count(kind)) << "kind " << kind;
    }
}

// Each rock room is a closet on the floor: a column of rocks its left side, a roof over it, a wall
// on its right (the room's own right wall, or on 1_5, where the room lies before the exits, one
// of its own) and a mushroom inside.
TEST_F(BlockStandins, RockRoomsAreClosetsOnTheFloorWithAMushroomInside) {
    struct Closet {
        int world, map;
        int rockColumn;  // counted from the room's right edge when negative
        int rocks;
    };
    const Closet rooms[] = {{1, 5, 74, 2}, {2, 5, -4, 3}, {3, 10, -4, 3}};
    for (const Closet& room : rooms) {
        SCOPED_TRACE(testing::Message() << room.world << "_" << room.map);
        load(room.world, room.map);
        const int w = static_cast<int>(currentMap->width / 40.0f);
        const int h = static_cast<int>(currentMap->height / 40.0f);
        const int c = room.rockColumn < 0 ? w + room.rockColumn : room.rockColumn;
        const int roofRow = h - 2 - room.rocks;
        const std::vector<cEnemyObjectBase*> rocks = ofKind(50);
        ASSERT_EQ(rocks.size(), static_cast<size_t>(room.rocks));
        for (int k = 0; k < room.rocks; ++k) {
            const int row = h - 2 - k;
            bool there = false;
            for (const cEnemyObjectBase* r : rocks)
                there = there || (r->x == 40.0f * c - 20.0f && r->y == 40.0f * row - 20.0f);
            EXPECT_TRUE(there) << "a rock in column " << c << " row " << row;
        }
        for (int column = c + 1; column <= c + 3; ++column) {
            const cMapHitObjectBase* roof = tileAt(column, roofRow);
            ASSERT_NE(roof, nullptr) << "roof column " << column;
            EXPECT_EQ(roof->solid, 1);
        }
        for (int row = roofRow; row <= h - 1; ++row) {
            const cMapHitObjectBase* wall = tileAt(c + 3, row);
            ASSERT_NE(wall, nullptr);
            EXPECT_EQ(wall->solid, 1) << "the right wall in row " << row;
        }
        int inside = 0;
        for (const cEnemyObjectBase* m : ofKind(100))
            inside += (m->x > 40.0f * c && m->x < 40.0f * (c + 3) && m->y > 40.0f * roofRow) ? 1 : 0;
        EXPECT_EQ(inside, 1);
    }
}

TEST_F(BlockStandins, TheCrateIn3_3PushedRightPressesTheHoldSwitch) {
    load(3, 3);
    const std::vector<cEnemyObjectBase*> crates = ofKind(30);
    const std::vector<cEnemyObjectBase*> switches = ofKind(70);
    ASSERT_EQ(crates.size(), 1u);
    ASSERT_EQ(switches.size(), 1u);
    cEnemyObjectBase* crate = crates[0];
    const cEnemyObjectBase* hold = switches[0];
    ASSERT_LT(crate->x, hold->x);
    const std::vector<cEnemyObjectBase*> onBlocks = ofKind(72);
    ASSERT_FALSE(onBlocks.empty());
    K::setPosition(crate->x - 40.0f - 60.0f, crate->y + 40.0f - 30.0f);
    for (int f = 0; f < 10; ++f) frame(0);
    ASSERT_EQ(K::inAir, 0) << "on the floor beside the crate";
    EXPECT_EQ(crate->boxBottom, K::hitBottom) << "the crate rests on the same floor";
    EXPECT_EQ(onBlocks[0]->solid, 0) << "let go at the start";
    int frames = 0;
    while (onBlocks[0]->solid == 0 && frames < 600) {
        frame(Button::RIGHT);
        ++frames;
    }
    EXPECT_EQ(onBlocks[0]->solid, 1) << "the crate holds the switch down";
    EXPECT_GT(crate->boxRight, hold->boxLeft) << "over the switch";
    EXPECT_LT(crate->boxLeft, hold->boxRight);
    EXPECT_EQ(crate->boxBottom, hold->boxTop);
}

TEST_F(BlockStandins, DownOnAWarpBlockTakesThePlayerToTheRoomsOtherOne) {
    const int rooms[][2] = {{2, 5}, {3, 10}};
    for (const auto& room : rooms) {
        SCOPED_TRACE(testing::Message() << room[0] << "_" << room[1]);
        load(room[0], room[1]);
        const std::vector<cEnemyObjectBase*> warps = ofKind(59);
        ASSERT_EQ(warps.size(), 2u);
        // Walk onto the first one from its left and press DOWN on it.
        K::setPosition(warps[0]->x, warps[0]->boxTop - 30.0f);
        for (int f = 0; f < 5; ++f) frame(0);
        // The block sinks 0.3 px under gravity before the collision pass and is put back after it.
        ASSERT_NEAR(K::hitBottom, warps[0]->boxTop, 0.5f) << "standing on it";
        frame(Button::DOWN);
        EXPECT_EQ(K::x, std::trunc(warps[1]->x));
        for (int f = 0; f < 40; ++f) frame(0);
        EXPECT_NEAR(K::hitBottom, warps[1]->boxTop, 0.5f) << "landed on the other one";
        EXPECT_EQ(K::inAir, 0);
    }
}

TEST_F(BlockStandins, In1_4APlayerJumpsOntoTheCrumblingLedgeAndRevealsTheHiddenBlock) {
    load(1, 4);
    const std::vector<cEnemyObjectBase*> ledge = ofKind(25);
    const std::vector<cEnemyObjectBase*> hidden = ofKind(31);
    ASSERT_EQ(ledge.size(), 4u);
    ASSERT_EQ(hidden.size(), 1u);
    const float floorTop = ledge[0]->boxBottom + 80.0f;
    // Coming from the right as the room is walked: a running jump onto the ledge.
    K::setPosition(ledge[3]->boxRight + 60.0f, floorTop - 30.0f);
    for (int f = 0; f < 5; ++f) frame(0);
    ASSERT_EQ(K::inAir, 0);
    for (int f = 0; f < 40 && ledge[3]->state == 0 && ledge[2]->state == 0; ++f) frame(Button::LEFT | Button::JUMP);
    EXPECT_TRUE(ledge[3]->state == 1 || ledge[2]->state == 1) << "stood on and cracked";
    // Under the hidden block, a jump straight up shows it and stops the player under it.
    K::stop();
    K::setPosition(hidden[0]->x, floorTop - 30.0f);
    for (int f = 0; f < 5; ++f) frame(0);
    ASSERT_EQ(hidden[0]->state, 0);
    for (int f = 0; f < 20 && hidden[0]->state == 0; ++f) frame(Button::JUMP);
    EXPECT_EQ(hidden[0]->state, 1);
    EXPECT_EQ(hidden[0]->solid, 1);
}
