// The map class table, the map loads, the background offsets and the world sheets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/game_shell.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "kit/sound.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_table.h"
#include "stage/maps.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"

namespace {

std::string name(int world, int map) { return std::to_string(world) + "_" + std::to_string(map); }

}  // namespace

// The table is walked by index and each entry is looked up again by its pair. Getting the very
// same pointer back shows that no earlier entry hides it.
TEST(MapTable, SeventyFiveMapsEachOnce) {
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < kMapClassCount; ++i) {
        const MapClassInfo* e = mapClassAt(i);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(seen.insert({e->world, e->map}).second) << name(e->world, e->map);
        EXPECT_EQ(findMapClass(e->world, e->map), e);
    }
    EXPECT_EQ(seen.size(), 75u);
    // One past the last index gives null and not a read beyond the table.
    EXPECT_EQ(mapClassAt(75), nullptr);
    // Most of these pairs lie one past the end of a world. The worlds hold 2, 6, 12, 15, 20 and 20
    // maps, which adds up to the 75 above. Unlike createMapObject, this call does not fall back to
    // 1_1.
    for (auto [w, m] : {std::pair{0, 3}, {1, 7}, {2, 13}, {3, 16}, {4, 21}, {5, 21}, {6, 1}, {1, 0}, {-1, 1}})
        EXPECT_EQ(createMapClass(w, m), nullptr) << name(w, m);
}

// Only the constructor has run here, with no load, so these values must be in place before any
// file or sheet is touched. The size is the default that an object file's header may later
// replace.
TEST(MapTable, ConstructedValues) {
    struct Case {
        int world, map;
        int group, bgm;
        const char* back;
    };
    const Case cases[] = {
        {0, 1, 0, 1, "img/BG/BG_01.png"},          {1, 4, 1, 1, "img/BG/BG_01.png"},
        {2, 7, 1, 2, "img/BG/BG_02.png"},          {3, 15, 1, 3, "img/BG/BG_03.png"},
        {4, 18, 1, 4, "img/BG/BG_04.png"},         {4, 19, 1, 14, "img/BG/BG_04_sky_back.png"},
        {4, 20, 1, 4, "img/BG/BG_03.png"},         {5, 14, 1, 5, "img/BG/BG_05.png"},
    };
    for (const Case& c : cases) {
        cMapBase* m = createMapClass(c.world, c.map);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->worldGroup, c.group) << name(c.world, c.map);
        EXPECT_EQ(m->world, c.world);
        EXPECT_EQ(m->bgmId, c.bgm) << name(c.world, c.map);
        EXPECT_EQ(m->width, 1280.0f);
        EXPECT_EQ(m->height, 960.0f);
        // The cast is unchecked and relies on createMapClass giving cTableMap objects for table
        // entries.
        EXPECT_STREQ(static_cast<cTableMap*>(m)->info().backSheet, c.back);
        // createMapClass hands over ownership, so the caller deletes the map through its base
        // pointer.
        delete m;
    }
}

TEST(MapLoad, LayerSizesMusicAndExtras) {
    // The resource tables are set up before the first load, as in the other tests that load maps.
    initResourceTables();
    struct Case {
        int world, map;
        float bw, bh, fw, fh;
    };
    // Back and front usually match in size. Map 3_9 is the exception here: its front layer is 1280
    // high against 1024 for the back, so swapped fields would show.
    const Case cases[] = {
        {0, 1, 2048, 512, 2048, 512}, {0, 2, 1024, 512, 1024, 512}, {1, 6, 2048, 512, 2048, 512},
        {2, 1, 1024, 512, 1024, 512}, {3, 9, 640, 1024, 640, 1280}, {4, 3, 1024, 512, 1024, 512},
        {4, 19, 1024, 480, 1024, 480}, {4, 20, 1024, 512, 1024, 512}, {5, 19, 2048, 512, 2048, 512},
    };
    for (const Case& c : cases) {
        cMapBase* m = createMapClass(c.world, c.map);
        m->load();
        EXPECT_EQ(m->backWidth, c.bw) << name(c.world, c.map);
        EXPECT_EQ(m->backHeight, c.bh) << name(c.world, c.map);
        EXPECT_EQ(m->frontWidth, c.fw) << name(c.world, c.map);
        EXPECT_EQ(m->frontHeight, c.fh) << name(c.world, c.map);
        delete m;
    }
}

// The loads run in a fixed order on shared state: 4_19 turns shooter mode on and 4_20 must turn it
// off again, so the later check means something only after the earlier load.
TEST(MapLoad, SpecialMaps) {
    initResourceTables();
    cCameraState::x = 500.0f;
    cMapBase* m = createMapClass(0, 1);
    m->load();
    EXPECT_EQ(cCameraState::x, 0.0f);
    EXPECT_EQ(currentBgmId, 1);
    delete m;

    m = createMapClass(4, 19);
    m->load();
    EXPECT_EQ(cGameScene::shooterMode, 1);
    EXPECT_EQ(cKobbel::currentTool, 12);
    EXPECT_EQ(currentBgmId, 14);
    delete m;

    // Put at the peak of the fade, so the 0 below shows that loading 4_20 ends the fade at once.
    cStageState::fadeStep = 28;
    m = createMapClass(4, 20);
    m->load();
    EXPECT_EQ(cGameScene::shooterMode, 0);
    EXPECT_EQ(cKobbel::currentTool, 20);
    EXPECT_EQ(cKobbel::pose, 6);
    EXPECT_EQ(cStageState::fadeStep, 0);
    // The music differs from the map's constructed bgmId of 4, so the load itself must choose the
    // track.
    EXPECT_EQ(currentBgmId, 9) << "the ending map plays the title music";
    delete m;

    // A value other than 200, to show that the load sets the drift. The drift is kept as a float
    // beside the whole-number scroll, and both start at 200.
    cStageState::frontDrift = 7.0f;
    m = createMapClass(5, 3);
    m->load();
    EXPECT_EQ(cStageState::frontScrollX, 200);
    EXPECT_EQ(cStageState::backScrollX, 200);
    EXPECT_EQ(cStageState::frontDrift, 200.0f);
    EXPECT_EQ(cStageState::backDrift, 200.0f);
    EXPECT_EQ(currentBgmId, 5);
    delete m;
}

namespace {
struct Offsets {
    int fx, bx, fy, by;
};
}  // namespace

// Each row sets the scroll state, runs one update and compares the four offsets. The starting
// values matter: some rows keep or move them, while others must overwrite them.
TEST(Background, OffsetsByWorldMapPlayerWidthAndPan) {
    struct Case {
        const char* name;
        int world, map;
        float W, H;
        float px, py, vx, cx, cy;
        bool pan, shooter;
        Offsets before, after;
    };
    // Layer sizes are those the world's maps set.
    const Case cases[] = {
        {"world 1 parallax", 1, 3, 3000, 960, 1000, 500, 0, 700, 0, false, false, {}, {500, 200, 0, 0}},
        {"world 1 near the left end", 1, 3, 3000, 960, 100, 500, 0, 0, 0, false, false, {}, {140, 56, 0, 0}},
        {"world 1 near the right end", 1, 3, 3000, 960, 2900, 500, 0, 0, 0, false, false, {}, {1320, 528, 0, 0}},
        {"world 0 at exactly 280 keeps", 0, 1, 3000, 960, 280, 500, 0, 0, 0, false, false, {7, 5, 0, 0}, {7, 5, 0, 0}},
        {"world 2 wraps at 1024", 2, 3, 4000, 960, 2400, 500, 0, 0, 0, false, false, {}, {176, 480, 0, 0}},
        {"world 1 with a pan request", 1, 3, 3000, 960, 1000, 500, 0, 1400, 0, true, false, {}, {700, 280, 0, 0}},
        {"world 5 walking left", 5, 3, 3000, 960, 1000, 500, -4, 0, 0, false, false, {200, 200, 0, 0}, {199, 199, 0, 0}},
        {"world 5 standing", 5, 3, 3000, 960, 1000, 500, 0, 0, 0, false, false, {200, 200, 0, 0}, {200, 200, 0, 0}},
        {"world 3 vertical", 3, 2, 2000, 4000, 500, 2000, 0, 300, 1000, false, false, {9, 9, 0, 0}, {0, 0, 200, 136}},
        {"world 4 by the camera", 4, 2, 2000, 2000, 500, 1000, 0, 1000, 500, false, false, {}, {192, 192, 8, 400}},
        {"world 4 low player", 4, 2, 2000, 2000, 500, 100, 0, 0, 0, false, false, {}, {0, 0, 0, 80}},
        {"world 4 limit", 4, 2, 1024, 2000, 500, 1900, 0, 1024, 0, false, false, {}, {384, 384, 0, 688}},
        {"shooter scroll", 4, 19, 640, 480, 300, 300, 0, 0, 0, false, true, {100, 50, 0, 0}, {108, 53, 0, 80}},
        {"map 4_20 stands still", 4, 20, 2000, 1000, 900, 500, 0, 800, 0, false, false, {9, 9, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const MapClassInfo* info = findMapClass(c.world, c.map);
        ASSERT_NE(info, nullptr);
        const bool setsLayers = info->setsLayers;
        cStageState::frontScrollX = c.before.fx;
        cStageState::backScrollX = c.before.bx;
        cStageState::frontScrollY = c.before.fy;
        cStageState::backScrollY = c.before.by;
        // The drift is set to match the scroll because world 5 moves the drift and derives the
        // scroll from it: 200 with speed -4 becomes 199.2 in front and 199.6 behind, and both are
        // cut to 199.
        cStageState::frontDrift = static_cast<float>(c.before.fx);
        cStageState::backDrift = static_cast<float>(c.before.bx);
        BackgroundView v;
        v.world = c.world;
        v.map = c.map;
        v.mapWidth = c.W;
        v.mapHeight = c.H;
        // Maps that set no layer sizes of their own get 1024 by 512 here.
        v.backWidth = setsLayers ? info->backWidth : 1024;
        v.backHeight = setsLayers ? info->backHeight : 512;
        v.frontWidth = setsLayers ? info->frontWidth : 1024;
        v.frontHeight = setsLayers ? info->frontHeight : 512;
        if (c.world == 4 && c.map != 20 && c.map != 19) v.backHeight = 1024;  // a tall world-4 back layer
        v.playerX = c.px;
        v.playerY = c.py;
        v.playerVx = c.vx;
        v.cameraX = c.cx;
        v.cameraY = c.cy;
        v.panRequested = c.pan;
        v.shooterMode = c.shooter;
        updateBackgroundOffsets(v);
        EXPECT_EQ(cStageState::frontScrollX, c.after.fx) << c.name;
        EXPECT_EQ(cStageState::backScrollX, c.after.bx) << c.name;
        EXPECT_EQ(cStageState::frontScrollY, c.after.fy) << c.name;
        EXPECT_EQ(cStageState::backScrollY, c.after.by) << c.name;
    }
}

// The drawn background takes the extra world's drift from the player's own horizontal speed.
TEST(Background, ExtraWorldDriftFollowsThePlayersSpeed) {
    struct Case {
        float vx;
        int front, back;
    };
    // The front layer moves by a fifth of the speed and the back layer by a tenth: at 10 that is 2
    // and 1, so 200 becomes 202 and 201. Both signs are tried because the drift has to go either
    // way.
    const Case cases[] = {{-10.0f, 198, 199}, {0.0f, 200, 200}, {10.0f, 202, 201}};
    for (const Case& c : cases) {
        cMapBase* m = createMapClass(5, 3);
        ASSERT_NE(m, nullptr);
        m->width = 3000.0f;
        m->load();  // drift back to 200
        currentMap = m;
        // A pan left on by another test could change which position the background follows.
        cCameraState::panRequested = 0;
        cKobbel::x = 1000.0f;
        cKobbel::y = 500.0f;
        cKobbel::vx = c.vx;
        cStageState::world = 5;
        cStageState::map = 3;
        // Here the view is gathered from the player, camera and map globals, and not handed over
        // ready-made as in the offsets test.
        cStageState::drawBackground();
        EXPECT_EQ(cStageState::frontScrollX, c.front) << "vx " << c.vx;
        EXPECT_EQ(cStageState::backScrollX, c.back) << "vx " << c.vx;
        // Cleared before the delete, so the global never points to a freed map.
        currentMap = nullptr;
        delete m;
    }
}

TEST(Background, LayerCopiesKeepTheLargerSize) {
    BackgroundView v;
    v.world = 3;
    v.map = 1;
    // The map is narrower than the 640 layers, so both width copies become 640. At 4000 it is
    // taller than either layer, so the height copies stay as they were before the call, and the
    // front's 1280 does not appear.
    v.mapWidth = 600;
    v.mapHeight = 4000;
    v.backWidth = 640;
    v.frontWidth = 640;
    v.backHeight = 1024;
    v.frontHeight = 1280;
    updateBackgroundOffsets(v);
    EXPECT_EQ(cStageState::frontLayerWidth, 640);
    EXPECT_EQ(cStageState::backLayerWidth, 640);
    EXPECT_EQ(cStageState::frontLayerHeight, 1024) << "the map is taller: the copy is kept";
    EXPECT_EQ(cStageState::backLayerHeight, 1024);
}

TEST(WorldSheets, SheetsAndSoundsPerWorld) {
    struct Case {
        int world;
        std::set<int> ownSlots;  // slots beyond the ones every world loads
        std::set<int> sounds;
    };
    // Worlds may share sound numbers: 33 is listed for worlds 3 and 5, and 42 and 48 for worlds 4
    // and 5.
    const Case cases[] = {
        {0, {15, 22}, {}},
        {1, {15, 16, 22, 23}, {}},
        {2, {15, 16, 22}, {40}},
        {3, {15, 16, 22, 23}, {33, 34}},
        {4, {15, 16, 22, 23, 28}, {42, 43, 44, 45, 46, 47, 48, 49}},
        {5, {15, 16, 27, 28, 30, 31}, {33, 42, 48, 50, 51, 52, 53, 54, 55, 56}},
    };
    const std::set<int> every = {4, 5, 18, 7, 8, 9, 12, 26, 11, 6, 13, 14, 20, 25, 21};
    for (const Case& c : cases) {
        std::set<int> slots;
        // The insert result also catches a slot listed twice for one world, which comparing the
        // finished sets would hide.
        for (const WorldSheet& s : worldSheetsFor(c.world)) EXPECT_TRUE(slots.insert(s.slot).second) << s.slot;
        std::set<int> expected = every;
        expected.insert(c.ownSlots.begin(), c.ownSlots.end());
        EXPECT_EQ(slots, expected) << "world " << c.world;
        std::set<int> sounds;
        for (const WorldSound& s : worldSoundsFor(c.world)) sounds.insert(s.index);
        EXPECT_EQ(sounds, c.sounds) << "world " << c.world;
    }
}

// The worlds are loaded and released one after another in the same process, so anything one of
// them left behind would show as a filled slot.
TEST(WorldSheets, LoadFillsTheSlotsAndReleaseEmptiesThem) {
    // Without the headless device no sprites could be created, so the test stops here if it does
    // not start.
    ASSERT_TRUE(KitTest::InitHeadless());
    initResourceTables();
    for (int world = 0; world <= 5; ++world) {
        cStageState::world = world;
        loadWorldSheets();
        for (const WorldSheet& s : worldSheetsFor(world))
            EXPECT_NE(spriteSlotTable[s.slot].sprite, nullptr) << "world " << world << " slot " << s.slot;
        // A map of the world is loaded as well, so the release also has to empty any slot the map
        // filled itself.
        cMapBase* m = createMapClass(world, world == 5 ? 19 : 1);
        m->load();
        delete m;
        releaseWorldSheets(world);
        // All 32 slots are walked, not just the world's own list, so a sprite outside that list is
        // noticed too.
        for (int slot = 0; slot < 32; ++slot) {
            if (slot == 0 || slot == 1 || slot == 10) continue;  // the title's and the world select's
            EXPECT_EQ(spriteSlotTable[slot].sprite, nullptr) << "world " << world << " slot " << slot;
        }
    }
    KitTest::Shutdown();
}

// The world to release comes from the argument, not from the stage state, which already names
// world 5. Going by the state would release 33 and 50 to 56 as well.
TEST(WorldSheets, RetryIntoAnotherWorldReleasesTheOldWorldsSounds) {
    constexpr uint32_t kLoaded = 7;
    // A made-up handle marks every sound as loaded without loading one; an entry that turns into
    // kNone was released.
    for (uint32_t& h : seHandleTable) h = kLoaded;
    cStageState::world = 5;  // the world being entered is already set
    cGameScene::pauseOpen = 1;
    cGameScene::bossActive = 1;
    // An altered speed, so the return to 60 frames and an interval of 1 is visible.
    setGameSpeed(180, 3);
    releaseWorldSheets(4);
    std::set<int> released;
    for (int i = 0; i < 58; ++i)
        if (seHandleTable[i] == LunaSound::kNone) released.insert(i);
    // 42 and 48 are released even though world 5 lists them too, so the entering world has to load
    // them again.
    EXPECT_EQ(released, (std::set<int>{42, 43, 44, 45, 46, 47, 48, 49}));
    EXPECT_EQ(cGameScene::pauseOpen, 0);
    EXPECT_EQ(cGameScene::bossActive, 0);
    EXPECT_EQ(gameFrameRate, 60);
    EXPECT_EQ(presentInterval, 1);
    // The made-up handles are taken out, so no later test treats 7 as a real sound.
    for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
}
