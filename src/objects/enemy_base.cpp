/*
 * Moves stage objects, then settles them against whatever they ran into. A motion step changes
 * speed and position first; collideSolids then pushes the object back out and sets vy to 0 on
 * landing, which moveJumping reads on the next frame as standing. The position and half sizes are
 * the source, and the box edges are copies that other objects and the player tests read, so a
 * change of x or y needs a rebuildBox afterwards. turnAtLedge relies on the exact heights
 * collideSolids leaves, so it belongs after it. Tiles, objects, events and shots are reached
 * through the shared lists of cObjectManager.
 */
#include "objects/enemy_base.h"

#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/sound.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "story/event_base.h"

namespace {

constexpr int kStunSparkEffect = 24;
constexpr int kStunShotKind = 1;
constexpr int kSpentShotKind = 15;
constexpr float kStunReach = 30.0f;

// Objects of these kinds block others in collideSolids even while their solid flag is not 1.
bool isSolidKind(int32_t kind) { return kind == 30 || kind == 33 || kind == 34; }

// A stun shot spent on an object becomes a burst, as every other hit of a shot makes it.
void spendShot(cPlayerBullet* shot) {
    // The new kind also takes the shot out of both stun tests, which accept kStunShotKind alone,
    // so one shot cannot stun a second object.
    shot->kind = kSpentShotKind;
    shot->drawKind = kSpentShotKind;
}

}  // namespace

void StageObject::enemyValues(cEnemyObjectBase& o, float radius, float hw, float hh, int32_t kind, uint8_t harmful,
                              uint8_t shootable) {
    o.contactRadius = radius;
    o.halfWidth = hw;
    o.halfHeight = hh;
    o.kind = kind;
    o.harmful = harmful;
    o.shootable = shootable;
}

// On the frame the stun runs out this still returns true, so the caller's own motion resumes one
// frame later.
bool StageObject::hangWhileStunned(cEnemyObjectBase& o) {
    if (o.stunned != 1) return false;
    o.updateStun();
    return true;
}

// With shootable at 0 checkStunShot passes the object by; checkStunShotInBox does not read that
// flag and can still stun it.
void StageObject::blockValues(cEnemyObjectBase& o, int32_t kind, uint8_t solid) {
    o.kind = kind;
    o.solid = solid;
    o.shootable = 0;
    o.contactRadius = 20.0f;
    o.halfWidth = 20.0f;
    o.halfHeight = 20.0f;
}

void StageObject::drawCell(int sheet, float sx, float sy, float sw, float sh, float ox, float oy, float dw, float dh,
                           uint32_t colour, const cEnemyObjectBase& o) {
    // World to view: an object at x 500 with the camera at 300 and ox 20 is drawn from 180.
    drawSprite(sheet, RectF{sx, sy, sw, sh}, RectF{o.x - cCameraState::x - ox, o.y - cCameraState::y - oy, dw, dh},
               kDepth, colour);
}

void StageObject::drawBlockCell(const cEnemyObjectBase& o, float sx, float sy, uint32_t argb) {
    drawCell(kMapChipSheet, sx, sy, 40.0f, 40.0f, 20.0f, 20.0f, 40.0f, 40.0f, argb, o);
}

bool StageObject::touchesPlayer(const cEnemyObjectBase& o) {
    const float dx = o.x - cKobbel::x;
    const float dy = o.y - cKobbel::y;
    return std::sqrt(dx * dx + dy * dy) <= o.contactRadius + static_cast<float>(cKobbel::hitRadius);
}

bool StageObject::playerStandsOn(const cEnemyObjectBase& o) {
    // The exact comparison holds only when the player's bottom was set from this same top value; a
    // bottom even slightly off counts as not standing. The side tests are strict, so merely
    // touching edges is not standing either.
    return cKobbel::hitLeft < o.boxRight && cKobbel::hitRight > o.boxLeft && cKobbel::hitBottom == o.boxTop;
}

void StageObject::sparks(const cEnemyObjectBase& o, int n) {
    for (int i = 0; i < n; ++i) {
        const int a = 2 * gameRand();
        spawnEffect(o.x, o.y, kStunSparkEffect, a, 0);
    }
}

void StageObject::playSe(int index) {
    // An index outside the table is silently ignored, so callers need no check of their own.
    if (index < 0 || index >= kSeHandleCount) return;
    if (seHandleTable[index] != LunaSound::kNone) LunaSound::Play(seHandleTable[index], 0);
}

void cEnemyObjectBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    // Others may test the box before the object first moves, so it has to be valid from placement
    // on.
    rebuildBox();
}

void cEnemyObjectBase::move() {}
void cEnemyObjectBase::reserve1() {}
void cEnemyObjectBase::reserve2() {}
void cEnemyObjectBase::interact() {}

void cEnemyObjectBase::moveWithGravity() {
    x += vx;
    // The limit is tested before the step, so the speed can end slightly above it: 6.4 becomes 6.7
    // with a limit of 6.5. A resting object also gains 0.3 and sinks that far, and collideSolids
    // lifts it back.
    if (vy < maxFallSpeed) vy += 0.3f;
    y += vy;
    rebuildBox();
}

void cEnemyObjectBase::moveJumping(float jumpSpeed) {
    // Resting (landed by collideSolids this frame or before): the next jump starts at once.
    if (vy == 0.0f) {
        vy = -jumpSpeed;
    } else if (vy < maxFallSpeed) {
        vy += 0.2f;
    }
    x += vx;
    y += vy;
    rebuildBox();
}

void cEnemyObjectBase::moveCircling(int angleStep) {
    // Here vx is the speed along the angle, not a horizontal speed. A full turn is 65536 units, so
    // a step of 512 closes the circle in 128 frames.
    x += LunaAngle::Cos(angle) * vx;
    y += LunaAngle::Sin(angle) * vx;
    angle = StageObject::turnAngle(angle, angleStep);
    rebuildBox();
}

void cEnemyObjectBase::moveWithFriction() {
    // Standing objects enter with vy 0 and so are slowed. Rising ones are too, and so are those in
    // the first frames of a fall (0, 0.3, 0.6); from 0.9 on, vx is kept.
    if (vy < 0.7f) {
        if (vx > 0.0f) vx -= 0.2f;
        if (vx < 0.0f) vx += 0.2f;
        // Stops the speed from swinging around zero: 0.5 becomes 0.3, then 0.1, which is set to 0
        // in the same frame.
        if (-0.2f <= vx && vx <= 0.2f) vx = 0.0f;
    }
    if (vy < maxFallSpeed) vy += 0.3f;
    x += vx;
    y += vy;
    rebuildBox();
}

void cEnemyObjectBase::moveTowardPlayer() {
    // The heading is taken afresh on each call and overwrites the stored angle, so the object
    // turns toward the player at once.
    angle = cKobbel::angleFrom(x, y);
    x += LunaAngle::Cos(angle) * vx;
    y += LunaAngle::Sin(angle) * vx;
}

void cEnemyObjectBase::moveStraight() {
    x += LunaAngle::Cos(angle) * vx;
    y += LunaAngle::Sin(angle) * vx;
}

void cEnemyObjectBase::updateStun() {
    stunCounter += 1;
    // With the default period of 280, the 280th call after a hit ends the stun.
    if (stunCounter >= stunPeriod) {
        stunCounter = 0;
        stunned = 0;
    }
    rebuildBox();
}

void cEnemyObjectBase::collideSolids() {
    // Every response moves the object at once; the edges of each test come from the position
    // as it stands then.
    auto& tiles = cObjectManager::mapHitObjects;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const cMapHitObjectBase* t = tiles[i];
        const float hs = static_cast<float>(t->halfSize);
        const float tl = t->x - hs;
        const float tr = t->x + hs;
        const float tt = t->y - hs;
        const float tb = t->y + hs;
        const float L = x - halfWidth;
        const float R = x + halfWidth;
        const float T = y - halfHeight;
        const float B = y + halfHeight;
        // Most tiles are far away: the overlap is tested first, without branches.
        if (!((L < tr) & (R > tl) & (T < tb) & (B > tt))) continue;
        if (t->solid != 1 && t->platform != 1) continue;
        // Overlapping the top by up to 7 px counts as landing. At the default fall limit of 6.5
        // one gravity step of 0.3 gives less than 6.8 px a frame, so a normal fall stays within
        // that band; deeper overlaps go on to the ceiling and wall cases.
        if (t->top >= B - 7.0f) {
            y = tt - halfHeight;
            vy = 0.0f;
        } else if (t->solid != 1) {
            // A one-way tile only carries from above.
        } else if (vy < 0.0f && T > tb - 5.0f) {
            // Not 0, because moveJumping would take 0 for standing and jump again from the
            // ceiling.
            vy = 0.1f;
            y = tb + halfHeight + 4.0f;
        } else if (T < tt || B > tb) {
            if (t->x < x) {
                x += 4.0f;
            } else {
                x -= 4.0f;
            }
            // The 4 px push comes before the next tile's edges are computed. An object no more
            // than 4 px into a wall is therefore clear of the next tile in that column, which
            // would otherwise flip the speed back.
            vx = -vx;
        }
    }

    auto& objects = cObjectManager::stageObjects;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The object knows itself by its list index, so currentIndex must be this object's place
        // when this runs; a solid object would otherwise collide with itself.
        if (static_cast<int32_t>(i) == cObjectManager::currentIndex) continue;
        const cEnemyObjectBase* o = objects[i];
        if (o->solid != 1 && !isSolidKind(o->kind)) continue;
        const float ol = o->x - o->halfWidth;
        const float orr = o->x + o->halfWidth;
        const float ot = o->y - o->halfHeight;
        const float ob = o->y + o->halfHeight;
        const float L = x - halfWidth;
        const float R = x + halfWidth;
        const float T = y - halfHeight;
        const float B = y + halfHeight;
        if (!(L < orr && R > ol && T < ob && B > ot)) continue;
        // The test reads the other object's stored top, while the snap below uses the top worked
        // out from its current position.
        if (o->boxTop >= B - 7.0f) {
            y = ot - halfHeight;
            vy = 0.0f;
        } else if (vy < 0.0f && T > ob - 5.0f) {
            vy = 0.1f;
            y = ob + halfHeight + 4.0f;
        } else if (T <= ot || ob <= B || (o->boxTop <= boxTop && o->boxBottom >= boxBottom)) {
            // The side comes from the direction of travel: moving right into a left edge at 100
            // with a half width of 20 puts x at 80. With vx 0 the object is not shifted.
            if (vx > 0.0f) x = ol - halfWidth;
            if (vx < 0.0f) x = orr + halfWidth;
            vx = -vx;
        }
    }

    auto& events = cObjectManager::events;
    for (size_t i = 0; i < events.size(); ++i) {
        const cEventObjectBase* e = events[i];
        if (e->active != 1 || e->solid != 1) continue;
        const float ex = e->x;
        const float ey = e->y;
        const float hwe = static_cast<float>(e->halfWidth);
        const float hhe = static_cast<float>(e->halfHeight);
        const float she = static_cast<float>(e->standHeight);
        const float L = x - halfWidth;
        const float R = x + halfWidth;
        const float T = y - halfHeight;
        const float B = y + halfHeight;
        if (!(L < ex + she && R > ex - hwe && T <= ey + hhe && B >= ey - she)) continue;
        const bool overX = R > ex - hwe && L < ex + hwe;
        // B - vy is where the bottom was before this frame's fall. With a top of 200, vy 5 and B
        // 204 it was at 199, above the top, so the object lands.
        if (overX && vy >= 0.0f && e->boxTop >= B - vy) {
            y = ey - she - halfHeight;
            vy = 0.0f;
        } else if (overX && vy < 0.0f && T > ey + hhe - 5.0f) {
            // A hit item block lets objects through from below.
            if (e->param != 1) {
                vy = 0.1f;
                y = ey + she + halfHeight;
            }
        } else if (e->param != 1) {
            // For an event centred at 100 with a half height of 20 the edges lie at 80 and 120; an
            // object spanning 90 to 130 crosses the lower one and is turned back.
            const bool straddlesTop = B > ey - hhe && T < ey - hhe;
            const bool straddlesBottom = B > ey + hhe && T < ey + hhe;
            if (straddlesTop || straddlesBottom) {
                if (vx > 0.0f) x = ex - she - halfWidth;
                if (vx < 0.0f) x = ex + she + halfWidth;
                vx = -vx;
            }
        }
    }

    // Objects that run collideSolids get the stun test here, at the position left by the pushes
    // above.
    checkStunShot();

    if (currentMap) {
        const float W = currentMap->width;
        const float H = currentMap->height;
        if (x + halfWidth >= W - 40.0f) {
            x = W - halfWidth - 40.0f;
            vx = -vx;
        }
        if (x - halfWidth <= -40.0f) {
            x = halfWidth - 40.0f;
            vx = -vx;
        }
        // The lower map edge acts as a floor: vy 0 lets a jumper start again from it.
        if (y + halfHeight >= H) {
            y = H - halfHeight;
            vy = 0.0f;
        }
    }
    rebuildBox();
}

void cEnemyObjectBase::turnAtLedge() {
    // A ledge is assumed until some support is found under the leading corner; the loops stop at
    // the first one.
    ledgeAhead = 1;
    // With no speed there is no leading corner: nothing is found and the sign of zero flips.
    if (vx != 0.0f) {
        const float cx = vx > 0.0f ? x + halfWidth : x - halfWidth;
        // Support must match this height exactly. That works because collideSolids sets y to the
        // top minus the half height: a top of 400 and a half height of 20 give y 380, and the sum
        // is 400 again. In the air nothing matches and vx flips on each call.
        const float cy = y + halfHeight;
        auto& tiles = cObjectManager::mapHitObjects;
        for (size_t i = 0; i < tiles.size() && ledgeAhead == 1; ++i) {
            const cMapHitObjectBase* t = tiles[i];
            if (!((t->top == cy) & (t->left <= cx) & (cx <= t->right))) continue;
            if (t->solid == 1 || t->platform == 1) ledgeAhead = 0;
        }
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size() && ledgeAhead == 1; ++i) {
            const cEnemyObjectBase* o = objects[i];
            if (o->solid != 1) continue;
            if (o->boxLeft <= cx && cx <= o->boxRight && o->boxTop == cy) ledgeAhead = 0;
        }
    }
    if (ledgeAhead == 1) vx = -vx;
}

void cEnemyObjectBase::applyWinds() {
    auto& objects = cObjectManager::stageObjects;
    for (size_t i = 0; i < objects.size(); ++i) {
        const cEnemyObjectBase* w = objects[i];
        // The map value is the length of the current in pixels, measured from its centre.
        const float reach = static_cast<float>(w->param);
        if (w->kind == 63) {
            // The lift of 0.9 outweighs the 0.3 of gravity. The speed is tested before the step,
            // so -3.9 may still become -4.8. Overlapping currents add up, since the loop goes
            // through all objects.
            if (w->boxLeft - 10.0f <= x && x <= w->boxRight + 10.0f && w->y - reach <= y && y <= w->boxBottom &&
                vy > -4.0f)
                vy -= 0.9f;
        } else if (w->kind == 64) {
            if (w->boxLeft - 10.0f <= x && x <= w->boxRight + 10.0f && w->boxTop <= y && y <= w->y + reach &&
                vy < 5.0f)
                vy += 0.8f;
        } else if (w->kind == 65) {
            const bool level = w->boxTop - 10.0f <= y && y <= w->boxBottom + 10.0f;
            // Sideways currents shift x directly and leave vx alone, so facing and wall turns are
            // unaffected; the box lags until the next rebuild.
            if (w->state == 4 && w->x - reach <= x && x <= w->boxRight && level) x -= 3.0f;
            if (w->state == 6 && w->boxLeft <= x && x <= w->x + reach && level) x += 3.0f;
        }
    }
}

void cEnemyObjectBase::checkStunShot() {
    auto& shots = cObjectManager::playerShots;
    for (size_t i = 0; i < shots.size(); ++i) {
        cPlayerBullet* s = shots[i];
        if (s->active != 1 || s->kind != kStunShotKind || shootable != 1) continue;
        const float dx = s->x - x;
        const float dy = s->y - y;
        // The distance is between centres, whatever the object's box size.
        if (std::sqrt(dx * dx + dy * dy) > kStunReach) continue;
        stunned = 1;
        for (int k = 0; k < 6; ++k) spawnEffect(x, y, kStunSparkEffect, 2 * gameRand(), 0);
        // A hit on an already stunned object starts the count over and so prolongs the stun.
        stunCounter = 0;
        spendShot(s);
        StageObject::playSe(StageObject::kSeStunHit);
    }
}

void cEnemyObjectBase::checkStunShotInBox() {
    auto& shots = cObjectManager::playerShots;
    for (size_t i = 0; i < shots.size(); ++i) {
        cPlayerBullet* s = shots[i];
        if (s->active != 1 || s->kind != kStunShotKind) continue;
        // This reads the stored box, so it must have been rebuilt since the last move.
        if (!(boxLeft <= s->x && s->x <= boxRight && boxTop <= s->y && s->y <= boxBottom)) continue;
        stunned = 1;
        stunCounter = 0;
        spendShot(s);
        StageObject::playSe(StageObject::kSeStunHitBox);
    }
}

void cEnemyObjectBase::draw() {
    animCounter += 1;
    const float cx = cCameraState::x;
    const float cy = cCameraState::y;
    if (drawVariant == 0 || drawVariant == 1 || drawVariant == 7) {
        // Three cells of eight draws each: a count of 17 gives cell 2, read from x 560 when vx is
        // 0 or more and from 440 when it is negative.
        if (animCounter >= 24) animCounter = 0;
        const float f = static_cast<float>(animCounter / 8);
        const float sx = vx >= 0.0f ? 480.0f + 40.0f * f : 360.0f + 40.0f * f;
        const float sy = drawVariant == 1 ? 80.0f : 0.0f;
        drawSprite(StageObject::kEnemySheet, RectF{sx, sy, 40.0f, 40.0f},
                   RectF{x - cx - 20.0f, y - cy - 20.0f, 40.0f, 40.0f}, StageObject::kDepth, blinkColour());
    } else if (drawVariant == 6) {
        drawSprite(StageObject::kEnemySheet, RectF{200.0f, 0.0f, 80.0f, 80.0f},
                   RectF{x - cx - 40.0f, y - cy - 40.0f, 80.0f, 80.0f}, StageObject::kDepth, blinkColour());
    }
}
