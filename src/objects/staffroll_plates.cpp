// The plates of the staff roll: credits flying across the screen from the right that the player
// shoots to pieces. A plate that gets past the left edge unbroken costs the shooting-stage boss
// its bonus for breaking them all.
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
#include "story/shooter_boss.h"

namespace {

using namespace StageObject;

constexpr int kStaffrollSheet = 29;
constexpr int kSeStaffBrake = 49;  // "SE/staffbrake.wav"
constexpr int kLargeKind = 92;
constexpr float kTouch = 40.0f;    // both tests use the plate's centre, however wide it is drawn

bool within(float ax, float ay, float bx, float by, float d) {
    const float dx = ax - bx;
    const float dy = ay - by;
    return std::sqrt(dx * dx + dy * dy) <= d;
}

// The small plate and the shared bodies; the large one differs in its values, its escape line,
// its picture and one more piece when it breaks.
class StaffrollObj : public cEnemyObjectBase {
public:
    StaffrollObj() { enemyValues(*this, 60.0f, 200.0f, 20.0f, 0, 0, 0); drawVariant = 0; }

    void move() override {
        x += LunaAngle::Cos(param) * vx;
        y += LunaAngle::Sin(param) * vx;
    }

    void interact() override {
        // A touch stops the player and starts a hit's invincibility, but costs no life.
        if (within(x, y, cKobbel::x, cKobbel::y, kTouch)) cKobbel::damage(0);
        // A shot is not used up: it hits again every frame it stays within reach.
        for (const cPlayerBullet* shot : cObjectManager::playerShots) {
            if (removed == 1) break;
            if (shot->active == 1 && within(x, y, shot->x, shot->y, kTouch)) takeHit();
        }
        if (x - cCameraState::x + escapeLine() < 0.0f) {
            // Only the shooting stage's boss keeps this bonus; a plate placed by any other map
            // leaves whatever boss there is alone.
            withCurrentBoss([](cBossBase& b) {
                if (dynamic_cast<Boss04STG*>(&b) != nullptr) b.bonusKept = 0;
            });
        }
    }

    void draw() override {
        // Computed in floats: a picture number from a map line may be any integer.
        const float sx = 300.0f * static_cast<float>(state % 3);
        const float sy = 100.0f * static_cast<float>(state / 3);
        drawPlate(RectF{sx, sy, 300, 100}, 150.0f, 50.0f);
    }

    int32_t hitPoints = 160;

protected:
    virtual float escapeLine() const { return 150.0f; }
    virtual int lastPieces() const { return 20; }

    void drawPlate(const RectF& src, float ox, float oy) const {
        const RectF dst{x - cCameraState::x - ox, y - cCameraState::y - oy, src.w, src.h};
        drawSpriteRotated(kStaffrollSheet, src, dst, kDepth, 0, 0, 0, 0xFFFFFFFFu);
    }

private:
    void takeHit() {
        hitPoints -= 1;
        spawnEffect(x, y, 10, 0, 0);
        const int a = gameRand() * 2;
        spawnEffect(x, y, EffectKind::kHitSpark, a, 0);
        if (hitPoints > 0) return;
        removed = 1;
        for (int i = 0; i < 20; ++i) {
            const int p = gameRand() * 2;
            spawnEffect(x, y, EffectKind::kHitSpark, p, 0);
        }
        playSe(kSeStaffBrake);
        for (int i = 20; i < lastPieces(); ++i) {
            const int p = gameRand() * 2;
            spawnEffect(x, y, EffectKind::kHitSpark, p, 0);
        }
    }
};

class StaffrollObj_2 final : public StaffrollObj {
public:
    StaffrollObj_2() {
        enemyValues(*this, 80.0f, 300.0f, 20.0f, kLargeKind, 0, 0);
        hitPoints = 230;
    }

    void draw() override {
        if (state == 0) drawPlate(RectF{0, 1300, 600, 200}, 300.0f, 100.0f);
        else if (state == 1) drawPlate(RectF{0, 1500, 750, 200}, 375.0f, 100.0f);
    }

protected:
    float escapeLine() const override { return 350.0f; }
    int lastPieces() const override { return 21; }
};

}  // namespace

cEnemyObjectBase* create_StaffrollObj() { return new StaffrollObj(); }
cEnemyObjectBase* create_StaffrollObj_2() { return new StaffrollObj_2(); }
