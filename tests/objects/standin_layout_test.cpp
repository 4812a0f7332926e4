// How the stand-in rooms are laid out for a player: every map of a world is reached from the
// world's first map through its exits, gates and doors and is left again (the few that only a
// boss or the story enters or leaves are listed with the event that does it); nobody arrives
// where an enemy reaches them within five seconds; the first step off an arrival's ledge (in
// world 1 also a jump off it) falls into no exit; the traders stand on plain ground.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "objects/standin_rooms.h"
#include "stage/camera.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "story/vexa.h"
#include "story/vimmel.h"
#include "story/warp_table.h"
#include "support/player_test_stage.h"

using K = cKobbel;

namespace {

constexpr int kGateCode = 751;
constexpr int kSavePointCode = 750;

const WarpTable* tableOf(int code) {
    return code == 501 ? &kDoorWarps : code == 502 ? &kTouchWarps : code == 503 ? &kEdgeWarps : nullptr;
}

std::string roomName(int world, int map) { return std::to_string(world) + "_" + std::to_string(map); }

// Maps that no exit, gate or door of their world leads to, and the event that takes the player
// there; and maps left only by such an event.
struct StoryJoin {
    int world, map;
    const char* event;
};
const StoryJoin kEnteredByStory[] = {
    {4, 19, "the last battle on 4_18 (the shooting stage that follows it)"},
    {4, 20, "the ending after the shooting stage"},
    {5, 20, "the extra boss's defeat"},
};
const StoryJoin kLeftByStory[] = {
    {1, 6, "the doll boss's defeat (the world select)"},
    {4, 18, "the last battle"},
    {4, 19, "the shooting stage's end"},
    {4, 20, "the ending (the title)"},
    {5, 20, "the extra boss's defeat"},
};

bool listed(const StoryJoin* table, size_t n, int world, int map) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].world == world && table[i].map == map) return true;
    return false;
}

class StandinLayout : public StandinRoomTest {
protected:
    // One stage frame with `buttons` down, the view kept around the player.
    static void frame(uint16_t buttons) {
        cCameraState::x = K::x - 320.0f;
        cCameraState::y = K::y - 240.0f;
        PlayerStage::stageFrame(buttons);
    }
    // The room loaded afresh with the player standing at (x, y), nothing pressed.
    static void enter(int world, int map, float x, float y) {
        load(world, map);
        cSaveData::eventFlags[3] = 1;  // the greeting on 1_1 has been seen
        K::stop();
        K::setPosition(x, y);
        cStageState::changeRequested = 0;
    }
};

// A place the player is put at: an arrival of a warp row, the new game's start, a save point.
struct Spot {
    int world, map;
    float x, y;
    std::string what;
};

std::vector<Spot> arrivalsAndStarts() {
    std::vector<Spot> spots;
    for (const WarpTable* t : {&kDoorWarps, &kTouchWarps, &kEdgeWarps})
        for (const WarpRow& row : *t)
            spots.push_back({row.world, row.map, row.startX, row.startY,
                             (t == &kDoorWarps ? "door " : t == &kTouchWarps ? "band " : "strip ") +
                                 std::to_string(row.id)});
    spots.push_back({1, 1, 420.0f, 1200.0f, "the new game's start"});
    return spots;
}

}  // namespace

TEST_F(StandinLayout, EveryMapIsReachedFromItsWorldsFirstMapAndLeftAgain) {
    for (int world = 0; world < kWorldCount; ++world) {
        const int maps = mapsInWorld(world);
        std::map<int, std::set<int>> leadsTo;
        std::set<int> leavesForTheWorldSelect;
        for (int map = 1; map <= maps; ++map) {
            load(world, map);
            for (const cEventObjectBase* e : cObjectManager::events) {
                if (e->code == kGateCode) leavesForTheWorldSelect.insert(map);
                const WarpTable* table = tableOf(e->code);
                if (!table) continue;
                const WarpRow* row = findWarpRow(*table, e->param);
                ASSERT_NE(row, nullptr) << roomName(world, map) << " exit " << e->code << " " << e->param;
                EXPECT_EQ(row->world, world) << roomName(world, map) << " exit " << e->code << " " << e->param;
                leadsTo[map].insert(row->map);
            }
        }
        std::set<int> reached{1};
        std::vector<int> todo{1};
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            for (int next : leadsTo[at])
                if (reached.insert(next).second) todo.push_back(next);
        }
        for (int map = 1; map <= maps; ++map) {
            SCOPED_TRACE(roomName(world, map));
            const bool storyIn = listed(kEnteredByStory, std::size(kEnteredByStory), world, map);
            EXPECT_NE(reached.count(map) == 1, storyIn) << "reached from the first map, or listed as entered by the story";
            const bool left = !leadsTo[map].empty() || leavesForTheWorldSelect.count(map);
            const bool storyOut = listed(kLeftByStory, std::size(kLeftByStory), world, map);
            EXPECT_TRUE(left || storyOut) << "an exit, door or gate leads away, or the story does";
        }
    }
    // World 0's last room leads out through its world-select gate.
    load(0, mapsInWorld(0));
    bool gate = false;
    for (const cEventObjectBase* e : cObjectManager::events) gate = gate || e->code == kGateCode;
    EXPECT_TRUE(gate) << "a world-select gate on world 0's last room";
}

// No enemy comes within 120 px of a place the player is put at in the first five seconds there
// (the player standing still on it). The boss rooms of worlds 2 to 5 are left to their bosses.
TEST_F(StandinLayout, NoEnemyReachesAnArrivalStartOrSavePointWithinFiveSeconds) {
    std::vector<Spot> spots = arrivalsAndStarts();
    for (int world = 1; world < kWorldCount; ++world)
        for (int map = 1; map <= mapsInWorld(world); ++map) {
            load(world, map);
            for (const cEventObjectBase* e : cObjectManager::events)
                if (e->code == kSavePointCode)
                    spots.push_back({world, map, e->x, e->y + e->halfHeight - 30.0f, "the save point"});
        }
    for (const Spot& s : spots) {
        SCOPED_TRACE(roomName(s.world, s.map) + " " + s.what);
        enter(s.world, s.map, s.x, s.y);
        float nearest = 1e9f;
        int nearestKind = -1, when = -1;
        for (int f = 0; f < 300 && cStageState::changeRequested == 0; ++f) {
            frame(0);
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
                if (!o->harmful || o->removed) continue;
                const float d = std::hypot(o->x - s.x, o->y - s.y);
                if (d < nearest) {
                    nearest = d;
                    nearestKind = o->kind;
                    when = f;
                }
            }
        }
        EXPECT_GT(nearest, 120.0f) << "kind " << nearestKind << " at frame " << when;
    }
}

// Leaving an arrival's ledge by its first step (and in world 1 by a jump off its end) lands the
// player somewhere no band or strip fires: nobody falls from an arrival into another room.
TEST_F(StandinLayout, TheFirstStepOffAnArrivalsLedgeFallsIntoNoExit) {
    for (const Spot& s : arrivalsAndStarts()) {
        for (const uint16_t dir : {Button::LEFT, Button::RIGHT}) {
            for (const bool jump : {false, true}) {
                if (jump && s.world != 1) continue;
                SCOPED_TRACE(roomName(s.world, s.map) + " " + s.what + (dir == Button::LEFT ? " left" : " right") +
                             (jump ? " jumping" : ""));
                enter(s.world, s.map, s.x, s.y);
                for (int f = 0; f < 5; ++f) frame(0);
                if (K::inAir || cStageState::changeRequested) continue;  // checked elsewhere
                const float ledge = K::hitBottom;
                bool left = false, jumped = false;
                int f = 0;
                for (; f < 600 && cStageState::changeRequested == 0; ++f) {
                    uint16_t buttons = dir;
                    // At the ledge's end (no floor under the next few pixels), the jump.
                    if (jump && !jumped && !K::inAir) {
                        const float ahead = K::x + (dir == Button::RIGHT ? 18.0f : -18.0f);
                        bool floorAhead = false;
                        for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects)
                            floorAhead = floorAhead || ((t->solid || t->platform) && t->top == ledge &&
                                                        ahead > t->left && ahead < t->right);
                        if (!floorAhead) {
                            buttons |= Button::JUMP;
                            jumped = true;
                        }
                    } else if (jumped && K::inAir && K::vy < 0.0f) {
                        buttons |= Button::JUMP;
                    }
                    frame(buttons);
                    if (K::inAir) left = true;
                    if (left && !K::inAir) break;  // landed
                    if (!left && f > 240) break;     // a ledge that is the floor: no fall
                }
                EXPECT_EQ(cStageState::changeRequested, 0) << "an exit fired " << f << " frames on, at " << K::x
                                                          << "," << K::y;
                if (jump) {
                    EXPECT_TRUE(jumped || !left);
                }
            }
        }
    }
}

TEST_F(StandinLayout, TheTradersStandOnPlainGround) {
    load(1, 2);
    struct Trader {
        const char* who;
        uint8_t shown;
        float x, floorLine;
    };
    const Trader traders[] = {{"the first trader", cVimmel::shown, cVimmel::x, cVimmel::y + cVimmel::halfHeight},
                              {"the second trader", cVexa::shown, cVexa::x, cVexa::y + cVexa::halfHeight}};
    for (const Trader& t : traders) {
        SCOPED_TRACE(t.who);
        ASSERT_EQ(t.shown, 1);
        int under = 0;
        for (const cMapHitObjectBase* tile : cObjectManager::mapHitObjects) {
            if (tile->top != t.floorLine || tile->right <= t.x - 40.0f || tile->left >= t.x + 40.0f) continue;
            ++under;
            EXPECT_TRUE(tile->solid) << "at " << tile->x;
            EXPECT_EQ(tile->icy, 0) << "at " << tile->x;
        }
        EXPECT_GE(under, 2) << "a floor under the whole talk zone";
    }
}
