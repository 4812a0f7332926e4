// The whole map load from its files: the input is the object file, a zero byte, then the tile
// file. Both are written into a folder of our own and loaded as the game loads a map, every
// object, event and tile created through the factories; the stage is emptied after each input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "save_folder.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/stage_state.h"

namespace {
void writeFile(const char* path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    save_fuzz::makeFolder("mosscart_fuzz_map_");
    std::filesystem::create_directories(std::filesystem::path(save_fuzz::folderName) / "data" / "mapdata");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t objectSize = zero ? size_t(zero - data) : size;
    const uint8_t* tiles = zero ? zero + 1 : data + size;
    const size_t tileSize = size - size_t(tiles - data);
    // The map's two files; the loader also rewrites data/mapdata/log.txt beside them.
    save_fuzz::runInFolder("data/mapdata/1_1Enemy.dat", data, objectSize, [&] {
        writeFile("data/mapdata/1_1Map.dat", tiles, tileSize);
        cStageState::world = 1;
        cStageState::map = 1;
        currentMap = new cMapBase();
        cStageState::loadMapData();
        cObjectManager::deleteStageLists();
        cObjectManager::flushDeferredDeletes();
        delete currentMap;
        currentMap = nullptr;
    });
    return 0;
}
