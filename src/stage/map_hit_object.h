#pragma once
// Special tiles: 40 by 40 pixel cells with collision flags, kept in the object manager.
#include <cstdint>

class cMapHitObjectBase {
public:
    cMapHitObjectBase() = default;
    virtual ~cMapHitObjectBase() = default;

    // Slot order: setPosition, draw.
    // Position from integers; the box becomes x +- halfSize by y +- halfSize.
    virtual void setPosition(int* px, int* py);
    // Queues the tile's quad (called by drawObjects for tiles near the view).
    virtual void draw();

    int32_t kind = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t reserved = 0;
    int32_t halfSize = 20;  // half height of the box; 18 for spikes
    int32_t chip = 0;       // picture cell on the map-chip sheet
    uint8_t onScreen = 0;   // set by cullObjects
    uint8_t armHook = 0;
    uint8_t icy = 0;
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    uint8_t removed = 0;  // delete at the start of the next frame
    uint8_t solid = 0;
    uint8_t platform = 0;
    uint8_t hidden = 0;
    uint8_t spring = 0;
    uint8_t harmful = 0;
    uint8_t climbable = 0;
};
