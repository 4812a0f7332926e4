// The three switch colours: the switch blocks that toggle a colour when the player lands on
// them (the colour is progress and lives in the save record), the block that shows itself only
// near the player, and its red cousin, a combination lock over the three colours.
#include <cmath>
#include <cstddef>

#include "frame/resources.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"

namespace {

using StageObject::drawBlockCell;
using StageObject::playerStandsOn;

using StageObject::kMapChipSheet;
using StageObject::kDepth;
constexpr int kSeSwitch = 5;
constexpr int kSwitchFlash = 13;
constexpr int kOff = 10;
constexpr int kOn = 11;

// What belongs to each colour: its block code, its tile kind, the flash's colour parameter and
// the picture column of the block while off (the block while on is the next cell).
struct Colour {
    int blockKind;
    int tileKind;
    int flash;
    float pictureX;
};
constexpr Colour kColours[3] = {{10, 40, 0, 200.0f}, {12, 42, 2, 280.0f}, {14, 44, 1, 360.0f}};

// The colour of a block kind; nullptr for a kind that is no colour's.
const Colour* colourOfBlock(int blockKind) {
    for (const Colour& c : kColours)
        if (c.blockKind == blockKind) return &c;
    return nullptr;
}

// Opacity from the distance to the player: opaque on the player, clear from 255 px away.
int32_t nearAlpha(const cEnemyObjectBase& o, float* distance) {
    const float dx = o.x - cKobbel::x;
    const float dy = o.y - cKobbel::y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (distance) *distance = d;
    const float a = 255.0f - d;
    if (!(a > 0.0f)) return 0;  // also keeps a distance that is no number off the conversion
    if (a > 255.0f) return 255;
    return static_cast<int32_t>(a);
}

void drawFaded(const cEnemyObjectBase& o, float sx, int32_t alpha) {
    const uint32_t argb = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
    drawSpriteRotated(kMapChipSheet, RectF{sx, 280, 40, 40},
                      RectF{o.x - cCameraState::x - 20.0f, o.y - cCameraState::y - 20.0f, 40, 40}, kDepth, 0, 0.0f,
                      0.0f, argb);
}

// One step of a lock's sequence: from this progress to the next when the colours are (s0, s1, s2).
struct LockStep {
    int from, to;
    int s0, s1, s2;
};
struct LockSequence {
    const LockStep* steps;
    size_t count;
    int open;  // the progress that opens the lock
};
constexpr LockStep kLock0[] = {{0, 1, 0, 1, 0}, {1, 2, 1, 1, 0}, {2, 3, 1, 1, 1}};
constexpr LockStep kLock1[] = {{0, 1, 1, 0, 0}, {1, 2, 1, 1, 0}, {1, 0, 1, 0, 1}, {2, 3, 1, 1, 1},
                               {3, 4, 0, 1, 1}, {3, 0, 1, 0, 1}, {3, 0, 1, 1, 0}, {4, 5, 0, 0, 1}};
constexpr LockStep kLock2[] = {{0, 1, 0, 0, 1}, {1, 2, 0, 1, 1}, {2, 3, 1, 1, 1}, {3, 4, 1, 1, 0}, {4, 5, 0, 1, 0},
                               {5, 6, 1, 1, 0}, {6, 7, 1, 0, 0}, {7, 8, 1, 0, 1}, {8, 9, 1, 1, 1}};
constexpr LockSequence kLocks[] = {{kLock0, std::size(kLock0), 3},
                                   {kLock1, std::size(kLock1), 5},
                                   {kLock2, std::size(kLock2), 9}};

class SwitchBlock01 final : public cEnemyObjectBase {
public:
    SwitchBlock01() {
        contactRadius = 20.0f;
        halfWidth = 20.0f;
        halfHeight = 20.0f;
        state = kOff;
        solid = 1;
        harmful = 0;
        shootable = 0;
    }

    void interact() override {
        rebuildBox();
        if (!playerStandsOn(*this)) {
            standLatch = 0;
            return;
        }
        if (standLatch == 1) return;
        standLatch = 1;
        const Colour* c = colourOfBlock(kind);
        if (!c) return;  // a block placed under no colour's code has nothing to toggle
        spawnEffect(x, y, kSwitchFlash, 0, c->flash);
        int& saved = cSaveData::switchState[c - kColours];
        if (state == kOff) {
            state = kOn;
            saved = 1;
        } else if (state == kOn) {
            state = kOff;
            saved = 0;
        }
        applyColour(*c);
        LunaSound::Play(seHandleTable[kSeSwitch], 0);
    }

    void draw() override {
        const Colour* c = colourOfBlock(kind);
        if (!c) return;
        drawBlockCell(*this, c->pictureX + 40.0f * static_cast<float>(state - kOff), 40.0f);
    }

    uint8_t standLatch = 0;

private:
    // Every block of the colour follows this one; the colour's tiles turn on or off. Colour 2
    // flashes its tiles on both changes, the others only when they come on.
    void applyColour(const Colour& c) {
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->kind == kind) objects[i]->state = state;
        const bool flashAlways = c.blockKind == 14;
        auto& tiles = cObjectManager::mapHitObjects;
        for (size_t i = 0; i < tiles.size(); ++i) {
            cMapHitObjectBase* t = tiles[i];
            if (t->kind != c.tileKind) continue;
            bool flash = flashAlways;
            if (state == kOff) {
                t->chip = t->kind;
                t->hidden = 1;
                t->solid = 0;
            } else if (state == kOn) {
                t->chip = t->kind + 1;
                t->hidden = 0;
                t->solid = 1;
                flash = true;
            }
            if (flash) spawnEffect(t->x, t->y, kSwitchFlash, 0, c.flash);
        }
    }
};

class NeerWatchBlock final : public cEnemyObjectBase {
public:
    NeerWatchBlock() {
        contactRadius = 15.0f;
        halfWidth = 20.0f;
        halfHeight = 20.0f;
        solid = 1;
        shootable = 0;
        harmful = 0;
        kind = 95;
    }
    void interact() override { alpha = nearAlpha(*this, nullptr); }
    void draw() override { drawFaded(*this, 520.0f, alpha); }

    int32_t alpha = 0;
};

class NeerWatchBlock_red final : public cEnemyObjectBase {
public:
    NeerWatchBlock_red() {
        contactRadius = 15.0f;
        halfWidth = 20.0f;
        halfHeight = 20.0f;
        solid = 1;
        shootable = 0;
        harmful = 1;
        kind = 96;
    }

    void interact() override {
        float d = 0.0f;
        alpha = nearAlpha(*this, &d);
        if (harmful == 1 && d <= 60.0f) cKobbel::damage(1);

        // The first map value picks the sequence; any other value is a lock that never opens.
        if (state < 0 || state >= static_cast<int32_t>(std::size(kLocks))) return;
        const int s0 = cSaveData::switchState[0];
        const int s1 = cSaveData::switchState[1];
        const int s2 = cSaveData::switchState[2];
        if (s0 == 0 && s1 == 0 && s2 == 0) {
            param = 0;
            solid = 1;
            harmful = 1;
        }
        const LockSequence& lock = kLocks[state];
        for (size_t i = 0; i < lock.count; ++i) {
            const LockStep& step = lock.steps[i];
            if (param != step.from || s0 != step.s0 || s1 != step.s1 || s2 != step.s2) continue;
            param = step.to;
            if (param == lock.open) {
                solid = 0;
                harmful = 0;
            }
        }
    }
    void draw() override { drawFaded(*this, 560.0f, alpha); }

    int32_t alpha = 0;
};

}  // namespace

cEnemyObjectBase* create_SwitchBlock01() { return new SwitchBlock01(); }
cEnemyObjectBase* create_NeerWatchBlock() { return new NeerWatchBlock(); }
cEnemyObjectBase* create_NeerWatchBlock_red() { return new NeerWatchBlock_red(); }
