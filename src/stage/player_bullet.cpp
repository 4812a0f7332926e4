// The player's shots: the pool and its launch, each kind's flight and hits, and their pictures.
#include "stage/player_bullet.h"

#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_collide.h"
#include "stage/pools.h"
#include "story/event_base.h"

namespace {

using K = cKobbel;

constexpr int kToolSheet = 8;
constexpr int kAdditiveSheet = 14;
constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;

// Sound-effect entries.
constexpr int kSeBomb = 19;
constexpr int kSeHook = 37;

// Stage-object kinds the shots treat specially.
bool isPickUp(int kind) { return kind == 100 || kind == 101 || kind == 102; }
bool isGate(int kind) { return kind == 33 || kind == 34; }
bool isSwitch(int kind) { return kind == 26 || kind == 27 || kind == 28 || kind == 40 || kind == 41; }

// The arm's bands on the tool sheet: the right one runs from 0 to its hand at 424, the left
// one from its hand's end at 45 to the sheet's right edge at 445.
constexpr float kRightBandLength = 424.0f;
constexpr float kLeftBandLength = 400.0f;

float bandWidth(float w, float length) { return w < 0.0f ? 0.0f : (w > length ? length : w); }

bool within(float ax, float ay, float bx, float by, float d) {
    const float dx = ax - bx;
    const float dy = ay - by;
    return std::sqrt(dx * dx + dy * dy) <= d;
}

bool overlaps(float l1, float t1, float r1, float b1, float l2, float t2, float r2, float b2) {
    return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
}

bool solidEvent(const cEventObjectBase* e) { return e->active == 1 && e->solid == 1; }

uint32_t withAlpha(uint32_t a) { return (a << 24) | 0xFFFFFFu; }

}  // namespace

void fillPlayerBulletPool() {
    fillPool(cObjectManager::playerShots, cObjectManager::playerShotPoolSize);
}

void spawnPlayerBullet(float x, float y, int kind, int drawKind, int direction) {
    cPlayerBullet* shot =
        nextPoolSlot(cObjectManager::playerShots, cObjectManager::playerShotCursor, cObjectManager::playerShotPoolSize);
    if (!shot) return;
    shot->kind = kind;
    shot->drawKind = drawKind;
    shot->timer = 0;
    shot->active = 1;
    shot->spreadAngle = 0;
    shot->x = x;
    shot->y = y;
    switch (kind) {
    case ShotKind::kStunShot:
        shot->vx = static_cast<float>(direction);
        shot->fall = 0.0f;
        shot->radius = 8;
        break;
    case ShotKind::kArm:
        shot->phase = ArmPhase::kOut;
        shot->vx = static_cast<float>(direction);
        shot->radius = 4;
        break;
    case ShotKind::kBomb:
        shot->phase = 0;
        shot->vx = static_cast<float>(direction);
        shot->fall = 0.0f;
        shot->radius = 4;
        break;
    default:
        break;
    }
}

void cPlayerBullet::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
}

void cPlayerBullet::update() {
    switch (kind) {
    case ShotKind::kDrillEdge: updateDrillEdge(); break;
    case ShotKind::kStunShot: updateStunShot(); break;
    case ShotKind::kArm: updateArm(); break;
    case ShotKind::kBomb: updateBomb(); break;
    case ShotKind::kExplosion:
        timer += 1;
        if (timer > 23) active = 0;
        break;
    case ShotKind::kBurst:
        timer += 1;
        if (timer > 29) active = 0;
        break;
    case ShotKind::kShooterShot: updateShooterShot(); break;
    default: break;
    }
}

// The drill's cutting edge sits in front of the drilling player and ends with the drill pose.
void cPlayerBullet::updateDrillEdge() {
    radius = 20;
    if (K::pose == 10) {
        x = K::x + 30.0f;
        y = K::y - 5.0f;
    } else if (K::pose == 11) {
        x = K::x - 30.0f;
        y = K::y - 5.0f;
    } else {
        active = 0;
    }
}

void cPlayerBullet::burst() {
    kind = ShotKind::kBurst;
    drawKind = ShotKind::kBurst;
    timer = 0;
}

// A slight downward arc; it bursts after 31 frames or against a solid tile, object or event.
// Stunning is the enemies' own test.
void cPlayerBullet::updateStunShot() {
    timer += 1;
    x += vx;
    radius = 16;
    fall += 0.07f;
    y += fall;
    if (timer > 31) burst();

    const float r = static_cast<float>(radius);
    auto& tiles = cObjectManager::mapHitObjects;
    for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < tiles.size();
         ++cObjectManager::scanIndex) {
        const cMapHitObjectBase* t = tiles[static_cast<size_t>(cObjectManager::scanIndex)];
        if (t->solid == 1 && overlaps(x - r, y - r, x + r, y + r, t->left, t->top, t->right, t->bottom)) burst();
    }
    auto& objects = cObjectManager::stageObjects;
    for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < objects.size();
         ++cObjectManager::scanIndex) {
        const cEnemyObjectBase* o = objects[static_cast<size_t>(cObjectManager::scanIndex)];
        if ((o->solid == 1 || isGate(o->kind)) && within(x, y, o->x, o->y, 30.0f)) burst();
    }
    auto& events = cObjectManager::events;
    for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < events.size();
         ++cObjectManager::scanIndex) {
        const cEventObjectBase* e = events[static_cast<size_t>(cObjectManager::scanIndex)];
        if (solidEvent(e) && within(x, y, e->x, e->y, 30.0f)) burst();
    }
}

// The arm's action ends with its shot: the player may move and use tools again.
void cPlayerBullet::endArm() {
    K::armOut = 0;
    K::toolBusy = 0;
    K::toolLock = 0;
    active = 0;
    if (K::pose == 23) K::pose = 1;
    if (K::pose == 22) K::pose = 0;
}

void cPlayerBullet::updateArm() {
    if (K::armOut == 0) {
        active = 0;
        if (K::pose == 23) K::pose = 1;
        if (K::pose == 22) K::pose = 0;
    }

    // The steps are tested in the order out, back, pull, so a step chosen here runs at once.
    if (phase == ArmPhase::kOut) {
        timer += 1;
        x += vx;
        y = K::y;
        if (timer > 54) phase = ArmPhase::kBack;
        // Later hits override earlier ones.
        auto& tiles = cObjectManager::mapHitObjects;
        for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < tiles.size();
             ++cObjectManager::scanIndex) {
            const cMapHitObjectBase* t = tiles[static_cast<size_t>(cObjectManager::scanIndex)];
            if (t->armHook == 1 && within(x, y, t->x, t->y, 30.0f)) {
                phase = ArmPhase::kPull;
                playPlayerSe(kSeHook);
            } else if (t->solid == 1 && within(x, y, t->x, t->y, 20.0f)) {
                phase = ArmPhase::kBack;
            }
        }
        auto& objects = cObjectManager::stageObjects;
        for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < objects.size();
             ++cObjectManager::scanIndex) {
            cEnemyObjectBase* o = objects[static_cast<size_t>(cObjectManager::scanIndex)];
            if (!within(x, y, o->x, o->y, 30.0f)) continue;
            if (isPickUp(o->kind)) {
                phase = ArmPhase::kBack;
                o->x = x;
                playPlayerSe(kSeHook);
            } else if (o->deflectsShots == 1) {
                phase = ArmPhase::kPull;
                playPlayerSe(kSeHook);
            } else if (o->solid == 1 && !isSwitch(o->kind)) {
                phase = ArmPhase::kBack;
            }
        }
        auto& events = cObjectManager::events;
        for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < events.size();
             ++cObjectManager::scanIndex) {
            const cEventObjectBase* e = events[static_cast<size_t>(cObjectManager::scanIndex)];
            if (solidEvent(e) && within(x, y, e->x, e->y, 40.0f)) phase = ArmPhase::kBack;
        }
    }

    if (phase == ArmPhase::kBack) {
        timer -= 1;
        x -= vx;
        y = K::y;
        // Pick-up items the hand passes are dragged along.
        auto& objects = cObjectManager::stageObjects;
        for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < objects.size();
             ++cObjectManager::scanIndex) {
            cEnemyObjectBase* o = objects[static_cast<size_t>(cObjectManager::scanIndex)];
            if (isPickUp(o->kind) && within(x, y, o->x, o->y, 30.0f)) {
                o->x = x;
                o->y = y;
            }
        }
        if (within(x, y, K::x, K::y, 30.0f)) endArm();
    }

    if (phase == ArmPhase::kPull) {
        // The player is pulled as many frames as the arm went out.
        timer -= 1;
        K::nextX += vx;
        K::x += vx;
        y = K::y;
        K::jumpCount = K::jumpLimit + 1;
        if (timer < 1) endArm();
    }
}

// Falls until it rests on a solid event, a solid or platform tile or a solid object, then
// explodes on its 180th frame.
void cPlayerBullet::updateBomb() {
    timer += 1;
    fall += 0.2f;
    radius = 15;
    y += fall;

    const float r = 15.0f;
    auto rest = [this, r](float top) {
        y = top - r;
        fall = 0.0f;
    };
    auto& events = cObjectManager::events;
    for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < events.size();
         ++cObjectManager::scanIndex) {
        const cEventObjectBase* e = events[static_cast<size_t>(cObjectManager::scanIndex)];
        if (solidEvent(e) && overlaps(x - r, y - r, x + r, y + r, e->boxLeft, e->boxTop, e->boxRight, e->boxBottom))
            rest(e->boxTop);
    }
    auto& tiles = cObjectManager::mapHitObjects;
    for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < tiles.size();
         ++cObjectManager::scanIndex) {
        const cMapHitObjectBase* t = tiles[static_cast<size_t>(cObjectManager::scanIndex)];
        if ((t->solid == 1 || t->platform == 1) && overlaps(x - r, y - r, x + r, y + r, t->left, t->top, t->right, t->bottom))
            rest(t->top);
    }
    auto& objects = cObjectManager::stageObjects;
    for (cObjectManager::scanIndex = 0; static_cast<size_t>(cObjectManager::scanIndex) < objects.size();
         ++cObjectManager::scanIndex) {
        const cEnemyObjectBase* o = objects[static_cast<size_t>(cObjectManager::scanIndex)];
        // The object's box here is its centre plus or minus its half height on both axes.
        const float h = o->halfHeight;
        if (o->solid == 1 && overlaps(x - r, y - r, x + r, y + r, o->x - h, o->y - h, o->x + h, o->y + h)) rest(o->y - h);
    }

    if (timer > 179) {
        playPlayerSe(kSeBomb);
        kind = ShotKind::kExplosion;
        drawKind = ShotKind::kExplosion;
        timer = 0;
    }
}

// A fast shot with a random spread of about 11 degrees either side of straight right.
void cPlayerBullet::updateShooterShot() {
    timer += 1;
    if (timer < 2) spreadAngle = gameRand() % 4000 - 2000;
    x += LunaAngle::Cos(spreadAngle) * 20.0f;
    y += LunaAngle::Sin(spreadAngle) * 20.0f;
}

void cPlayerBullet::draw() {
    const float sx = x - cCameraState::x;
    const float sy = y - cCameraState::y;
    switch (drawKind) {
    case ShotKind::kStunShot:
        radius = 10;
        drawSprite(kToolSheet, RectF{127, 0, 23, 23}, RectF{sx - 12.0f, sy - 12.0f, 23, 23}, kDepth, kOpaque);
        break;
    case ShotKind::kArm:
        radius = 4;
        drawArm();
        break;
    case ShotKind::kBomb: {
        radius = 4;
        // Blinks from its 121st frame.
        const float cellX = (timer > 120 && timer % 2 == 0) ? 103.0f : 80.0f;
        drawSprite(kToolSheet, RectF{cellX, 0, 23, 23}, RectF{sx - 12.0f, sy - 8.0f, 23, 23}, kDepth, kOpaque);
        break;
    }
    case ShotKind::kExplosion:
        radius = 40;
        drawSprite(kAdditiveSheet, RectF{static_cast<float>((timer / 4) * 128 + 257), 288, 128, 128},
                   RectF{sx - 64.0f, sy - 64.0f, 128, 128}, kDepth, kOpaque);
        break;
    case ShotKind::kBurst:
        radius = 40;
        drawSprite(kAdditiveSheet, RectF{static_cast<float>((timer / 3) * 64 + 160), 158, 64, 64},
                   RectF{sx - 32.0f, sy - 32.0f, 64, 64}, kDepth, withAlpha(220));
        break;
    case ShotKind::kShooterShot:
        radius = 40;
        if (timer == 1) variant = gameRand() % 3;
        // The spin is never reset; kept within one turn it shows the same picture for ever.
        spin = static_cast<int32_t>((static_cast<uint32_t>(spin) + 1200u) & 0xFFFFu);
        drawSpriteRotated(kAdditiveSheet, RectF{static_cast<float>(variant * 40), 158, 40, 40},
                          RectF{sx - 20.0f, sy - 20.0f, 40, 40}, kDepth, spin, 0, 0, withAlpha(205));
        break;
    default:
        break;
    }
}

// A band from the player to the hand, and the hand, both 26 high and centred 13 above the shot.
void cPlayerBullet::drawArm() {
    const float sx = x - cCameraState::x;
    const float sy = y - cCameraState::y - 13.0f;
    const float px = K::x - cCameraState::x;
    // A lift or belt may carry the player past the hand or further than the band reaches while
    // the arm is out: the band never reads outside its strip of the sheet.
    if (K::pose == 23) {
        const float w = bandWidth(K::x - x, kLeftBandLength);
        if (w > 0.0f) drawSprite(kToolSheet, RectF{45, 66, w, 26}, RectF{sx, sy, w, 26}, kDepth, kOpaque);
        drawSprite(kToolSheet, RectF{24, 66, 21, 26}, RectF{sx - 10.0f, sy, 21, 26}, kDepth, kOpaque);
    } else if (K::pose == 22) {
        const float w = bandWidth(x - K::x, kRightBandLength);
        if (w > 0.0f) drawSprite(kToolSheet, RectF{kRightBandLength - w, 40, w, 26}, RectF{px, sy, w, 26}, kDepth, kOpaque);
        drawSprite(kToolSheet, RectF{kRightBandLength, 40, 21, 26}, RectF{sx, sy, 21, 26}, kDepth, kOpaque);
    }
}
