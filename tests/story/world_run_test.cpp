// World 1 played through the real main loop on the stand-in set, headless: a new game on 1_1,
// then every door, band and edge strip of the world taken in turn, with the player put beside
// the next exit between warps (UP at doors, walking into bands and gaps). After each map change
// the intended map is loaded, the player stands at the row's start point, and no exit fires
// while it stands there.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "kit/headless.h"
#include "stage/camera.h"
#include "stage/map_base.h"
#include "stage/map_loader.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "story/warp_table.h"
#include "support/game_run.h"
#include "support/world_exits.h"

namespace {

constexpr int kWorld = 1;

class WorldRun : public GameRun {
protected:
    // Puts the player standing on the floor at x (its feet on floorTop) with the camera on it.
    void putPlayer(float x, float floorTop) {
        cKobbel::stop();
        cKobbel::setPosition(x, floorTop - 30.0f);
        cCameraState::x = x - 320.0f;
        cCameraState::y = floorTop - 270.0f;
    }

    // Takes one exit of the current map through the loop and checks the arrival.
    void take(const Hop& hop) {
        SCOPED_TRACE(std::to_string(hop.code) + " id " + std::to_string(hop.id) + " on 1_" + std::to_string(hop.from));
        ASSERT_EQ(cStageState::map, hop.from);
        cEventObjectBase* e = findExit(hop);
        ASSERT_NE(e, nullptr);
        int held = 0;
        if (hop.code == 501) {
            putPlayer(e->x, e->boxBottom);
            frames(3);
            ASSERT_EQ(cKobbel::hitBottom, e->boxBottom) << "standing on the door's floor line";
            ASSERT_EQ(cStageState::changeRequested, 0);
            frame(Button::UP);
        } else {
            // Beside the band on its floor, or on the floor left of the gap, walking right.
            const float floorTop = hop.code == 502 ? e->boxBottom : e->boxTop - 40.0f;
            putPlayer(e->x - 70.0f, floorTop);
            frames(2);
            ASSERT_EQ(cStageState::changeRequested, 0);
            held = Button::RIGHT;
            for (int i = 0; i < 120 && cStageState::changeRequested == 0; ++i) frame(Button::RIGHT);
        }
        ASSERT_EQ(cStageState::changeRequested, 1) << "the exit fires";
        int fade = 0;
        while (cStageState::changeRequested == 1 && fade++ < 40) frame(held);
        ASSERT_EQ(cStageState::changeRequested, 0);
        EXPECT_EQ(cStageState::world, hop.row->world);
        EXPECT_EQ(cStageState::map, hop.row->map);
        ASSERT_NE(currentMap, nullptr);
        EXPECT_EQ(currentMap->width, mapSizes[hop.row->map].first) << "the map's own files were loaded";
        EXPECT_EQ(currentMap->height, mapSizes[hop.row->map].second);
        EXPECT_EQ(cKobbel::x, hop.row->startX);
        EXPECT_EQ(cKobbel::y, hop.row->startY);
        // Standing at the arrival, nothing takes the player away again.
        frames(24);
        EXPECT_EQ(cStageState::changeRequested, 0);
        EXPECT_EQ(cStageState::map, hop.row->map);
        EXPECT_EQ(cKobbel::inAir, 0) << "landed on the floor under the arrival";
        EXPECT_EQ(cKobbel::x, hop.row->startX);
        visited.insert(cStageState::map);
    }

    // The shortest way from the current map to `goal` through the exits.
    static std::vector<Hop> pathTo(const std::vector<Hop>& exits, int goal) {
        return pathThroughExits(exits, cStageState::map, goal);
    }

    std::set<int> visited;
    std::map<int, std::pair<float, float>> mapSizes;  // width and height by map
};

}  // namespace

TEST_F(WorldRun, NewGameThroughEveryExitOfWorldOne) {
    startGame();
    ASSERT_EQ(cStageState::world, kWorld);
    ASSERT_EQ(cStageState::map, 1);
    frames(60);
    visited.insert(1);

    const std::vector<Hop> exits = exitsOfWorld(kWorld, &mapSizes);
    ASSERT_EQ(exits.size(), 18u) << "every row into world 1 has its exit";
    std::set<std::pair<int, int>> taken;
    for (size_t n = 0; n < exits.size(); ++n) {
        // The nearest exit not taken yet: on this map, or at the end of the shortest way.
        const Hop* next = nullptr;
        std::vector<Hop> way;
        for (const Hop& h : exits) {
            if (taken.count({h.code, h.id})) continue;
            std::vector<Hop> p = h.from == cStageState::map ? std::vector<Hop>{} : pathTo(exits, h.from);
            if (h.from != cStageState::map && p.empty()) continue;
            if (!next || p.size() < way.size()) {
                next = &h;
                way = p;
            }
        }
        if (!next) break;
        for (const Hop& h : way) {
            take(h);
            taken.insert({h.code, h.id});
            if (HasFatalFailure()) return;
        }
        if (taken.count({next->code, next->id})) continue;
        take(*next);
        taken.insert({next->code, next->id});
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(taken.size(), exits.size());
    for (const Hop& h : pathTo(exits, 1)) {
        take(h);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(cStageState::map, 1) << "back on the first map";
    EXPECT_EQ(visited.size(), static_cast<size_t>(mapsInWorld(kWorld)));
    EXPECT_EQ(cKobbel::life, cKobbel::maxLife);
}
