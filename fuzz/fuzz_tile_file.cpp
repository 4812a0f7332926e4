// The tile-file parser on arbitrary bytes. The first four bytes give the map's width and height
// (any value, usable or not); the rest is the tile text, which need not hold a zero byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "stage/map_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    int16_t w = 0, h = 0;
    std::memcpy(&w, data, 2);
    std::memcpy(&h, data + 2, 2);
    std::vector<MapTileCell> cells;
    parseTileFile(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4), w, h, cells);
    for (const MapTileCell& c : cells) {
        if (c.column < 0 || c.column >= w || c.row < 0 || c.row >= h || c.code < 1 || c.code > 106) __builtin_trap();
    }
    return 0;
}
