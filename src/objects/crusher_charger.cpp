// The two large traps that wait at home, attack a player who comes near and then go home: the
// crusher drops straight down onto the first floor it meets, waits and rises back; the charger
// rushes sideways until its time runs out or a wall stops it, waits and walks back. Both act in
// their interaction step, so they act wherever they are, and neither can be stunned.
#include <cmath>

#include "objects/enemy_base.h"
#include "stage/factory_makers.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"

namespace {

constexpr int kSeNoronoro = 20;  // "SE/noronoro.wav"

// The values and the home position both traps share.
class HomingTrap : public cEnemyObjectBase {
protected:
    HomingTrap(float radius, float hw, int32_t trapKind) {
        contactRadius = radius;
        halfWidth = hw;
        halfHeight = 40.0f;
        kind = trapKind;
        harmful = 1;
        shootable = 0;
        drawVariant = 6;
    }

    // True when a tile's box (its centre +- its whole half size) overlaps ours strictly.
    bool overlapsTile(const cMapHitObjectBase& t) const {
        const float hs = static_cast<float>(t.halfSize);
        return boxLeft < t.x + hs && t.x - hs < boxRight && boxTop < t.y + hs && t.y - hs < boxBottom;
    }

public:
    void move() override {}

    float homeX = 0.0f;
    float homeY = 0.0f;
};

class Enemy06 final : public HomingTrap {
public:
    Enemy06() : HomingTrap(25.0f, 40.0f, 6) {}

    void interact() override {
        if (state == 0) {
            homeX = x;
            homeY = y;
        } else if (state == 1) {
            if (vy <= 8.0f) vy += 0.4f;
            y += vy;
        } else if (state == 2) {
            timer += 1;
            if (timer >= 60) {
                if (y > homeY) y -= 1.4f;
                if (y <= homeY) {
                    timer = 0;
                    y = homeY;
                    state = 0;
                }
            }
        }
        rebuildBox();
        if (std::fabs(x - cKobbel::x) <= 80.0f && state == 0 && std::fabs(y - cKobbel::y) <= 800.0f) {
            state = 1;
            StageObject::playSe(kSeNoronoro);
        }
        if (state != 1) return;
        auto& tiles = cObjectManager::mapHitObjects;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const cMapHitObjectBase* t = tiles[i];
            if (t->onScreen != 1 || t->solid != 1) continue;
            if (overlapsTile(*t) && vy >= 0.0f && y + halfHeight - vy <= t->top)
                land(t->y - static_cast<float>(t->halfSize));
        }
        auto& objects = cObjectManager::stageObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            const cEnemyObjectBase* o = objects[i];
            if (o->solid != 1 && o->stunned != 1) continue;
            const bool overlap = boxLeft < o->x + o->halfWidth && o->x - o->halfWidth < boxRight &&
                                 boxTop < o->y + o->halfHeight && o->y - o->halfHeight < boxBottom;
            if (overlap && vy >= 0.0f && y + halfHeight - vy <= o->boxTop) land(o->y - o->halfHeight);
        }
    }

private:
    // Stands on a surface whose top is at `top`; the box follows at the next frame.
    void land(float top) {
        state = 2;
        y = top - halfHeight;
        vy = 0.0f;
    }
};

class Enemy07 final : public HomingTrap {
public:
    Enemy07() : HomingTrap(37.0f, 37.0f, 7) {}

    void interact() override {
        if (state == 0) {
            homeX = x;
            homeY = y;
        } else if (state == 1) {
            timer += 1;
            if (param == 0) {
                if (vx <= 6.0f) vx += 0.4f;
            } else if (param == 1) {
                if (vx >= -6.0f) vx -= 0.4f;
            }
            if (timer >= 80) {
                state = 2;
                timer = 0;
            }
            x += vx;
        } else if (state == 2) {
            timer += 1;
            if (timer >= 60) {
                if (homeX - 1.0f <= x && x <= homeX + 1.0f) {
                    timer = 0;
                    state = 0;
                    x = homeX;
                } else if (x > homeX) {
                    x -= 1.5f;
                } else {
                    x += 1.5f;
                }
            }
        }
        rebuildBox();
        if (std::fabs(x - cKobbel::x) <= 300.0f && state == 0) {
            state = 1;
            StageObject::playSe(kSeNoronoro);
        }
        if (state != 1) return;
        auto& tiles = cObjectManager::mapHitObjects;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const cMapHitObjectBase* t = tiles[i];
            if (t->onScreen != 1 || t->solid != 1) continue;
            if (overlapsTile(*t)) {
                state = 2;
                vx = 0.0f;
            }
        }
    }
};

}  // namespace

cEnemyObjectBase* create_Enemy06() { return new Enemy06(); }
cEnemyObjectBase* create_Enemy07() { return new Enemy07(); }
