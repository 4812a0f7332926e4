/*
 * Gives the bosses their shared parts: ownership of the current one, the box around their centre,
 * the battle-start cut-in and the collision with tiles, objects and map edges. A replaced boss
 * waits in a list until freeRetiredBosses deletes it. collideSolidsShared tests with the stored
 * box, so the box has to match x and y on entry, and each hit corrects position and box before the
 * next one is tested.
 */
#include "story/boss_base.h"

#include <cmath>
#include <vector>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/talk_window.h"

cBossBase* currentBoss = nullptr;

namespace {

std::vector<cBossBase*>& retired() {
    static std::vector<cBossBase*> bosses;
    return bosses;
}

// Boxes that overlap, with strict comparisons on all four sides.
bool overlaps(float l1, float t1, float r1, float b1, float l2, float t2, float r2, float b2) {
    // Boxes that only touch do not overlap: a boss set with its bottom exactly on a tile's top
    // misses the level tiles beside it, and the next call grounds it only if it has moved down
    // again.
    return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
}

constexpr int kSpikeKind = 83;   // the rabbit boss's own spikes
constexpr int kPushBlockKind = 30;

}  // namespace

void replaceCurrentBoss(cBossBase* boss) {
    // Setting the same boss again must not retire it, or it would be deleted while still current.
    if (currentBoss != nullptr && currentBoss != boss) retired().push_back(currentBoss);
    currentBoss = boss;
}

void retireCurrentBoss() { replaceCurrentBoss(nullptr); }

void freeRetiredBosses() {
    std::vector<cBossBase*> bosses;
    // Emptying the shared list first means a boss retired during these deletes waits for the next
    // call and leaves the vector being walked alone.
    bosses.swap(retired());
    for (cBossBase* b : bosses) delete b;
}

void cBossBase::drawPointerFromAfar() {
    const float dx = cKobbel::x - x;
    const float dy = cKobbel::y - y;
    if (std::sqrt(dx * dx + dy * dy) < 500.0f) return;
    pointerAngle = cKobbel::angleFrom(x, y);
    drawSpriteRotated(6, RectF{760, 360, 160, 160},
                      RectF{cKobbel::x - cCameraState::x - 160.0f, cKobbel::y - cCameraState::y - 160.0f, 320, 320},
                      32767.0f, pointerAngle + 32768, 0.0f, 0.0f, 0x3CFFFFFFu);
}

void cBossBase::rebuildBox() {
    boxTop = y - static_cast<float>(halfHeight);
    boxLeft = x - static_cast<float>(halfWidth);
    boxRight = x + static_cast<float>(halfWidth);
    boxBottom = y + static_cast<float>(halfHeight);
}

void cBossBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    rebuildBox();
}

void cBossBase::clearPhase() { phase = 0; }
void cBossBase::update() {}
void cBossBase::interact() {}
void cBossBase::collideSolids() {}
void cBossBase::draw() {}
void cBossBase::reserve6() {}
void cBossBase::reserve8() {}
void cBossBase::reserve9(int, int, int) {}

void cBossBase::drawCutIn() {
    cutInTimer += 1;
    const int n = cutInTimer;
    if (n >= 90) cGameScene::eventMode = 0;
    float sx;
    if (n <= 10) {
        sx = cutInX - 60.0f * static_cast<float>(n);  // slides in from 580 to 40
    } else if (n <= 80) {
        sx = cutInX - 600.0f - static_cast<float>(n - 10) * 0.5f;  // creeps from 39.5 to 5
    } else {
        // With cutInX at 640, frame 81 draws at -15 and frame 90 at -195; the 760 px picture is
        // fully past the left edge at frame 119.
        sx = cutInX - 635.0f - static_cast<float>(20 * n - 1600);  // leaves 20 px a frame
    }
    drawSprite(20, RectF{0, 480, 760, 135}, RectF{sx, 250, 760, 135}, 32767.0f, 0xFFFFFFFFu);
}

void cBossBase::collideSolidsShared() {
    const float hw = static_cast<float>(halfWidth);
    const float hh = static_cast<float>(halfHeight);
    onGround = 0;

    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        if (t->solid != 1 && t->platform != 1) continue;
        const float s = static_cast<float>(t->halfSize);
        const float tl = t->x - s, tr = t->x + s, tt = t->y - s, tb = t->y + s;
        if (!overlaps(boxLeft, boxTop, boxRight, boxBottom, tl, tt, tr, tb)) continue;
        // The tile's top may lie at most 7 px above the boss's bottom: a bottom of 205 lands on a
        // top of 200, not on one of 190. A platform that is not solid stops the boss in this
        // branch only.
        if (vy >= -1.0f && tt >= boxBottom - 7.0f) {  // landing
            onGround = 1;
            y = tt - hh;
            vy = 0.0f;
            boxBottom = y + hh;
        } else if (x + hw > tl && tr > x - hw && vy < 0.0f && boxTop > tb - 5.0f) {  // head
            if (t->solid == 1) {
                vy = 0.1f;
                y = tb + hh;
                boxTop = y - hh;
                boxBottom = y + hh;
            }
        } else if (t->solid == 1 && ((tt > boxTop && tt < boxBottom) || (tb > boxTop && tb < boxBottom))) {  // wall
            x += t->x < x ? 4.0f : -4.0f;
            boxLeft = x - hw;
            boxRight = x + hw;
        }
    }
    // A landing moved only y and boxBottom, so the other sides are brought into line before the
    // objects are tested.
    rebuildBox();

    for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
        if (o->solid != 1 && o->kind != kPushBlockKind) continue;
        const float ol = o->x - o->halfWidth, orr = o->x + o->halfWidth;
        const float ot = o->y - o->halfHeight, ob = o->y + o->halfHeight;
        if (!overlaps(boxLeft, boxTop, boxRight, boxBottom, ol, ot, orr, ob)) continue;
        if (vy >= -1.0f && o->boxTop >= boxBottom - 7.0f) {  // landing
            onGround = 1;
            y = ot - hh;
            vy = 0.0f;
            boxBottom = y + hh;
            // Checking state keeps the spike reaction from restarting while state is already 20.
            if (o->kind == kSpikeKind && state != 20) {
                const int a = gameRand() * 2;
                spawnEffect(x, y, EffectKind::kBurstOnce, a, 0);
                cTalkWindow::reset();
                state = 20;
                pose = 20;
                timer = 0;
            }
        } else if (x + hw - 3.0f > ol && orr > x - hw + 3.0f && boxTop > ob - 8.0f) {  // head
            // Unlike with tiles, a head hit here does not need upward speed; narrowing the boss by
            // 3 px a side keeps grazing contacts out.
            vy = 0.1f;
            y = ob + hh;
            boxTop = y - hh;
            boxBottom = y + hh;
        } else if ((ot <= boxBottom && boxTop <= ot) || (ob <= boxBottom && y - hh <= ob)) {  // wall
            // The side follows the direction of travel: moving right with halfWidth 30 into a left
            // edge at 200 sets x to 170. With vx at 0 the boss stays put.
            if (vx > 0.0f) x = ol - hw;
            if (vx < 0.0f) x = orr + hw;
            boxLeft = x - hw;
            boxRight = x + hw;
        }
    }
    rebuildBox();

    if (currentMap != nullptr) {
        const float w = currentMap->width;
        const float h = currentMap->height;
        // A map 1600 wide stops a boss of halfWidth 30 at x 1530. Equality counts, so vx turns
        // again if the boss is still at the edge on the next call.
        if (x + hw >= w - 40.0f) {
            x = w - hw - 40.0f;
            vx = -vx;
        }
        if (x - hw <= 0.0f) {
            x = hw;
            vx = -vx;
        }
        if (y >= h) vy = -10.0f;  // thrown back up out of the bottom
    }
}
