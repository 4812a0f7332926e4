// The whole game in one run of the real main loop on the stand-in set, headless, in story order:
// the title, a new game in the file select's first slot, the opening (its talk by CHANGEF),
// world 1 by the keys of world_one_replay.txt (nothing placed) to the doll boss and the world
// select; world 2 and the rabbit's refused bargain; world 3, the chase and the world's last talk;
// world 4, the raven, the last battle, the shooting stage, the staff roll and the ending, back on
// the title; the slot continued, the UFO collector's rewards, the extra world's start, its tools,
// the oni's fight, her final round and the extra ending, back on the title; the exit's global file.
//
// One long test: each world is a stage of its own (a function below, run under a trace that
// names it), so a failure reads as "stage: world 2 ..." with the checkpoint's own message, and
// the stages after a failed one do not run.
//
// Between worlds the progress travels only through the game's records and the slot file: after
// each world the player saves at the save point on 1_1, goes back to the title through the pause
// menu, continues the slot from the file select (the slot is read from disk) and takes the gate
// on 1_2 to the world select.
//
// Where the run carries the player it says so in a comment ("carried"): between the points of a
// room, beside an exit, a pick-up or a character, and through the raven's and the oni's fights
// (beside what it shoots, facing it, or away from everything harmful), never through a change of
// map. Every change of map is the real warp, door, gate or event; every talk is advanced by held
// keys; every tool is taken from its pick-up; every boss is beaten by her own rules with the
// player's shots, tools and contacts. The run never writes a boss's, an object's or the save's
// fields. With MOSSCART_RUN_TRACE set it prints the steps that it finds by trying.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "frame/scene_state.h"
#include "screens/title_screen.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_loader.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "story/rabbit_boss.h"
#include "story/tengu_chase.h"
#include "story/oni_boss.h"
#include "stage/player_bullet.h"
#include "story/raven_boss.h"
#include "story/shooter_boss.h"
#include "objects/enemy_base.h"
#include "kit/angle.h"
#include "stage/enemy_bullet_base.h"
#include "story/event_base.h"
#include "story/vexa.h"
#include "story/warp_table.h"
#include "support/game_run.h"
#include "support/raven_fight.h"
#include "support/world_exits.h"

namespace {

// ---- the replay of world 1 ------------------------------------------------------------------

struct Held {
    uint16_t buttons;
    int frames;
};

// world_one_replay.txt: "KEYS FRAMES" steps split by '/', '#' comments, KEYS "-" or names joined
// by '+'. An unreadable step fails the run.
std::vector<Held> readReplay(const std::string& path) {
    static const std::map<std::string, uint16_t> names = {
        {"UP", Button::UP},         {"DOWN", Button::DOWN},       {"LEFT", Button::LEFT},
        {"RIGHT", Button::RIGHT},   {"ITEM", Button::ITEM},       {"JUMP", Button::JUMP},
        {"DASH", Button::DASH},     {"IWINDOW", Button::IWINDOW}, {"CHANGEF", Button::CHANGEF},
        {"CHANGEB", Button::CHANGEB}, {"MENU", Button::MENU},
    };
    std::vector<Held> out;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "the world 1 route " << path;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '/');) {
            std::istringstream fields(part);
            std::string keys;
            int n = 0;
            if (!(fields >> keys)) continue;
            EXPECT_TRUE(static_cast<bool>(fields >> n)) << "a route step is KEYS FRAMES: " << part;
            uint16_t buttons = 0;
            if (keys != "-") {
                std::istringstream each(keys);
                for (std::string name; std::getline(each, name, '+');) {
                    auto it = names.find(name);
                    EXPECT_NE(it, names.end()) << "no button " << name;
                    if (it != names.end()) buttons |= it->second;
                }
            }
            out.push_back({buttons, n});
        }
    }
    return out;
}

// The exits that lead to maps of the same world.
std::vector<Hop> sameWorld(std::vector<Hop> exits, int world) {
    std::erase_if(exits, [world](const Hop& h) { return h.row->world != world; });
    return exits;
}

// The slot file's lines as the game wrote them.
std::vector<std::string> slotLines(int slot) {
    std::ifstream in("./save/save0" + std::to_string(slot) + ".dat");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class WholeGameRun : public GameRun {
protected:
    // With MOSSCART_RUN_TRACE set, the run prints its steps where a route is found by trying.
    const bool trace = std::getenv("MOSSCART_RUN_TRACE") != nullptr;

    void SetUp() override {
        GameRun::SetUp();
        cWorldSelectScreen::transitionActive = false;
    }
    void TearDown() override {
        cWorldSelectScreen::transitionActive = false;
        GameRun::TearDown();
    }

    // Frames until `done` holds, at most `limit`; the keys held throughout.
    template <typename F>
    bool until(F done, int limit, uint16_t keys = 0) {
        for (int i = 0; i < limit && !done(); ++i) frame(keys);
        return done();
    }

    void waitForMap(int world, int map, uint16_t keys = 0) {
        until([&] { return cStageState::changeRequested == 0 && cStageState::world == world && cStageState::map == map; },
              120, keys);
        ASSERT_EQ(cStageState::changeRequested, 0) << "the map change ends";
        ASSERT_EQ(cStageState::world, world) << "arrived in world " << world;
        ASSERT_EQ(cStageState::map, map) << "arrived on map " << world << "_" << map;
    }


    // One exit of the current map through the loop, the player carried beside it first (UP at
    // a door, walking right into a band or a gap); the arrival checked against the row.
    void take(const Hop& hop) {
        const std::string where = std::to_string(cStageState::world) + "_" + std::to_string(hop.from);
        SCOPED_TRACE("exit " + std::to_string(hop.code) + " row " + std::to_string(hop.id) + " on " + where);
        ASSERT_EQ(cStageState::map, hop.from);
        cEventObjectBase* e = findExit(hop);
        ASSERT_NE(e, nullptr) << "the exit is on its map";
        uint16_t held = 0;
        if (hop.code == 501) {
            putPlayer(e->x, e->boxBottom);  // carried to the door
            frames(3);
            ASSERT_EQ(cStageState::changeRequested, 0);
            frame(Button::UP);
        } else {
            const float floorTop = hop.code == 502 ? e->boxBottom : e->boxTop - 40.0f;
            putPlayer(e->x - 70.0f, floorTop);  // carried beside the band or the gap
            frames(2);
            ASSERT_EQ(cStageState::changeRequested, 0);
            held = Button::RIGHT;
            until([] { return cStageState::changeRequested != 0; }, 120, held);
        }
        ASSERT_EQ(cStageState::changeRequested, 1) << "the exit fires";
        waitForMap(hop.row->world, hop.row->map, held);
        EXPECT_EQ(cKobbel::x, hop.row->startX) << "the row's start point";
        EXPECT_EQ(cKobbel::y, hop.row->startY);
        frames(20);
    }

    // The shortest way by exits from the current map to `goal`, each exit taken.
    void travelTo(int goal) {
        const int world = cStageState::world;
        const std::vector<Hop> path = pathThroughExits(sameWorld(exitsOfWorld(world), world), cStageState::map, goal);
        ASSERT_TRUE(!path.empty() || cStageState::map == goal) << "a way by exits to " << world << "_" << goal;
        for (const Hop& h : path) {
            take(h);
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(cStageState::map, goal);
    }

    // The way to `goal` that ends by an exit whose arrival `pick` accepts.
    template <typename P>
    void travelToArrival(int goal, P pick) {
        const Hop* last = nullptr;
        const std::vector<Hop> exits = sameWorld(exitsOfWorld(cStageState::world), cStageState::world);
        for (const Hop& h : exits)
            if (!last && h.row->map == goal && h.from != goal && pick(*h.row)) last = &h;
        ASSERT_NE(last, nullptr) << "an exit that arrives where the run wants on map " << goal;
        travelTo(last->from);
        if (HasFatalFailure()) return;
        take(*last);
    }

    // On the world select: the cursor moved to `world` with LEFT and RIGHT, then ITEM.
    void chooseWorld(int world) {
        ASSERT_TRUE(until([] { return currentScene == 4; }, 200)) << "the world select opens";
        frames(10);
        for (int i = 0; i < 12 && cWorldSelectScreen::cursor != world; ++i) tap(Button::RIGHT);
        ASSERT_EQ(cWorldSelectScreen::cursor, world) << "world " << world << " is open on the world select";
        tap(Button::ITEM);
        ASSERT_EQ(currentScene, 6);
        waitForMap(world, 1);
        EXPECT_EQ(cKobbel::x, cWorldSelectScreen::kStarts[world].x) << "the world's start";
        frames(30);
    }

    // The pause menu's last row and its confirmation: back on the title.
    void toTitleByPauseMenu() {
        frames(5);
        tap(Button::MENU);
        ASSERT_EQ(cGameScene::pauseOpen, 1) << "the pause menu opens";
        frames(12);
        tap(Button::DOWN);
        tap(Button::DOWN);
        ASSERT_EQ(cGameScene::pauseRow, 2);
        tap(Button::ITEM);
        ASSERT_EQ(cGameScene::confirmOpen, 1);
        frames(5);
        tap(Button::UP);
        tap(Button::ITEM);
        ASSERT_EQ(currentScene, 0) << "back on the title";
        frames(20);
    }

    // From the title: the file select and the first slot's saved game, read from its file.
    void continueSlot() {
        ASSERT_EQ(currentScene, 0);
        frames(60);
        tap(Button::ITEM);
        frames(25);
        frame(Button::ITEM);
        ASSERT_EQ(currentScene, 6) << "the saved game goes on";
        EXPECT_EQ(cSaveData::slot, 0);
        frames(30);
    }

    // World 1's first map by the world select, the save point by the start (the player carried
    // onto its floor line), the title, the slot continued from the file, the gate on 1_2.
    void saveReloadAndGate(int progress) {
        SCOPED_TRACE("saving on 1_1 and continuing the slot");
        chooseWorld(1);
        if (HasFatalFailure()) return;
        const int saves = cSaveData::saveCount;
        putPlayer(320.0f, 1320.0f);  // carried to the save point
        frames(20);
        tap(Button::UP);
        ASSERT_EQ(cSaveData::saveCount, saves + 1) << "saved at the save point";
        const std::vector<std::string> lines = slotLines(0);
        ASSERT_GE(lines.size(), 7u) << "the slot file";
        EXPECT_EQ(lines[0], std::to_string(saves + 1)) << "the slot file's save count";
        EXPECT_EQ(lines[5], "1 1") << "the slot file's world and map";
        EXPECT_EQ(lines[6], std::to_string(progress)) << "the slot file's story progress";
        toTitleByPauseMenu();
        if (HasFatalFailure()) return;
        continueSlot();
        if (HasFatalFailure()) return;
        EXPECT_EQ(cStageState::world, 1);
        EXPECT_EQ(cStageState::map, 1);
        EXPECT_EQ(cSaveData::storyProgress, progress) << "story progress read back from the slot";
        travelTo(2);
        if (HasFatalFailure()) return;
        cEventObjectBase* gate = nullptr;
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == 751) gate = e;
        ASSERT_NE(gate, nullptr) << "the gate to the world select on 1_2";
        putPlayer(gate->x, gate->boxBottom);  // carried to the gate
        frames(5);
        tap(Button::UP);
        ASSERT_TRUE(cWorldSelectScreen::transitionActive) << "the gate opens the world select";
        ASSERT_TRUE(until([] { return currentScene == 4; }, 200)) << "the world select";
    }

    // ---- the stages ----

    void worldOne() {
        const std::vector<Held> route = readReplay(MOSSCART_SOURCE_DIR "/tests/story/world_one_replay.txt");
        ASSERT_FALSE(route.empty());
        startGame(0);  // the title, the file select, the first slot's new game, the greeting by CHANGEF
        ASSERT_EQ(cSaveData::slot, 0);
        ASSERT_EQ(cStageState::world, 1) << "a new game starts on 1_1";
        ASSERT_EQ(cStageState::map, 1);
        ASSERT_EQ(cSaveData::storyProgress, 0);
        ASSERT_EQ(cSaveData::eventFlags[3], 1) << "the opening greeting was seen";
        for (const Held& h : route)
            for (int i = 0; i < h.frames; ++i) frame(h.buttons);
        ASSERT_EQ(currentScene, 4) << "the route ends on the world select";
        EXPECT_EQ(cSaveData::storyProgress, 1) << "the doll boss beaten";
        EXPECT_EQ(cSaveData::toolOwned[1], 1) << "the stun shot taken";
        EXPECT_EQ(cSaveData::achievements[1], 1) << "the doll boss beaten with no doll hitting her";
        saveReloadAndGate(1);
    }

    // World 2: her room by its exits, her talk by CHANGEF, the bargain refused (the menu's last
    // row), the cut-in, her chase into the pit by her spike, her dropped suit, the stage clear.
    void worldTwo() {
        ASSERT_TRUE(until([] { return currentScene == 4; }, 200));
        chooseWorld(2);
        if (HasFatalFailure()) return;
        // In from the right, where no pit and no exit lies between the player and her.
        travelToArrival(12, [](const WarpRow& row) { return row.startX >= 3400.0f; });
        if (HasFatalFailure()) return;
        ASSERT_EQ(cGameScene::bossActive, 1) << "the rabbit's room holds her";
        auto* boss = dynamic_cast<Boss02*>(currentBoss);
        ASSERT_NE(boss, nullptr) << "the rabbit boss";
        // Right along her floor, jumping the two pits of spike blocks on the way.
        const float pits[] = {1800.0f, 3240.0f};
        int jumpFrames = 0;
        for (int i = 0; i < 900 && cGameScene::eventMode == 0; ++i) {
            uint16_t keys = Button::RIGHT;
            for (float p : pits)
                if (cKobbel::inAir == 0 && cKobbel::x > p - 60.0f && cKobbel::x < p - 20.0f) jumpFrames = 20;
            if (jumpFrames > 0) {
                keys |= Button::JUMP;
                --jumpFrames;
            }
            frame(keys);
        }
        ASSERT_TRUE(until([] { return cGameScene::eventMode != 0; }, 10, Button::RIGHT))
            << "her walk-in starts; the player at " << cKobbel::x << "," << cKobbel::y;
        frames(2);
        ASSERT_TRUE(until([&] { return boss->pose != Boss02::kWalkIn; }, 300, Button::CHANGEF));
        ASSERT_EQ(boss->pose, Boss02::kMenu) << "the bargain menu";
        frames(2);
        tap(Button::UP);  // the first row wraps to the last
        tap(Button::ITEM);
        ASSERT_EQ(boss->bargain, Boss02::kRefused) << "the bargain refused";
        ASSERT_TRUE(until([&] { return boss->pose != Boss02::kAnswer; }, 100, Button::CHANGEF));
        ASSERT_EQ(boss->state, Boss02::kCutIn);
        ASSERT_TRUE(until([&] { return boss->state != Boss02::kCutIn; }, 300));
        ASSERT_EQ(boss->state, Boss02::kChase) << "the fight";
        // The player runs left from her, jumps the pit and waits beyond it: she falls onto her spike.
        constexpr float kPitRight = 3320.0f, kStopX = 3100.0f;
        int running = 0;
        while (boss->state != Boss02::kDown && running++ < 1500) {
            uint16_t keys = cKobbel::x > kStopX ? Button::LEFT : 0;
            if (cKobbel::x > kPitRight + 10.0f && cKobbel::x < kPitRight + 60.0f) keys |= Button::JUMP;
            frame(keys);
        }
        ASSERT_EQ(boss->state, Boss02::kDown) << "she fell on her spike";
        putPlayer(3860.0f, 1400.0f);  // carried to the ledge under the point her suit flies to
        ASSERT_TRUE(until([] { return cGameScene::eventMode == 2; }, 400)) << "the suit reached the player";
        EXPECT_EQ(cSaveData::toolOwned[4], 1) << "the statue suit owned";
        frames(10);
        tap(Button::ITEM);
        ASSERT_TRUE(until([&] { return boss->pose != Boss02::kRabbits; }, 100, Button::CHANGEF));
        ASSERT_TRUE(until([] { return cWorldSelectScreen::transitionActive; }, 100)) << "the stage clears";
        EXPECT_EQ(cSaveData::storyProgress, 2) << "story progress after world 2";
        EXPECT_EQ(cSaveData::achievements[2], 0) << "her achievement is for offering what is not there";
        saveReloadAndGate(2);
    }

    static float rowTop(int row) { return 40.0f * static_cast<float>(row - 1); }

    // A jump held `hold` frames with `dir` held throughout, until the player stands again; the
    // top it landed on.
    float jump(uint16_t dir, int hold) {
        for (int i = 0; i < hold; ++i) frame(static_cast<uint16_t>(dir | Button::JUMP));
        for (int i = 0; i < 120 && cKobbel::inAir == 1; ++i) frame(dir);
        frame(0);
        return cKobbel::hitBottom;
    }

    // A jump toward the middle of the chase map's ledge of `row` (the left ledges on rows
    // 116, 112, ..., the right ones between), steering in the air, until the player stands.
    void jumpToLedge(int row) {
        const float targetX = row % 4 == 0 ? 160.0f : 320.0f;
        const auto steer = [&] {
            const float dx = targetX - cKobbel::x;
            return dx > 10.0f ? Button::RIGHT : dx < -10.0f ? Button::LEFT : 0;
        };
        for (int i = 0; i < 14; ++i) frame(static_cast<uint16_t>(steer() | Button::JUMP));
        for (int i = 0; i < 200 && cKobbel::inAir == 1; ++i) frame(steer());
        frame(0);
    }

    // A chase's wait and talk (CHANGEF held) up to its first frame of chasing.
    void throughTheChaseTalk(Boss03* chase) {
        ASSERT_TRUE(until([&] { return chase->phase != Boss03::kWaitPhase; }, 100));
        ASSERT_TRUE(until([&] { return chase->phase != Boss03::kTalkPhase; }, 120, Button::CHANGEF));
        ASSERT_EQ(chase->phase, Boss03::kChasePhase) << "the chase starts after their talk";
        frame(0);
    }

    // World 3: into the chase map by its gap, the talk, the climb up every ledge to the map's
    // top (the chase's achievement), and on through the strip along its top edge to 3_15, where
    // the world's last talk ends the world.
    void worldThree() {
        ASSERT_TRUE(until([] { return currentScene == 4; }, 200));
        chooseWorld(3);
        if (HasFatalFailure()) return;
        travelToArrival(14, [](const WarpRow&) { return true; });
        if (HasFatalFailure()) return;
        EXPECT_EQ(cCameraState::panMode, 1) << "the view climbs on its own";
        auto* chase = dynamic_cast<Boss03*>(currentBoss);
        ASSERT_NE(chase, nullptr) << "the two tengu on the chase map";
        throughTheChaseTalk(chase);
        if (HasFatalFailure()) return;
        // Up the ledges, left and right in turn, two rows at a time; a jump that a gust pushed
        // short is jumped again from where the player stands.
        ASSERT_EQ(cKobbel::hitBottom, rowTop(118)) << "the player stands on the chase's floor";
        int jumps = 0;
        const auto nearTheTop = [&] { return cKobbel::inAir == 0 && cKobbel::hitBottom <= rowTop(4); };
        const auto leaving = [] { return cStageState::changeRequested != 0 || cStageState::map != 14; };
        while (!nearTheTop() && chase->fellOff == 0 && !leaving() && jumps++ < 200) {
            const int standing = static_cast<int>(std::lround(cKobbel::hitBottom / 40.0f)) + 1;
            const int next = standing % 2 == 0 ? standing - 2 : standing - 1;
            jumpToLedge(std::max(next, 2));
            if (trace)
                std::printf("jump %d: from row %d to %d, now at %.1f,%.1f on %.2f air %d life %d\n", jumps, standing,
                            next, cKobbel::x, cKobbel::y, cKobbel::hitBottom, cKobbel::inAir, cKobbel::life);
        }
        ASSERT_EQ(chase->fellOff, 0) << "the player kept up with the view; " << jumps << " jumps";

        // Near the top a jump reaches the strip along the map's top edge (the last jump up may
        // already have), which leads on to the world's last map. (The fall that starts the
        // chase again is played in the chase's own run.)
        for (int i = 0; i < 12 && !leaving(); ++i) frame(static_cast<uint16_t>(Button::RIGHT | Button::JUMP));
        until(leaving, 60, Button::RIGHT);
        ASSERT_TRUE(leaving()) << "the strip along the chase map's top edge";
        EXPECT_EQ(cSaveData::achievements[3], 1) << "the chase's top reached without the statue form";
        waitForMap(3, 15);
        if (HasFatalFailure()) return;
        EXPECT_EQ(cGameScene::bossActive, 0) << "the chase ends with its map";

        // 3_15: the world's last talk by the arrival, skipped with CHANGEF, and off to the world
        // select.
        ASSERT_TRUE(until([] { return cGameScene::eventMode == 1; }, 200)) << "the talk after the chase";
        ASSERT_TRUE(until([] { return cWorldSelectScreen::transitionActive; }, 300, Button::CHANGEF))
            << "the talk ends and the world select's fade starts";
        EXPECT_EQ(cSaveData::storyProgress, 3) << "story progress after world 3";
        saveReloadAndGate(3);
    }

    // The tool in hand changed with CHANGEF until it is `tool`.
    void selectTool(int tool) {
        for (int i = 0; i < 24 && cKobbel::currentTool != tool; ++i) {
            tap(Button::CHANGEF);
            frame(0);
        }
        ASSERT_EQ(cKobbel::currentTool, tool) << "tool " << tool << " in hand";
    }

    // ---- world 4: the raven's fight is carried (her room is tall and she flies): each frame the
    // player is put beside her, facing her, while she hovers or winds up, and else at the place
    // furthest from her and from everything harmful, above the lava. ----

    static void place(float x, float y) { RavenFight::place(x, y); }
    static void dodge(const Boss04& b) { RavenFight::dodge(b); }
    // Beside her toward the room's middle when that is safe; the key that faces her, or none.
    static bool besideHer(const Boss04& b, uint16_t* facing) {
        const bool hovering = b.state == Boss04::kHover;
        const bool windingUp = b.state != Boss04::kCharge && b.timer < 85;
        if (!hovering && !windingUp) return false;
        const float side = b.x < currentMap->width / 2.0f ? 1.0f : -1.0f;
        const float x = b.x + side * 60.0f, y = b.y;
        if (x < 80.0f || x > currentMap->width - 120.0f || y < 150.0f) return false;
        if (b.phase >= Boss04::kRound2 && y > b.lavaY + 360.0f) return false;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->harmful == 1 && std::hypot(x - o->x, y - o->y) < 260.0f) return false;
        place(x, y);
        *facing = side > 0.0f ? Button::LEFT : Button::RIGHT;
        return true;
    }

    // World 4: the raven's room by its exits, her talk by CHANGEF, her three rounds won with the
    // stun shot, her berserk and flight; up the strip at the room's top to the last battle, the
    // witch's talk and her carry up to the shooting stage; its four rounds won with shots, the
    // staff roll's plates shot, the ending map, its saving event and the ending, back on the title.
    void worldFour() {
        ASSERT_TRUE(until([] { return currentScene == 4; }, 200));
        EXPECT_EQ(cSaveData::toolOwned[1], 1) << "the stun shot, from its pick-up on 1_1";
        EXPECT_EQ(cSaveData::toolOwned[2], 1) << "the bomb, from its pick-up in the doll boss's room";
        EXPECT_EQ(cSaveData::toolOwned[4], 1) << "the statue suit, the rabbit's";
        chooseWorld(4);
        if (HasFatalFailure()) return;
        travelTo(10);
        if (HasFatalFailure()) return;
        auto* b = dynamic_cast<Boss04*>(currentBoss);
        ASSERT_NE(b, nullptr) << "the raven in her room";
        ASSERT_TRUE(until([&] { return b->phase != Boss04::kWaiting; }, 300)) << "her talk starts as the player lands";
        ASSERT_TRUE(until([&] { return b->phase != Boss04::kTalk; }, 300, Button::CHANGEF));
        ASSERT_EQ(b->phase, Boss04::kRound1) << "her first round";
        selectTool(1);
        if (HasFatalFailure()) return;
        bool fired = false;
        int f = 0;
        for (; f < 40000 && b->phase < Boss04::kBerserk && cGameScene::gameOver == 0; ++f) {
            const bool fighting = b->phase == Boss04::kRound1 || b->phase == Boss04::kRound2 || b->phase == Boss04::kRound3;
            uint16_t facing = 0, keys = 0;
            if (fighting && besideHer(*b, &facing)) {
                const bool facesHer = (cKobbel::pose & 1) == (facing == Button::LEFT ? 1 : 0);
                if (!facesHer) keys = facing;
                else if (cKobbel::toolBusy == 0 && !fired && cKobbel::energy >= 5.0f) keys = Button::ITEM;
            } else {
                dodge(*b);
            }
            fired = keys == Button::ITEM;
            frame(keys);
        }
        ASSERT_EQ(cGameScene::gameOver, 0) << "the player survived her rounds";
        ASSERT_EQ(b->phase, Boss04::kBerserk) << "her three rounds won by stun shots in " << f << " frames; hp "
                                              << b->hitPoints << " phase " << b->phase;
        for (int i = 0; i < 330; ++i) {
            dodge(*b);
            frame(0);
        }
        EXPECT_EQ(b->phase, Boss04::kFlyingOff) << "she flies off";
        const bool noHit = b->bonusKept == 1;
        if (trace) std::printf("the raven's fight without a hit: %d\n", noHit ? 1 : 0);
        // From the highest ledge (its top at 80) a jump into the strip along the room's top.
        place(880.0f, 50.0f);  // carried up the climbed room to its highest ledge
        frames(3);
        ASSERT_TRUE(until([] { return cStageState::map != 10; }, 120, Button::JUMP));
        waitForMap(4, 18);
        if (HasFatalFailure()) return;
        frames(30);
        // The last battle: the witch's talk, skipped, and her carry up to the shooting stage.
        ASSERT_TRUE(until([] { return cGameScene::eventMode != 0; }, 400, Button::RIGHT)) << "the witch's talk";
        EXPECT_EQ(cSaveData::achievements[4], noHit ? 1 : 0) << "the last battle's achievement, for a fight without a hit";
        ASSERT_TRUE(until([] { return cStageState::map != 18; }, 900, Button::CHANGEF)) << "carried up by the witch";
        waitForMap(4, 19);
        if (HasFatalFailure()) return;
        frames(2);
        ASSERT_EQ(cGameScene::shooterMode, 1) << "the shooting stage";
        auto* stg = dynamic_cast<Boss04STG*>(currentBoss);
        ASSERT_NE(stg, nullptr) << "the shooting stage's boss";
        shootingStage(stg);
        if (HasFatalFailure()) return;
        theEnding();
    }


    // One frame of the shooting stage: of the seventeen ways to steer (ITEM held), the one whose next
    // dozen frames keep furthest from her bullets and from everything harmful, leaning toward
    // (tx, ty) where nothing is near.
    void dodgeToward(float tx, float ty) {
        struct Way {
            uint16_t keys;
            float dx, dy;
        };
        // At full speed (5 px a frame) and slowed by JUMP (2 px a frame).
        std::vector<Way> ways{{0, 0, 0}};
        for (const float v : {5.0f, 2.0f}) {
            const uint16_t slow = v < 5.0f ? Button::JUMP : 0;
            for (const Way& w : {Way{Button::LEFT, -v, 0}, Way{Button::RIGHT, v, 0}, Way{Button::UP, 0, -v},
                                 Way{Button::DOWN, 0, v}, Way{Button::LEFT | Button::UP, -v, -v},
                                 Way{Button::LEFT | Button::DOWN, -v, v}, Way{Button::RIGHT | Button::UP, v, -v},
                                 Way{Button::RIGHT | Button::DOWN, v, v}})
                ways.push_back({static_cast<uint16_t>(w.keys | slow), w.dx, w.dy});
        }
        float best = -1e9f;
        uint16_t keys = 0;
        for (const Way& w : ways) {
            float nearest = 1e9f;
            for (int k = 1; k <= 12; ++k) {
                const float px = std::clamp(cKobbel::x + w.dx * static_cast<float>(k), 10.0f, 630.0f);
                const float py = std::clamp(cKobbel::y + w.dy * static_cast<float>(k), 10.0f, 470.0f);
                for (const cEnemyBulletBase* b : cObjectManager::enemyBullets) {
                    if (!b->active) continue;
                    float bx = b->x, by = b->y, speed = b->speed;
                    int angle = b->angle;
                    for (int i = 0; i < k; ++i) {
                        bx += LunaAngle::Cos(angle) * speed;
                        by += LunaAngle::Sin(angle) * speed;
                        angle = (angle + b->angleStep) & 0xFFFF;
                        speed += b->accel;
                    }
                    nearest = std::min(nearest, std::hypot(px - bx, py - by) - static_cast<float>(b->radius));
                }
                for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
                    // A lava pillar (harmless to touch, its reach 110) strikes its column once.
                    if (o->harmful == 0 && o->contactRadius == 110.0f && o->removed == 0 && o->timer <= 100 &&
                        o->timer + k >= 96 && std::fabs(px - o->x) <= 75.0f)
                        nearest = std::min(nearest, -50.0f);
                    if (o->harmful != 1 || o->removed != 0) continue;
                    // Its motion as seen over the last frame.
                    float ox = o->x, oy = o->y;
                    auto seen = lastSeen_.find(o);
                    if (seen != lastSeen_.end()) {
                        ox += (o->x - seen->second.first) * static_cast<float>(k);
                        oy += (o->y - seen->second.second) * static_cast<float>(k);
                    }
                    nearest = std::min(nearest, std::hypot(px - ox, py - oy) - o->contactRadius);
                }
                if (currentBoss) nearest = std::min(nearest, std::hypot(px - currentBoss->x, py - currentBoss->y) - 60.0f);
            }
            const float ex = cKobbel::x + w.dx * 6.0f, ey = cKobbel::y + w.dy * 6.0f;
            const float score = std::min(nearest, 100.0f) * 10.0f - 0.5f * std::hypot(ex - tx, ey - ty);
            if (score > best) {
                best = score;
                keys = w.keys;
            }
        }
        lastSeen_.clear();
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) lastSeen_[o] = {o->x, o->y};
        frame(static_cast<uint16_t>(keys | Button::ITEM));
    }
    std::map<const void*, std::pair<float, float>> lastSeen_;

    // The four rounds won by flying level with the boss, left of her, firing; then the
    // staff roll, every plate shot (the oldest on screen first).
    void shootingStage(Boss04STG* stg) {
        int n = 0, restarts = 0;
        constexpr float aimX = 200.0f;  // well left of her post at x 560, level with her
        while (stg->phase <= Boss04STG::kLastRound && n++ < 30000) {
            if (cGameScene::gameOver != 0) {
                // A game over in the shooting stage starts it again by ITEM.
                ++restarts;
                if (trace) std::printf("shooting stage lost in phase %d, hp %g\n", stg->phase, stg->hitPoints);
                ASSERT_LT(restarts, 5) << "the shooting stage lost again and again";
                ASSERT_TRUE(until([] { return cGameScene::gameOverTimer >= 60; }, 200));
                tap(Button::ITEM);
                frames(5);
                stg = dynamic_cast<Boss04STG*>(currentBoss);
                ASSERT_NE(stg, nullptr);
                continue;
            }
            // In the last round she stands still and time runs out at frame 1210: from 120 px
            // the shots' spread keeps every shot within her reach for its four frames there, so
            // she falls long before her rings of bombs at 810.
            dodgeToward(stg->phase == Boss04STG::kLastRound ? std::max(20.0f, stg->x - 120.0f) : aimX, stg->y);
        }
        ASSERT_EQ(stg->phase, Boss04STG::kSinking) << "the shooting stage's boss beaten; restarts " << restarts;
        shooterRestarts = restarts;
        n = 0;
        while (cStageState::map == 19 && n++ < 9000) {
            const cEnemyObjectBase* t = nullptr;
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
                if (o->removed || o->x > 700.0f || o->x < -100.0f) continue;
                if (!t || o->x < t->x) t = o;
            }
            if (t) flyToward(t->x - 60.0f, t->y);
            else flyToward(100.0f, 240.0f);
        }
        waitForMap(4, 20);
        if (HasFatalFailure()) return;
        EXPECT_EQ(cSaveData::achievements[5], 1) << "every plate of the staff roll shot";
    }

    // 4_20: the ending event saves as the player lands; the ending plays and DASH at its last
    // picture goes back to the title.
    void theEnding() {
        frames(30);
        EXPECT_EQ(cGameScene::shooterMode, 0);
        EXPECT_EQ(cSaveData::storyProgress, 4) << "story progress after the ending";
        EXPECT_EQ(cSaveData::achievements[0], 1) << "the game cleared";
        const std::vector<std::string> lines = slotLines(0);
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[2], "1985 3970") << "the ending's save puts the player back on 4_17";
        EXPECT_EQ(lines[5], "4 17");
        EXPECT_EQ(lines[6], "4");
        for (int i = 0; i < 4000 && currentScene == 6; ++i) frame(i % 2 ? Button::DASH : 0);
        ASSERT_EQ(currentScene, 0) << "the ending goes back to the title";
        frames(20);
    }

    int shooterRestarts = 0;
    int mostHudLost = 0;             // the HUD's parts the oni's steps took, at most
    bool lostInTheFinal[12] = {};    // the tools her final round's steps took

    // The cleared game continued: the slot the ending saved, the return item it gave back to the
    // world select, world 1 and the collector on 1_2 with the UFOs before her (the one on 1_1
    // first, if the route passed it by), her four rewards, the gate, and the extra world open.
    void theCollector() {
        continueSlot();
        if (HasFatalFailure()) return;
        EXPECT_EQ(cStageState::world, 4) << "the ending's save continues on 4_17";
        EXPECT_EQ(cStageState::map, 17);
        EXPECT_EQ(cSaveData::storyProgress, 4);
        ASSERT_GE(cSaveData::returnItemCount, 1) << "the ending's save gives a return item";
        // The item window: its cursor to the return item (the right column's last row), ITEM.
        tap(Button::IWINDOW);
        ASSERT_EQ(cGameScene::itemWindowOpen, 1) << "the item window";
        for (int i = 0; i < 12 && cGameScene::windowCursor != 9; ++i) tap(cGameScene::windowCursor < 5 ? Button::RIGHT : Button::DOWN);
        ASSERT_EQ(cGameScene::windowCursor, 9);
        tap(Button::ITEM);
        ASSERT_EQ(cKobbel::currentTool, 9) << "the return item in hand";
        frames(3);
        tap(Button::ITEM);
        ASSERT_TRUE(cWorldSelectScreen::transitionActive) << "the return item takes the player to the world select";
        chooseWorld(1);
        if (HasFatalFailure()) return;
        if (cSaveData::ufoTaken[0] == 0) {
            putPlayer(2700.0f, 1320.0f);  // carried along 1_1's floor to below its UFO
            for (int i = 0; i < 60 && cSaveData::ufoTaken[0] == 0; ++i) frame(i < 30 ? Button::RIGHT | Button::JUMP : Button::RIGHT);
            ASSERT_EQ(cSaveData::ufoTaken[0], 1) << "the UFO on 1_1";
        }
        travelTo(2);
        if (HasFatalFailure()) return;
        if (trace)
            for (const cEventObjectBase* e : cObjectManager::events)
                if (e->code == 740) std::printf("ufo %d at %.0f,%.0f done %d\n", e->param, e->x, e->y, e->done);
        putPlayer(2100.0f, 1200.0f);  // carried to the gate, left of the row of UFOs
        until([] { return cKobbel::x >= 2460.0f; }, 200, Button::RIGHT);
        EXPECT_EQ(cKobbel::ufoCount, 15) << "the fifteen UFOs; the player at " << cKobbel::x << "," << cKobbel::y;
        for (int reward = 1; reward <= 4; ++reward) {
            SCOPED_TRACE("the collector's reward " + std::to_string(reward));
            putPlayer(2700.0f, 1200.0f);  // carried to the collector's floor line
            frames(5);
            tap(Button::UP);
            ASSERT_EQ(cGameScene::eventMode, 1) << "her talk starts";
            ASSERT_TRUE(until([] { return cGameScene::eventMode == 0; }, 400, Button::CHANGEF)) << "her talk ends";
            EXPECT_EQ(cVexa::rewardStage, reward);
            frames(10);
        }
        ASSERT_EQ(cVexa::rewardStage, 4) << "her fourth reward opens the extra world";
        cEventObjectBase* gate = nullptr;
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == 751) gate = e;
        ASSERT_NE(gate, nullptr);
        putPlayer(gate->x, gate->boxBottom);  // carried back to the gate
        frames(5);
        tap(Button::UP);
        ASSERT_TRUE(until([] { return currentScene == 4; }, 200)) << "the world select";
    }

    // The extra world: its start event's talk by CHANGEF, the tools taken away, tool 4 left on
    // the ledge above the start and taken there.
    void theExtraStart() {
        chooseWorld(5);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(until([] { return cGameScene::eventMode == 1; }, 200)) << "the extra start's talk";
        ASSERT_TRUE(until([] { return cSaveData::eventFlags[5] == 1; }, 3000, Button::CHANGEF)) << "the extra start ends";
        frames(5);
        for (int t = 0; t < 12; ++t) EXPECT_EQ(cSaveData::extraToolOwned[t], 0) << "extra tool " << t << " taken away";
        cEventObjectBase* statue = nullptr;
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == 705 && e->param == 4) statue = e;
        ASSERT_NE(statue, nullptr) << "tool 4 left behind";
        putPlayer(statue->x, 1800.0f);  // carried up onto the ledge under tool 4, then a jump to it
        frames(5);
        until([] { return cGameScene::eventMode == 2; }, 15, Button::JUMP);
        ASSERT_TRUE(until([] { return cGameScene::eventMode == 2; }, 60))
            << "tool 4's window; it is at " << statue->x << "," << statue->y;
        EXPECT_EQ(cSaveData::extraToolOwned[4], 1) << "the statue taken from its pick-up";
        tap(Button::DASH);
        EXPECT_EQ(cGameScene::eventMode, 0);
        // Off the ledge to the floor and right through the row of the extra tools' pick-ups,
        // each window closed with DASH.
        putPlayer(2660.0f, 2000.0f);  // carried down off the ledge to the floor
        frames(5);
        for (int i = 0; i < 600 && cKobbel::x < 3420.0f; ++i) {
            if (cGameScene::eventMode == 2) {
                frames(5);
                tap(Button::DASH);
            } else {
                frame(Button::RIGHT);
            }
        }
        if (cGameScene::eventMode == 2) {
            frames(5);
            tap(Button::DASH);
        }
        for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_EQ(cSaveData::extraToolOwned[t], 1) << "extra tool " << t;
    }

    Boss05* oni() { return dynamic_cast<Boss05*>(currentBoss); }

    // The oni's arena by the exits; her waiting, glide and talk (CHANGEF held).
    void theOniArrives() {
        travelTo(19);
        if (HasFatalFailure()) return;
        ASSERT_NE(oni(), nullptr) << "the oni in her arena";
        Boss05& b = *oni();
        ASSERT_TRUE(until([&] { return b.phase != Boss05::kWaiting; }, 200)) << "her waiting ends";
        ASSERT_TRUE(until([&] { return b.phase != Boss05::kEntry; }, 600, Button::CHANGEF)) << "her glide and talk";
        ASSERT_EQ(b.phase, Boss05::kRoundOne) << "her first round";
        frame(0);
        EXPECT_EQ(cGameScene::eventMode, 0);
    }

    // The extra ending, moved on by ITEM (each half of the last picture after its 200 draws),
    // back on the title; the records, the slot and the global file as the exit writes it.
    void theExtraEnding() {
        Boss05* b = oni();
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 6000 && currentScene == 6; ++i) frame(i % 2 ? Button::ITEM : 0);
        ASSERT_EQ(currentScene, 0) << "the extra ending goes back to the title";
        frames(3);
        EXPECT_EQ(currentBoss, nullptr) << "her record freed with the stage";
        EXPECT_TRUE(cObjectManager::stageObjects.empty()) << "no stage object left";
        EXPECT_TRUE(cObjectManager::events.empty()) << "no event left";
        for (int t = 0; t < 12; ++t) EXPECT_EQ(cSaveData::extraToolOwned[t], 1) << "extra tool " << t << " given back";
        EXPECT_EQ(cSaveData::storyProgress, 5) << "story progress after the oni";
        EXPECT_EQ(cSaveData::achievements[0], 1) << "game clear: the ending, and again the oni";
        EXPECT_EQ(cSaveData::achievements[1], 1) << "the doll boss, beaten with no doll hitting her";
        EXPECT_EQ(cSaveData::achievements[2], 0) << "the rabbit's is for offering what is not there; the run refused";
        EXPECT_EQ(cSaveData::achievements[3], 1) << "the chase's top reached without the statue form";
        EXPECT_EQ(cSaveData::achievements[4], 1) << "the last battle's: the raven fought without a hit";
        EXPECT_EQ(cSaveData::achievements[5], 1) << "every staff-roll plate shot";
        EXPECT_EQ(cSaveData::achievements[6], 0) << "no save with an energy of 260 or more";
        EXPECT_EQ(cSaveData::achievements[7], 0) << "no thousandth mushroom";
        EXPECT_EQ(cSaveData::achievements[8], 1) << "the oni beaten";
        // The slot as the save after the extra boss writes it: read back from the file.
        const std::vector<std::string> lines = slotLines(0);
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[5], "5 14") << "respawn in the extra world's hub";
        EXPECT_EQ(lines[6], "5") << "the slot's story progress";
        const int returns = cSaveData::returnItemCount, heals = cSaveData::healItemCount;
        cSaveData::loadSlot();
        EXPECT_EQ(cSaveData::storyProgress, 5);
        EXPECT_EQ(cSaveData::returnItemCount, returns) << "the stock given back and saved";
        EXPECT_EQ(cSaveData::healItemCount, heals);
        for (int t = 0; t < 12; ++t) EXPECT_EQ(cSaveData::extraToolOwned[t], 1) << "extra tool " << t << " in the slot";
        // The program's exit writes the global file (the run's teardown does the rest of the exit).
        ASSERT_TRUE(cSaveData::saveGlobal());
        std::ifstream global("./save/globalsave.dat");
        std::vector<std::string> g;
        for (std::string line; std::getline(global, line);) g.push_back(line);
        ASSERT_GE(g.size(), 14u) << "the global file";
        EXPECT_EQ(g[4], "1") << "the global file: game clear";
        EXPECT_EQ(g[5], "1") << "the global file: the doll boss";
        EXPECT_EQ(g[6], "0") << "the global file: the rabbit's";
        EXPECT_EQ(g[7], "1") << "the global file: the chase";
        EXPECT_EQ(g[8], "1") << "the global file: the last battle";
        EXPECT_EQ(g[9], "1") << "the global file: the staff roll";
        EXPECT_EQ(g[12], "1") << "the global file: extra clear";
    }

    // A place `d` px beside (tx, ty), on the side where nothing harmful is nearest; false when
    // both sides have something harmful within 90 px.
    static bool besideSafely(float tx, float ty, float d, uint16_t* facing, float margin) {
        float best = -1.0f, bx = 0.0f;
        for (float side : {-1.0f, 1.0f}) {
            const float x = tx + side * d;
            if (x < 80.0f || x > currentMap->width - 80.0f) continue;
            float nearest = 1e9f;
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
                if (o->harmful == 1 && o->removed == 0) nearest = std::min(nearest, std::hypot(x - o->x, ty - o->y) - o->contactRadius);
            if (nearest > best) {
                best = nearest;
                bx = x;
            }
        }
        if (best < margin) return false;
        place(bx, ty);
        *facing = bx > tx ? Button::LEFT : Button::RIGHT;
        return true;
    }
    static void dodgeIn(float lowest) {
        float bestX = 200.0f, bestY = 200.0f, best = -1.0f;
        for (float y = lowest - 900.0f; y <= lowest; y += 60.0f)
            for (float x = 120.0f; x <= currentMap->width - 120.0f; x += 80.0f) {
                float nearest = 1e9f;
                for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
                    if (o->harmful == 1 && o->removed == 0) nearest = std::min(nearest, std::hypot(x - o->x, y - o->y) - o->contactRadius);
                if (currentBoss) nearest = std::min(nearest, std::hypot(x - currentBoss->x, y - currentBoss->y) - 80.0f);
                if (nearest > best) {
                    best = nearest;
                    bestX = x;
                    bestY = y;
                }
            }
        place(bestX, bestY);
    }

    // Her fight, carried as the raven's is: the player put beside what it shoots (her, or in
    // her first round's float the mini onis), facing it, firing the stun shot; away from
    // everything harmful otherwise; at each cake of the collecting game in turn. Returns the
    // furthest phase reached.
    int fightTheOni() {
        Boss05& b = *oni();
        selectTool(1);
        if (HasFatalFailure()) return b.phase;
        bool fired = false;
        int furthest = b.phase, lastPhase = -1, lastState = -1, lastLife = -1;
        for (int f = 0; f < 30000 && b.phase < Boss05::kEndingWhiteOut && cGameScene::gameOver == 0; ++f) {
            furthest = std::max(furthest, b.phase);
            mostHudLost = std::max(mostHudLost, static_cast<int>(cGameScene::bossPhase));
            if (b.phase == Boss05::kFinalRound)
                for (int t : {1, 2, 3, 5, 6, 7, 9}) lostInTheFinal[t] = lostInTheFinal[t] || cSaveData::extraToolOwned[t] == 0;
            if (trace && (b.phase != lastPhase || b.state != lastState || cKobbel::life != lastLife)) {
                std::printf("oni frame %d: phase %d state %d hp %g life %d player %.0f,%.0f her %.0f,%.0f\n", f, b.phase,
                            b.state, b.hitPoints, cKobbel::life, cKobbel::x, cKobbel::y, b.x, b.y);
                lastPhase = b.phase;
                lastState = b.state;
                lastLife = cKobbel::life;
            }
            if (cGameScene::talkActive == 1) {
                frame(Button::CHANGEF);
                continue;
            }
            uint16_t keys = 0, facing = 0;
            float tx = b.x, ty = b.y;
            bool shoot = true;
            if (b.phase == Boss05::kRoundOne && b.state == 1) {
                const cEnemyObjectBase* mini = nullptr;
                for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
                    if (o->kind == 106 && o->state != 5 && o->removed == 0 &&
                        (!mini || std::hypot(o->x - cKobbel::x, o->y - cKobbel::y) < std::hypot(mini->x - cKobbel::x, mini->y - cKobbel::y)))
                        mini = o;
                if (mini) {
                    tx = mini->x;
                    ty = mini->y;
                } else {
                    shoot = false;
                }
            }
            if (b.phase == Boss05::kFinalRound && b.state == 0) {
                // She moves to the arena's middle: the player waits on the floor.
                if (cKobbel::hitBottom != 3600.0f) putPlayer(1400.0f, 3600.0f);  // carried down to the floor
                frame(0);
                continue;
            }
            // The statue's touch in her second final round, and in her last once the stun shot
            // is taken (the drill works only with the first worlds' drill, which the stand-in
            // set never gives).
            const bool touchRound = b.state == 3 || (b.state == 9 && cSaveData::extraToolOwned[1] == 0);
            if (b.phase == Boss05::kFinalRound && touchRound) {
                // Her second final round: the statue's touch. The statue taken 100 px above her,
                // out of her reach (once no hit's stagger refuses a tool), then the player in
                // its form carried onto her.
                if (cKobbel::statueForm == 1) {
                    place(b.x, b.y - 20.0f);  // carried onto her in the statue's form
                    frame(0);
                    continue;
                }
                if (cKobbel::currentTool != 4) {
                    tap(Button::CHANGEF);
                    continue;
                }
                bool clear = true;  // in her last round, none of her bullets near the place over her
                for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
                    if (b.state == 9 && o->harmful == 1 && o->removed == 0 && std::hypot(o->x - b.x, o->y - (b.y - 20.0f)) < o->contactRadius + 30.0f)
                        clear = false;
                const bool staggered = cKobbel::pose >= 16;
                const bool ready = cKobbel::energy >= 50.0f && cKobbel::toolBusy == 0 && cKobbel::invincible == 0 &&
                                   !staggered && clear && (b.state == 9 || cKobbel::inAir == 0);
                if (!ready) {
                    // Waiting for the energy and for a hit's stagger to end: on the floor, or in
                    // her last round (only the one-way ledge under the arrival is left) on the
                    // ledge while staggered and else at the place furthest from everything harmful.
                    if (b.state == 9 && !staggered) {
                        dodgeIn(3450.0f);
                    } else {
                        const float waitTop = b.state == 9 ? 3480.0f : 3600.0f;
                        if (cKobbel::hitBottom != waitTop) putPlayer(b.state == 9 ? 1640.0f : 900.0f, waitTop);
                    }
                    frame(0);
                    continue;
                }
                place(b.x, b.y - 20.0f);  // carried onto her, taking the statue's form there
                frame(Button::ITEM);
                continue;
            }
            if (cKobbel::statueForm == 1 && !(b.phase == Boss05::kFinalRound && touchRound)) {
                // Out of the statue's form again by ITEM, away from her.
                place(b.x + 200.0f, b.y);  // carried off her
                tap(Button::ITEM);
                continue;
            }
            if (b.phase == Boss05::kFinalRound && cKobbel::currentTool != 1 && cKobbel::statueForm == 0 && !touchRound) {
                tap(Button::CHANGEF);
                continue;
            }
            // Her arm in her second round takes a player level with her: out of its reach then.
            if (b.phase == Boss05::kRoundTwo && b.state == 2) shoot = false;
            if (b.phase == Boss05::kCollecting) {
                shoot = false;
                const cEventObjectBase* cake = nullptr;
                for (const cEventObjectBase* e : cObjectManager::events)
                    if (e->code == 761 && e->done == 0) cake = e;
                if (cake && b.state >= 3) {
                    place(cake->x, cake->y);  // carried to the cake
                    frame(0);
                    continue;
                }
            }
            if (shoot && besideSafely(tx, ty, 110.0f, &facing, b.phase == Boss05::kFinalRound ? 100.0f : 60.0f)) {
                const bool facesIt = (cKobbel::pose & 1) == (facing == Button::LEFT ? 1 : 0);
                if (!facesIt) keys = facing;
                else if (cKobbel::toolBusy == 0 && !fired && cKobbel::energy >= 5.0f) keys = Button::ITEM;
            } else {
                dodgeIn(3560.0f);
            }
            fired = keys == Button::ITEM;
            frame(keys);
        }
        if (trace) std::printf("oni: phase %d state %d hp %g life %d game over %d\n", b.phase, b.state, b.hitPoints, cKobbel::life, cGameScene::gameOver);
        return std::max(furthest, b.phase);
    }
};

}  // namespace

TEST_F(WholeGameRun, FromTheTitleToTheExtraEnding) {
    {
        SCOPED_TRACE("stage: world 1");
        worldOne();
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("stage: world 2");
        worldTwo();
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("stage: world 3");
        worldThree();
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("stage: world 4, the shooting stage and the ending");
        worldFour();
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("stage: the collector and the extra start");
        theCollector();
        if (HasFatalFailure()) return;
        theExtraStart();
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("stage: the extra world and the oni");
        theOniArrives();
        if (HasFatalFailure()) return;
        const int reached = fightTheOni();
        ASSERT_EQ(cGameScene::gameOver, 0) << "the player lived through her fight";
        ASSERT_GE(reached, Boss05::kEndingWhiteOut) << "her fight won";
        EXPECT_EQ(mostHudLost, 4) << "her four steps took the HUD's parts one by one";
        for (int t : {1, 2, 3, 5, 6, 7, 9}) EXPECT_TRUE(lostInTheFinal[t]) << "extra tool " << t << " taken by a step";
    }
    {
        SCOPED_TRACE("stage: the extra ending and the exit");
        theExtraEnding();
        if (HasFatalFailure()) return;
    }
}
