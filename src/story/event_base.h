#pragma once
// The base of the map events: doors, warps, signs, story events, pick-ups, keys, save points.
// An event does not move: it watches the player through its trigger box, writes into the
// game-wide records and draws itself. The object passes run it (update in the interaction pass
// while the stage steps, draw in a window around the view) and the cull deletes it once done.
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

protected:
    // A constructor's fixed values: the sizes, stand height, code and solidity of the class
    // placed by `mapCode` (kEventShapes).
    void takeShape(int32_t mapCode);
};

// The fixed values of the 22 event classes, by the map code that places each.
struct EventShape {
    int32_t mapCode;
    int32_t halfWidth, halfHeight;
    int32_t standHeight;
    int32_t code;  // the record's code: the map code, except 0 for the exit arrow and the extra start
    uint8_t solid;
};
inline constexpr EventShape kEventShapes[] = {
    {501, 20, 40, 20, 501, 0},  // Event01, door warp
    {502, 20, 40, 20, 502, 0},  // Event02, touch warp
    {503, 40, 20, 20, 503, 0},  // cMapChange_Jouge, map-edge change
    {510, 40, 40, 20, 0, 0},    // cMapChange_Arrow, exit arrow
    {518, 20, 40, 20, 518, 0},  // cVimmel_Opening
    {519, 20, 20, 20, 519, 0},  // cZefaQuillaEvent
    {520, 40, 40, 20, 520, 0},  // cVimmel_LastBattle
    {521, 40, 40, 20, 521, 0},  // cEndingEvent
    {523, 20, 20, 20, 0, 0},    // cExtraStartEvent
    {600, 20, 20, 20, 600, 0},  // Tatehuda01, sign
    {601, 20, 20, 20, 601, 0},  // Tatehuda_vimmel, portrait sign
    {700, 40, 40, 20, 700, 0},  // ItemGet
    {701, 40, 40, 20, 701, 0},  // ItemGet_Bakudan
    {705, 40, 40, 20, 705, 0},  // EXItemGet
    {710, 20, 20, 20, 710, 1},  // ItemBlock
    {720, 20, 20, 20, 720, 0},  // cKey
    {730, 40, 40, 40, 730, 1},  // cDoor, locked door
    {740, 30, 30, 20, 740, 0},  // cUFO
    {750, 40, 40, 40, 750, 0},  // SavePoint
    {751, 40, 40, 40, 751, 0},  // GoWorldSelect
    {760, 30, 30, 20, 760, 0},  // MAXENUP
    {761, 20, 20, 20, 761, 0},  // GondaCollectItem
};
// The shape of a map code, or null for a code that places no event class.
const EventShape* eventShapeFor(int32_t mapCode);
