// What the rabbit boss fights with, and her prize: the bouncing ball she throws, the mallets she
// swings, the spike blocks of her room (the only thing that brings her down), the rabbits she
// calls, and the statue suit that gives the player the statue tool and ends her encounter.
#include <algorithm>
#include <cmath>

#include "base/game_rand.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "story/boss_base.h"
#include "story/rabbit_boss.h"

namespace {

using StageObject::kDepth;
using StageObject::kEnemySheet;
using StageObject::kMapChipSheet;
using StageObject::kObjectSheet;
using StageObject::kWorldEnemySheet;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kSeRockBreak = 13;  // "SE/rockbrake.wav"
constexpr int kSeItemGet = 14;    // "SE/itemget.wav"
constexpr int kDebris = 9;        // the effect a broken mallet leaves
constexpr int kStatueTool = 4;
constexpr int kItemHeldPose = 29;

// Drawn over the object's centre on the view: a sw by sh cell at (sx, sy) of a sheet, dw by dh
// with its top-left corner ox, oy left of and above the centre, turned by angle.
void drawTurned(int sheet, float sx, float sy, float sw, float sh, float ox, float oy, float dw, float dh, int angle,
                uint32_t colour, const cEnemyObjectBase& o) {
    drawSpriteRotated(sheet, RectF{sx, sy, sw, sh},
                      RectF{o.x - cCameraState::x - ox, o.y - cCameraState::y - oy, dw, dh}, kDepth, angle, 0.0f, 0.0f,
                      colour);
}

// The bouncing ball (code 81): spins, bounces 8 px a frame high and turns at walls; fades out
// from frame 900 and is gone from frame 980 unless the stun shot holds it then.
class MoppaBullet final : public cEnemyObjectBase {
public:
    MoppaBullet() {
        StageObject::enemyValues(*this, 20.0f, 30.0f, 30.0f, 81, 1, 1);
        stunPeriod = 250;
        drawVariant = 1;
    }
    void move() override {
        if (stunned == 1) {
            updateStun();
            return;
        }
        angle = StageObject::turnAngle(angle, 300);
        moveJumping(8.0f);
    }
    void interact() override {
        collideSolids();
        timer += 1;
        if (timer > 979 && stunned == 0) removed = 1;
        if (timer > 899) alpha = std::max(alpha - 3, 0);
    }
    void draw() override {
        const uint32_t colour = stunned == 1 && stunCounter % 2 == 0 ? 0x64FFFFFFu : whiteAlpha(alpha);
        drawTurned(kWorldEnemySheet, 321.0f, 0.0f, 80.0f, 80.0f, 40.0f, 40.0f, 80.0f, 80.0f, angle, colour, *this);
    }

    int32_t alpha = 255;
};

// A mallet (code 82): thrown up at 5 px a frame, it flies through everything along its
// direction (the parameter) at its strength (the state) and falls; gone at frame 500, or when a
// drill edge or an explosion reaches it.
class MoppaKine final : public cEnemyObjectBase {
public:
    MoppaKine() {
        StageObject::enemyValues(*this, 20.0f, 20.0f, 20.0f, 82, 1, 0);
        drawVariant = 1;
    }
    void interact() override {
        if (timer == 0) vy = -5.0f;
        timer += 1;
        vy += 0.1f;
        x += LunaAngle::Cos(param) * static_cast<float>(state);
        y += vy;
        if (timer >= 500) removed = 1;
        for (const cPlayerBullet* s : cObjectManager::playerShots) {
            if (s->active != 1 || (s->kind != ShotKind::kDrillEdge && s->kind != ShotKind::kExplosion)) continue;
            const float dx = s->x - x;
            const float dy = s->y - y;
            if (std::sqrt(dx * dx + dy * dy) > static_cast<float>(s->radius) + contactRadius) continue;
            removed = 1;
            StageObject::playSe(kSeRockBreak);
            for (int i = 0; i < 2; ++i) spawnEffect(x, y, kDebris, 0, gameRand() * 2);
            break;  // one break is enough
        }
        rebuildBox();
    }
    void draw() override {
        drawTurned(kMapChipSheet, 48.0f, 408.0f, 26.0f, 26.0f, 26.0f, 26.0f, 52.0f, 52.0f, param, kWhite, *this);
    }
};

// A spike block (code 83): solid, and 10 life to whoever touches it, standing on it included.
class MoppaToge final : public cEnemyObjectBase {
public:
    MoppaToge() {
        StageObject::blockValues(*this, 83, 1);
        harmful = 1;
        drawVariant = 1;
    }
    void interact() override {
        const bool across = cKobbel::hitRight > boxLeft && boxRight > cKobbel::hitLeft;
        const bool level = cKobbel::hitBottom >= boxTop && boxBottom >= cKobbel::hitTop;
        if (across && level) cKobbel::damage(10);
    }
    void draw() override { StageObject::drawBlockCell(*this, 320.0f, 200.0f); }
};

// A rabbit the boss calls (code 84): walks with gravity and turns at walls; stunned, it drops
// through everything upside down and harmless.
class MoppaCallUsagi final : public cEnemyObjectBase {
public:
    MoppaCallUsagi() {
        StageObject::enemyValues(*this, 20.0f, 20.0f, 20.0f, 84, 1, 1);
        stunPeriod = 400;
        ledgeAhead = 1;
        drawVariant = 1;
    }
    void interact() override {
        const float H = currentMap ? currentMap->height : 0.0f;
        if (stunned == 1) {
            harmful = 0;
            vy += 0.1f;
            y += vy;
            rebuildBox();  // a player standing on it goes down with it, not on the air it left
            if (currentMap && y > H + 40.0f) removed = 1;
            return;
        }
        moveWithGravity();
        rebuildBox();
        collideSolids();
        // The solid test holds a rabbit at the map's bottom edge, so one that walked off the
        // floor would never get below it: it is gone once it stands there.
        if (currentMap && (y > H + 40.0f || y + halfHeight >= H)) removed = 1;
    }
    void draw() override {
        animStep += 1;
        if (animStep > 26) animStep = 0;
        const float sx = static_cast<float>(animStep / 9) * 48.0f + 640.0f;
        float sy = 0.0f;
        if (vx <= 0.0f) sy = 0.0f;
        if (vx >= 0.0f) sy = 48.0f;
        drawTurned(kEnemySheet, sx, sy, 48.0f, 48.0f, 25.0f, 25.0f, 48.0f, 48.0f, stunned == 1 ? 32768 : 0, kWhite,
                   *this);
    }

    uint32_t animStep = 0;
};

// The statue suit (code 85). Dropped by the downed boss (state 0) it flies toward the foot of
// her room; handed over after full payment (state 10) it follows the player. Taken, it opens its
// window; closing the window gives the boss her next step.
class JizouItem final : public cEnemyObjectBase {
public:
    JizouItem() {
        StageObject::enemyValues(*this, 20.0f, 40.0f, 40.0f, 85, 0, 0);
        drawVariant = 1;
    }
    void interact() override {
        if (param == kWindowOpen) return;  // play is held while the window is open
        if (state == kDropped && timer <= 210) {
            timer += 1;
            flyToward(3880.0f, 1360.0f, 4.0f);
        } else if (state == kHandedOver) {
            flyToward(cKobbel::x, cKobbel::y, 5.0f);
        }
        if (state > kHandedOver) return;
        const float dx = x - cKobbel::x;
        const float dy = y - cKobbel::y;
        if (std::sqrt(dx * dx + dy * dy) > 40.0f) return;
        timer = 0;
        cKobbel::savedPose = cKobbel::pose;
        cKobbel::pose = kItemHeldPose;
        cKobbel::currentTool = kStatueTool;
        cSaveData::toolOwned[kStatueTool] = 1;
        cKobbel::invincible = 0;
        cKobbel::toolLock = 0;
        cKobbel::toolBusy = 0;
        x = cKobbel::x;
        y = cKobbel::y - 40.0f;
        StageObject::playSe(kSeItemGet);
        param = kWindowOpen;
        cGameScene::eventMode = 2;
    }

    void draw() override {
        if (drawVariant == 1) {
            StageObject::drawCell(kObjectSheet, 320.0f, 80.0f, 80.0f, 80.0f, 40.0f, 40.0f, 80.0f, 80.0f, kWhite, *this);
        }
        if (param != kWindowOpen) return;
        if (timer < 40) timer += 1;
        const int32_t n = timer;
        if (n >= 20) {
            const float t = static_cast<float>(n);
            drawSprite(kObjectSheet, RectF{0, 160, 480, 360},
                       RectF{560.0f - 12.0f * t, 360.0f - 6.0f * t, 24.0f * t - 480.0f, 12.0f * t - 240.0f}, kDepth,
                       kWhite);
        }
        if (n >= 40) {
            drawText("お地蔵こべる！\n重くなるよ！\n重くなったらいいこともある！\n…きっとね！いろいろ使ってみよう。", 150,
                     180, kDepth);
            // The angle turns for as long as the window stays open; a turn is 65536.
            emblemAngle = StageObject::turnAngle(emblemAngle, 200);
            drawSpriteRotated(kObjectSheet, RectF{481, 161, 83, 83}, RectF{50, 80, 83, 83}, kDepth, emblemAngle, 0.0f,
                              0.0f, 0xF0FFFFFFu);
        }
        if (cInputState::pressed & (Button::ITEM | Button::DASH)) close();
    }

    int32_t emblemAngle = 0;

private:
    static constexpr int32_t kDropped = 0;
    static constexpr int32_t kHandedOver = 10;
    static constexpr int32_t kSpent = 20;
    static constexpr int32_t kWindowOpen = 100;

    void flyToward(float tx, float ty, float speed) {
        angle = LunaAngle::Atan2(truncCoord(tx - x), truncCoord(ty - y));
        x += LunaAngle::Cos(angle) * speed;
        y += LunaAngle::Sin(angle) * speed;
        rebuildBox();
    }

    // The window closes: the item is spent (it stays in the list, no longer drawn). The rabbit
    // boss goes on from her own draw and lets play go there; with no rabbit boss fighting,
    // play goes on at once.
    void close() {
        cKobbel::pose = cKobbel::savedPose;
        param = 200;
        state = kSpent;
        drawVariant = 100;
        bool bossGoesOn = false;
        withCurrentBoss([&bossGoesOn](cBossBase& b) {
            auto* rabbit = dynamic_cast<Boss02*>(&b);
            if (cGameScene::bossActive != 1 || !rabbit || rabbit->phase < 0 || rabbit->phase > 2) return;
            rabbit->timer = 0;
            rabbit->pose = rabbit->phase == 0 ? Boss02::kStageClear : Boss02::kRabbits;
            bossGoesOn = true;
        });
        if (!bossGoesOn) cGameScene::eventMode = 0;
    }
};

}  // namespace

cEnemyObjectBase* create_MoppaBullet() { return new MoppaBullet(); }
cEnemyObjectBase* create_MoppaKine() { return new MoppaKine(); }
cEnemyObjectBase* create_MoppaToge() { return new MoppaToge(); }
cEnemyObjectBase* create_MoppaCallUsagi() { return new MoppaCallUsagi(); }
cEnemyObjectBase* create_JizouItem() { return new JizouItem(); }
