// The oni's helpers in the extra world: the spawner that keeps making mini onis, the mini oni
// that does nothing by itself but carries out the boss's commands (dash, jump, charge, spin)
// and sinks away when a shot hits it, and the boss's three bullets, which speed up along their
// direction and vanish far from the player.
#include <cmath>

#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"

namespace {

using StageObject::kDepth;
using StageObject::kEnemySheet;

constexpr int32_t kMiniOniKind = 106;
constexpr int32_t kSpawnerKind = 105;
constexpr int kMiniOniLimit = 8;
constexpr int32_t kSpawnerPeriod = 200;
constexpr int kBossBulletSheet = 28;
constexpr float kFarFromPlayer = 1600.0f;

// The mini oni's states: idle, the boss's four commands, and sinking after a hit.
constexpr int32_t kIdle = 0;
constexpr int32_t kDash = 1;
constexpr int32_t kJump = 2;
constexpr int32_t kCharge = 3;
constexpr int32_t kSpin = 4;
constexpr int32_t kSinking = 5;

constexpr int32_t kFacingLeft = 4;
constexpr int32_t kFacingRight = 6;

// The count goes by kind over the whole object list, so a mini oni that is already sinking still
// counts until it is gone from the list.
int miniOnisOnMap() {
    int n = 0;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kMiniOniKind ? 1 : 0;
    return n;
}

class GondaMake final : public cEnemyObjectBase {
public:
    GondaMake() {
        StageObject::enemyValues(*this, 40.0f, 40.0f, 40.0f, kSpawnerKind, 0, 0);
        solid = 0;
        drawVariant = 0;
    }

    void move() override {}

    void interact() override {
        // Starting from 0, the first 199 calls return at the next line; the 200th goes on and
        // restarts the count.
        if (timer <= kSpawnerPeriod) timer += 1;
        if (timer < kSpawnerPeriod) return;
        timer = 0;
        const int n = miniOnisOnMap();
        // n is the count from before this spawn. On an empty map with busy at 0, one is made and
        // the n == 0 branch clears busy again. If it is still there a period later (n = 1), a
        // second is made and busy stays 1. Nothing more is made until a period finds n == 0; that
        // period only clears busy, and the next one spawns.
        if (n < kMiniOniLimit && busy == 0) {
            busy = 1;
            createEnemy(kMiniOniKind, x, y, 0, 0.0f, 0);
        }
        if (n == 0) {
            timer = 0;
            busy = 0;
        }
    }

    void draw() override {
        StageObject::drawCell(kEnemySheet, 240, 360, 80, 80, 40, 40, 80, 80, 0xFFFFFFFFu, *this);
    }

    uint8_t busy = 0;
};

// state holds the current command and timer its age in frames. Dash, jump and charge do their
// one-time part only when timer has just become 1, so whoever sets state must also set timer to 0,
// as the hit code in interact() does.
class ChibiGonda final : public cEnemyObjectBase {
public:
    ChibiGonda() {
        StageObject::enemyValues(*this, 15.0f, 20.0f, 10.0f, kMiniOniKind, 1, 0);
        solid = 0;
        drawVariant = 0;
        activationMarginX = 2000.0f;
        activationMarginY = 2000.0f;
    }

    void move() override {
        if (timer <= 10000) timer += 1;
        const int32_t t = timer;
        // A command lapses after 300 frames, and charges and spin that were not used go with it.
        // Until then they carry over from one command to the next.
        if (t > 300) {
            state = kIdle;
            charges = 0;
            spinning = 0;
        }
        // Drag and gravity come before the commands, so a new dash or jump moves at its full speed
        // in its first frame. A plain dash of 4.0 then loses 0.04 a frame and runs out after about
        // 100 frames.
        if (vx > 0.0f) vx -= 0.04f;
        if (vx < 0.0f) vx += 0.04f;
        if (vy < 6.0f) vy += 0.05f;

        if (state == kSinking) {
            y += 3.0f;
            if (t > 120) removed = 1;
        }
        if (state == kDash) {
            if (t == 1) {
                // With the player at exactly the same x both tests hold, and the second one wins:
                // the dash goes right.
                if (cKobbel::x <= x) {
                    facing = kFacingLeft;
                    vx = -4.0f;
                }
                if (cKobbel::x >= x) {
                    facing = kFacingRight;
                    vx = 4.0f;
                }
                if (charges > 0) {
                    // Two stored charges give 4 * 3 = 12, and a spin still running makes that 18.
                    // The dash uses the charges up; the limit of 30 below is reached with four
                    // charges and a spin.
                    vx = vx * static_cast<float>(charges + 1);
                    charges = 0;
                }
                if (spinning == 1) vx = vx * 1.5f;
            }
            if (vx > 30.0f) vx = 30.0f;
            if (vx < -30.0f) vx = -30.0f;
        }
        if (state == kJump && t == 1) {
            vy = -5.0f;
            // One charge already gives 2 * 0.8 * -5 = -8, the limit below, so further charges add
            // no height. Unlike the dash, the jump leaves the charges stored.
            if (charges > 0) vy = static_cast<float>(charges + 1) * 0.8f * -5.0f;
            if (spinning == 1) vy = vy * 1.2f;
            if (vy < -8.0f) vy = -8.0f;
        }
        // spinning outlasts the spin command: a dash or jump ordered while it is 1 gets the boost
        // above, and it ends once the new command's timer passes 90. Setting comes before
        // clearing, so a spin command older than 90 frames also ends the frame at 0.
        if (state == kSpin) spinning = 1;
        if (spinning == 1 && t > 90) spinning = 0;
        if (state == kCharge && t == 1) {
            charges += 1;
            if (cKobbel::x <= x) facing = kFacingLeft;
            if (cKobbel::x >= x) facing = kFacingRight;
        }
        x += vx;
        y += vy;
    }

    void interact() override {
        collideSolids();
        // Every shot in reach hits, each used up with its own sound.
        for (cPlayerBullet* s : cObjectManager::playerShots) {
            // A spinning mini oni cannot be hit, and the shots stay active.
            if (spinning != 0) break;
            if (s->active != 1) continue;
            if (s->kind != ShotKind::kDrillEdge && s->kind != ShotKind::kStunShot && s->kind != ShotKind::kExplosion)
                continue;
            const float dx = s->x - x;
            const float dy = s->y - y;
            // The reach is a fixed 40 between the centres; the shot's own radius is not added.
            if (std::sqrt(dx * dx + dy * dy) > 40.0f) continue;
            // The restarted timer gives the sinking its full 120 frames before move() removes the
            // object. A further hit while sinking restarts it again.
            timer = 0;
            state = kSinking;
            s->active = 0;
            StageObject::playSe(StageObject::kSeStunHitBox);
            harmful = 0;
        }
    }

    void draw() override {
        const bool left = facing == kFacingLeft;
        const RectF dst{x - cCameraState::x - 20.0f, y - cCameraState::y - 20.0f, 40.0f, 40.0f};
        if (state == kSpin || spinning == 1) {
            // The spin keeps turning for as long as the map is shown: the angle stays within a turn.
            angle = StageObject::turnAngle(angle, left ? -1800 : 1800);
            drawSpriteRotated(kEnemySheet, RectF{left ? 80.0f : 200.0f, 400.0f, 40.0f, 40.0f}, dst, kDepth, angle, 0.0f,
                              0.0f, 0xFFFFFFFFu);
            return;
        }
        float sx = 0.0f, sy = 360.0f;
        switch (state) {
        case kDash: sx = 40.0f; break;
        case kJump: sx = 40.0f; sy = 400.0f; break;
        case kSinking: sx = 80.0f; break;
        case kIdle:
        case kCharge: sx = 0.0f; break;
        default: return;  // no cell for any other state
        }
        // The right-facing cells lie 120 px to the right of the left-facing ones: a dash uses 40
        // facing left and 160 facing right.
        if (!left) sx += 120.0f;
        drawSprite(kEnemySheet, RectF{sx, sy, 40.0f, 40.0f}, dst, kDepth, 0xFFFFFFFFu);
    }

    uint8_t spinning = 0;
    int32_t charges = 0;
    int32_t facing = kFacingLeft;
};

// The three bullets share their speed-up, their flight and their end; each has its own step and
// picture.
class GondaBullet_Small : public cEnemyObjectBase {
public:
    GondaBullet_Small() : GondaBullet_Small(14.0f, 0.1f) {}

    void move() override {
        // vx is not a velocity here but the ceiling for speed, while param is the flight
        // direction. With vx = 3 the climb from 0.3 takes about 27 frames at a step of 0.1, 9 at
        // 0.3 and 270 at 0.01. A vx below 0.3 leaves the speed at 0.3.
        if (vx >= speed) speed += speedStep_;
        x += LunaAngle::Cos(param) * speed;
        y += LunaAngle::Sin(param) * speed;
    }

    void interact() override {
        const float dx = x - cKobbel::x;
        const float dy = y - cKobbel::y;
        // The distance is to the player's present position, not to where the bullet started.
        if (std::sqrt(dx * dx + dy * dy) >= kFarFromPlayer) removed = 1;
    }

    void draw() override { quad(434, 0, 71, 71, 35, 35, 0); }

    float speed = 0.3f;

protected:
    // Only the contact radius and the step differ between the bullets; the half sizes stay 20 even
    // for the one with radius 44.
    GondaBullet_Small(float radius, float speedStep) : speedStep_(speedStep) {
        contactRadius = radius;
        halfWidth = 20.0f;
        halfHeight = 20.0f;
        harmful = 1;
        shootable = 0;
        activationMarginX = 2000.0f;
        activationMarginY = 2000.0f;
    }
    void quad(float sx, float sy, float w, float h, float ox, float oy, int turn) const {
        drawSpriteRotated(kBossBulletSheet, RectF{sx, sy, w, h},
                          RectF{x - cCameraState::x - ox, y - cCameraState::y - oy, w, h}, kDepth, turn, 0.0f, 0.0f,
                          0xE6FFFFFFu);
    }

private:
    float speedStep_;
};

class GondalongBullet final : public GondaBullet_Small {
public:
    GondalongBullet() : GondaBullet_Small(14.0f, 0.3f) {}
    // Turned by param, so the long picture follows the flight direction.
    void draw() override { quad(0, 0, 120, 61, 60, 35, param); }
};

class GondalongBullet_Big final : public GondaBullet_Small {
public:
    GondalongBullet_Big() : GondaBullet_Small(44.0f, 0.01f) {}
    void draw() override { quad(185, 0, 248, 248, 124, 124, angle); }
};

}  // namespace

cEnemyObjectBase* create_GondaMake() { return new GondaMake(); }
cEnemyObjectBase* create_ChibiGonda() { return new ChibiGonda(); }
cEnemyObjectBase* create_GondaBullet_Small() { return new GondaBullet_Small(); }
cEnemyObjectBase* create_GondalongBullet() { return new GondalongBullet(); }
cEnemyObjectBase* create_GondalongBullet_Big() { return new GondalongBullet_Big(); }
