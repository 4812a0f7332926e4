// Blocks the player moves about. The crate always falls until it rests on a solid object or a
// solid or platform tile; the player stands on it and pushes it sideways at half speed until it
// meets a wall. It is not solid for the player's collision pass (it handles the player itself);
// other objects treat it as solid by its kind.
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factory_makers.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"

namespace {

using K = cKobbel;
using StageObject::kDepth;
using StageObject::kEnemySheet;

class PushBlock final : public cEnemyObjectBase {
public:
    PushBlock() {
        contactRadius = 40.0f;
        halfWidth = 40.0f;
        halfHeight = 40.0f;
        state = 0;
        shootable = 0;
        kind = 30;
    }
    void move() override {}
    void interact() override {
        vy = 4.0f;
        y += 4.0f;
        rebuildBox();
        pushedByPlayer();
        restOnObjects();
        restOnTiles();
        rebuildBox();
    }
    void draw() override {
        drawSprite(kEnemySheet, RectF{280.0f, 0.0f, 80.0f, 80.0f},
                   RectF{x - cCameraState::x - 40.0f, y - cCameraState::y - 40.0f, 80.0f, 80.0f}, kDepth,
                   0xFFFFFFFFu);
    }

private:
    static float hwF() { return static_cast<float>(K::halfWidth); }

    void pushedByPlayer() {
        const float hh = static_cast<float>(K::halfHeight);
        const float l = K::hitLeft, r = K::hitRight, t = K::hitTop, b = K::hitBottom;
        if (l < boxRight && r > boxLeft && boxTop <= b && b < boxBottom && K::y + hh <= boxTop) {
            K::nextY = boxTop - hh;
            K::land();
            return;
        }
        if (boxRight > l && r > boxLeft && t < boxBottom && b > boxTop) {
            if (K::vx > 0.0f) {
                K::vx *= 0.5f;
                x = r + halfWidth;
                K::bounceOff();
            } else if (K::vx < 0.0f) {
                K::vx *= 0.5f;
                x = l - halfWidth;
                K::bounceOff();
            }
        }
    }

    // Puts the crate against a wall on the side the player pushes, and the player flush with it.
    void stopAgainst(float wallLeft, float wallRight) {
        if (K::vx > 0.0f) {
            x = wallLeft - halfWidth;
            K::nextX = x - halfWidth - hwF();
        } else if (K::vx < 0.0f) {
            x = wallRight + halfWidth;
            K::nextX = x + halfWidth + hwF();
        }
    }

    void restOnObjects() {
        auto& list = cObjectManager::stageObjects;
        for (size_t i = 0; i < list.size(); ++i) {
            const cEnemyObjectBase* q = list[i];
            if (q->solid != 1) continue;
            const float qLeft = q->x - q->halfWidth, qRight = q->x + q->halfWidth;
            const float qTop = q->y - q->halfHeight, qBottom = q->y + q->halfHeight;
            const float left = x - halfWidth, right = x + halfWidth;
            const float top = y - halfHeight, bottom = y + halfHeight;
            if (!(qRight > left && right > qLeft && qBottom > top && bottom > qTop)) continue;
            if (vy >= 0.0f && q->boxTop >= bottom - vy) {
                y = qTop - halfHeight;
            } else if ((top <= qTop && qTop <= bottom) || qBottom <= bottom) {
                stopAgainst(qLeft, qRight);
            }
        }
    }

    void restOnTiles() {
        auto& tiles = cObjectManager::mapHitObjects;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const cMapHitObjectBase* t = tiles[i];
            if (t->solid != 1 && t->platform != 1) continue;
            const float ts = static_cast<float>(t->halfSize);
            const float tLeft = t->x - ts, tRight = t->x + ts, tTop = t->y - ts, tBottom = t->y + ts;
            {
                const float left = x - halfWidth, right = x + halfWidth;
                const float top = y - halfHeight, bottom = y + halfHeight;
                if (!(tRight > left && right > tLeft && tBottom > top && bottom > tTop)) continue;
                if (vy >= 0.0f && t->top >= bottom - vy) y = tTop - halfHeight;
            }
            if (t->solid != 1) continue;
            const float top = y - halfHeight, bottom = y + halfHeight;
            if ((top < tTop && tTop < bottom) || (top < tBottom && tBottom < bottom)) stopAgainst(tLeft, tRight);
        }
    }
};

}  // namespace

cEnemyObjectBase* create_PushBlock() { return new PushBlock(); }
