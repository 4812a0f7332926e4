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
#include "screens/world_select_screen.h"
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
    {4, 19, "the last battle on 4_18 carries the player up to the shooting stage"},
    {4, 20, "the raven's defeat at the end of the shooting stage sends the player to the ending"},
    {5, 20, "none: no exit, warp row or event of the game leads there"},
};
const StoryJoin kLeftByStory[] = {
    {4, 19, "the raven's defeat sends the player on to 4_20"},
    {4, 20, "the ending returns to the title"},
    {5, 20, "none (it is never entered)"},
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
            EXPECT_NE(left, storyOut) << "an exit, door or gate leads away, or listed as left by the story";
        }
    }
}

// World 0's last room leads out through its world-select gate: the player, put on the floor
// right of the arrival, walks to it and presses UP there.
TEST_F(StandinLayout, WorldZerosLastRoomLeadsOutThroughItsGate) {
    const WarpRow* in = findWarpRow(kDoorWarps, 44);
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(in->map, mapsInWorld(0));
    cSaveData::storyProgress = 1;  // world 0 is entered from the world select
    enter(0, in->map, in->startX, in->startY);
    const cEventObjectBase* gate = nullptr;
    for (const cEventObjectBase* e : cObjectManager::events)
        if (e->code == kGateCode) gate = e;
    ASSERT_NE(gate, nullptr) << "a world-select gate on world 0's last room";
    ASSERT_GT(gate->x, in->startX);
    cWorldSelectScreen::transitionActive = false;
    int f = 0;
    for (; f < 600 && K::x < gate->x - 10.0f; ++f) frame(Button::RIGHT);
    for (int i = 0; i < 30; ++i) frame(0);
    EXPECT_EQ(K::hitBottom, gate->y + gate->halfHeight) << "on the gate's floor line";
    EXPECT_EQ(cStageState::changeRequested, 0) << "no exit on the way";
    frame(Button::UP);
    EXPECT_TRUE(cWorldSelectScreen::transitionActive);
    cWorldSelectScreen::transitionActive = false;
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

// In world 1 no band or strip lies where a running jump off a ledge, a shelf or a block above
// the floor lands (up to 123 px of rise, then the fall at gravity 0.5 up to 8 px a frame, 2.9 px
// a frame sideways); the steps and walls at the room's two ends, where the exits stand, aside.
TEST_F(StandinLayout, InWorldOneNoJumpOffALedgeLandsInAnExit) {
    const auto reach = [](float drop) {
        const float fall = drop + 123.0f;
        const float frames = 25.0f + (fall < 64.0f ? std::sqrt(4.0f * fall) : 16.0f + (fall - 64.0f) / 8.0f);
        return frames * 2.9f + 15.0f;  // the player's half width
    };
    for (int map = 1; map <= mapsInWorld(1); ++map) {
        SCOPED_TRACE(roomName(1, map));
        load(1, map);
        const float width = currentMap->width, floorTop = currentMap->height - 80.0f;
        struct Box {
            float left, right, top;
            int what;
        };
        std::vector<Box> ledges;
        for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects)
            if ((t->solid || t->platform) && t->top < floorTop && t->top > 40.0f && t->left >= 240.0f &&
                t->right <= width - 360.0f)
                ledges.push_back({t->left, t->right, t->top, t->chip});
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->solid && o->boxTop < floorTop) ledges.push_back({o->boxLeft, o->boxRight, o->boxTop, 1000 + o->kind});
        for (const cEventObjectBase* e : cObjectManager::events) {
            if (e->code != 502 && e->code != 503) continue;
            for (const Box& l : ledges) {
                const float r = reach(floorTop - l.top);
                EXPECT_TRUE(e->boxRight <= l.left - r || e->boxLeft >= l.right + r)
                    << "exit " << e->code << " " << e->param << " at " << e->x << " within " << r << " px of "
                    << (l.what >= 1000 ? "object kind " : "tile ") << l.what % 1000 << " at " << l.left << ".."
                    << l.right << ", top " << l.top;
            }
        }
    }
}

// World 1's rooms, each walked one way from where the player comes in: what a room holds (the
// signs, tools, keys, doors, save points, gates, traders, the enemies, blocks, lifts and small
// items) comes before the first band or gap that leads on. The rock room against the right wall,
// opened on a later visit with the bomb, is aside.
TEST_F(StandinLayout, InWorldOneWhatARoomHoldsComesBeforeTheExitsThatLeadOn) {
    struct Walk {
        int map;
        float fromX;
        bool rightward;
    };
    const Walk walks[] = {{1, 420.0f, true}, {2, 140.0f, true},   {3, 100.0f, true},
                          {4, 2520.0f, false}, {5, 120.0f, true}, {6, 120.0f, true}};
    for (const Walk& w : walks) {
        SCOPED_TRACE(roomName(1, w.map));
        load(1, w.map);
        float firstExit = w.rightward ? 1e9f : -1e9f;
        for (const cEventObjectBase* e : cObjectManager::events)
            if (e->code == 502 || e->code == 503)
                firstExit = w.rightward ? std::min(firstExit, e->boxLeft) : std::max(firstExit, e->boxRight);
        const auto before = [&](float x) { return w.rightward ? x < firstExit : x > firstExit; };
        float rocks = w.rightward ? 1e9f : -1e9f;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == 50) rocks = std::min(rocks, o->x);
        for (const cEventObjectBase* e : cObjectManager::events) {
            if (e->code < 600 || e->code > 761) continue;
            EXPECT_TRUE(before(e->x)) << "event " << e->code << " at " << e->x << ", the first exit at " << firstExit;
        }
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
            if (o->kind == 50 || (w.rightward && o->x > rocks)) continue;
            EXPECT_TRUE(before(o->x)) << "object " << o->kind << " at " << o->x << ", the first exit at " << firstExit;
        }
        if (w.map == 2) {
            EXPECT_TRUE(before(cVimmel::x) && before(cVexa::x)) << "the traders";
        }
    }
}

// A player running along a world 1 floor who jumps late, 45 px before a band's centre, clears it
// (a band reaches only 40 px up for the feet) and lands short of the next one: only a walk into
// a band takes the player on.
TEST_F(StandinLayout, InWorldOneARunningJumpOverABandClearsIt) {
    for (int map = 1; map <= mapsInWorld(1); ++map) {
        load(1, map);
        std::vector<float> bands;
        for (const cEventObjectBase* e : cObjectManager::events)
            if (e->code == 502) bands.push_back(e->x);
        for (float band : bands) {
            SCOPED_TRACE(roomName(1, map) + " band at " + std::to_string(band));
            const float floorTop = currentMap->height - 80.0f;
            enter(1, map, band - 120.0f, floorTop - 30.0f);  // bands stand 200 px apart
            for (int f = 0; f < 5; ++f) frame(0);
            ASSERT_EQ(K::inAir, 0);
            bool jumped = false, landed = false;
            for (int f = 0; f < 200 && cStageState::changeRequested == 0 && !landed; ++f) {
                uint16_t buttons = Button::RIGHT;
                if (!jumped && K::x >= band - 20.0f - 25.0f) jumped = true;  // a late jump
                if (jumped && K::vy <= 0.0f) buttons |= Button::JUMP;  // held while rising
                const bool wasInAir = K::inAir;
                frame(buttons);
                landed = wasInAir && !K::inAir;
            }
            EXPECT_TRUE(jumped && landed);
            EXPECT_EQ(cStageState::changeRequested, 0) << "caught at " << K::x << "," << K::y;
            EXPECT_GT(K::x, band + 20.0f) << "landed beyond it";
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
