/*
 * Launches, moves and draws the pooled bullets of the shooter stage. spawnEnemyBullet fills the
 * next pool slot and gives it the launched motion and sprite, without which move and draw do
 * nothing. move ends a bullet by its frame count alone, at frame 400.
 */
#include "stage/enemy_bullet_base.h"

#include "frame/resources.h"
#include "kit/angle.h"
#include "stage/camera.h"
#include "stage/object_manager.h"
#include "stage/pools.h"

namespace {

constexpr int kAdditiveSheet = 14;
constexpr float kDepth = 32767.0f;
constexpr int32_t kLaunchedMotion = 3;
constexpr int32_t kLaunchedSprite = 2;
constexpr int32_t kLifetime = 400;

}  // namespace

void cEnemyBulletBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
}

// Along the angle and speed of the frame's start, then the curve and the acceleration.
void cEnemyBulletBase::move() {
    if (motion != kLaunchedMotion) return;
    frames += 1;
    x += LunaAngle::Cos(angle) * speed;
    y += LunaAngle::Sin(angle) * speed;
    // Kept within one turn: the picture and the motion read it modulo a turn anyway.
    angle = static_cast<int32_t>((static_cast<uint32_t>(angle) + static_cast<uint32_t>(angleStep)) & 0xFFFFu);
    // Applied after the step: a bullet launched at speed 2 with accel 0.5 moves 2 pixels, then
    // 2.5.
    speed += accel;
    if (frames >= kLifetime) active = 0;
}

void cEnemyBulletBase::draw() {
    if (sprite != kLaunchedSprite) return;
    radius = 8;
    const RectF src{102, 198, 30, 30};
    const RectF dst{x - 15.0f - cCameraState::x, y - 15.0f - cCameraState::y, 30, 30};
    drawSpriteRotated(kAdditiveSheet, src, dst, kDepth, angle, 0, 0, 0xFFFFFFFFu);
}

void fillEnemyBulletPool() {
    fillPool(cObjectManager::enemyBullets, cObjectManager::enemyBulletPoolSize);
}

void spawnEnemyBullet(float x, float y, int angle, int angleStep, float speed, float accel) {
    cEnemyBulletBase* b = nextPoolSlot(cObjectManager::enemyBullets, cObjectManager::enemyBulletCursor,
                                       cObjectManager::enemyBulletPoolSize);
    // When no slot is handed out, the shot is dropped and the caller is not told.
    if (!b) return;
    b->motion = kLaunchedMotion;
    b->sprite = kLaunchedSprite;
    // Must restart at 0, or a reused slot would carry its old count and end early.
    b->frames = 0;
    b->active = 1;
    b->started = 1;
    b->angle = angle;
    b->angleStep = angleStep;
    b->x = x;
    b->y = y;
    b->speed = speed;
    b->accel = accel;
}
