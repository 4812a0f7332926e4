// The small items the player takes by touching them: mushrooms (the money), cucumbers (tool
// energy), the two life items and the debugging mushroom. An item is taken when its centre is
// within 40 px of the player's; items popped out of an item block start with state 1.
#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/player.h"
#include "stage/save_data.h"

namespace {

constexpr int kCommonObjectSlot = 6;
constexpr float kDepth = 32767.0f;
constexpr float kReach = 40.0f;
constexpr int kMushroomCap = cKobbel::kMushroomCap;
constexpr int kSeMushroom = 3;
constexpr int kSeLifeUp = 36;
constexpr int kSparkle = 24;
constexpr int kPickUpBurst = 42;


bool inReach(const cEnemyObjectBase& o) {
    const float dx = o.x - cKobbel::x;
    const float dy = o.y - cKobbel::y;
    return std::sqrt(dx * dx + dy * dy) <= kReach;
}

void sparkles(const cEnemyObjectBase& o, int n) {
    for (int i = 0; i < n; ++i) {
        const int a = gameRand() * 2;
        spawnEffect(o.x, o.y, kSparkle, a, 0);
    }
}

void drawItem(const cEnemyObjectBase& o, float sx, float sy, float size) {
    const float half = size / 2.0f;
    drawSprite(kCommonObjectSlot, RectF{sx, sy, size, size},
               RectF{o.x - half - cCameraState::x, o.y - half - cCameraState::y, size, size}, kDepth, 0xFFFFFFFFu);
}

// The shared shape of the items: no box of their own beyond 20 by 20, never harmful or shootable.
class PickUpItem : public cEnemyObjectBase {
public:
    PickUpItem(int itemKind, float radius) {
        kind = itemKind;
        contactRadius = radius;
        halfWidth = 20.0f;
        halfHeight = 20.0f;
        harmful = 0;
        solid = 0;
        shootable = 0;
    }

protected:
    // The falling items' step: gravity while falling, and a pop of `popSpeed` that starts to
    // move in the next frame.
    void fallThenPop(float popSpeed) {
        if (state == 0) moveWithGravity();
        if (state == 1) {
            vy = popSpeed;
            state = 0;
        }
    }
};

class Kinoko : public PickUpItem {
public:
    Kinoko() : PickUpItem(100, 19.0f) {}
    void move() override {
        if (state == 1) {
            vy = -4.0f;
            state = 0;
        }
        if (state == 0) moveWithGravity();
    }
    void interact() override {
        collideSolids();
        if (!inReach(*this) || cKobbel::mushrooms >= kMushroomCap) return;
        sparkles(*this, 4);
        cKobbel::mushrooms += 1;
        removed = 1;
        playSoundEffect(kSeMushroom);
        if (cKobbel::mushrooms > 999) cSaveData::achievements[7] = 1;
    }
    void draw() override { drawItem(*this, 400, 0, 40); }
};

class Kyuuri final : public PickUpItem {
public:
    Kyuuri() : PickUpItem(101, 20.0f) {}
    void move() override { fallThenPop(-3.0f); }
    void interact() override {
        collideSolids();
        if (!inReach(*this)) return;
        sparkles(*this, 6);
        cKobbel::energy += 100.0f;  // the player's commit caps it at the maximum
        removed = 1;
        playSoundEffect(kSeMushroom);
    }
    void draw() override { drawItem(*this, 520, 0, 40); }
};

class LifeItem final : public PickUpItem {
public:
    LifeItem() : PickUpItem(102, 19.0f) {}
    void move() override { fallThenPop(-3.0f); }
    void interact() override {
        collideSolids();
        if (!inReach(*this)) return;
        spawnEffect(x, y, kPickUpBurst, 0, 0);
        cKobbel::life += 2;  // capped by the player's commit
        removed = 1;
        playSoundEffect(kSeLifeUp);
    }
    void draw() override { drawItem(*this, 520, 40, 40); }
};

// Drifts to the left, ever faster, through everything.
class LifeItem_2 final : public PickUpItem {
public:
    LifeItem_2() : PickUpItem(103, 19.0f) {}
    void move() override {
        vx -= 0.01f;
        x += vx;
    }
    void interact() override {
        if (!inReach(*this)) return;
        cKobbel::life += 1;
        removed = 1;
        playSoundEffect(kSeLifeUp);
    }
    void draw() override { drawItem(*this, 0, 560, 58); }
};

// Pays one mushroom a frame while touched; never taken.
class Kinoko_debug final : public PickUpItem {
public:
    Kinoko_debug() : PickUpItem(104, 19.0f) {}
    void move() override { fallThenPop(-4.0f); }
    void interact() override {
        collideSolids();
        if (inReach(*this) && cKobbel::mushrooms < kMushroomCap) cKobbel::mushrooms += 1;
    }
    void draw() override { drawItem(*this, 400, 0, 40); }
};

}  // namespace

cEnemyObjectBase* create_Kinoko() { return new Kinoko(); }
cEnemyObjectBase* create_Kyuuri() { return new Kyuuri(); }
cEnemyObjectBase* create_LifeItem() { return new LifeItem(); }
cEnemyObjectBase* create_LifeItem_2() { return new LifeItem_2(); }
cEnemyObjectBase* create_Kinoko_debug() { return new Kinoko_debug(); }
