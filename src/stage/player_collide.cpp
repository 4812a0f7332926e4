// The player's collision pass (enemy bullets, solid events, stage objects, tiles, the map's
// borders) and the operations other objects call: damage, land, hit the ceiling, bounce off.
#include <cmath>

#include "base/game_rand.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/enemy_bullet_base.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_collide.h"
#include "stage/stage_state.h"
#include "story/event_base.h"

// Keeps the player's working centre (nextX, nextY) out of whatever it overlaps, while the
// committed centre (x, y) tells from which side the contact came. collide() resets the ground
// values and contact flags, then runs bullets, events, objects, tiles and borders in that order,
// so later passes start from the position the earlier ones left. The hit box is rebuilt between
// passes because many tests read it instead of the centre. Contacts end in land(), hitCeiling(),
// bounceOff(), damage() or a cling to the wall, which share the static speed, pose and action
// flags. inAir is derived from onGround only after the last pass.
void playPlayerSe(int index) {
    if (index < 0 || index >= kSeHandleCount) return;
    if (seHandleTable[index] != LunaSound::kNone) LunaSound::Play(seHandleTable[index], 0);
}

namespace {

using K = cKobbel;

constexpr int kWallShoes = 5;
constexpr int kDustEffect = 7;
constexpr int kHitRingEffect = 1;
constexpr int kHitSparkEffect = 14;
constexpr int kContactDamage = 1;
constexpr int kCrushDamage = 20;

float hwF() { return static_cast<float>(K::halfWidth); }
float hhF() { return static_cast<float>(K::halfHeight); }


// Top and bottom of the box from the working centre, without the duck exception.
void rebuildVertical() {
    K::hitTop = K::nextY - hhF();
    K::hitBottom = K::nextY + hhF();
}
void rebuildHorizontal() {
    K::hitLeft = K::nextX - hwF();
    K::hitRight = K::nextX + hwF();
}

// The conditions under which walking into a wall clings to it.
bool canCling() {
    // inAir still holds the previous pass's result here unless land() or a spring has changed it
    // during this one, so a player who touches down and meets a wall in the same pass can cling at
    // once.
    return K::currentTool == kWallShoes && K::inAir == 0 && K::invincible == 0 && K::climbing == 0;
}

// Clings to the wall the player walks into: a player moving right finds it on its right.
bool clingByDirection() {
    if (K::vx > 0.0f) {
        K::wallSide = 1;
    } else if (K::vx < 0.0f) {
        K::wallSide = 0;
    } else {
        // Without horizontal speed there is no telling which side the wall is on, so nothing
        // changes.
        return false;
    }
    K::vy = 0.0f;
    K::vx = 0.0f;
    K::wallMode = 1;
    // wallContact must be set together with wallMode, because collide() copies it into wallMode
    // after the tiles and would end the cling in the same frame.
    K::wallContact = 1;
    K::nextY -= 0.5f;
    return true;
}

// A solid tile whose edge lies exactly on the object's top (or bottom) and whose sides match it.
bool tileSharesEdge(const cEnemyObjectBase* o, bool top) {
    // The comparison is exact, so only a flush tile of the same width counts. If an object's top
    // is at 100 and such a tile's bottom is at 100, that face is covered: landing on it would put
    // the player inside the tile, so the caller goes on to its other branches.
    K::sharedEdgeFound = 0;
    auto& tiles = cObjectManager::mapHitObjects;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const cMapHitObjectBase* t = tiles[i];
        if (t->solid != 1 || t->left != o->boxLeft || t->right != o->boxRight) continue;
        if (top ? t->bottom == o->boxTop : t->top == o->boxBottom) {
            K::sharedEdgeFound = 1;
            break;
        }
    }
    return K::sharedEdgeFound == 1;
}

bool crushedByObjectKind(const cEnemyObjectBase* o) {
    // Kinds 58 and 59 and stunned objects still push the player out, but they never deal the crush
    // damage.
    return !(o->kind == 58 || o->kind == 59 || o->stunned == 1);
}

void collideEnemyBullets() {
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) {
        if (b->started != 1 || b->active != 1) continue;
        const float dx = b->x - K::x;
        const float dy = b->y - K::y;
        const float reach = static_cast<float>(K::hitRadius + b->radius);
        // The distance is taken from the committed centre. Once one bullet has hit, damage()
        // ignores the rest of the loop, through invincible or, after a lethal hit, through its
        // game-over test.
        if (std::sqrt(dx * dx + dy * dy) <= reach) K::damage(kContactDamage);
    }
}

void collideEvents() {
    const float hw = hwF();
    const float hh = hhF();
    auto& events = cObjectManager::events;
    for (size_t i = 0; i < events.size(); ++i) {
        cEventObjectBase* e = events[i];
        if (e->active != 1 || e->solid != 1) continue;
        const float ehw = static_cast<float>(e->halfWidth);
        const float ehh = static_cast<float>(e->halfHeight);
        const bool overlap = K::nextX - hw < e->x + ehw && e->x - ehw < K::nextX + hw &&
                             K::nextY - hh < e->y + ehh && e->y - ehh < K::nextY + hh;
        // Written as 1 or 0 for active solid events only; the others keep their old value.
        e->touched = overlap ? 1 : 0;
        if (!overlap) continue;
        const float L = e->x - ehw;
        const float R = e->x + ehw;
        const bool overX = K::x + hw > L && K::x - hw < R;
        // Taking vy off the committed bottom gives a landing some slack. With the bottom at 104,
        // vy 6 and the box top at 100, 98 <= 100 is a landing; with vy 2, 102 fails and the
        // contact is handled as a side hit.
        if (overX && K::vy >= 0.0f && K::y + hh - K::vy <= e->boxTop) {
            // The resting height comes from standHeight, not from boxTop, so an event can carry
            // the player at a level other than its box edge.
            K::nextY = e->y - static_cast<float>(e->standHeight) - hh;
            K::rebuildBox();
            K::land();
        } else if (overX && K::vy < 0.0f && e->boxBottom <= K::y - hh) {
            K::hitCeiling(hh + e->boxBottom);
        } else {
            const float top = K::y - hh;
            const float bottom = K::y + hh;
            // Three cases make a side hit: the event's top lies within the player's height, its
            // bottom does, or the event covers the player's whole height.
            const bool spans = (top < e->boxTop && e->boxTop < bottom) ||
                               (top <= e->boxBottom && e->boxBottom <= bottom) ||
                               (e->boxTop <= top && bottom <= e->boxBottom);
            if (spans) {
                if (K::x < e->x) K::nextX = L - hw;
                if (K::x > e->x) K::nextX = R + hw;
                // The speed is cleared before bounceOff(), which sets the rebound speed of a hyper
                // dash; the other way round the rebound would be lost.
                K::vx = 0.0f;
                K::bounceOff();
                K::rebuildBox();
            }
        }
        // Crushed means the committed centre is between the sides and the head is inside, more
        // than 10 above the underside. For a box from 100 to 140 the head must lie between 100 and
        // 130. A fast rise or a horizontal speed of 10 or more is exempt.
        if (L < K::x && K::x < R && K::y - hh < e->boxBottom - 10.0f && e->boxTop < K::y - hh && K::vy > -5.0f &&
            -10.0f < K::vx && K::vx < 10.0f) {
            K::damage(kCrushDamage);
        }
    }
}

void collideSolidObject(cEnemyObjectBase* o) {
    const float hw = hwF();
    const float hh = hhF();
    const float L = o->x - o->halfWidth;
    const float R = o->x + o->halfWidth;

    // Skipped while clinging to a wall; that state has its own block further down, which also runs
    // right after a cling begun here.
    if (K::wallMode == 0 && K::nextX - hw < o->boxRight && o->boxLeft < K::nextX + hw && K::hitTop < o->boxBottom &&
        o->boxTop < K::hitBottom) {
        const bool overX = K::x + hw > L && K::x - hw < R;
        // The sides are tested with the working box here, while the ceiling branch uses the
        // committed one.
        if (K::hitRight > L && K::hitLeft < R && K::vy >= 0.0f && K::y + hh - K::vy <= o->boxTop &&
            !tileSharesEdge(o, true)) {
            K::nextY = o->boxTop - hh;
            K::land();
        } else if (overX && K::vy < 0.0f && o->boxBottom <= K::y - hh && !tileSharesEdge(o, false)) {
            // The extra 0.1 leaves a gap below the object, so the strict overlap test does not
            // find the same contact again.
            K::hitCeiling(hh + o->boxBottom + 0.1f);
        } else if (K::y - hh <= o->y + o->halfHeight && o->y - o->halfHeight <= K::y + hh) {
            if (K::x < o->x) K::nextX = L - hw;
            if (K::x > o->x) K::nextX = R + hw;
            if (canCling() && o->stunned == 0) {
                // vx is tested first because clingByDirection() needs it to find the side, and the
                // sound should not play for a cling that cannot start.
                if (o->kind != 23 && o->kind != 58 && o->kind != 59 && K::vx != 0.0f) {
                    playPlayerSe(PlayerSe::kLanding);
                    clingByDirection();
                    K::rebuildBox(false);
                }
            } else {
                K::vx = 0.0f;
                K::bounceOff();
                if (o->harmful == 1 && o->stunned == 0) {
                    const float dx = o->x - K::x;
                    const float dy = o->y - K::y;
                    // The box overlap alone does not hurt; the two contact circles must also meet.
                    if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(K::hitRadius) + o->contactRadius)
                        K::damage(kContactDamage);
                }
                K::rebuildBox();
            }
        }
        bool crushed;
        if (K::ducking()) {
            // The ducking head is 2 above the centre, as in the hit box, so a ducking player fits
            // under objects that would crush a standing one. This case has no limit on vx.
            crushed = L < K::x && K::x < R && K::y - 2.0f < o->boxBottom - 10.0f && o->boxTop < K::y - 2.0f &&
                      K::vy > -5.0f;
        } else {
            crushed = L < K::x && K::x < R && K::y - hh < o->boxBottom - 10.0f && o->boxTop < K::y - hh &&
                      K::vy > -5.0f && -10.0f < K::vx && K::vx < 10.0f;
        }
        if (crushed && crushedByObjectKind(o)) {
            K::invincibleTimer = 0;
            K::damage(kCrushDamage);
        }
    }
    // The block below compares box edges for equality, so the box has to match the position just
    // pushed out.
    K::rebuildBox();

    // Clinging to this object's side.
    if (K::wallMode == 1 && o->solid == 1 && K::hitLeft <= R && L <= K::hitRight &&
        K::nextY - hh <= o->y + o->halfHeight && o->y - o->halfHeight <= K::nextY + hh) {
        // Points away from the wall: +1 with the wall on the left, -1 with it on the right.
        const float step = K::wallSide == 0 ? 1.0f : -1.0f;
        // The cling holds while the object's upper or lower end lies within the player's committed
        // height. The upper test reaches out by contactRadius, not halfHeight.
        if ((o->y - o->contactRadius <= K::y + hh && K::y - hh <= o->y - o->halfHeight) ||
            (o->y + o->halfHeight <= K::y + hh && K::y - hh <= o->y + o->halfHeight)) {
            if (K::hitLeft == R) K::wallSide = 0;
            if (K::hitRight == L) K::wallSide = 1;
            K::wallContact = 1;
        } else if (K::hitRight <= L || R <= K::hitLeft || o->boxTop > K::hitBottom || K::vy < 0.0f) {
            if (o->x - o->contactRadius < K::x + hw && K::x - hw < o->x + o->contactRadius && K::vy < 0.0f &&
                o->boxBottom <= K::y - hh) {
                // The head met the underside while moving up the wall: the player drops 5, lets go
                // and moves one pixel away from the wall.
                K::nextY += 5.0f;
                K::wallMode = 0;
                K::y = K::nextY;
                K::nextX += step;
            }
        } else {
            K::wallMode = 0;
            K::y = K::nextY;
            K::wallContact = 0;
            K::nextX += step;
            K::x += step;
        }
        // The head is taken as 20 above the centre here, whatever halfHeight is.
        if (L <= K::x && K::x <= R && K::y - 20.0f < o->boxBottom - 10.0f && o->boxTop < K::y - 20.0f &&
            K::vy > -5.0f && -10.0f < K::vx && K::vx < 10.0f && crushedByObjectKind(o)) {
            K::invincibleTimer = 0;
            K::damage(kCrushDamage);
        }
    }
}

void collideStageObjects() {
    auto& objects = cObjectManager::stageObjects;
    for (size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase* o = objects[i];
        if (o->onScreen != 1) continue;
        // A stunned object is treated as solid even when its solid flag is off, so the player can
        // stand on it and push against it without contact damage.
        if (o->solid == 1 || o->stunned == 1) {
            collideSolidObject(o);
        } else if (o->harmful == 1 && o->stunned == 0) {
            const float L = o->x - o->halfWidth;
            const float R = o->x + o->halfWidth;
            const bool overlap = K::hitLeft < R && L < K::hitRight && K::hitTop < o->y + o->halfHeight &&
                                 o->y - o->halfHeight < K::hitBottom;
            if (!overlap) continue;
            const float dx = o->x - K::x;
            // While ducking the contact circle moves down by 10, towards the lowered body;
            // hitRadius is smaller then as well.
            const float dy = o->y - (K::ducking() ? K::y + 10.0f : K::y);
            if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(K::hitRadius) + o->contactRadius)
                K::damage(kContactDamage);
        }
    }
}

void collideSolidTile(cMapHitObjectBase* t, float hs) {
    const float hw = hwF();
    const float hh = hhF();
    if (!(K::nextX - hw < t->x + hs && t->x - hs < K::nextX + hw && K::hitTop < t->y + hs &&
          t->y - hs < K::nextY + hh))
        return;

    // There is no horizontal test against the committed centre here; the overlap test above, made
    // with the working centre, is enough for a landing.
    if (K::vy >= 0.0f && K::y + hh - K::vy <= t->top) {
        K::nextY = t->y - hs - hh;
        if (t->icy == 1) {
            // Ice replaces the values collide() reset at its start, so they hold only until the
            // next pass.
            K::friction = K::iceFriction;
            K::walkAccel = K::iceAccel;
            K::dashAccel = K::iceAccel;
        }
        K::land();
    } else if (K::x + hw > t->x - hs && K::x - hw < t->x + hs && K::vy < 0.0f && t->bottom <= K::y - hh) {
        // The new centre is half the player's height below the tile's underside: with the
        // underside at 140 and halfHeight 20, nextY becomes 160.
        K::hitCeiling(hh + t->bottom);
    } else if ((K::hitTop <= t->top && t->top <= K::hitBottom) ||
               (K::hitTop <= t->bottom && t->bottom <= K::hitBottom)) {
        if (K::x < t->x) K::nextX = t->x - hs - hw;
        if (K::x > t->x) K::nextX = t->x + hs + hw;
        if (canCling()) clingByDirection();
    }

    // Squeezed inside the tile.
    bool crushed;
    if (K::ducking()) {
        crushed = t->x - hs <= K::x && K::x <= t->x + hs && K::y - 2.0f < t->bottom - 10.0f && t->top < K::y - 2.0f;
    } else {
        // Unlike the object test, this one sets no limit on vy, so a player rising fast inside a
        // tile is crushed too.
        crushed = t->x - hs <= K::x && K::x <= t->x + hs && K::y - hh < t->bottom - 10.0f && t->top < K::y - hh &&
                  -10.0f <= K::vx && K::vx <= 10.0f;
    }
    if (crushed) {
        K::invincibleTimer = 0;
        K::damage(kCrushDamage);
    }

    // Pushed out sideways, by pose.
    const bool edgeInWorking = (K::hitTop < t->top && t->top < K::hitBottom) ||
                               (K::hitTop < t->bottom && t->bottom < K::hitBottom);
    // The comparisons are strict so that a player standing on the tile, whose bottom equals its
    // top, is not pushed off sideways.
    const bool edgeInCommitted = (K::y - hh < t->top && t->top < K::y + hh) ||
                                 (K::y - hh < t->bottom && t->bottom < K::y + hh);
    if (K::ducking()) {
        // Ducking uses the working box, whose top is lowered. The committed test assumes full
        // height and would push the player out of low gaps.
        if (edgeInWorking) {
            if (K::x < t->x) K::nextX = t->x - hs - hw;
            if (K::x > t->x) K::nextX = t->x + hs + hw;
            K::vx = 0.0f;
            K::bounceOff();
        }
    } else if (K::pose == 20 || K::pose == 21) {
        if (edgeInCommitted) {
            // The side follows from the dash direction, not from comparing centres: a dash to the
            // right always ends left of the tile, with 15 to spare.
            K::nextX = K::pose == 20 ? t->x - hs - hw - 15.0f : t->x + hs + hw + 15.0f;
            rebuildHorizontal();
            K::vx = 0.0f;
            K::bounceOff();
        }
    } else if (edgeInCommitted) {
        if (K::x < t->x) K::nextX = t->x - hs - hw;
        if (K::x > t->x) K::nextX = t->x + hs + hw;
        rebuildHorizontal();
        if (K::vx > -5.0f || K::hyperDash == 0) {
            K::vx = 0.0f;
            K::bounceOff();
        } else {
            // Reached only by a hyper dash outside poses 20 and 21 that moves left at 5 or more.
            // The committed centre is moved as well, so that later tiles judge the contact from
            // the new place.
            K::nextX += 20.0f;
            K::x = K::nextX;
            rebuildHorizontal();
            K::vx = 0.0f;
            K::bounceOff();
        }
    }

    if (t->harmful == 1) K::damage(kContactDamage);
}

void clingToTile(cMapHitObjectBase* t, float hs) {
    const float hw = hwF();
    const float hh = hhF();
    // The comparisons include equality because a clinging player's side lies exactly on the tile's
    // edge; strict ones would lose the wall.
    if (!(K::hitLeft <= t->x + hs && t->x - hs <= K::hitRight && K::nextY - hh <= t->y + hs &&
          t->y - hs <= K::nextY + hh))
        return;
    const float step = K::wallSide == 0 ? 1.0f : -1.0f;
    if ((t->y - hs <= K::y + hh && K::y - hh <= t->y - hs) || (t->y + hs <= K::y + hh && K::y - hh <= t->y + hs)) {
        // Only an exact match changes the side, so in a corner the wall actually touched decides;
        // otherwise the old side stays.
        if (K::hitLeft == t->x + hs) K::wallSide = 0;
        if (K::hitRight == t->x - hs) K::wallSide = 1;
        K::wallContact = 1;
    } else if (K::hitRight <= t->x - hs || t->x + hs <= K::hitLeft || t->top > K::hitBottom || K::vy < 0.0f) {
        if (t->x - hs < K::x + hw && K::x - hw < t->x + hs && K::vy < 0.0f && t->bottom <= K::y - hh) {
            K::nextY += 5.0f;
            K::wallMode = 0;
            K::y = K::nextY;
            K::nextX += step;
        }
    } else {
        // Walked down to the tile's top: step onto it.
        K::wallMode = 0;
        K::wallContact = 0;
        K::nextY = t->top - hh;
        // Both centres move 0.1 off the wall line, and the speed of 4 carries the player on in the
        // same direction.
        K::nextX += 0.1f * step;
        K::x += 0.1f * step;
        K::vx = 4.0f * step;
    }
    if (t->x - hs <= K::x && K::x <= t->x + hs && K::y - 20.0f < t->bottom - 10.0f && t->top < K::y - 20.0f &&
        K::vy > -5.0f && -10.0f < K::vx && K::vx < 10.0f) {
        K::invincibleTimer = 0;
        K::damage(kCrushDamage);
    }
    // Built at full height even in a duck pose, because the tests above also use the full
    // halfHeight.
    K::rebuildBox(false);
}

bool overlapsStrictly(const cMapHitObjectBase* t, float hs) {
    return K::hitLeft < t->x + hs && t->x - hs < K::hitRight && K::hitTop < t->y + hs && t->y - hs < K::hitBottom;
}

void collideSpring(cMapHitObjectBase* t, float hs) {
    const float hw = hwF();
    const float hh = hhF();
    // The lower test includes equality, so a player resting exactly on the spring's top still
    // triggers it.
    if (!(K::nextX - hw < t->x + hs && t->x - hs < K::nextX + hw && K::nextY - hh < t->y + hs &&
          t->y - hs <= K::nextY + hh))
        return;
    if (K::vy >= 0.0f && K::y + hh - K::vy <= t->top) {
        auto launch = [&] {
            K::nextY = t->y - hs - hh;
            K::inAir = 1;
            // collide() derives inAir from onGround, so a landing made earlier in the pass must be
            // cancelled. The negative vy then makes the landing tests of later tiles fail.
            K::onGround = 0;
            K::vy = -18.0f;
            playPlayerSe(PlayerSe::kSpring);
        };
        // A tool action in its locked part holds back the launch, except for a hyper dash, which
        // the next line lets through.
        if (K::toolLock == 0) launch();
        if (K::hyperDash == 1) launch();
    } else if (K::x + hw > t->x - hs && K::x - hw < t->x + hs && K::vy < 0.0f && t->bottom <= K::y - hh) {
        K::hitCeiling(hh + t->bottom);
    } else if ((K::y - hh < t->top && t->top < K::y + hh) || (K::y - hh < t->bottom && t->bottom < K::y + hh)) {
        if (K::x < t->x) K::nextX = t->x - hs - hw;
        if (K::x <= t->x) {
            K::vx = 0.0f;
            K::bounceOff();
        } else {
            K::nextX = t->x + hs + hw;
            K::vx = 0.0f;
            K::bounceOff();
        }
    }
}

void collideTiles() {
    auto& tiles = cObjectManager::mapHitObjects;
    // scanIndex is shared with the shots' scans, so nothing called inside this loop may run
    // another scan with it.
    for (cObjectManager::scanIndex = 0; cObjectManager::scanIndex < static_cast<int32_t>(tiles.size());
         ++cObjectManager::scanIndex) {
        cMapHitObjectBase* t = tiles[static_cast<size_t>(cObjectManager::scanIndex)];
        if (t->onScreen != 1) continue;
        const float hs = static_cast<float>(t->halfSize);

        if (K::wallMode == 0 && t->solid == 1) collideSolidTile(t, hs);
        // The box is refreshed before the cling test because a cling may just have begun on this
        // very tile.
        K::rebuildBox();
        if (K::wallMode == 1 && t->solid == 1) clingToTile(t, hs);

        // Platforms act only on a falling or level player coming from above; from below and from
        // the sides they can be passed.
        if (t->platform == 1 && overlapsStrictly(t, hs) && K::vy >= 0.0f &&
            K::y + hhF() - K::vy <= t->top) {
            K::nextY = t->y - hs - hhF();
            if (t->icy == 1) K::friction = K::iceFriction;
            K::land();
        }
        if (t->spring == 1 && K::wallMode == 0) collideSpring(t, hs);
        if (t->climbable == 1 && overlapsStrictly(t, hs)) {
            // A player already climbing stays on as long as one climbable tile overlaps; if none
            // does, the flag stays 1 and collide() ends the climb.
            if (K::climbing == 1) K::noClimbTile = 0;
            if (K::invincible == 0 && K::toolBusy == 0 && (buttonHeld(Button::UP) || buttonHeld(Button::DOWN)) &&
                K::wallMode == 0) {
                K::climbing = 1;
                K::pose = 27;
            }
        }
    }
}

void collideBorders() {
    const float hw = hwF();
    const float hh = hhF();
    if (cCameraState::panMode == 0) {
        if (!currentMap) return;
        const float W = currentMap->width;
        const float H = currentMap->height;
        if (H <= K::hitBottom) {
            // land() runs before nextY is corrected, so its box is out of date until the rebuild
            // at the end of collide().
            K::land();
            K::jumpCount = 0;
            K::nextY = H - hh;
        }
        if (K::hitLeft <= -40.0f) {
            // The box may go 40 past the left border but stops 40 short of the right one: on a map
            // 1280 wide its edges stay between -40 and 1240.
            K::nextX = hw - 40.0f;
            K::vx = 0.0f;
            // Only a dash towards this border rebounds; one leaving it goes on.
            if (K::pose == 21) K::bounceOff();
        }
        if (W - 40.0f <= K::hitRight) {
            K::nextX = W - hw - 40.0f;
            K::vx = 0.0f;
            if (K::pose == 20) K::bounceOff();
        }
    } else if (cCameraState::panMode == 1) {
        const float viewX = cCameraState::x;
        if (K::hitLeft <= viewX) {
            // The view is 640 wide. The extra pixel keeps the left edge off the limit, which the
            // test above includes.
            K::nextX = viewX + hw + 1.0f;
            K::bounceOff();
        }
        if (viewX + 640.0f <= K::hitRight) {
            K::nextX = viewX + 640.0f - hw;
            K::bounceOff();
        }
    }
}

}  // namespace

void cKobbel::collide() {
    // Reset first, because only icy tiles change these values; without this the ice would last
    // after the player has left it.
    friction = baseFriction;
    walkAccel = baseWalkAccel;
    dashAccel = baseDashAccel;
    onGround = 0;
    wallContact = 0;
    noClimbTile = 1;

    if (cGameScene::shooterMode == 1) collideEnemyBullets();
    collideEvents();
    rebuildBox();
    collideStageObjects();
    rebuildBox();
    collideTiles();

    if (noClimbTile == 1) climbing = 0;
    // Clinging ends as soon as a whole pass finds no wall.
    if (wallMode == 1) wallMode = wallContact;
    collideBorders();
    inAir = onGround == 0 ? 1 : 0;
    rebuildBox();
}

void cKobbel::damage(int n) {
    // A refused hit has no effect at all: no sound, no loss of speed and no change of pose.
    if (invincible == 1 || cStageState::changeRequested != 0) return;
    // A dead player takes no second hit: without this, a later hit in the same frame as the
    // lethal one would find the invincibility cleared and run the whole reaction again.
    if (cGameScene::gameOver != 0 && life <= 0) return;

    vx = 0.0f;
    vy = 0.0f;
    // During a world-select transition the hit costs no life, but the rest of the reaction still
    // runs.
    if (!cWorldSelectScreen::transitionActive) life -= n;
    playPlayerSe(PlayerSe::kDamage);
    invincible = 1;
    invincibleTimer = invincibleDuration;
    statueForm = 0;
    // Clearing armOut also ends a stretched arm: its shot turns itself off at its next update.
    armOut = 0;
    toolBusy = 0;
    toolLock = 0;
    hyperDash = 0;
    wallMode = 0;

    spawnEffect(x, y, kHitRingEffect, 0, 0);
    for (int i = 0; i < 6; ++i) spawnEffect(x, y, kHitSparkEffect, gameRand() * 2, 0);

    // The hurt pose keeps the facing by parity: walking left (3) gives 17, walking right (2) gives
    // 16. Shooter mode keeps its own pose.
    if (cGameScene::shooterMode == 0) pose = (pose & 1) ? 17 : 16;

    if (life <= 0) {
        if (bgmHandle != LunaSound::kNone) LunaSound::Stop(bgmHandle, 0);
        playBgm(0);
        vy = -2.0f;
        cGameScene::gameOver = 1;
        cGameScene::gameOverTimer = 0;
        invincible = 0;
        // Set last, so that it replaces the hurt pose chosen above.
        pose = 24;
    }
}

void cKobbel::land() {
    const float hh = static_cast<float>(halfHeight);
    // The vertical edges are renewed here because the caller has just moved nextY and goes on
    // testing against them.
    hitTop = ducking() ? nextY - 2.0f : nextY - hh;
    hitBottom = nextY + hh;
    // While invincible the hurt pose stays, even on the ground; the first landing afterwards turns
    // 16 into 0 or 17 into 1.
    if (invincible == 0) {
        int landed = -1;
        if (pose == 6 || pose == 8 || pose == 16) landed = 0;
        if (pose == 7 || pose == 9 || pose == 17) landed = 1;
        // Only the air and hurt poses give dust and sound. They become a standing pose here, so
        // the repeated calls while the player stands on something stay silent.
        if (landed >= 0) {
            pose = landed;
            spawnEffect(x + 20.0f, y + 20.0f, kDustEffect, 0, 0);
            spawnEffect(x - 20.0f, y + 20.0f, kDustEffect, 0, 0);
            playPlayerSe(PlayerSe::kLanding);
        }
    }
    jumpLimit = 0;
    inAir = 0;
    vy = 0.0f;
    jumpCount = 0;
    onGround = 1;
}

void cKobbel::hitCeiling(float newY) {
    if (toolBusy == 0 && climbing == 0 && inUpdraft == 0) playPlayerSe(PlayerSe::kHeadHit);
    vy = 0.0f;
    nextY = newY;
    // One past the limit marks the held jump as used up: with a limit of 12 the count becomes 13.
    jumpCount = jumpLimit + 1;
    if (inUpdraft == 1 || toolBusy == 1) nextY = newY + 1.0f;
}

void cKobbel::bounceOff() {
    // Callers may use this on any wall contact; without a hyper dash it changes nothing.
    if (hyperDash != 1) return;
    hyperDash = 0;
    toolBusy = 0;
    toolLock = 0;
    // The rebound has 80 percent of the dash speed: 20 would give 16, against the dash direction.
    const float back = static_cast<float>(hyperDashSpeed * 0.8);
    if (pose == 20) {
        playPlayerSe(PlayerSe::kHyperDashHit);
        pose = 8;
        vx = -back;
    } else if (pose == 21) {
        playPlayerSe(PlayerSe::kHyperDashHit);
        pose = 9;
        vx = back;
    }
    // The lift of 3 and the upward speed take the player off the floor, and the negative vy keeps
    // later tests in this pass from landing it again.
    nextY -= 3.0f;
    rebuildVertical();
    vy = -7.0f;
}
