// Single-tile blocks the player's actions remove or reveal: the crumbling floor, the breakable
// rock, the hidden block and the block a hyper dash sends flying. None of them moves in the
// update pass; their boxes come from their placement and their own interaction steps.
#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"

namespace {

using K = cKobbel;
using StageObject::kDepth;
using StageObject::blockValues;
using StageObject::drawBlockCell;
using StageObject::playerStandsOn;
using StageObject::playSe;

constexpr int kSeFloorBreak = 7;        // "SE/floorbrake.wav"
constexpr int kSeRockBreak = 13;        // "SE/rockbrake.wav"
constexpr int kSeFloorBreakFirst = 22;  // "SE/floorbrake_first.wav"
constexpr int kSeBlockOpen = 23;        // "SE/blockopen.wav"
constexpr int kRockDustEffect = 24;
constexpr int kRockSmokeEffect = 9;
constexpr int kOpenEffect = 5;

float hwF() { return static_cast<float>(K::halfWidth); }
float hhF() { return static_cast<float>(K::halfHeight); }

// Cracks at the first stand, gives way 90 frames later and is gone 10 frames after that; a
// statue standing on it holds the count at the frame before it gives way.
class TouchBrakeBlock final : public cEnemyObjectBase {
public:
    TouchBrakeBlock() { blockValues(*this, 25, 1); }
    void move() override {}
    void interact() override {
        rebuildBox();
        const bool standing = playerStandsOn(*this);
        if (standing && state == 0) {
            state = 1;
            playSe(kSeFloorBreakFirst);
            if (K::statueForm == 1) timer = 89;
        }
        if (standing) {
            if (state != 1) return;
            if (K::statueForm == 1) timer = 89;
        }
        if (state == 1) {
            timer += 1;
            if (timer >= 90) solid = 0;
            if (timer == 90) playSe(kSeFloorBreak);
            if (timer >= 100) {
                playSe(kSeFloorBreak);
                removed = 1;
            }
        }
    }
    void draw() override {
        if (state == 0) {
            drawBlockCell(*this, 80.0f, 400.0f);
        } else if (timer < 90) {
            drawBlockCell(*this, 120.0f, 400.0f);
        } else {
            drawBlockCell(*this, 120.0f + 40.0f * static_cast<float>((timer - 90) / 2), 400.0f);
        }
    }
};

// Broken by the drill's edge and the bomb's blast; a hook for the stretching arm.
class BrakeBlock final : public cEnemyObjectBase {
public:
    BrakeBlock() {
        blockValues(*this, 50, 1);
        deflectsShots = 1;
    }
    void move() override {}
    void interact() override {
        auto& shots = cObjectManager::playerShots;
        for (size_t i = 0; i < shots.size(); ++i) {
            const cPlayerBullet* s = shots[i];
            if (s->active != 1) continue;
            if (s->kind != ShotKind::kDrillEdge && s->kind != ShotKind::kExplosion) continue;
            const float dx = s->x - x;
            const float dy = s->y - y;
            const float reach = static_cast<float>(s->radius) + contactRadius;
            if (std::sqrt(dx * dx + dy * dy) > reach) continue;
            removed = 1;
            for (int k = 0; k < 4; ++k) {
                const int a = 2 * gameRand();
                spawnEffect(x, y, kRockDustEffect, a, 0);
            }
            playSe(kSeRockBreak);
            for (int k = 0; k < 3; ++k) {
                const int b = 2 * gameRand();
                spawnEffect(x, y, kRockSmokeEffect, 0, b);
            }
        }
    }
    void draw() override { drawBlockCell(*this, 0.0f, 400.0f); }
};

// Invisible and passable until the player jumps into it from below; then shown and solid.
class KakusiBlock final : public cEnemyObjectBase {
public:
    KakusiBlock() { blockValues(*this, 31, 0); }
    void move() override {}
    void interact() override {
        const float hw = hwF();
        const float hh = hhF();
        const bool overlaps = boxBottom > K::nextY - hh && boxTop < K::nextY + hh && boxLeft < K::x + hw &&
                              boxRight > K::x - hw;
        if (overlaps && K::vy < 0.0f && boxBottom <= K::y - hh) {
            K::vy = 0.0f;
            K::nextY = boxBottom + hh;
            K::y = K::nextY;
            K::hitTop = K::y - hh;
            K::hitBottom = K::y + hh;
            state = 1;
            solid = 1;
            spawnEffect(x, y, kOpenEffect, 0, 0);
            playSe(kSeBlockOpen);
            if (K::wallMode == 1) {
                K::wallMode = 0;
                K::wallContact = 0;
                const float off = K::wallSide == 0 ? 0.1f : -0.1f;
                K::nextX += off;
                K::x += off;
            }
        }
        rebuildBox();
    }
    void draw() override {
        if (state == 1) drawBlockCell(*this, 40.0f, 160.0f);
    }
};

// Stood on and bumped like a solid block by its own collision with the player; a hyper dash into
// its side sends it flying at a random angle.
class HDashBlock final : public cEnemyObjectBase {
public:
    HDashBlock() {
        blockValues(*this, 16, 0);
        deflectsShots = 1;
    }
    void move() override {}
    void interact() override {
        if (state == 0) collideWithPlayer();
        if (state == 1) {
            x += LunaAngle::Cos(param) * 14.0f;
            y += LunaAngle::Sin(param) * 14.0f;
        }
    }
    void draw() override { drawBlockCell(*this, 360.0f, 0.0f); }

private:
    void collideWithPlayer() {
        const float hw = hwF();
        const float hh = hhF();
        if (K::x - hw < boxRight && K::x + hw > boxLeft && boxTop <= K::hitBottom && K::hitBottom <= boxBottom &&
            boxTop >= K::y + hh) {
            K::nextY = boxTop - hh;
            K::land();
            return;
        }
        if (K::x + hw > x - halfWidth && x + halfWidth > K::x - hw && boxBottom <= K::y - hh) {
            if (boxBottom >= K::hitTop && boxTop <= K::hitBottom) K::hitCeiling(boxBottom + hh + 0.1f);
            return;
        }
        if (boxRight > K::hitLeft && boxLeft < K::hitRight && boxBottom > K::hitTop && boxTop < K::hitBottom) {
            if (K::hyperDash == 1) {
                state = 1;
                solid = 0;
                param = K::pose == 21 ? gameRand() % 27000 + 17876 : gameRand() % 27000 - 9000;
                return;
            }
            if (x > K::x) K::nextX = x - halfWidth - hw;
            if (x < K::x) K::nextX = x + halfWidth + hw;
            K::vx = 0.0f;
        }
    }
};

}  // namespace

cEnemyObjectBase* create_HDashBlock() { return new HDashBlock(); }
cEnemyObjectBase* create_TouchBrakeBlock() { return new TouchBrakeBlock(); }
cEnemyObjectBase* create_KakusiBlock() { return new KakusiBlock(); }
cEnemyObjectBase* create_BrakeBlock() { return new BrakeBlock(); }
