// The raven's bombs: a bomb that drifts along its direction while speeding up, a bigger one that
// speeds up more slowly, the lava pillar that rises from the bottom of the screen and strikes
// once, and the huge bomb of the sky that crosses the screen and pulls the player toward itself.
// They fly through tiles and are drawn from the additive boss-bullet sheet.
#include "objects/raven_bombs.h"

#include <cmath>

#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"

namespace {

using StageObject::kDepth;

constexpr int kBossBulletSheet = 28;
constexpr int kSeSacrifise = 27;  // "SE/sacrifise.wav"
constexpr uint32_t kBombColour = 0xE6FFFFFFu;

constexpr float kSmallAccel = 0.007f;
constexpr float kBigAccel = 0.005f;

constexpr int32_t kPillarWarn = 94;    // the sound of the coming strike
constexpr int32_t kPillarFlash = 95;   // full height, brightening
constexpr int32_t kPillarStrike = 100;
constexpr float kPillarFullHeight = 560.0f;
constexpr float kMegaGone = -150.0f;

void drawBombCell(const cEnemyObjectBase& o, float sx, float size) {
    const float half = size / 2.0f;
    drawSpriteRotated(kBossBulletSheet, RectF{sx, 0.0f, size, size},
                      RectF{o.x - cCameraState::x - half, o.y - cCameraState::y - half, size, size}, kDepth, 0,
                      0.0f, 0.0f, kBombColour);
}

// The two drifting bombs: the same flight with their own acceleration.
class DriftingBomb : public cEnemyObjectBase {
public:
    void move() override {
        if (vx >= currentSpeed) currentSpeed += accel_;
        x += LunaAngle::Cos(param) * currentSpeed;
        y += LunaAngle::Sin(param) * currentSpeed;
    }
    // A bomb outside the activation window of every view the map allows never moves or shows
    // again: it is let go, so a long stay under a volley keeps the list short. One that stops
    // inside a tall map, where the view may still come, stays.
    void interact() override {
        if (currentMap == nullptr) return;
        const ViewReach v = viewReach();
        const bool outX = x < v.minX - activationMarginX || x >= v.maxX + 640.0f + activationMarginX;
        const bool outY = y < v.minY - activationMarginY || y >= v.maxY + 480.0f + activationMarginY;
        if (outX || outY) removed = 1;
    }

    float currentSpeed = RavenBombs::kStartSpeed;

protected:
    DriftingBomb(float radius, float accel) : accel_(accel) {
        StageObject::enemyValues(*this, radius, 16.0f, 20.0f, 0, 1, 0);
    }

private:
    float accel_;
};

class KalvraBomb final : public DriftingBomb {
public:
    KalvraBomb() : DriftingBomb(80.0f, kSmallAccel) {}
    void draw() override { drawBombCell(*this, 0.0f, 184.0f); }
};

class KalvraBomb_Big final : public DriftingBomb {
public:
    KalvraBomb_Big() : DriftingBomb(110.0f, kBigAccel) {}
    void draw() override { drawBombCell(*this, 185.0f, 248.0f); }
};

// The pillar: counts its frames while near the view, rises slowly, flashes to full height,
// strikes once by horizontal distance, then sinks and fades away.
class KalvraBomb_Hbasira final : public cEnemyObjectBase {
public:
    KalvraBomb_Hbasira() { StageObject::enemyValues(*this, 110.0f, 16.0f, 20.0f, 0, 0, 0); }
    void move() override { timer += 1; }
    void interact() override {
        const int32_t t = timer;
        if (t < kPillarFlash) {
            height += 0.5f;
        } else if (t < kPillarStrike) {
            alpha += 20;
            height = kPillarFullHeight;
        }
        if (t == kPillarWarn) playSoundEffect(kSeSacrifise);
        if (t == kPillarStrike && std::fabs(cKobbel::x - x) <= RavenBombs::kPillarReach) cKobbel::damage(1);
        if (t > kPillarStrike) {
            alpha -= 20;
            height -= 40.0f;
        }
        if (alpha > 255) alpha = 255;
        if (alpha <= 0) {
            alpha = 0;
            removed = 1;
        }
    }
    void draw() override {
        // A column standing on the bottom edge of the screen.
        drawSpriteRotated(kBossBulletSheet, RectF{0.0f, 185.0f, 80.0f, 326.0f},
                          RectF{x - cCameraState::x - 80.0f, 480.0f - height, 160.0f, height}, kDepth, 0, 0.0f, 0.0f,
                          whiteAlpha(alpha));
    }

    float height = 0.0f;
    int32_t alpha = 150;
};

// The huge bomb: moves left by its speed near the view, pulls the player every frame wherever
// it is, walls or not, and is gone once well past the map's left edge.
class KalvraBomb_Mega final : public cEnemyObjectBase {
public:
    KalvraBomb_Mega() { StageObject::enemyValues(*this, 110.0f, 16.0f, 20.0f, 0, 1, 0); }
    void move() override { x -= vx; }
    void interact() override {
        param = cKobbel::angleFrom(x, y);
        cKobbel::nextX -= LunaAngle::Cos(param) * RavenBombs::kPullPerFrame;
        cKobbel::nextY -= LunaAngle::Sin(param) * RavenBombs::kPullPerFrame;
        if (x < kMegaGone) removed = 1;
    }
    void draw() override { drawBombCell(*this, 185.0f, 248.0f); }
};

}  // namespace

cEnemyObjectBase* create_KalvraBomb() { return new KalvraBomb(); }
cEnemyObjectBase* create_KalvraBomb_Big() { return new KalvraBomb_Big(); }
cEnemyObjectBase* create_KalvraBomb_Hbasira() { return new KalvraBomb_Hbasira(); }
cEnemyObjectBase* create_KalvraBomb_Mega() { return new KalvraBomb_Mega(); }
