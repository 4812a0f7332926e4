#pragma once
// Visual effects from the preallocated effect pool.
#include <cstdint>

class cEffectObjectBase {
public:
    cEffectObjectBase() = default;
    virtual ~cEffectObjectBase() = default;

    // Slot order: setPosition, updateAndDraw.
    virtual void setPosition(int* px, int* py);
    // Advances the effect one frame, queues its picture and frees it when its time is up.
    virtual void updateAndDraw();

    int32_t frame = 0;    // frames run; 1 during the first update
    int32_t counter = 0;  // animation counter of kinds 2 and 3
    int32_t kind = 0;     // 0 = free
    int32_t paramA = 0;
    int32_t spin = 0;
    int32_t paramB = 0;
    int32_t alpha = 200;
    int32_t size = 0;
    uint8_t active = 0;
    float x = 0.0f;
    float y = 0.0f;
    float vy = 0.0f;
};
