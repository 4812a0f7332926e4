// Timed floor switches: pressed by standing on them or by a shot, they run for the number of
// frames the map gives, ticking (faster for the last 180 frames), then release themselves. One
// makes the appearing tiles solid for the run, one makes the vanishing tiles passable, one sets
// every switch-moved block of the map moving. The two ticking loops are single sounds shared by
// every timed switch; the stage clear stops them.
#include <cmath>
#include <cstddef>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"

namespace {

using StageObject::blockValues;
using StageObject::drawBlockCell;
using StageObject::playerStandsOn;
using StageObject::sparks;

constexpr int kSeSwitch = 5;
constexpr int kSeCount = 29;
constexpr int kSeCountFast = 30;
constexpr int kSeCountOn = 32;
constexpr int kTileFlash = 13;
constexpr int kAppearingTile = 26;
constexpr int kVanishingTile = 27;
constexpr int kMovedBlock = 29;
constexpr int32_t kFastTicking = 180;  // the last frames of a run tick fast

void loopSe(int index) { LunaSound::PlayLooped(seHandleTable[index], -1, 0, 0); }
void stopSe(int index) {
    if (seHandleTable[index] != LunaSound::kNone) LunaSound::Stop(seHandleTable[index], 0);
}

// The tiles of a kind made solid and opaque (on) or passable and faint (off), each flashing
// with `flash` when it is not negative.
void setTiles(int kind, bool on, int flash) {
    auto& tiles = cObjectManager::mapHitObjects;
    for (size_t i = 0; i < tiles.size(); ++i) {
        cMapHitObjectBase* t = tiles[i];
        if (t->kind != kind) continue;
        t->hidden = on ? 0 : 1;
        t->solid = on ? 1 : 0;
        if (flash >= 0) spawnEffect(t->x, t->y, kTileFlash, 0, flash);
    }
}

// The run shared by the three timed switches; each says what a press, the first running frame
// and the end of the run do.
class TimedSwitch : public cEnemyObjectBase {
public:
    explicit TimedSwitch(int switchKind) { blockValues(*this, switchKind, 1); }

    void interact() override {
        // Pressed down by 30 px while running; the flag at the start of the frame decides.
        boxLeft = x - halfWidth;
        boxRight = x + halfWidth;
        if (active == 1) {
            boxTop = y + 10.0f;
            boxBottom = y + 20.0f;
        } else {
            boxTop = y - halfHeight;
            boxBottom = y + halfHeight;
        }
        if (playerStandsOn(*this)) activate();
        auto& shots = cObjectManager::playerShots;
        for (size_t i = 0; i < shots.size(); ++i) {
            const cPlayerBullet* s = shots[i];
            if (s->active != 1) continue;
            if (s->kind != ShotKind::kDrillEdge && s->kind != ShotKind::kStunShot && s->kind != ShotKind::kArm &&
                s->kind != ShotKind::kExplosion)
                continue;
            const float dx = s->x - x;
            const float dy = s->y - y;
            if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(s->radius) + 20.0f) activate();
        }
        if (active != 1) return;

        const int32_t duration = angle;
        if (timer == 0 && duration > kFastTicking) loopSe(kSeCount);
        if (timer >= duration - kFastTicking && finalCountdown == 0) {
            finalCountdown = 1;
            stopSe(kSeCount);
            loopSe(kSeCountFast);
        }
        timer += 1;
        if (timer == 1) firstRunningFrame();
        if (timer >= duration) {
            stopSe(kSeCountFast);
            timer = 0;
            active = 0;
            finalCountdown = 0;
            endRun();
        }
    }

    uint8_t active = 0;
    uint8_t finalCountdown = 0;

protected:
    // A press: starts a run unless one is running.
    virtual void activate() = 0;
    virtual void firstRunningFrame() = 0;
    virtual void endRun() {}
    void drawSwitch(float sy) { drawBlockCell(*this, active == 1 ? 400.0f : 360.0f, sy); }
};

class ApeearBlockSwitch final : public TimedSwitch {
public:
    ApeearBlockSwitch() : TimedSwitch(26) { angle = 100; }
    void draw() override { drawSwitch(120.0f); }

private:
    void activate() override {
        if (active == 1) return;
        playSoundEffect(kSeCountOn);
        active = 1;
        setTiles(kAppearingTile, true, 1);
    }
    void firstRunningFrame() override {
        playSoundEffect(kSeSwitch);
        sparks(*this, param / 100 + 1);
    }
    void endRun() override { setTiles(kAppearingTile, false, -1); }
};

class HiddenBlockSwitch final : public TimedSwitch {
public:
    HiddenBlockSwitch() : TimedSwitch(27) {}
    void draw() override { drawSwitch(160.0f); }

private:
    void activate() override {
        if (active == 1) return;
        playSoundEffect(kSeCountOn);
        active = 1;
        setTiles(kVanishingTile, false, -1);
    }
    void firstRunningFrame() override {
        sparks(*this, param / 100 + 1);
        playSoundEffect(kSeSwitch);
    }
    void endRun() override { setTiles(kVanishingTile, true, 0); }
};

// Its first map value is the direction the blocks move in, the second their speed.
class MoveBlockSwitch final : public TimedSwitch {
public:
    MoveBlockSwitch() : TimedSwitch(28) {}
    void draw() override { drawSwitch(200.0f); }

private:
    void activate() override {
        if (active == 1) return;
        playSoundEffect(kSeCountOn);
        active = 1;
    }
    void firstRunningFrame() override {
        playSoundEffect(kSeSwitch);
        sparks(*this, param / 1000 + 1);
        const float speed = vx;
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            cEnemyObjectBase* o = objects[i];
            if (o->kind != kMovedBlock) continue;
            o->angle = angle;
            o->vx = LunaAngle::Cos(state) * speed;
            o->vy = state == 0 ? 0.0f : LunaAngle::Sin(state) * speed;
            o->timer = 0;
        }
    }
};

// Moves for as many frames as the last run of a move switch lasts, then stays where it is. It
// carries the player standing on it, bumps the player's head and pushes the player aside.
class MoveBlock_FromSwitch final : public cEnemyObjectBase {
public:
    MoveBlock_FromSwitch() {
        blockValues(*this, kMovedBlock, 1);
        activationMarginX = 6000.0f;
        activationMarginY = 4000.0f;
    }

    void move() override {
        timer += 1;
        if (timer > angle) {
            vx = 0.0f;
            vy = 0.0f;
            return;
        }
        x += vx;
        y += vy;
        rebuildBox();
    }

    void interact() override {
        using K = cKobbel;
        const float hw = static_cast<float>(K::halfWidth);
        const float hh = static_cast<float>(K::halfHeight);
        const float L = K::hitLeft, R = K::hitRight, T = K::hitTop, B = K::hitBottom;
        if (L < boxRight && boxLeft < R && boxTop <= B && B < boxBottom) {
            if (vy >= 0.0f && vy > K::vy) {
                K::vy += vy;
                K::nextY = boxTop - hh;
            }
            if (vy < 0.0f) {
                K::nextY += vy;
                K::y += vy;
            }
            if (vx != 0.0f) {
                K::nextX += vx;
                K::hitLeft = K::nextX - hw;
                K::hitRight = K::nextX + hw;
            }
            return;
        }
        const float d = std::fabs(vx);
        if (boxLeft + d < R && boxRight - d > L && boxTop < T && boxBottom > T - 12.0f && K::vy < 0.0f) {
            K::hitCeiling(boxBottom + hh + 7.0f);
            return;
        }
        if (boxRight + vx > L && boxLeft - vx < R && boxBottom >= T && boxTop <= B) {
            bool pushed = false;
            if (vx > 0.0f && K::nextX > x) {
                K::nextX += vx + 2.0f;
                pushed = true;
            }
            if (vx < 0.0f && K::nextX < x) {
                K::nextX += vx - 2.0f;
                pushed = true;
            }
            if (pushed) {
                K::hitLeft = K::nextX - hw;
                K::hitRight = K::nextX + hw;
            }
        }
    }

    void draw() override {
        drawBlockCell(*this, 360.0f, 320.0f);
        boxLeft = x - contactRadius;
        boxRight = x + contactRadius;
        boxTop = y - contactRadius;
        boxBottom = y + contactRadius;
    }
};

}  // namespace

cEnemyObjectBase* create_ApeearBlockSwitch() { return new ApeearBlockSwitch(); }
cEnemyObjectBase* create_HiddenBlockSwitch() { return new HiddenBlockSwitch(); }
cEnemyObjectBase* create_MoveBlockSwitch() { return new MoveBlockSwitch(); }
cEnemyObjectBase* create_MoveBlock_FromSwitch() { return new MoveBlock_FromSwitch(); }
