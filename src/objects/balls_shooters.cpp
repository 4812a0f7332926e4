// Short-lived projectiles and their spawners: the three balls the walkers and rabbits throw, the
// fireball and its fire spawner, the straight flier and its spawner. They are stage objects, so
// the player meets them through the contact circle and the stun shot bursts the balls.
#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"

namespace {

using StageObject::kDepth;
using StageObject::turnAngle;

constexpr int kBurstEffect = 6;
constexpr int32_t kFireBallCode = 36;
constexpr int32_t kStraightFlierCode = 73;
constexpr int32_t kBallSpin = 400;
constexpr int32_t kFireLife = 240;
constexpr int32_t kFireCycle = 180;

using StageObject::enemyValues;

RectF around(const cEnemyObjectBase& o, float ox, float oy, float w, float h) {
    return RectF{o.x - cCameraState::x - ox, o.y - cCameraState::y - oy, w, h};
}

// The balls: stunned in the interaction step, they burst in the next movement step.
class Ball : public cEnemyObjectBase {
protected:
    void burstIfStunned() {
        if (stunned != 1) return;
        spawnEffect(x, y, kBurstEffect, 0, 0);
        removed = 1;
    }
    // Counts the ball's age in the interaction step, wherever it is.
    void age(int32_t life) {
        timer += 1;
        if (timer > life) removed = 1;
    }
    void drawSpinning() {
        drawSpriteRotated(StageObject::kEnemySheet, RectF{600.0f, 0.0f, 40.0f, 40.0f}, around(*this, 20, 20, 40, 40),
                          kDepth, angle, 0.0f, 0.0f, 0xFFFFFFFFu);
    }
};

// Rolls straight ahead, through tiles.
class eBall_h final : public Ball {
public:
    eBall_h() { enemyValues(*this, 20.0f, 20.0f, 20.0f, 20, 1, 1); }
    void move() override {
        x += vx;
        burstIfStunned();
    }
    void interact() override {
        checkStunShot();
        age(1200);
    }
    void draw() override {
        angle = turnAngle(angle, kBallSpin);
        drawSpinning();
    }
};

// Lobbed upward: slows by 0.03 a frame, turns at the top and falls ever faster, through tiles.
class eBall_v final : public Ball {
public:
    eBall_v() { enemyValues(*this, 20.0f, 20.0f, 20.0f, 20, 1, 1); }
    void move() override {
        y -= vx;
        vx -= 0.03f;
        burstIfStunned();
    }
    void interact() override {
        checkStunShot();
        age(1200);
    }
    void draw() override {
        angle = turnAngle(angle, kBallSpin);
        drawSpinning();
    }
};

// Falls, lands and bounces off walls; rolls the way it moves.
class eBall final : public Ball {
public:
    eBall() { enemyValues(*this, 20.0f, 20.0f, 20.0f, 53, 1, 1); }
    void move() override {
        moveWithGravity();
        burstIfStunned();
    }
    void interact() override {
        collideSolids();
        age(3600);
    }
    void draw() override {
        angle = turnAngle(angle, vx >= 0.0f ? kBallSpin : -kBallSpin);
        drawSpinning();
    }
};

// Flies along its direction, turning it by its state every frame, through everything, for 240
// frames of movement.
class FireBall final : public cEnemyObjectBase {
public:
    FireBall() {
        enemyValues(*this, 20.0f, 20.0f, 20.0f, 36, 1, 0);
        activationMarginX = 1680.0f;
        activationMarginY = 1280.0f;
    }
    void move() override {
        timer += 1;
        x += LunaAngle::Cos(param) * vx;
        y += LunaAngle::Sin(param) * vx;
        param = turnAngle(param, state);
        if (timer >= kFireLife) removed = 1;
    }
    void draw() override {
        drawSpriteRotated(StageObject::kAddSheet, RectF{0.0f, 414.0f, 50.0f, 50.0f}, around(*this, 25, 25, 50, 50),
                          kDepth, 0, 0.0f, 0.0f, 0xFFFFFFFFu);
    }
};

// Every 181 frames near the view: the fire sound and eight fireballs, ten frames apart.
class FireMake final : public cEnemyObjectBase {
public:
    FireMake() { enemyValues(*this, 20.0f, 20.0f, 20.0f, 37, 0, 0); }
    void move() override {
        timer += 1;
        if (timer == 50) StageObject::playSe(StageObject::kSeFire);
        if (timer >= 50 && timer <= 120 && timer % 10 == 0) createEnemy(kFireBallCode, x, y, state, vx, param);
        if (timer > kFireCycle) timer = 0;
    }
    void draw() override {
        drawSpriteRotated(StageObject::kObjectSheet, RectF{840.0f, 0.0f, 40.0f, 40.0f}, around(*this, 20, 20, 40, 40),
                          kDepth, param, 0.0f, 0.0f, 0xFFFFFFFFu);
    }
};

// Flies straight in its interaction step, wherever it is. Once it is farther outside the map than
// its own size and heading away, it can never come back: it removes itself, so a spawner that
// runs for as long as its map is shown keeps the list bounded.
class GoStraightEnemy final : public cEnemyObjectBase {
public:
    // The spawner that sent it, only ever compared (never followed); null for one the map placed.
    const cEnemyObjectBase* maker = nullptr;

    GoStraightEnemy() {
        enemyValues(*this, 10.0f, 16.0f, 20.0f, 0, 1, 1);
        stunPeriod = 20;
    }
    void interact() override {
        if (!StageObject::hangWhileStunned(*this)) moveStraight();
        checkStunShot();
        if (goneForGood()) removed = 1;
    }
    void draw() override {
        animCounter += 1;
        if (animCounter >= 36) animCounter = 0;
        const float f = static_cast<float>(animCounter / 9);
        const float row = (-16384 <= angle && angle < 16384) ? 120.0f : 170.0f;
        drawSpriteRotated(StageObject::kEnemySheet, RectF{360.0f + 40.0f * f, row, 40.0f, 50.0f},
                          around(*this, 20, 28, 40, 50), kDepth, 0, 0.0f, 0.0f, blinkColour(0x8CFFFFFFu));
    }

private:
    bool goneForGood() const {
        if (!currentMap) return false;
        const float dx = LunaAngle::Cos(angle) * vx;
        const float dy = LunaAngle::Sin(angle) * vx;
        const float w = 2.0f * halfWidth;
        const float h = 2.0f * halfHeight;
        // The map spans its tile columns and rows: x from -40 to its width, y from -40 to its height.
        return (x + halfWidth < -40.0f - w && dx <= 0.0f) || (x - halfWidth > currentMap->width + w && dx >= 0.0f) ||
               (y + halfHeight < -40.0f - h && dy <= 0.0f) || (y - halfHeight > currentMap->height + h && dy >= 0.0f);
    }
};

// Sends a straight flier every `state` frames, from 40 px behind it along its direction and a
// random height of 0 to 399 px above it. Draws nothing. A flier that never leaves the map (one of
// speed 0) is never removed, so a spawner holds back while kMaxLiveFliers of its own are alive.
class GoStraightEnemyMake final : public cEnemyObjectBase {
public:
    static constexpr size_t kMaxLiveFliers = 256;

    GoStraightEnemyMake() { enemyValues(*this, 10.0f, 16.0f, 20.0f, 0, 0, 0); }
    void interact() override {
        timer += 1;
        if (timer < state) return;
        timer = 0;
        if (liveFliers() >= kMaxLiveFliers) return;
        const int r = gameRand();
        auto& objects = cObjectManager::stageObjects;
        const size_t before = objects.size();
        createEnemy(kStraightFlierCode, x - LunaAngle::Cos(param) * 40.0f, y - static_cast<float>(r % 400), 0, vx,
                    param);
        if (objects.size() > before)
            if (auto* flier = dynamic_cast<GoStraightEnemy*>(objects.back())) flier->maker = this;
    }
    void draw() override {}

private:
    size_t liveFliers() const {
        size_t n = 0;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
            const auto* flier = dynamic_cast<const GoStraightEnemy*>(o);
            if (flier && flier->maker == this && flier->removed == 0) ++n;
        }
        return n;
    }
};

}  // namespace

cEnemyObjectBase* create_FireBall() { return new FireBall(); }
cEnemyObjectBase* create_FireMake() { return new FireMake(); }
cEnemyObjectBase* create_eBall_h() { return new eBall_h(); }
cEnemyObjectBase* create_eBall_v() { return new eBall_v(); }
cEnemyObjectBase* create_eBall() { return new eBall(); }
cEnemyObjectBase* create_GoStraightEnemy() { return new GoStraightEnemy(); }
cEnemyObjectBase* create_GoStraightEnemyMake() { return new GoStraightEnemyMake(); }
