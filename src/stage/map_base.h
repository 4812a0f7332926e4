#pragma once
// The map object of the current world and map: its size, background layer sizes and music.
#include <cstdint>

class cMapBase {
public:
    cMapBase() = default;
    virtual ~cMapBase() = default;

    // Slot order: load, release, an unused third operation.
    virtual void load();
    virtual void release();
    virtual void reserve();

    int32_t worldGroup = 0;  // 0 in world 0, 1 in worlds 1 to 5; not read
    int32_t world = 0;       // the class's world; not read
    int32_t reserved = 0;
    int32_t bgmId = 0;       // music id for playBgm
    float width = 1280.0f;   // the loader sets 40 x W
    float height = 960.0f;   // the loader sets 40 x H
    float backWidth = 1024.0f;
    float backHeight = 512.0f;
    float frontWidth = 1024.0f;
    float frontHeight = 512.0f;
};

// The one map object; owned by the stage state.
extern cMapBase* currentMap;
