// The clockwork dolls of world 1: the doll the doll boss sends out (maps may place it too), the
// doll the big doll makes, and the big doll itself, a fixed maker. A doll walks with gravity and
// its own solid test, turns at walls, and explodes when it touches the player (who is knocked
// back), a breakable block (both break), the current boss (who is stunned) or the map's edge;
// the stun shot makes it explode harmlessly at its next move.
#include <cmath>

#include "frame/resources.h"
#include "objects/clockwork_doll.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/boss_base.h"
#include "story/event_base.h"

namespace {

using StageObject::kDepth;
using StageObject::kEnemySheet;
using StageObject::kWorldEnemySheet;

constexpr int kSeSacrifise = 27;  // "SE/sacrifise.wav"
constexpr int kSeDollSet = 31;    // "SE/bom_set.wav"
constexpr int kBurst = 6;         // the explosion effect
constexpr int32_t kBreakableBlockKind = 50;
constexpr int32_t kBossDollKind = 51;
constexpr int32_t kBigDollDollCode = 99;
constexpr int kBossDollLimit = 10;
constexpr int32_t kDollAgeForTargets = 60;  // from this age a doll breaks blocks and stuns the boss
constexpr int32_t kBossStunned = 4;
constexpr int32_t kBigDollPeriod = 240;
constexpr float kKnockBack = 14.0f;

bool isSolidKind(int32_t kind) { return kind == 30 || kind == 33 || kind == 34; }

// An edge-to-edge box; overlap is strict on all four sides.
struct Box {
    float left, top, right, bottom;
    bool overlaps(const Box& b) const { return left < b.right && b.left < right && top < b.bottom && b.top < bottom; }
};

Box centredBox(float cx, float cy, float hw, float hh) { return Box{cx - hw, cy - hh, cx + hw, cy + hh}; }

// The walking dolls' common body: the walk, the explosion, the solid tests of their interaction
// step and their differences as two flags.
class WalkingDoll : public ClockworkDollBase {
protected:
    // What the big doll's own doll does otherwise: it skips itself in the object list, breaks
    // blocks at any age, lands on objects whatever its speed, turns at objects whatever their
    // state, and ignores the boss.
    explicit WalkingDoll(int32_t dollKind, bool bigDollsDoll) : bigDollsDoll_(bigDollsDoll) {
        kind = dollKind;
        contactRadius = 17.0f;
        halfWidth = 20.0f;
        halfHeight = 20.0f;
        harmful = 1;
        shootable = 1;
        drawVariant = 1;
        activationMarginX = 3540.0f;
        activationMarginY = 3580.0f;
    }

public:
    void move() override {
        if (stunned == 1) {
            explode(true);
            return;
        }
        moveWithGravity();
    }

    void interact() override {
        // An exploded doll (stunned, it went off at its move) touches nothing more.
        if (removed == 1) return;
        timer += 1;
        collideTiles();
        collideObjects();
        collideEvents();

        if (StageObject::touchesPlayer(*this)) {
            explode(true);
            cKobbel::vx = cKobbel::x <= x ? -kKnockBack : kKnockBack;
        }

        if (!bigDollsDoll_) {
            withCurrentBoss([this](cBossBase& boss) {
                const float bx = x - boss.x;
                const float by = y - boss.y;
                const float reach = static_cast<float>(boss.contactRadius) + contactRadius;
                if (std::sqrt(bx * bx + by * by) <= reach && timer >= kDollAgeForTargets) {
                    explode(true);
                    boss.state = kBossStunned;
                    boss.timer = 0;
                }
            });
        }

        checkStunShot();

        if (currentMap) {
            const float W = currentMap->width;
            const float H = currentMap->height;
            if (x + halfWidth >= W || x - halfWidth <= 0.0f || y + halfHeight >= H) explode(false);
        }
        rebuildBox();
    }

private:
    void explode(bool withSound) {
        removed = 1;
        spawnEffect(x, y, kBurst, 0, 0);
        if (withSound) playSoundEffect(kSeSacrifise);
    }

    Box ownBox() const { return centredBox(x, y, halfWidth, halfHeight); }

    // Snaps to the near side of an obstacle spanning [left, right] and walks back.
    void turnAt(float left, float right) {
        if (vx > 0.0f) x = left - halfWidth;
        if (vx < 0.0f) x = right + halfWidth;
        vx = -vx;
    }

    void collideTiles() {
        auto& tiles = cObjectManager::mapHitObjects;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const cMapHitObjectBase* t = tiles[i];
            if (t->solid != 1 && t->platform != 1) continue;
            const float hs = static_cast<float>(t->halfSize);
            const Box tb = centredBox(t->x, t->y, hs, hs);
            const Box me = ownBox();
            if (!me.overlaps(tb)) continue;
            if (vy >= 0.0f && tb.top >= me.bottom - 7.0f) {
                y = tb.top - halfHeight;
                vy = t->spring == 1 ? -11.0f : 0.0f;
            } else if (vy < 0.0f && t->solid == 1) {
                vy = 0.1f;
                y = tb.bottom + halfHeight;
                boxTop = y - halfHeight;
                boxBottom = y + halfHeight;
            } else if (t->solid == 1 &&
                       ((me.top < tb.top && tb.top < me.bottom) || tb.bottom < me.bottom)) {
                turnAt(tb.left, tb.right);
            }
        }
    }

    void collideObjects() {
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            cEnemyObjectBase* o = objects[i];
            if (bigDollsDoll_) {
                if (static_cast<int32_t>(i) == cObjectManager::currentIndex) continue;
                if (o->solid != 1 && !isSolidKind(o->kind)) continue;
            }
            const Box ob = centredBox(o->x, o->y, o->halfWidth, o->halfHeight);
            if (!ownBox().overlaps(ob)) continue;
            if (o->kind == kBreakableBlockKind && (bigDollsDoll_ || timer >= kDollAgeForTargets)) {
                playSoundEffect(kSeSacrifise);
                spawnEffect(x, y, kBurst, 0, 0);
                o->removed = 1;
                removed = 1;
            }
            if (bigDollsDoll_) {
                landHeadOrWallOnObject(*o, ob);
            } else if (o->solid == 1) {
                landHeadOrWallOnObject(*o, ob);
            }
        }
    }

    void landHeadOrWallOnObject(const cEnemyObjectBase& o, const Box& ob) {
        const Box me = ownBox();
        const bool lands = bigDollsDoll_ ? o.boxTop >= me.bottom - 7.0f : vy >= 0.0f && o.boxTop >= me.bottom - vy;
        const bool obeysState = bigDollsDoll_ || o.state != 1;
        if (lands) {
            y = ob.top - halfHeight;
            vy = 0.0f;
        } else if (vy < 0.0f && me.top > ob.bottom - 5.0f && obeysState) {
            vy = 0.1f;
            y = ob.bottom + halfHeight;
        } else if (obeysState) {
            const bool across = (me.top < ob.top && ob.top < me.bottom) || ob.bottom < me.bottom;
            const bool spans = bigDollsDoll_ && ob.top <= me.top && me.bottom <= ob.bottom;
            if (across || spans) turnAt(ob.left, ob.right);
        }
    }

    void collideEvents() {
        auto& events = cObjectManager::events;
        for (size_t i = 0; i < events.size(); ++i) {
            const cEventObjectBase* e = events[i];
            if (e->solid != 1) continue;
            const Box eb = centredBox(e->x, e->y, static_cast<float>(e->halfWidth), static_cast<float>(e->halfHeight));
            const Box me = ownBox();
            if (!me.overlaps(eb)) continue;
            if (vy >= 0.0f && eb.top >= me.bottom - vy) {
                y = eb.top - halfHeight;
                vy = 0.0f;
            } else if (e->param == 1) {
                // A hit item block lets dolls through from below and from the side.
            } else if (vy < 0.0f && me.top > eb.bottom - 5.0f) {
                vy = 0.1f;
                y = eb.bottom + halfHeight;
            } else if ((me.top < eb.top && eb.top < me.bottom) || eb.bottom < me.bottom) {
                turnAt(eb.left, eb.right);
            }
        }
    }

    bool bigDollsDoll_;
};

// The doll the doll boss sends (code 51): stuns her when it reaches her.
class Karakuri final : public WalkingDoll {
public:
    Karakuri() : WalkingDoll(kBossDollKind, false) {}
};

// The big doll's own doll (code 99), with its own picture from the enemy sheet.
class Karakuri02 final : public WalkingDoll {
public:
    Karakuri02() : WalkingDoll(99, true) {}
    void draw() override {
        animFrame += 1;
        if (animFrame > 29) animFrame = 0;
        const float step = static_cast<float>(animFrame / 10) * 40.0f;
        const float sx = vx >= 0.0f ? step + 480.0f : step + 360.0f;
        StageObject::drawCell40(kEnemySheet, sx, 280.0f, *this);
    }
};

// The big doll (code 98): stands still and makes a doll every 240 frames once the player is
// level with it or below, while fewer than ten of the boss's dolls are on the map.
class BigPippet final : public cEnemyObjectBase {
public:
    BigPippet() {
        kind = 98;
        contactRadius = 30.0f;
        halfWidth = 40.0f;
        halfHeight = 40.0f;
        harmful = 1;
        shootable = 1;
        solid = 0;
        stunPeriod = 180;
        drawVariant = 0;
    }
    void interact() override {
        timer += 1;
        if (timer < kBigDollPeriod || cKobbel::y < y) return;
        timer = 0;
        int bossDolls = 0;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) bossDolls += o->kind == kBossDollKind ? 1 : 0;
        if (bossDolls < kBossDollLimit) {
            createEnemy(kBigDollDollCode, x, y, 0, -3.0f, 0);
            playSoundEffect(kSeDollSet);
        }
    }
    void draw() override {
        animCounter += 1;
        if (animCounter >= 40) animCounter = 0;
        StageObject::drawCell(kEnemySheet, 0.0f, 0.0f, 40.0f, 40.0f, 40.0f, 40.0f, 80.0f, 80.0f, 0xFFFFFFFFu, *this);
    }
};

}  // namespace

void ClockworkDollBase::draw() {
    animFrame += 1;
    if (animFrame > 39) animFrame = 0;
    const float f = static_cast<float>(animFrame / 10);
    const float sx = vx < 0.0f ? 35.0f * f : 35.0f * (f + 4.0f);
    StageObject::drawCell(kWorldEnemySheet, sx, 195.0f, 35.0f, 45.0f, 17.0f, 23.0f, 35.0f, 45.0f, 0xFFFFFFFFu, *this);
}

cEnemyObjectBase* create_Karakuri() { return new Karakuri(); }
cEnemyObjectBase* create_BigPippet() { return new BigPippet(); }
cEnemyObjectBase* create_Karakuri02() { return new Karakuri02(); }
