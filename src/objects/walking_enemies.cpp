// The ground enemies: walkers that fall and turn at walls (some at ledges too), a hopper, a
// walker that rolls balls ahead of it, a slow drifter, a walker that keeps walking far from the
// view, two rabbits that throw balls, a tall walker and a walker that freezes the floor.
// Stunned, each hangs where it was hit and serves as a platform.
#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"

namespace {

using StageObject::kDepth;
using StageObject::kEnemySheet;

constexpr int32_t kRollingBallCode = 48;
constexpr int32_t kLobbedBallCode = 49;
constexpr int32_t kBouncingBallCode = 53;
constexpr int32_t kBouncingBallKind = 53;
constexpr int kMaxBouncingBalls = 10;  // a rabbit throws while at most this many exist
constexpr int32_t kIceChip = 20;

using StageObject::drawCell;
using StageObject::hangWhileStunned;

// The values every walker shares: harmful and shootable, its contact radius and box.
void walkerValues(cEnemyObjectBase& o, float radius, float hw, float hh, int32_t kind) {
    StageObject::enemyValues(o, radius, hw, hh, kind, 1, 1);
}


// The walkers' common step: hang still while stunned, else fall and walk.
class GravityWalker : public cEnemyObjectBase {
public:
    void move() override {
        if (!hangWhileStunned(*this)) moveWithGravity();
    }
    void interact() override { collideSolids(); }
};

class Enemy01 final : public GravityWalker {
public:
    Enemy01() {
        walkerValues(*this, 13.0f, 16.0f, 20.0f, 20);
        drawVariant = 0;
    }
};

class Enemy02 final : public GravityWalker {
public:
    Enemy02() {
        walkerValues(*this, 13.0f, 16.0f, 20.0f, 20);
        drawVariant = 1;
    }
    void interact() override {
        collideSolids();
        turnAtLedge();
    }
};

// The hopper: jumps again as soon as it stands.
class Enemy03 final : public cEnemyObjectBase {
public:
    Enemy03() {
        walkerValues(*this, 13.0f, 16.0f, 20.0f, 20);
        stunPeriod = 250;
    }
    void move() override {
        if (!hangWhileStunned(*this)) moveJumping(6.0f);
    }
    void interact() override { collideSolids(); }
    void draw() override {
        if (stunned == 1) {
            drawCell(kEnemySheet, 784.0f, vx <= 0.0f ? 0.0f : 48.0f, 48.0f, 48.0f, 24.0f, 24.0f, 48.0f, 48.0f,
                     blinkColour(), *this);
            return;
        }
        float sx;
        if (vx <= 0.0f) {
            sx = vy <= 0.0f ? 872.0f : 832.0f;
        } else {
            sx = vy <= 0.0f ? 952.0f : 912.0f;
        }
        drawCell(kEnemySheet, sx, 0.0f, 40.0f, 56.0f, 20.0f, 28.0f, 40.0f, 56.0f, blinkColour(), *this);
    }
};

// The walker that rolls a ball ahead of it every param frames of its movement.
class Enemy05 final : public cEnemyObjectBase {
public:
    Enemy05() {
        walkerValues(*this, 17.0f, 16.0f, 20.0f, 20);
        drawVariant = 0;
        activationMarginX = 100.0f;
        activationMarginY = 100.0f;
    }
    void move() override {
        if (hangWhileStunned(*this)) return;
        moveWithGravity();
        timer += 1;
        if (param == 0) param = 180;
        if (StageObject::everyPeriod(timer, param)) createEnemy(kRollingBallCode, x, y, 0, 2.0f * vx, 0);
    }
    void interact() override {
        collideSolids();
        checkStunShot();
        turnAtLedge();
    }
};

// The drifter: state 0 goes the way of its speed, 1 the other way, any other state only sinks.
class Enemy09 final : public cEnemyObjectBase {
public:
    Enemy09() {
        walkerValues(*this, 13.0f, 20.0f, 20.0f, 9);
        drawVariant = 0;
        maxFallSpeed = 2.0f;
    }
    void move() override {
        if (hangWhileStunned(*this)) return;
        if (state == 0) {
            x += vx;
        } else if (state == 1) {
            x -= vx;
        }
        if (vy < maxFallSpeed) vy += 0.1f;
        y += vy;
        rebuildBox();
    }
    void interact() override {
        collideSolids();
        applyWinds();
    }
};

// Walks in its interaction step, which runs wherever it is.
class FarEnemyMoveStraight final : public GravityWalker {
public:
    FarEnemyMoveStraight() {
        walkerValues(*this, 13.0f, 16.0f, 20.0f, 80);
        drawVariant = 0;
    }
    void move() override {}
    void interact() override {
        GravityWalker::move();
        collideSolids();
    }
};

// The rabbits and the tall walker count their own picture frames.
class FramedWalker : public GravityWalker {
protected:
    // Advances the frame counter, back to 0 above `last`; the cell number.
    uint32_t nextFrame(uint32_t last, uint32_t perCell) {
        animFrame += 1;
        if (animFrame > last) animFrame = 0;
        return animFrame / perCell;
    }
    // The rabbits' picture: three walking cells by facing, one stunned cell, on two rows.
    void drawRabbit(float leftRow, float rightRow) {
        const float f = static_cast<float>(nextFrame(26, 9));
        const float row = vx < 0.0f ? leftRow : rightRow;
        const float sx = stunned == 1 ? 784.0f : 640.0f + 48.0f * f;
        drawCell(kEnemySheet, sx, row, 48.0f, 48.0f, 25.0f, 25.0f, 48.0f, 48.0f, blinkColour(), *this);
    }

public:
    uint32_t animFrame = 0;
};

// The rabbit that throws bouncing balls and walks away from a player who comes near.
class Usagi01 final : public FramedWalker {
public:
    Usagi01() {
        walkerValues(*this, 20.0f, 20.0f, 20.0f, 20);
        stunPeriod = 400;
    }
    void move() override {
        if (hangWhileStunned(*this)) return;
        moveWithGravity();
        timer += 1;
        if (timer % 320 != 0) return;
        if (gameRand() % 2 == 1) vx = -vx;
        int balls = 0;
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->kind == kBouncingBallKind) ++balls;
        if (balls <= kMaxBouncingBalls) createEnemy(kBouncingBallCode, x, y, 0, 2.0f * vx, 0);
    }
    void interact() override {
        if (std::fabs(y - cKobbel::y) <= 160.0f && timer % 60 == 0) {
            if (vx <= 0.0f && cKobbel::x < x && x - cKobbel::x <= 200.0f) vx = -vx;
            if (vx >= 0.0f && x < cKobbel::x && cKobbel::x - x <= 200.0f) vx = -vx;
        }
        collideSolids();
        turnAtLedge();
    }
    void draw() override { drawRabbit(192.0f, 240.0f); }
};

// The rabbit that lobs a ball upward every 200 frames; the timer runs on while it is stunned.
class Usagi02 final : public FramedWalker {
public:
    Usagi02() {
        walkerValues(*this, 20.0f, 20.0f, 20.0f, 54);
        stunPeriod = 230;
    }
    void move() override {
        timer += 1;
        if (hangWhileStunned(*this)) return;
        moveWithGravity();
        if (timer % 200 == 0) createEnemy(kLobbedBallCode, x, y, 0, 3.0f, 0);
    }
    void draw() override { drawRabbit(0.0f, 48.0f); }
};

// The tall walker: its box reaches beyond the stun shot's circle, so it tests the box first.
class Nagaienemy final : public FramedWalker {
public:
    Nagaienemy() {
        walkerValues(*this, 20.0f, 13.0f, 52.0f, 55);
        stunPeriod = 230;
    }
    void interact() override {
        checkStunShotInBox();
        collideSolids();
    }
    void draw() override {
        const uint32_t f = nextFrame(39, 10);
        const float cell = static_cast<float>(vx < 0.0f ? f : f + 4);
        drawCell(StageObject::kWorldEnemySheet, 35.0f * cell, 195.0f, 35.0f, 45.0f, 17.0f, 60.0f, 35.0f, 120.0f,
                 0xFFFFFFFFu, *this);
    }
};

// The walker that turns the floor under it to ice every 40 frames; never harmful.
class BlockChangeIce final : public FramedWalker {
public:
    BlockChangeIce() {
        walkerValues(*this, 20.0f, 20.0f, 20.0f, 62);
        harmful = 0;
        stunPeriod = 120;
    }
    void move() override {
        timer += 1;
        GravityWalker::move();
    }
    void interact() override {
        if (timer >= 40) {
            const float bottomBefore = y + halfHeight - vy;
            auto& tiles = cObjectManager::mapHitObjects;
            for (size_t i = 0; i < tiles.size(); ++i) {
                cMapHitObjectBase* t = tiles[i];
                if (t->solid != 1 && t->platform != 1) continue;
                const float hs = static_cast<float>(t->halfSize);
                const bool overlap = boxLeft < t->x + hs && t->x - hs < boxRight && boxTop < t->y + hs &&
                                     t->y - hs < boxBottom;
                if (overlap && vy >= 0.0f && bottomBefore <= t->top) {
                    t->icy = 1;
                    t->chip = kIceChip;
                }
            }
            timer = 0;
        }
        collideSolids();
        turnAtLedge();
    }
    void draw() override {
        const float f = static_cast<float>(nextFrame(23, 8));
        const float sx = vx < 0.0f ? 360.0f + 40.0f * f : 480.0f + 40.0f * f;
        drawCell(kEnemySheet, sx, 240.0f, 40.0f, 40.0f, 20.0f, 20.0f, 40.0f, 40.0f, 0xFFFFFFFFu, *this);
    }
};

}  // namespace

cEnemyObjectBase* create_Enemy01() { return new Enemy01(); }
cEnemyObjectBase* create_Enemy02() { return new Enemy02(); }
cEnemyObjectBase* create_Enemy03() { return new Enemy03(); }
cEnemyObjectBase* create_Enemy05() { return new Enemy05(); }
cEnemyObjectBase* create_Enemy09() { return new Enemy09(); }
cEnemyObjectBase* create_Usagi01() { return new Usagi01(); }
cEnemyObjectBase* create_Usagi02() { return new Usagi02(); }
cEnemyObjectBase* create_Nagaienemy() { return new Nagaienemy(); }
cEnemyObjectBase* create_BlockChangeIce() { return new BlockChangeIce(); }
cEnemyObjectBase* create_FarEnemyMoveStraight() { return new FarEnemyMoveStraight(); }
