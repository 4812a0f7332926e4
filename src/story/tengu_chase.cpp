// The two-tengu chase of world 3.
#include "story/tengu_chase.h"

#include <cmath>

#include "frame/resources.h"
#include "kit/angle.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/dialogue_scenes.h"

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kBossSheet = 16;
constexpr int kFlashCode = 77;  // the photograph's closing frame
constexpr int kGustCode = 78;
constexpr int kSeStunShot = 16;  // "SE/sibireshot.wav"
constexpr int kSeWind = 33;      // "SE/wind.wav"
constexpr int kGustWarning = 19;
constexpr int kFlashWarning = 18;
constexpr int kWarningRing = 11;
constexpr int kAchievement = 3;
constexpr int kStunFrames = 41;
constexpr float kShotReach = 30.0f;
constexpr int kTalkSinkFrames = 120;

// One flyer's fields, wherever the object keeps them.
struct Flyer {
    float& x;
    float& y;
    int32_t& aim;
    int32_t& pose;
    int32_t& prevPose;
    int32_t& anim;
    int32_t& cycle;
    int32_t& moveCount;
    uint8_t& stunned;
    int32_t& stunTimer;
    float poseZeroRow;  // source y of its flying cells
};

Flyer flyer1(Boss03& b) {
    return {b.x, b.y, b.aimAngle, b.pose, b.prevPose, b.animCounter, b.timer, b.flyer1MoveCount,
            b.flyer1Stunned, b.flyer1StunTimer, 180.0f};
}
Flyer flyer2(Boss03& b) {
    return {b.flyer2X, b.flyer2Y, b.flyer2AimAngle, b.flyer2Pose, b.flyer2PrevPose, b.flyer2AnimCounter,
            b.flyer2Timer, b.flyer2MoveCount, b.flyer2Stunned, b.flyer2StunTimer, 20.0f};
}

int angleFrom(float x, float y, float tx, float ty) { return LunaAngle::Atan2(truncCoord(tx - x), truncCoord(ty - y)); }

// True when a cycle counter stands at a step of its period.
bool atStep(int32_t c, int32_t period, int32_t step) { return c % period == step; }

// Stun shots and explosions within reach stop the flyer; a stun shot that does is spent.
void stunByShots(Flyer f) {
    for (cPlayerBullet* s : cObjectManager::playerShots) {
        if (s->active != 1 || (s->kind != ShotKind::kStunShot && s->kind != ShotKind::kExplosion)) continue;
        const float dx = s->x - f.x;
        const float dy = s->y - f.y;
        if (std::sqrt(dx * dx + dy * dy) > kShotReach) continue;
        f.stunned = 1;
        f.stunTimer = 0;
        if (s->kind == ShotKind::kStunShot) {
            s->kind = ShotKind::kBurst;
            s->drawKind = ShotKind::kBurst;
            playSoundEffect(kSeStunShot);
        }
    }
}

// The stun counts down, or the cycle counts on; true when the cycle counted on.
bool stepCycle(Flyer f) {
    if (f.stunned == 1) {
        f.stunTimer += 1;
        if (f.stunTimer >= kStunFrames) {
            f.stunned = 0;
            f.stunTimer = 0;
        }
        return false;
    }
    f.cycle += 1;
    return true;
}

// A flyer flies along its aim while it has not flown long since the aim was taken, or while it
// lies inside the band of the view it keeps to. It never dives at a player far down the view.
// Either flyer's flight ends flyer 1's throw (`throwPose`).
void fly(Flyer f, float speed, int32_t& throwPose) {
    if (f.stunned == 1) return;
    const float vx = f.x - cCameraState::x;
    const float vy = f.y - cCameraState::y;
    const bool inBand = 100.0f <= vx && vx <= 540.0f && 40.0f <= vy && vy <= 840.0f;
    if (!(f.moveCount <= 30 || inBand)) return;
    throwPose = 0;
    f.moveCount += 1;
    f.x += LunaAngle::Cos(f.aim) * speed;
    const float s = LunaAngle::Sin(f.aim);
    if (s <= 0.0f || cKobbel::y - cCameraState::y <= 440.0f) f.y += s * speed;
}

// The aim renewed toward the point 80 px above the player, and a fresh flight along it.
void renewAim(Flyer f) {
    f.moveCount = 0;
    f.aim = angleFrom(f.x, f.y, cKobbel::x, cKobbel::y - 80.0f);
}

void drawFlyer(Flyer f, uint32_t colour) {
    if (f.pose != f.prevPose) f.anim = 0;
    f.prevPose = f.pose;
    const bool facingRight = LunaAngle::Cos(f.aim) >= 0.0f;
    const float vx = f.x - cCameraState::x;
    const float vy = f.y - cCameraState::y;
    if (f.pose == 1) {
        if (f.anim > 11) f.anim = 11;
        const RectF src{static_cast<float>((f.anim / 3) * 80 + 80), facingRight ? 240.0f : 80.0f, 80, 80};
        drawSprite(kBossSheet, src, RectF{vx - 40.0f, vy - 40.0f, 80, 80}, kDepth, colour);
        return;
    }
    if (f.anim >= 24) f.anim = 0;
    const RectF src{static_cast<float>((f.anim / 6) * 40 + (facingRight ? 160 : 0)), f.poseZeroRow, 40, 60};
    drawSprite(kBossSheet, src, RectF{vx - 20.0f, vy - 30.0f, 40, 60}, kDepth, colour);
}

uint32_t flyerColour(const Flyer& f) { return f.stunned == 1 ? 0x78FFFFFFu : 0xFFFFFFFFu; }

}  // namespace

Boss03::Boss03() { aimAngle = 18000; }

void Boss03::setPosition(int* px, int* py) {
    cBossBase::setPosition(px, py);
    flyer2X = x + 100.0f;
    flyer2Y = y - 80.0f;
}

void Boss03::interact() {
    if (phase == kWaitPhase) {
        timer += 1;
        if (timer == 60) {
            cGameScene::eventMode = 1;
            phase = kTalkPhase;
            bonusKept = 1;
        }
    }
    if (phase != kChasePhase) return;

    if (cKobbel::statueForm == 1) bonusKept = 0;
    if (cKobbel::hitTop < 30.0f && bonusKept == 1) cSaveData::achievements[kAchievement] = 1;

    if (state == kChase && cCameraState::y < 1000.0f) state = kFastChase;

    if (cKobbel::hitBottom - cCameraState::y >= 560.0f && fellOff == 0) {
        fellOff = 1;
        spawnEffect(cCameraState::x + 320.0f, cCameraState::y + 240.0f, EffectKind::kWhiteFlash, 0, 60);
    }
    if (fellOff == 1) {
        fallTimer += 1;
        if (fallTimer >= 20) {
            // The map change rebuilds the chase on the map it starts from.
            cStageState::world = kRestartWorld;
            cStageState::map = kRestartMap;
            cStageState::startX = kRestartX;
            cStageState::startY = kRestartY;
            cStageState::changeRequested = 1;
            cCameraState::resetPan();
            cCameraState::panRequested = 0;
        }
    }

    stunByShots(flyer1(*this));
    stunByShots(flyer2(*this));
}

void Boss03::update() {
    if (state == 0) pose = 0;
    if (phase != kChasePhase) return;

    Flyer one = flyer1(*this);
    Flyer two = flyer2(*this);
    // A flyer attacks only on a frame its cycle counted on: a stunned flyer's counter stands
    // still, and a counter standing on an attack's step must not fire it again every frame.
    bool oneCounts = stepCycle(one);
    bool twoCounts = stepCycle(two);
    if (state != prevState) {
        timer = 0;
        flyer2Timer = 0;
        oneCounts = false;
        twoCounts = false;
    }

    const float speed = state == kFastChase ? 5.0f : 4.0f;
    fly(one, speed, pose);
    fly(two, speed, pose);

    const bool fast = state == kFastChase;
    const int32_t p1 = fast ? 280 : 300;
    const int32_t p2 = fast ? 220 : 250;
    const int32_t c1 = timer;
    if (oneCounts && c1 > 10) {
        if (atStep(c1, p1, 0) || (fast && (atStep(c1, p1, 20) || atStep(c1, p1, p1 - 20)))) {
            pose = 1;
            aimAngle = angleFrom(x, y, cKobbel::x, cKobbel::y);
            createEnemy(kGustCode, x, y, 0, 0.0f, aimAngle);
            playSoundEffect(kSeWind);
        }
        if (atStep(c1, p1, 100)) renewAim(one);
        if (atStep(c1, p1, p1 - 50)) {
            spawnEffect(x, y, kGustWarning, 0, 0);
            spawnEffect(x, y, kWarningRing, 0, 0);
        }
    }
    const int32_t c2 = flyer2Timer;
    if (twoCounts && c2 > 10) {
        if (atStep(c2, p2, 0) || (fast && atStep(c2, p2, 20))) createEnemy(kFlashCode, cKobbel::x, cKobbel::y, 0, 0.0f, 0);
        if (atStep(c2, p2, 100)) renewAim(two);
        if (atStep(c2, p2, p2 - 40)) {
            spawnEffect(flyer2X, flyer2Y, kFlashWarning, 0, 0);
            spawnEffect(flyer2X, flyer2Y, kWarningRing, 0, 0);
        }
    }
    prevState = state;
}

void Boss03::draw() {
    animCounter += 1;
    flyer2AnimCounter += 1;
    if (phase == kTalkPhase) {
        counter += 1;
        playBoss03IntroTalk();
        if (counter <= kTalkSinkFrames) {
            y += 2.0f;
            flyer2Y += 2.0f;
        }
    }
    Flyer one = flyer1(*this);
    Flyer two = flyer2(*this);
    drawFlyer(one, flyerColour(one));
    drawFlyer(two, flyerColour(two));
}

cBossBase* create_Boss03() { return new Boss03(); }
