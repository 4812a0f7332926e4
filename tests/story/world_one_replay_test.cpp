// World 1 played from a new game to the world select on the stand-in set by keys alone: the
// keys held in each frame come from world_one_replay.txt beside this test, read as a replay
// (nothing places the player or writes the game's fields). On the way the run saves at the save
// point, takes the stun shot, the mushrooms, the item block's mushroom and the key, opens the
// door, goes on to the doll boss's room, takes the bomb during her fight (which beats her) and
// ends on the world select. Each step is checked in the order a player meets it.
//
// With MOSSCART_REPLAY_TRACE set, the run prints where the player is at the end of every line
// of the replay, and with it set to "frames" at the end of every frame (for writing a new route).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "frame/scene_state.h"
#include "objects/enemy_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "support/game_run.h"

namespace {

struct Held {
    uint16_t buttons;
    int frames;
    int line;
};

struct ButtonName {
    const char* name;
    uint16_t bit;
};
constexpr ButtonName kButtonNames[] = {
    {"UP", Button::UP},           {"DOWN", Button::DOWN},       {"LEFT", Button::LEFT},
    {"RIGHT", Button::RIGHT},     {"ITEM", Button::ITEM},       {"JUMP", Button::JUMP},
    {"DASH", Button::DASH},       {"IWINDOW", Button::IWINDOW}, {"CHANGEF", Button::CHANGEF},
    {"CHANGEB", Button::CHANGEB}, {"MENU", Button::MENU},
};

// One "KEYS FRAMES" step: KEYS is "-" (nothing held) or button names joined by '+'.
bool parseStep(const std::string& text, int line, Held* out, std::string* error) {
    std::istringstream fields(text);
    std::string keys, extra;
    int frames = 0;
    if (!(fields >> keys >> frames) || (fields >> extra) || frames <= 0) {
        *error = "line " + std::to_string(line) + ": a step is KEYS FRAMES";
        return false;
    }
    uint16_t buttons = 0;
    if (keys != "-") {
        std::istringstream names(keys);
        for (std::string name; std::getline(names, name, '+');) {
            bool known = false;
            for (const ButtonName& b : kButtonNames)
                if (name == b.name) {
                    buttons |= b.bit;
                    known = true;
                }
            if (!known) {
                *error = "line " + std::to_string(line) + ": no button " + name;
                return false;
            }
        }
    }
    *out = Held{buttons, frames, line};
    return true;
}

// The replay: one or more steps a line, separated by '/'; '#' starts a comment.
bool readReplay(const std::string& path, std::vector<Held>* steps, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '/');) {
            if (part.find_first_not_of(" \t\r") == std::string::npos) continue;
            Held h{};
            if (!parseStep(part, number, &h, error)) return false;
            steps->push_back(h);
        }
    }
    return true;
}

class WorldOneReplay : public GameRun {};

TEST(WorldOneReplayFile, StepsReadAsKeysAndFrames) {
    Held h{};
    std::string error;
    ASSERT_TRUE(parseStep("RIGHT+JUMP 20", 1, &h, &error)) << error;
    EXPECT_EQ(h.buttons, Button::RIGHT | Button::JUMP);
    EXPECT_EQ(h.frames, 20);
    ASSERT_TRUE(parseStep("- 5", 1, &h, &error)) << error;
    EXPECT_EQ(h.buttons, 0);
    EXPECT_FALSE(parseStep("RIGHT+HOP 20", 3, &h, &error));
    EXPECT_EQ(error, "line 3: no button HOP");
    EXPECT_FALSE(parseStep("RIGHT", 4, &h, &error));
    EXPECT_FALSE(parseStep("RIGHT 0", 4, &h, &error));
    EXPECT_FALSE(parseStep("RIGHT 5 6", 4, &h, &error));
}

TEST_F(WorldOneReplay, FromANewGameToTheWorldSelectByKeysAlone) {
    std::vector<Held> steps;
    std::string error;
    ASSERT_TRUE(readReplay(MOSSCART_SOURCE_DIR "/tests/story/world_one_replay.txt", &steps, &error)) << error;
    const char* traceMode = std::getenv("MOSSCART_REPLAY_TRACE");
    const bool trace = traceMode != nullptr;
    const bool traceFrames = trace && std::string(traceMode) == "frames";

    // The steps in the order the run meets them; each must come after the one before.
    enum Step { kSaved, kStunShot, kMushrooms, kBlockMushroom, kKey, kDoor, kBossRoom, kBeaten, kWorldSelect, kSteps };
    const char* names[kSteps] = {"saved at the save point", "took the stun shot", "took the four mushrooms",
                                 "took the item block's mushroom", "took the key", "opened the door",
                                 "reached the boss room", "beat the doll boss", "on the world select"};
    int reachedAt[kSteps];
    for (int& f : reachedAt) f = -1;
    int next = 0, frameCount = 0, lowestLife = 1 << 30;
    const auto reached = [&](int step) {
        switch (step) {
        case kSaved: return cSaveData::saveCount >= 1;
        case kStunShot: return cSaveData::toolOwned[1] == 1;
        case kMushrooms: return cKobbel::mushrooms >= 4;
        case kBlockMushroom: return cKobbel::mushrooms >= 5;
        case kKey: return cSaveData::keyTaken[0] == 1;
        case kDoor: return cSaveData::doorOpened[0] == 1;
        case kBossRoom: return cStageState::world == 1 && cStageState::map == 6 && currentScene == 6;
        case kBeaten: return currentBoss != nullptr && currentBoss->defeated == 1;
        case kWorldSelect: return currentScene == 4;
        }
        return false;
    };

    startGame(0);  // the title, the file select, slot 0's new game; the greeting skipped with CHANGEF
    ASSERT_EQ(cStageState::world, 1);
    ASSERT_EQ(cStageState::map, 1);
    ASSERT_EQ(cSaveData::saveCount, 0);
    for (const Held& h : steps) {
        for (int i = 0; i < h.frames; ++i) {
            frame(h.buttons);
            ++frameCount;
            if (currentScene == 6) lowestLife = std::min(lowestLife, cKobbel::life);
            while (next < kSteps && reached(next)) reachedAt[next++] = frameCount;
            for (int later = next + 1; later < kSteps; ++later)
                if (reachedAt[later] < 0 && later != kBeaten && reached(later))
                    ADD_FAILURE() << names[later] << " before " << names[next] << " (frame " << frameCount << ")";
            if (traceFrames) {
                std::printf("  frame %5d x %7.1f y %7.1f vx %5.2f vy %5.2f life %d  near", frameCount, cKobbel::x,
                            cKobbel::y, cKobbel::vx, cKobbel::vy, cKobbel::life);
                for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
                    if (std::fabs(o->x - cKobbel::x) < 300.0f && std::fabs(o->y - cKobbel::y) < 300.0f)
                        std::printf(" [%d %.0f,%.0f]", o->kind, o->x, o->y);
                std::printf("\n");
            }
        }
        if (trace)
            std::printf("line %3d frame %5d  map %d_%d scene %d  x %7.1f y %7.1f vx %5.2f vy %5.2f life %d mush %d"
                        "  steps %d boss %d\n",
                        h.line, frameCount, cStageState::world, cStageState::map, currentScene, cKobbel::x,
                        cKobbel::y, cKobbel::vx, cKobbel::vy, cKobbel::life, cKobbel::mushrooms, next,
                        currentBoss ? static_cast<int>(currentBoss->state) : -1);
        if (HasFatalFailure()) return;
    }
    for (int s = 0; s < kSteps; ++s) EXPECT_GE(reachedAt[s], 0) << names[s];
    EXPECT_EQ(currentScene, 4) << "the run ends on the world select";
    EXPECT_GT(lowestLife, 0) << "never a game over";
    EXPECT_EQ(cSaveData::storyProgress >= 1, true);
}

}  // namespace
