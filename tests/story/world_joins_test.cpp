// The stand-in maps joined into worlds by the warp tables: every row has exactly one trigger of
// its class on a map of its world, doors and bands stand on a floor and strips lie under a gap
// at the map's bottom edge, each world can be walked from its first map to every map a row
// leads to and back, and every arrival point is a floor inside its map where no band or strip
// fires.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "story/warp_table.h"

namespace {

struct Exit {
    int code, id;
    int world, host;  // the map that holds it
};

struct TableOf {
    int code;
    const WarpTable& table;
};
const TableOf kTables[] = {{501, kDoorWarps}, {502, kTouchWarps}, {503, kEdgeWarps}};

class WorldJoins : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        // The stand-in set written beside the program.
        ASSERT_EQ(::chdir(MOSSCART_BINARY_DIR), 0);
        cInputState::pressed = 0;
    }
    void TearDown() override {
        cObjectManager::deleteStageLists();
        delete currentMap;
        currentMap = nullptr;
        ASSERT_EQ(::chdir(oldDir), 0);
    }
    static void load(int world, int map) {
        cObjectManager::deleteStageLists();
        delete currentMap;
        currentMap = new cMapBase();
        cStageState::world = world;
        cStageState::map = map;
        cStageState::loadMapData();
    }
    char oldDir[4096] = {};
};

// The highest top of a solid or one-way tile under the player's box at x, at or below feet.
const cMapHitObjectBase* floorBelow(float x, float feet) {
    const cMapHitObjectBase* best = nullptr;
    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        if (!t->solid && !t->platform) continue;
        if (x + 15.0f <= t->left || x - 15.0f >= t->right || t->top < feet) continue;
        if (!best || t->top < best->top) best = t;
    }
    return best;
}

bool insideSolid(float x, float y) {
    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        if (!t->solid) continue;
        if (x + 15.0f > t->left && x - 15.0f < t->right && y + 30.0f > t->top && y - 30.0f < t->bottom) return true;
    }
    return false;
}

// Whether a band or strip of the loaded map fires for a player whose centre is (x, y).
bool warpFiresAt(float x, float y) {
    cKobbel::setPosition(x, y);
    cStageState::changeRequested = 0;
    for (cEventObjectBase* e : cObjectManager::events)
        if (e->code == 502 || e->code == 503) e->update();
    const bool fired = cStageState::changeRequested == 1;
    cStageState::changeRequested = 0;
    return fired;
}

}  // namespace

TEST_F(WorldJoins, EveryRowHasOneTriggerOnAFloorOfItsWorldAndEachWorldIsWalkable) {
    std::map<std::pair<int, int>, std::vector<Exit>> found;  // (code, id) -> where
    for (int i = 0; i < kMapClassCount; ++i) {
        const MapClassInfo* info = mapClassAt(i);
        SCOPED_TRACE(std::to_string(info->world) + "_" + std::to_string(info->map));
        load(info->world, info->map);
        const float height = currentMap->height;
        for (const cEventObjectBase* e : cObjectManager::events) {
            if (e->code < 501 || e->code > 503) continue;
            found[{e->code, e->param}].push_back({e->code, e->param, info->world, info->map});
            if (e->code == 503 && e->boxTop <= 0.0f) {
                // Along the top edge: the way up out of a tall room.
                EXPECT_GE(e->param2, 30) << "strip " << e->param;
            } else if (e->code == 503) {
                // Along the bottom edge, under a gap the player falls through.
                EXPECT_EQ(e->boxBottom, height) << "strip " << e->param;
                EXPECT_GE(e->param2, 30) << "strip " << e->param;
                EXPECT_EQ(floorBelow(e->x + 10.0f, height - 200.0f), nullptr) << "a gap over strip " << e->param;
            } else {
                // The floor line is a floor's top, so a player standing there opens the door.
                const cMapHitObjectBase* floor = floorBelow(e->x, e->boxBottom);
                ASSERT_NE(floor, nullptr) << e->code << " " << e->param;
                EXPECT_EQ(floor->top, e->boxBottom) << e->code << " " << e->param;
                EXPECT_TRUE(floor->solid) << e->code << " " << e->param;
                EXPECT_FALSE(insideSolid(e->x, e->boxBottom - 30.0f)) << e->code << " " << e->param;
            }
        }
    }

    std::map<int, std::map<int, std::set<int>>> graph;  // world -> host -> destinations
    for (const TableOf& t : kTables) {
        for (const WarpRow& row : t.table) {
            SCOPED_TRACE(std::to_string(t.code) + " id " + std::to_string(row.id));
            const std::vector<Exit>& where = found[{t.code, row.id}];
            ASSERT_EQ(where.size(), 1u) << "one trigger per row";
            EXPECT_EQ(where[0].world, row.world) << "on a map of the world it leads into";
            graph[row.world][where[0].host].insert(row.map);
        }
    }
    size_t exits = 0;
    for (const auto& [key, where] : found) exits += where.size();
    EXPECT_EQ(exits, kDoorWarps.count + kTouchWarps.count + kEdgeWarps.count) << "no trigger without a row";

    for (int world = 0; world < kWorldCount; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        const auto& g = graph[world];
        const auto reach = [&](int from) {
            std::set<int> seen{from};
            std::vector<int> todo{from};
            while (!todo.empty()) {
                const int at = todo.back();
                todo.pop_back();
                auto it = g.find(at);
                if (it == g.end()) continue;
                for (int next : it->second)
                    if (seen.insert(next).second) todo.push_back(next);
            }
            return seen;
        };
        std::set<int> destinations;
        for (const auto& [host, to] : g) destinations.insert(to.begin(), to.end());
        const std::set<int> reached = reach(1);
        for (int map : destinations) EXPECT_TRUE(reached.count(map)) << "map " << map << " from map 1";
        if (destinations.count(1)) {
            for (int map : reached) EXPECT_TRUE(reach(map).count(1)) << "back from map " << map;
        }
        for (const auto& [host, to] : g) EXPECT_TRUE(reached.count(host)) << "exits only on reachable maps";
    }
    // Every map of worlds 1 to 5 but the three that only the story enters is joined in.
    for (int world = 1; world < kWorldCount; ++world) {
        std::set<int> joined;
        for (const auto& [host, to] : graph[world]) {
            joined.insert(host);
            joined.insert(to.begin(), to.end());
        }
        const int unjoined = mapsInWorld(world) - static_cast<int>(joined.size());
        EXPECT_EQ(unjoined, world == 4 ? 2 : world == 5 ? 1 : 0) << "world " << world;
    }
}

TEST_F(WorldJoins, EveryArrivalPointStandsOnAFloorInsideItsMapClearOfBandsAndStrips) {
    std::map<std::pair<int, int>, std::vector<const WarpRow*>> arrivals;
    for (const TableOf& t : kTables)
        for (const WarpRow& row : t.table) arrivals[{row.world, row.map}].push_back(&row);
    for (const auto& [room, rows] : arrivals) {
        load(room.first, room.second);
        for (const WarpRow* row : rows) {
            const float x = row->startX, y = row->startY;
            SCOPED_TRACE(std::to_string(room.first) + "_" + std::to_string(room.second) + " at " +
                         std::to_string(x) + "," + std::to_string(y));
            EXPECT_GE(x - 15.0f, 0.0f);
            EXPECT_LE(x + 15.0f, currentMap->width - 40.0f);
            EXPECT_GE(y - 30.0f, -40.0f);
            EXPECT_LE(y + 30.0f, currentMap->height - 40.0f);
            EXPECT_FALSE(insideSolid(x, y));
            const cMapHitObjectBase* floor = floorBelow(x, y + 30.0f);
            ASSERT_NE(floor, nullptr) << "a floor under the arrival";
            EXPECT_LT(floor->top - (y + 30.0f), 40.0f) << "the floor right under the feet";
            EXPECT_FALSE(warpFiresAt(x, y)) << "arriving";
            EXPECT_FALSE(warpFiresAt(x, floor->top - 30.0f)) << "standing";
        }
    }
}
