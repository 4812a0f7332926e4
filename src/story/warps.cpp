// The exits that join the maps into worlds: the door warp (UP at a door), the touch warp (an
// invisible band the player walks into), the map-edge change (an invisible strip at a map's top
// or bottom edge) and the exit arrow that marks an exit. The three active classes name their
// destination by the id in `param`, looked up in their own table (story/warp_table.h); every
// frame in which the trigger holds, the warp is requested again with the same values.
#include <cstdint>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "stage/camera.h"
#include "stage/factory_makers.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "story/warp_table.h"

namespace {

constexpr int kCommonObjectSlot = 6;
constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;

// The map change of a row: destination, start point and the camera; an id without a row does
// nothing.
void runWarp(const WarpTable& table, int32_t id) {
    const WarpRow* row = findWarpRow(table, id);
    if (!row) return;
    cStageState::world = row->world;
    cStageState::map = row->map;
    cStageState::startX = row->startX;
    cStageState::startY = row->startY;
    cStageState::changeRequested = 1;
    if (row->camera == WarpCamera::Pan) {
        requestCameraPan(row->panSpeed, row->panAngle, row->panViewX, row->panViewY);
    } else {
        cCameraState::resetPan();
    }
    if (row->clearsSwitches) {
        for (int& state : cSaveData::switchState) state = 0;
    }
}

// The player's committed centre lies within [left, right] horizontally.
bool playerBetween(float left, float right) { return left <= cKobbel::x && cKobbel::x <= right; }


}  // namespace

class Event01 final : public cEventObjectBase {
public:
    Event01() { takeShape(501); }

    void update() override {
        if (!playerBetween(x - static_cast<float>(halfWidth), x + static_cast<float>(halfWidth))) return;
        // The player stands on the door's floor line.
        if (cKobbel::hitBottom != y + static_cast<float>(halfHeight)) return;
        if (!(cInputState::pressed & Button::UP)) return;
        cKobbel::vx = 0.0f;
        runWarp(kDoorWarps, param);
    }

    void draw() override {
        drawSprite(kCommonObjectSlot, RectF{0, 0, 40, 80}, RectF{toViewX(x - 20.0f), toViewY(y - 40.0f), 40, 80}, kDepth,
                   kOpaque);
    }
};

class Event02 final : public cEventObjectBase {
public:
    Event02() { takeShape(502); }

    // The band reaches `param2` pixels above y.
    void update() override {
        if (!playerBetween(x - static_cast<float>(halfWidth), x + static_cast<float>(halfWidth))) return;
        if (!(y - static_cast<float>(param2) <= cKobbel::hitBottom)) return;
        if (!(cKobbel::hitTop <= y)) return;
        cKobbel::vx = 0.0f;
        cKobbel::vy = 0.0f;
        runWarp(kTouchWarps, param);
    }
};

class cMapChange_Jouge final : public cEventObjectBase {
public:
    cMapChange_Jouge() { takeShape(503); }

    // The strip reaches halfWidth to the left of x and `param2` pixels to the right.
    void update() override {
        if (!playerBetween(x - static_cast<float>(halfWidth), x + static_cast<float>(param2))) return;
        if (!(cKobbel::y + static_cast<float>(cKobbel::halfHeight) > y - static_cast<float>(halfHeight))) return;
        if (!(cKobbel::hitTop < y + static_cast<float>(halfHeight))) return;
        cKobbel::vx = 0.0f;
        cKobbel::vy = 0.0f;
        runWarp(kEdgeWarps, param);
    }
};

class cMapChange_Arrow final : public cEventObjectBase {
public:
    cMapChange_Arrow() { takeShape(510); }

    void draw() override {
        // Two params per cell; any value from a map line gives a finite source position.
        const int64_t cell = param / 2;
        const float sourceX = 520.0f + 80.0f * static_cast<float>(cell);
        drawSprite(kCommonObjectSlot, RectF{sourceX, 280, 80, 80}, RectF{toViewX(x - 40.0f), toViewY(y - 40.0f), 80, 80},
                   kDepth, kOpaque);
    }
};

cEventObjectBase* create_Event01() { return new Event01(); }
cEventObjectBase* create_Event02() { return new Event02(); }
cEventObjectBase* create_cMapChange_Jouge() { return new cMapChange_Jouge(); }
cEventObjectBase* create_cMapChange_Arrow() { return new cMapChange_Arrow(); }
