#include "stage/map_table.h"

namespace {
// World 0 (around the witch's house) has maps 0_1 and 0_2; world 5 is the extra world.
constexpr int kMapsInWorld[6] = {2, 6, 12, 15, 20, 20};

constexpr int totalMaps() {
    int n = 0;
    for (int c : kMapsInWorld) n += c;
    return n;
}
static_assert(totalMaps() == 75, "one map class per world and map");
}  // namespace

bool isKnownMap(int world, int map) {
    if (world < 0 || world >= 6) return false;
    return map >= 1 && map <= kMapsInWorld[world];
}
