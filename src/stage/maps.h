#pragma once
// The map classes: every map of the game is one cTableMap built from its row of the map class
// table (stage/map_table.h); the maps differ only in those values.
#include "stage/map_base.h"
#include "stage/map_table.h"

class cTableMap : public cMapBase {
public:
    explicit cTableMap(const MapClassInfo& info);

    // Background sheets into slots 2 and 3, the layer sizes, the music and the map's extras.
    void load() override;
    // Frees the slots the load filled (nothing calls it in play: the world's release does).
    void release() override;

    const MapClassInfo& info() const { return info_; }

private:
    const MapClassInfo& info_;
};

// A new map object of (world, map), nullptr when the pair names no map of the table.
cMapBase* createMapClass(int world, int map);
