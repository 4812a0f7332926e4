// The stand-in set beside the program holds every map of the game: the stage is put on each map
// in turn through the map change, headless, and every map loads its files, its background
// sheets and a room the player can stand in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/map_loader.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"

namespace {

// Takes the first solid or platform object in list order whose span holds x, edges included, and
// whose top lies 0 to 80 below feet; it need not be the nearest. With feet at 430, tops from 430
// to 510 count. Nullptr means that nothing matched.
const cMapHitObjectBase* floorUnder(float x, float feet) {
    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        if (!t->solid && !t->platform) continue;
        if (x >= t->left && x <= t->right && t->top >= feet && t->top - feet <= 80.0f) return t;
    }
    return nullptr;
}

}  // namespace

TEST(AllMaps, EveryMapLoadsThroughTheMapChange) {
    // The packs are registered under bare file names, so the working folder has to be the one that
    // holds them.
    ASSERT_EQ(chdir(MOSSCART_BINARY_DIR), 0);
    ASSERT_TRUE(KitTest::InitHeadless());
    ASSERT_TRUE(PackFileSystem::Initialize());
    PackFileSystem::RegisterPack(0, "data2", "data2.bin");
    PackFileSystem::RegisterPack(1, "data", "data.bin");
    initResourceTables();

    // -1 stands for no sheets loaded yet, so the first pass loads without releasing.
    int loadedWorld = -1;
    for (int i = 0; i < kMapClassCount; ++i) {
        const MapClassInfo* info = mapClassAt(i);
        const std::string name = std::to_string(info->world) + "_" + std::to_string(info->map);
        SCOPED_TRACE(name);
        // Maps of one world that follow each other in the table share its sheets. The world is set
        // before loadWorldSheets, which takes no argument to tell it which one is meant.
        if (info->world != loadedWorld) {
            if (loadedWorld >= 0) releaseWorldSheets(loadedWorld);
            cStageState::world = info->world;
            loadWorldSheets();
            loadedWorld = info->world;
        }

        std::vector<uint8_t> bytes;
        size_t size = 0;
        ASSERT_TRUE(readWholeFile(mapObjectFilePath(info->world, info->map).c_str(), bytes, size));
        MapObjectFile objects;
        // The view points into bytes, so parsing has to be done before the tile file is read into
        // the same buffer.
        parseObjectFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), size), objects);
        ASSERT_TRUE(objects.sizeUsable());
        ASSERT_TRUE(readWholeFile(mapTileFilePath(info->world, info->map).c_str(), bytes, size));

        // The player start line of the room is where the warps put the player.
        float startX = 0, startY = 0;
        // There is no break: with several 999 lines the last one wins, and with none the start
        // stays at 0, 0. A line at 240, 400 gives 200, 360.
        for (const MapObjectLine& l : objects.lines) {
            if (l.code == 999) {
                startX = l.x - 40.0f;
                startY = l.y - 40.0f;
            }
        }

        cStageState::world = info->world;
        cStageState::map = info->map;
        cStageState::startX = startX;
        cStageState::startY = startY;
        cStageState::changeRequested = 1;
        // One step below the darkest, so that a single updateMapChange call swaps the map without
        // playing the whole fade.
        cStageState::fadeStep = kMapChangeDarkest - 1;
        updateMapChange();

        ASSERT_NE(currentMap, nullptr);
        EXPECT_EQ(currentMap->world, info->world);
        EXPECT_EQ(cStageState::world, info->world);
        EXPECT_EQ(cStageState::map, info->map);
        EXPECT_EQ(currentMap->width, 40.0f * objects.width);
        EXPECT_EQ(currentMap->height, 40.0f * objects.height);
        EXPECT_NE(spriteSlotTable[2].texture, nullptr) << info->backSheet;
        EXPECT_NE(spriteSlotTable[3].texture, nullptr) << info->frontSheet;
        EXPECT_FALSE(cObjectManager::mapHitObjects.empty());
        EXPECT_EQ(cKobbel::x, startX);
        EXPECT_EQ(cKobbel::y, startY);
        // The shooting stage's player flies: its sky is kept open.
        if ((info->extras & kMapExtraShooterStage) == 0) {
            // With the feet taken 30 below y, a floor top from y + 30 to y + 110 is accepted.
            EXPECT_NE(floorUnder(cKobbel::x, cKobbel::y + 30.0f), nullptr) << "a floor under the start";
        }
        EXPECT_LE(startX, currentMap->width);
        EXPECT_LE(startY, currentMap->height);
    }
    // The loop releases a world when the next one begins, so the last one is still loaded here.
    releaseWorldSheets(loadedWorld);
    cObjectManager::deleteAllAtExit();
    delete currentMap;
    currentMap = nullptr;
    PackFileSystem::Shutdown();
    KitTest::Shutdown();
}
