#pragma once
// The base of the map events: doors, warps, signs, story events, pick-ups, keys, save points.
#include <cstdint>

class cEventObjectBase {
public:
    cEventObjectBase() = default;
    virtual ~cEventObjectBase() = default;

    // Slot order: setPosition, update, draw.
    // Position from integers; the trigger box is rebuilt from the half sizes.
    virtual void setPosition(int* px, int* py);
    virtual void update();  // trigger logic (interaction pass)
    virtual void draw();    // picture and scripted steps (draw pass)

    uint8_t active = 0;   // 1 once createEvent has placed the event
    uint8_t done = 0;     // used up: the cull pass deletes it
    uint8_t solid = 0;    // an obstacle (item block, locked door)
    uint8_t touched = 0;  // written by the player's collision pass
    int32_t counter = 0;
    int32_t param2 = 0;
    int32_t param = 0;
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;
    int32_t standHeight = 0;
    int32_t code = 0;  // map code of the class; scenes find their event by it
    float x = 0.0f;
    float y = 0.0f;
    float boxTop = 0.0f;
    float boxLeft = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
};
