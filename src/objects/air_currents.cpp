// Air currents: 80 by 80 fans that blow the player through a column or row beyond them, up to a
// reach (the third map value) from their centre. The plain currents blow all the time and also
// push stage objects (through applyWinds, which finds them by kind); the switch currents blow
// the player only, while a player shot has switched them on.
#include <cmath>

#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"

namespace {

using K = cKobbel;

constexpr int kWindEffect = 10;
constexpr int kSeWindSwitch = 28;  // "SE/windswitch.wwav"
constexpr int32_t kEffectPeriod = 40;
constexpr int32_t kPlainCycle = 160;
constexpr int32_t kSwitchLock = 60;  // a switch current flips only once its timer is past this

enum class Blow { Up, Down, Side };

class AirCurrent : public cEnemyObjectBase {
public:
    AirCurrent(Blow blow, int32_t kindValue, float radius) : blow_(blow) {
        contactRadius = radius;
        halfWidth = 40.0f;
        halfHeight = 40.0f;
        solid = 0;
        harmful = 0;
        shootable = 0;
        kind = kindValue;
    }
    void move() override {}

protected:
    float reach() const { return static_cast<float>(param); }
    bool inColumn() const { return boxLeft - 10.0f <= K::x && K::x <= boxRight + 10.0f; }
    bool inRow() const { return boxTop - 10.0f <= K::y && K::y <= boxBottom + 10.0f; }

    // The push on the player; the limits are tested before the add, so one frame may overshoot.
    void pushPlayer() const {
        if (K::wallMode != 0) return;
        switch (blow_) {
        case Blow::Up:
            if (!(inColumn() && y - reach() <= K::y && K::y <= boxBottom)) return;
            if (K::pose == 18) K::pose = 6;
            else if (K::pose == 19) K::pose = 7;
            // The first frames after a hit are left to the knock-back.
            if (K::statueForm == 0 && K::invincibleTimer <= 108) {
                if (K::pose == 10 || K::pose == 11) {
                    if (K::vy > -2.0f) K::vy -= 0.5f;
                } else if (K::vy > -4.0f) {
                    K::vy -= 1.1f;
                }
                K::inUpdraft = 1;
            }
            break;
        case Blow::Down:
            if (inColumn() && boxTop <= K::y && K::y <= y + reach() && K::vy < 5.0f) K::vy += 0.8f;
            break;
        case Blow::Side:
            if (K::statueForm != 0 || !inRow()) return;
            if (state == 4 && x - reach() <= K::x && K::x <= boxRight) {
                if (K::vx > -4.5f) K::vx -= 1.0f;
            } else if (state == 6 && boxLeft <= K::x && K::x <= x + reach()) {
                if (K::vx < 4.5f) K::vx += 1.0f;
            }
            break;
        }
    }

    // The wind effect: its direction as an angle, and where it starts; false for a sideways
    // current of another state, which shows none.
    bool windEffect(bool atCentre) const {
        int a;
        float ey = atCentre ? y : y - 10.0f;
        switch (blow_) {
        case Blow::Up: a = -16384; break;
        case Blow::Down: a = 16384; break;
        default:
            if (state == 4) a = 32768;
            else if (state == 6) a = 0;
            else return false;
            ey = y;
            break;
        }
        spawnEffect(x, ey, kWindEffect, a, param);
        return true;
    }

    // The picture's turn: -1 when the current shows no picture.
    int pictureAngle() const {
        switch (blow_) {
        case Blow::Up: return 0;
        case Blow::Down: return 32768;
        default: return state == 4 ? -16384 : state == 6 ? 16384 : -1;
        }
    }
    void drawPicture(float sx, int angle, uint32_t colour) const {
        const RectF src{sx, 200.0f, 80.0f, 80.0f};
        const RectF dst{x - cCameraState::x - 40.0f, y - cCameraState::y - 40.0f, 80.0f, 80.0f};
        if (angle == 0) drawSprite(StageObject::kObjectSheet, src, dst, StageObject::kDepth, colour);
        else drawSpriteRotated(StageObject::kObjectSheet, src, dst, StageObject::kDepth, angle, 0.0f, 0.0f, colour);
    }

    Blow blow_;
};

class PlainCurrent : public AirCurrent {
public:
    using AirCurrent::AirCurrent;
    void interact() override {
        pushPlayer();
        timer += 1;
        if (timer == kPlainCycle) timer = 0;
        if (StageObject::everyPeriod(timer, kEffectPeriod)) windEffect(false);
    }
    void draw() override {
        const int angle = pictureAngle();
        if (angle != -1) drawPicture(600.0f, angle, 0xFFFFFFFFu);
    }
};

class SwitchCurrent : public AirCurrent {
public:
    using AirCurrent::AirCurrent;
    void interact() override {
        // A map line with a speed: switched on for good, blowing only over its own square.
        if (vx != 0.0f) {
            on = 1;
            param = 0;
        }
        if (on == 1) pushPlayer();
        for (cPlayerBullet* s : cObjectManager::playerShots) {
            if (s->active != 1) continue;
            if (s->kind != 0 && s->kind != 1 && s->kind != 2 && s->kind != 14) continue;
            const float dx = s->x - x;
            const float dy = s->y - y;
            if (std::sqrt(dx * dx + dy * dy) > static_cast<float>(s->radius) + 30.0f) continue;
            if (timer > kSwitchLock) {
                on = on == 1 ? 0 : 1;
                timer = 0;
                StageObject::playSe(kSeWindSwitch);
            }
        }
        timer += 1;
        if (on == 1 && StageObject::everyPeriod(timer, kEffectPeriod)) windEffect(true);
    }
    void draw() override {
        const int angle = pictureAngle();
        if (angle == -1) return;
        drawPicture(on == 1 ? 680.0f : 760.0f, angle, 0xFFFFFFFFu);
        if (on == 1 && timer <= kSwitchLock) {
            const uint32_t alpha = static_cast<uint32_t>(255 - 4 * timer);
            drawPicture(840.0f, blow_ == Blow::Side ? angle : 0, (alpha << 24) | 0xFFFFFFu);
        }
    }

    uint8_t on = 0;
};

class JoushouKiryuu final : public PlainCurrent {
public:
    JoushouKiryuu() : PlainCurrent(Blow::Up, 63, 40.0f) {}
};
class KakouKiryuu final : public PlainCurrent {
public:
    KakouKiryuu() : PlainCurrent(Blow::Down, 64, 40.0f) {}
};
class SayuuKiryuu final : public PlainCurrent {
public:
    SayuuKiryuu() : PlainCurrent(Blow::Side, 65, 40.0f) {}
};
class JoushouKiryuu_Switch final : public SwitchCurrent {
public:
    JoushouKiryuu_Switch() : SwitchCurrent(Blow::Up, 66, 30.0f) {}
};
class KakouKiryuu_Switch final : public SwitchCurrent {
public:
    KakouKiryuu_Switch() : SwitchCurrent(Blow::Down, 67, 30.0f) {}
};
class SayuuKiryuu_Switch final : public SwitchCurrent {
public:
    SayuuKiryuu_Switch() : SwitchCurrent(Blow::Side, 68, 30.0f) {}
};

}  // namespace

cEnemyObjectBase* create_JoushouKiryuu() { return new JoushouKiryuu(); }
cEnemyObjectBase* create_KakouKiryuu() { return new KakouKiryuu(); }
cEnemyObjectBase* create_SayuuKiryuu() { return new SayuuKiryuu(); }
cEnemyObjectBase* create_JoushouKiryuu_Switch() { return new JoushouKiryuu_Switch(); }
cEnemyObjectBase* create_KakouKiryuu_Switch() { return new KakouKiryuu_Switch(); }
cEnemyObjectBase* create_SayuuKiryuu_Switch() { return new SayuuKiryuu_Switch(); }
