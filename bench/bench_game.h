#pragma once
// For the benchmarks that run the real game: a freshly written stand-in set in a scratch folder of
// the build, the start-up gameMain does, a new game, and the busiest stand-in map with the effect
// pool full, as a player would see it. Header only: each bench/*.cpp is its own program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "frame/app_frame.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "game/common_resources.h"
#include "game/game_shell.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/event_base.h"

namespace bench_game {

namespace fs = std::filesystem;

inline fs::path& folder() {
    static fs::path f;
    return f;
}

// One pass of the main loop with the buttons down (every other key up), as the frame's wait step
// and the loop body run it.
inline void frame(uint16_t buttons = 0) {
    for (int i = 0; i < Button::COUNT; ++i) KitTest::ScriptKey(cKeyConfig::keyCode[i], (buttons >> i) & 1);
    LunaInput::PollKeyboard();
    LunaInput::PollPads();
    runMainLoopFrame();
}

// The set written into build/bench_runs/<name>, the game started there headless, a new game in
// slot 0 begun from the title. False when anything is missing.
inline bool start(const char* name) {
    folder() = fs::path(MOSSCART_BINARY_DIR) / "bench_runs" / name;
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder());
    const fs::path generator = fs::path(MOSSCART_BINARY_DIR) / "tools" / "standin" / "mosscart_standin";
    if (std::system(("\"" + generator.string() + "\" \"" + folder().string() + "\" > /dev/null").c_str()) != 0)
        return false;
    if (::chdir(folder().c_str()) != 0) return false;
    if (!PackFileSystem::Initialize() || !gameInit() || !KitTest::InitHeadless()) return false;
    LunaSound::Start();
    LunaInput::Start();
    setUpDrawing();
    loadAtStart();
    for (int i = 0; i < 60; ++i) frame();
    frame(Button::ITEM);  // the file select opens
    for (int i = 0; i < 25; ++i) frame();
    frame(Button::ITEM);  // slot 0: a new game
    frame();
    return currentScene == 6;
}

inline void stop() {
    if (currentScene == 6) releaseWorldSheets(cStageState::world);
    releaseAtExit();
    delete currentMap;
    currentMap = nullptr;
    LunaSound::Release(bgmHandle);
    bgmHandle = LunaSound::kNone;
    LunaInput::Stop();
    LunaSound::Stop();
    KitTest::Shutdown();
    PackFileSystem::Shutdown();
    std::error_code ec;
    fs::current_path(MOSSCART_BINARY_DIR, ec);
    fs::remove_all(folder(), ec);
}

// Enters (world, map) as a slot load does, the player put where the view holds the most of the
// map's objects, tiles and events.
inline void enterMap(int world, int map) {
    releaseWorldSheets(cStageState::world);
    cStageState::world = world;
    cStageState::map = map;
    loadWorldSheets();
    cGameScene::restartMap();
    float bestX = 320, bestY = 240;
    int best = -1;
    const float w = currentMap ? currentMap->width : 640.0f, h = currentMap ? currentMap->height : 480.0f;
    for (float cy = 240; cy <= std::max(240.0f, h - 240); cy += 120)
        for (float cx = 320; cx <= std::max(320.0f, w - 320); cx += 160) {
            int n = 0;
            auto in = [&](float x, float y) { return x >= cx - 320 && x < cx + 320 && y >= cy - 240 && y < cy + 240; };
            for (const auto* o : cObjectManager::stageObjects) n += in(o->x, o->y);
            for (const auto* e : cObjectManager::events) n += in(e->x, e->y);
            for (const auto* t : cObjectManager::mapHitObjects) n += in(t->left, t->top);
            if (n > best) {
                best = n;
                bestX = cx;
                bestY = cy;
            }
        }
    cKobbel::setPosition(bestX, bestY);
    for (int i = 0; i < 40; ++i) frame();  // the map's title card and fade pass, the camera settles
}

// Every effect of the pool at work around the view: the mix of kinds the effects benchmark uses.
inline void fillEffects(int frameNo) {
    struct KindUse {
        int kind, b;
    };
    static constexpr KindUse kMix[] = {{1, 0},  {2, 0},  {4, 2},  {6, 0},   {7, 0},   {8, 60},  {9, 100}, {10, 120},
                                       {11, 0}, {13, 1}, {14, 0}, {15, 0},  {16, 0},  {17, 0},  {18, 0},  {19, 0},
                                       {20, 0}, {21, 0}, {22, 40}, {23, 40}, {24, 0}, {25, 0}, {26, 0}, {44, 0}};
    constexpr int n = static_cast<int>(sizeof kMix / sizeof kMix[0]);
    for (int i = 0; i < 500; ++i) {
        const KindUse& k = kMix[(i + frameNo) % n];
        spawnEffect(cCameraState::x + static_cast<float>((i * 37 + frameNo * 11) % 640),
                    cCameraState::y + static_cast<float>((i * 53 + frameNo * 7) % 480), k.kind, (i * 2731) & 0xFFFF, k.b);
    }
}

// Quads the next frame composes.
inline int quadsOfNextFrame() {
    KitTest::CaptureNextFrame();
    frame();
    return KitTest::CapturedQuads();
}

// The map of the stand-in set whose view, with the effect pool full, composes the most quads;
// entered, and its count.
inline int enterBusiestMap(int* world, int* map) {
    int most = -1, bw = 1, bm = 1;
    for (int i = 0; i < kMapClassCount; ++i) {
        const MapClassInfo* m = mapClassAt(i);
        if (!m) continue;
        enterMap(m->world, m->map);
        fillEffects(0);
        const int n = quadsOfNextFrame();
        if (n > most) {
            most = n;
            bw = m->world;
            bm = m->map;
        }
    }
    enterMap(bw, bm);
    *world = bw;
    *map = bm;
    return most;
}

}  // namespace bench_game
