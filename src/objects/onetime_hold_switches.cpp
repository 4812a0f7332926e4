// Switches that make blocks appear and disappear within one map; nothing of them is saved.
// One-time switches stay down once pressed until a switch of the opposite kind re-arms them
// (the request travels through the other switch's state and takes effect in its own next
// interaction). A hold switch is down while the player or any stage object rests on it.
#include <cmath>
#include <cstddef>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"

namespace {

using StageObject::blockValues;
using StageObject::drawBlockCell;
using StageObject::playerStandsOn;
using StageObject::sparks;

constexpr int kSeSwitch = 5;
constexpr int kSeCountOn = 32;
constexpr int kOnSwitch = 40;
constexpr int kOffSwitch = 41;
constexpr int kOnetimeBlock = 42;
constexpr int kHoldSwitch = 70;
constexpr int kHoldBlockOff = 71;
constexpr int kHoldBlockOn = 72;
constexpr uint32_t kFaint = 0x50FFFFFFu;


// A drill edge, stun shot, arm or explosion within reach of the switch's centre.
bool shotReaches(const cPlayerBullet& s, const cEnemyObjectBase& o) {
    if (s.active != 1) return false;
    if (s.kind != ShotKind::kDrillEdge && s.kind != ShotKind::kStunShot && s.kind != ShotKind::kArm &&
        s.kind != ShotKind::kExplosion)
        return false;
    const float dx = s.x - o.x;
    const float dy = s.y - o.y;
    return std::sqrt(dx * dx + dy * dy) <= static_cast<float>(s.radius) + 20.0f;
}

// What the two one-time switches share: the sunken box while pressed, the presses by standing
// and by shots, the re-arm request and the picture.
class OnetimeSwitch : public cEnemyObjectBase {
public:
    explicit OnetimeSwitch(int switchKind) { blockValues(*this, switchKind, 1); }

    uint8_t pressed = 0;

protected:
    virtual void press() = 0;

    // Steps before the pressed-at-start check.
    void boxAndPresses() {
        boxLeft = x - halfWidth;
        boxRight = x + halfWidth;
        if (pressed == 1) {
            boxTop = y + 10.0f;
            boxBottom = y + 20.0f;
        } else {
            boxTop = y - halfHeight;
            boxBottom = y + halfHeight;
        }
        if (playerStandsOn(*this)) press();
        auto& shots = cObjectManager::playerShots;
        for (size_t i = 0; i < shots.size(); ++i)
            if (shotReaches(*shots[i], *this)) press();
    }
    void takeRearmRequest() {
        if (state != 1) return;
        state = 0;
        pressed = 0;
    }
    void drawSwitch(float sy) { drawBlockCell(*this, pressed == 1 ? 480.0f : 440.0f, sy); }
};

class OnetimeSwitch_ON final : public OnetimeSwitch {
public:
    OnetimeSwitch_ON() : OnetimeSwitch(kOnSwitch) {}

    void interact() override {
        boxAndPresses();
        if (param == 1) {  // placed already pressed
            param = 0;
            press();
        }
        takeRearmRequest();
    }
    void draw() override { drawSwitch(120.0f); }

private:
    void press() override {
        if (pressed == 1) return;
        sparks(*this, 8);
        playSoundEffect(kSeCountOn);
        pressed = 1;
        state = 0;
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            cEnemyObjectBase* o = objects[i];
            if (o->kind == kOnetimeBlock) {
                o->state = 1;
                o->solid = 1;
            } else if (o->kind == kOffSwitch) {
                o->state = 1;
            }
        }
    }
};

class OnetimeSwitch_OFF final : public OnetimeSwitch {
public:
    OnetimeSwitch_OFF() : OnetimeSwitch(kOffSwitch) {}

    void interact() override {
        boxAndPresses();
        takeRearmRequest();
    }
    void draw() override { drawSwitch(160.0f); }

private:
    void press() override {
        if (pressed == 1) return;
        playSoundEffect(kSeCountOn);
        pressed = 1;
        state = 0;
        sparks(*this, 8);
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            cEnemyObjectBase* o = objects[i];
            if (o->kind == kOnetimeBlock) {
                o->solid = 0;
                o->state = 0;
            } else if (o->kind == kOnSwitch) {
                o->state = 1;
            }
        }
    }
};

class OnetimeSwitchBlock final : public cEnemyObjectBase {
public:
    OnetimeSwitchBlock() { blockValues(*this, kOnetimeBlock, 0); }
    void move() override { rebuildBox(); }
    void draw() override { drawBlockCell(*this, 400.0f, 240.0f, solid == 1 ? 0xFFFFFFFFu : kFaint); }
};

class HoldSwitch final : public cEnemyObjectBase {
public:
    HoldSwitch() { blockValues(*this, kHoldSwitch, 1); }

    void interact() override {
        held = playerStandsOn(*this) ? 1 : 0;
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            const cEnemyObjectBase* q = objects[i];
            if (boxRight > q->boxLeft && q->boxRight > boxLeft && q->boxBottom - 1.0f <= boxTop &&
                boxTop <= q->boxBottom + 1.0f)
                held = 1;
        }
        if (held != wasHeld) playSoundEffect(kSeSwitch);
        const bool first = timer == 0;
        if ((held == 1 && wasHeld == 0) || first) setBlocks(true);
        if ((held == 0 && wasHeld == 1) || first) setBlocks(false);
        wasHeld = held;
        if (first) timer = 1;
    }
    void draw() override { drawBlockCell(*this, held == 1 ? 40.0f : 0.0f, 200.0f); }

    uint8_t held = 0;
    uint8_t wasHeld = 0;
    int32_t spare = 0;

private:
    // Pressed down: the on blocks solid, the off blocks passable; let go the other way round.
    static void setBlocks(bool down) {
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            cEnemyObjectBase* o = objects[i];
            if (o->kind == kHoldBlockOn) o->solid = down ? 1 : 0;
            else if (o->kind == kHoldBlockOff) o->solid = down ? 0 : 1;
        }
    }
};

// The blocks a hold switch sets; they do nothing themselves.
class HoldSwitchBlock : public cEnemyObjectBase {
public:
    explicit HoldSwitchBlock(int blockKind) { blockValues(*this, blockKind, 1); }
    int32_t spare = 0;

protected:
    void drawBlock(float sx) { drawBlockCell(*this, sx, 200.0f, solid == 1 ? 0xFEFFFFFFu : kFaint); }
};

class HoldSwitchBlock_Off final : public HoldSwitchBlock {
public:
    HoldSwitchBlock_Off() : HoldSwitchBlock(kHoldBlockOff) {}
    void draw() override { drawBlock(80.0f); }
};

class HoldSwitchBlock_On final : public HoldSwitchBlock {
public:
    HoldSwitchBlock_On() : HoldSwitchBlock(kHoldBlockOn) {}
    void draw() override { drawBlock(120.0f); }
};

}  // namespace

cEnemyObjectBase* create_OnetimeSwitch_ON() { return new OnetimeSwitch_ON(); }
cEnemyObjectBase* create_OnetimeSwitch_OFF() { return new OnetimeSwitch_OFF(); }
cEnemyObjectBase* create_OnetimeSwitchBlock() { return new OnetimeSwitchBlock(); }
cEnemyObjectBase* create_HoldSwitch() { return new HoldSwitch(); }
cEnemyObjectBase* create_HoldSwitchBlock_Off() { return new HoldSwitchBlock_Off(); }
cEnemyObjectBase* create_HoldSwitchBlock_On() { return new HoldSwitchBlock_On(); }
