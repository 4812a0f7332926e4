// The wall crawlers, crushers and chargers on the stand-in maps of worlds 1 to 3: each world
// holds them, every crawler runs round its block and comes back to its start, the crushers hang
// clear of a walking player's head and drop onto the floor under them, and the chargers stand on
// the floor, rush at a player who comes near and walk home.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

struct Room {
    int world, map;
};
// The rooms of worlds 1 to 3.
std::vector<Room> roomsOfWorlds1To3() {
    // The number of maps of world w is maps[w - 1], so the list holds 6 + 12 + 15 = 33 rooms,
    // ordered by world and then by map, both counted from 1.
    std::vector<Room> rooms;
    const int maps[] = {6, 12, 15};
    for (int w = 1; w <= 3; ++w)
        for (int m = 1; m <= maps[w - 1]; ++m) rooms.push_back({w, m});
    return rooms;
}

class CrawlerStandins : public StandinRoomTest {
protected:
    static void load(const Room& r) { StandinRoomTest::load(r.world, r.map); }
    // A crawler is told by its four values together and not by its kind, so a change of its size
    // or contact radius has to be made here too, or the tests find no crawlers.
    static bool isCrawler(const cEnemyObjectBase* o) {
        return o->contactRadius == 10.0f && o->halfWidth == 15.0f && o->halfHeight == 15.0f && o->harmful == 1;
    }
    // The list is a snapshot in the order of stageObjects. Its pointers are borrowed, so it is
    // good only as long as the manager keeps those objects; each room needs a new list after load.
    static std::vector<cEnemyObjectBase*> found(bool (*pick)(const cEnemyObjectBase*)) {
        std::vector<cEnemyObjectBase*> out;
        for (cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (pick(o)) out.push_back(o);
        return out;
    }
    // The top of the first solid tile under (x, y).
    static float floorUnder(float x, float y) {
        // 1e9 is also the answer when no solid tile lies under the point. The edges count as
        // inside: a tile whose top is exactly at y is found, and so is one whose side is exactly
        // at x.
        float best = 1e9f;
        for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects)
            if (t->solid == 1 && t->left <= x && x <= t->right && t->top >= y && t->top < best) best = t->top;
        return best;
    }
    // The stage objects' passes of one frame, the view on (vx, vy); the player stands still.
    static void objectFrame(float vx, float vy) {
        // Puts (vx, vy) in the middle of a 640 by 480 view. The camera comes first, so that the
        // passes below already work with this frame's view.
        cCameraState::x = vx - 320.0f;
        cCameraState::y = vy - 240.0f;
        cullObjects();
        updateObjects();
        interactObjects();
        cObjectManager::flushDeferredDeletes();
    }
};

}  // namespace

TEST_F(CrawlerStandins, EachWorldHoldsCrawlersACrusherAndACharger) {
    // Indexed by the world number itself, so slot 0 stays unused.
    int crawlers[4] = {}, crushers[4] = {}, chargers[4] = {};
    for (const Room& r : roomsOfWorlds1To3()) {
        load(r);
        crawlers[r.world] += static_cast<int>(found(isCrawler).size());
        crushers[r.world] += static_cast<int>(found([](const cEnemyObjectBase* o) { return o->kind == 6; }).size());
        chargers[r.world] += static_cast<int>(found([](const cEnemyObjectBase* o) { return o->kind == 7; }).size());
    }
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE(w);
        // The counts are totals over a world's maps; a single map may hold none.
        EXPECT_GE(crawlers[w], 2);
        EXPECT_GE(crushers[w], 1);
        EXPECT_GE(chargers[w], 1);
    }
}

TEST_F(CrawlerStandins, EveryCrawlerRunsRoundItsBlockBackToItsStart) {
    int seen = 0;
    for (const Room& r : roomsOfWorlds1To3()) {
        load(r);
        const std::vector<cEnemyObjectBase*> list = found(isCrawler);
        // The view below follows list[0], so a room without crawlers has to be skipped here.
        if (list.empty()) continue;
        SCOPED_TRACE(testing::Message() << r.world << "_" << r.map);
        K::setPosition(-20000.0f, -20000.0f);  // far from every trap
        struct Start {
            float x, y;
            int32_t state;
            bool back;
        };
        // The position and state before the first frame, compared exactly later on.
        std::vector<Start> starts;
        for (const cEnemyObjectBase* o : list) starts.push_back({o->x, o->y, o->state, false});
        // 1000 frames is the limit for one full round. The view stays on the first crawler of the
        // list, while each crawler in it is checked on each frame.
        for (int f = 1; f <= 1000; ++f) {
            objectFrame(list[0]->x, list[0]->y);
            for (size_t i = 0; i < list.size(); ++i) {
                const cEnemyObjectBase* o = list[i];
                // Touching a solid tile (off it by one step at a corner), never inside one.
                const float step = std::fabs(o->vx);
                bool touching = false;
                for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
                    if (t->solid != 1) continue;
                    // The comparisons are strict, so a box that shares an edge with a tile does
                    // not count as inside it. A crawler lying flush on its block passes.
                    ASSERT_FALSE(o->boxLeft < t->right && o->boxRight > t->left && o->boxTop < t->bottom &&
                                 o->boxBottom > t->top)
                        << "crawler " << i << " inside a tile at frame " << f;
                    // Here the comparisons include the edge and allow a gap of one step, the size
                    // of vx, because a crawler passing a corner may be off both faces for a
                    // moment.
                    touching = touching || (o->boxLeft <= t->right + step && o->boxRight >= t->left - step &&
                                            o->boxTop <= t->bottom + step && o->boxBottom >= t->top - step);
                }
                ASSERT_TRUE(touching) << "crawler " << i << " lost its block at frame " << f;
                // The state has to match as well as the place. The equality is exact, so a round
                // that gathered rounding errors would never count. Once set, the flag stays, so
                // the end of a round need not fall on the last frame.
                if (o->x == starts[i].x && o->y == starts[i].y && o->state == starts[i].state) starts[i].back = true;
            }
        }
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_TRUE(starts[i].back) << "crawler " << i;
        seen += static_cast<int>(list.size());
    }
    // Two crawlers in each of three worlds; this also fails if no room was really tested.
    EXPECT_GE(seen, 6);
}

TEST_F(CrawlerStandins, CrushersHangClearOfTheHeadAndDropOntoTheFloorUnderThem) {
    int seen = 0;
    for (const Room& r : roomsOfWorlds1To3()) {
        load(r);
        for (cEnemyObjectBase* o : found([](const cEnemyObjectBase* c) { return c->kind == 6; })) {
            SCOPED_TRACE(testing::Message() << r.world << "_" << r.map << " at " << o->x);
            // The search starts at the crusher's lower edge and looks along its centre column.
            const float floor = floorUnder(o->x, o->boxBottom);
            const float home = o->y;
            // A standing player is 60 px tall.
            EXPECT_LE(o->boxBottom, floor - 100.0f);
            // 40 px aside is within the crusher's trigger band of 80 px, and a centre 30 px above
            // the floor puts the player's feet on it.
            K::setPosition(o->x + 40.0f, floor - 30.0f);
            // The count is a limit: a crusher that never lands ends the loop after 120 frames and
            // fails the assertion instead of hanging the test.
            int f = 0;
            while (o->state != 2 && f++ < 120) objectFrame(o->x, home);
            ASSERT_EQ(o->state, 2);
            EXPECT_EQ(o->y + o->halfHeight, floor) << "on the floor";
            // Well outside the 80 px band, so that nothing sets the crusher off again once it is
            // home.
            K::setPosition(o->x + 2000.0f, floor - 30.0f);
            f = 0;
            while (o->state != 0 && f++ < 400) objectFrame(o->x, home);
            EXPECT_EQ(o->state, 0);
            EXPECT_EQ(o->y, home);
            ++seen;
        }
    }
    EXPECT_GE(seen, 3);
}

TEST_F(CrawlerStandins, ChargersStandOnTheFloorRushAtANearPlayerAndWalkHome) {
    int seen = 0;
    for (const Room& r : roomsOfWorlds1To3()) {
        load(r);
        for (cEnemyObjectBase* o : found([](const cEnemyObjectBase* c) { return c->kind == 7; })) {
            SCOPED_TRACE(testing::Message() << r.world << "_" << r.map << " at " << o->x);
            // The search starts at the charger's centre, so a charger sunk a little into the floor
            // would still find that floor, and the comparison of the edges would show it.
            const float floor = floorUnder(o->x, o->y);
            EXPECT_EQ(o->boxBottom, floor);
            const float home = o->x;
            // A charger with param 1 rushes left, the others here rush right. Multiplying by side
            // makes the distances positive in the direction of the rush.
            const float side = o->param == 1 ? -1.0f : 1.0f;
            K::setPosition(home + side * 250.0f, floor - 30.0f);
            objectFrame(home, o->y);
            ASSERT_EQ(o->state, 1);
            // The farthest distance from home in the direction of the rush; it has to be gathered
            // during the run, as the charger ends at home again.
            float reach = 0.0f;
            K::setPosition(home + 5000.0f, floor - 30.0f);  // away, so that it stays home after
            // A rush of 80 frames, a wait of about 60 and 300 px back at 1.5 px a frame make some
            // 340 frames, well within the limit of 600.
            int f = 0;
            while (o->state != 0 && f++ < 600) {
                objectFrame(o->x, o->y);
                reach = std::fmax(reach, side * (o->x - home));
            }
            EXPECT_EQ(o->state, 0);
            // Exact, because the charger is set onto its home place at the end and does not just
            // stop near it.
            EXPECT_EQ(o->x, home);
            EXPECT_GE(reach, 300.0f) << "a full rush, no wall in the way";
            ++seen;
        }
    }
    EXPECT_GE(seen, 3);
}
