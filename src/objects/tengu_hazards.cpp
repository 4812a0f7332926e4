// What the two tengu of world 3 attack with: the photograph's viewfinder frame, which closes in
// on the spot where the player stood and then flashes, and the gust, which flies straight and
// shoves the player along it. The boss makes both; no map places them.
#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/player.h"

namespace {

using namespace StageObject;

constexpr int kSeCamera = 34;  // "SE/camera.wav"
constexpr int kSparkEffect = 24;

// The values both set of themselves.
void hazardValues(cEnemyObjectBase& o, float radius) {
    o.drawVariant = 0;
    o.halfWidth = 20.0f;
    o.halfHeight = 20.0f;
    o.harmful = 0;
    o.shootable = 0;
    o.contactRadius = radius;
}

// The photograph: 165 frames of a frame closing in, a harmless pause, the flash at 170 and ten
// harmful frames.
class QuillaShatter final : public cEnemyObjectBase {
public:
    QuillaShatter() { hazardValues(*this, 35.0f); }

    void interact() override {
        timer += 1;
        const int32_t t = timer;
        if (t == kFlash) {
            playSe(kSeCamera);
            for (int i = 0; i < 10; ++i) {
                const int a = gameRand() * 2;
                spawnEffect(x, y, kSparkEffect, a, 0);
            }
        }
        if (t >= kFlash) harmful = 1;
        if (t >= kFlash + 10) removed = 1;
        if (t <= 165) frameHalfSize -= 0.55f;
    }

    void draw() override {
        // The frame spins for as long as it is shown; the angle stays within one turn.
        angle = turnAngle(angle, -240);
        const float vx = x - cCameraState::x;
        const float vy = y - cCameraState::y;
        const RectF icon = timer <= 164 ? RectF{0, 324, 100, 70} : RectF{0, 394, 100, 70};
        drawSprite(kWorldEnemySheet, icon, RectF{vx - 50.0f, vy - 35.0f, 100, 70}, kDepth, 0xFFFFFFFFu);
        const float s = frameHalfSize;
        drawSpriteRotated(kWorldEnemySheet, RectF{100, 324, 188, 188}, RectF{vx - s, vy - s, 2.0f * s, 2.0f * s},
                          kDepth, angle, 0.0f, 0.0f, 0xFFFFFFFFu);
    }

    static constexpr int32_t kFlash = 170;
    float frameHalfSize = 110.0f;
};

// The gust: 6 px a frame along its angle for 280 moved frames; each frame it touches the
// player it pushes one pixel a frame harder along it, up to 7.5 each way, and pulls the arm in.
class ZefaWind final : public cEnemyObjectBase {
public:
    ZefaWind() { hazardValues(*this, 40.0f); }

    void move() override {
        timer += 1;
        x += LunaAngle::Cos(param) * 6.0f;
        y += LunaAngle::Sin(param) * 6.0f;
    }

    void interact() override {
        const float dx = x - cKobbel::x;
        const float dy = y - cKobbel::y;
        if (std::sqrt(dx * dx + dy * dy) <= contactRadius + static_cast<float>(cKobbel::hitRadius)) {
            if (cKobbel::armOut == 1) {
                cKobbel::armOut = 0;
                cKobbel::toolLock = 0;
                cKobbel::toolBusy = 0;
            }
            if (cKobbel::wallMode == 0) {
                if (cKobbel::pose == 19) cKobbel::pose = 1;
                if (cKobbel::pose == 18) cKobbel::pose = 0;
                if (-7.5f < cKobbel::vx && cKobbel::vx < 7.5f) cKobbel::vx += LunaAngle::Cos(param);
                if (-7.5f < cKobbel::vy && cKobbel::vy < 7.5f) cKobbel::vy += LunaAngle::Sin(param);
            }
        }
        if (timer >= 280) removed = 1;
    }

    void draw() override {
        animCounter += 1;
        if (animCounter >= 8) animCounter = 0;
        const RectF src{static_cast<float>((animCounter / 3) * 150 + 290), 416, 150, 96};
        const RectF dst{x - cCameraState::x - 75.0f, y - cCameraState::y - 48.0f, 150, 96};
        drawSpriteRotated(kAddSheet, src, dst, kDepth, param, 0.0f, 0.0f, whiteAlpha(alpha));
    }

    int32_t alpha = 250;
};

}  // namespace

cEnemyObjectBase* create_QuillaShatter() { return new QuillaShatter(); }
cEnemyObjectBase* create_ZefaWind() { return new ZefaWind(); }
