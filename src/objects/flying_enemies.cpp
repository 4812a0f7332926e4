// The enemies that ignore tiles and pass through walls: a flyer that circles, a flyer that
// patrols along a line and drops when shot, a fairy that sways back and forth, the homing doll
// that knocks the player away, and the electric creature that blasts her away.
#include <cmath>

#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/clockwork_doll.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/player.h"

namespace {

using StageObject::kDepth;
using StageObject::kEnemySheet;
using StageObject::touchesPlayer;

constexpr int kSeBane = 4;        // "SE/bane.wav"
constexpr int kSeSacrifise = 27;  // "SE/sacrifise.wav"
constexpr int kBurst = 6;         // the explosion effect
constexpr int32_t kShotDown = 10; // Enemy08's picture variant once shot down

using StageObject::enemyValues;


// A 48 by 48 cell of the enemy sheet centred on the object.
void drawCentred48(const cEnemyObjectBase& o, float sx, float sy, int angle, uint32_t colour) {
    drawSpriteRotated(kEnemySheet, RectF{sx, sy, 48.0f, 48.0f},
                      RectF{o.x - cCameraState::x - 24.0f, o.y - cCameraState::y - 24.0f, 48.0f, 48.0f}, kDepth,
                      angle, 0.0f, 0.0f, colour);
}

// The four-cell flap of the 48-pixel flyers: eight draws a cell.
float flapCell(int32_t& animCounter) {
    animCounter += 1;
    if (animCounter > 31) animCounter = 0;
    return static_cast<float>(animCounter / 8);
}

// Circles: moves along its angle by its speed and turns by its map parameter each frame.
class Enemy04 final : public cEnemyObjectBase {
public:
    Enemy04() {
        enemyValues(*this, 13.0f, 16.0f, 20.0f, 20, 1, 1);
        drawVariant = 1;
    }
    void move() override {
        if (!StageObject::hangWhileStunned(*this)) moveCircling(param);
    }
    void interact() override { checkStunShot(); }
};

// Patrols along a line: hovers, flies a leg, turns; shot, it drops harmless and is gone.
class Enemy08 final : public cEnemyObjectBase {
public:
    Enemy08() {
        enemyValues(*this, 10.0f, 16.0f, 20.0f, 0, 1, 1);
        drawVariant = 1;
    }
    void move() override {
        timer += 1;
        if (stunned == 1) {
            drawVariant = kShotDown;
        } else if (drawVariant != kShotDown && 30 <= timer && timer <= state) {
            if (timer == state) {
                timer = 0;
                vx = -vx;
            }
            x += LunaAngle::Cos(param) * vx;
            y += LunaAngle::Sin(param) * vx;
        }
        if (drawVariant == kShotDown) {
            stunCounter += 1;
            vy += 0.05f;
            stunned = 0;
            harmful = 0;
            y += vy;
            if (stunCounter >= stunPeriod) removed = 1;
        }
    }
    void interact() override {
        if (drawVariant != kShotDown) checkStunShot();
    }
    void draw() override {
        const float f = flapCell(animCounter);
        const bool left = LunaAngle::Cos(param) * vx < 0.0f;
        const float sx = 120.0f + 48.0f * f;
        const float sy = left ? 256.0f : 304.0f;
        if (drawVariant == kShotDown) {
            drawCentred48(*this, sx, sy, 32768, 0xFAFFFFFFu);
        } else {
            drawCentred48(*this, sx, sy, 0, 0xFFFFFFFFu);
        }
    }
};

// Sways along its angle (0: sideways), easing between +speed and -speed over twice its state.
class ZonbiFairly final : public cEnemyObjectBase {
public:
    ZonbiFairly() { enemyValues(*this, 15.0f, 16.0f, 20.0f, 0, 1, 0); }
    void move() override {
        timer += 1;
        if (timer < state) {
            if (swaySpeed < vx) swaySpeed += 0.04f;
        } else {
            if (swaySpeed > -vx) swaySpeed -= 0.04f;
            if (timer >= 2 * static_cast<int64_t>(state)) timer = 0;
        }
        x += LunaAngle::Cos(angle) * swaySpeed;
        y += LunaAngle::Sin(angle) * swaySpeed;
    }
    void draw() override {
        const float f = flapCell(animCounter);
        drawCentred48(*this, 120.0f + 48.0f * f, swaySpeed < 0.0f ? 160.0f : 208.0f, 0, 0xFFFFFFFFu);
    }

    float swaySpeed = 0.0f;
};

// The doll boss's homing doll: heads for the player from far away, straight through walls, and
// on touching her bursts and knocks her away (no life lost).
class OkkakeNingyou final : public ClockworkDollBase {
public:
    OkkakeNingyou() {
        enemyValues(*this, 20.0f, 20.0f, 20.0f, 61, 0, 0);
        activationMarginX = 2000.0f;
        activationMarginY = 1800.0f;
    }
    void move() override { moveTowardPlayer(); }
    void interact() override {
        if (!touchesPlayer(*this)) return;
        removed = 1;
        spawnEffect(x, y, kBurst, 0, 0);
        angle = cKobbel::angleFrom(x, y);
        playSoundEffect(kSeSacrifise);
        if (cKobbel::wallMode != 1) cKobbel::vx = LunaAngle::Cos(angle) * 10.0f;
        cKobbel::vy = LunaAngle::Sin(angle) * 10.0f;
        if (cKobbel::wallMode != 1) {
            if (cKobbel::x <= x) {
                cKobbel::vx -= 5.0f;
            } else {
                cKobbel::vx += 5.0f;
            }
        }
    }
};

// Stays put; every frame of contact it cuts the player's action short and blasts her away.
class Biribirikun final : public cEnemyObjectBase {
public:
    Biribirikun() { enemyValues(*this, 20.0f, 20.0f, 20.0f, 60, 0, 0); }
    void interact() override {
        if (!touchesPlayer(*this)) return;
        spawnEffect(x, y, kBurst, 0, 0);
        angle = cKobbel::angleFrom(x, y);
        cKobbel::toolLock = 0;
        cKobbel::toolBusy = 0;
        cKobbel::statueForm = 0;
        cKobbel::armOut = 0;
        cKobbel::pose = cKobbel::pose % 2 == 0 ? 7 : 6;
        playSoundEffect(kSeBane);
        cKobbel::vx = LunaAngle::Cos(angle) * 13.0f;
        cKobbel::vy = LunaAngle::Sin(angle) * 13.0f;
    }
    void draw() override {
        timer += 1;
        if (timer > 23) timer = 0;
        StageObject::drawCell40(kEnemySheet, 360.0f + 40.0f * static_cast<float>(timer / 8), 40.0f, *this);
    }
};

}  // namespace

cEnemyObjectBase* create_Enemy04() { return new Enemy04(); }
cEnemyObjectBase* create_Enemy08() { return new Enemy08(); }
cEnemyObjectBase* create_Biribirikun() { return new Biribirikun(); }
cEnemyObjectBase* create_OkkakeNingyou() { return new OkkakeNingyou(); }
cEnemyObjectBase* create_ZonbiFairly() { return new ZonbiFairly(); }
