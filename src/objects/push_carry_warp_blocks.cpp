// Blocks the player moves about. The crate always falls until it rests on a solid object or a
// solid or platform tile; the player stands on it and pushes it sideways at half speed until it
// meets a wall. It is not solid for the player's collision pass (it handles the player itself);
// other objects treat it as solid by its kind.
//
// The carriable blocks slide to rest with friction; standing flush beside one with DASH held
// picks it up, and it rides 25 px in front of the player until DASH has been up for two frames
// (or the player ducks, climbs, clings to a wall or is hurt); it is dropped with the player's
// speed. Only one is carried at a time. The warp block is carried the same way, is pushed along
// the floor, and pressing DOWN on it puts the player on top of the map's other warp block.
#include "frame/key_config.h"
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factory_makers.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"

namespace {

using K = cKobbel;
using StageObject::kDepth;
using StageObject::kEnemySheet;
using StageObject::kObjectSheet;

constexpr int kSeJump = 0;  // "SE/jump.wav"
constexpr int32_t kCarryKind = 58;
constexpr int32_t kWarpKind = 59;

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

// What both carriable blocks share: their values, the move while lying or carried, the test for
// another carried block, the pick-up and the drop.
class CarriableBlock : public cEnemyObjectBase {
protected:
    explicit CarriableBlock(int32_t blockKind) {
        StageObject::blockValues(*this, blockKind, 1);
        harmful = 0;
        activationMarginX = 4000.0f;
        activationMarginY = 4000.0f;
    }

public:
    // Lying: slides to rest. Carried: 25 px in front of the player in the poses that show it
    // held; in any other pose it stays where it is.
    void move() override {
        if (state == 0) {
            moveWithFriction();
        } else if (state == 1) {
            switch (K::pose) {
            case 1: case 3: case 5: case 7: case 9: case 17:
                y = K::y;
                x = K::x - 25.0f;
                break;
            case 0: case 2: case 4: case 6: case 8: case 16:
                y = K::y;
                x = K::x + 25.0f;
                break;
            default: break;
            }
        }
    }

    uint8_t otherCarried = 0;

protected:
    static float hhF() { return static_cast<float>(K::halfHeight); }

    void drawCell(float sx, float sy) const { StageObject::drawCell40(kObjectSheet, sx, sy, *this); }

    // Some other carriable block is carried this frame.
    void findOtherCarried() {
        otherCarried = 0;
        auto& list = cObjectManager::stageObjects;
        for (size_t i = 0; i < list.size(); ++i) {
            if (static_cast<int32_t>(i) == cObjectManager::currentIndex) continue;
            const cEnemyObjectBase* o = list[i];
            if ((o->kind == kCarryKind || o->kind == kWarpKind) && o->state == 1) otherCarried = 1;
        }
    }

    // The player's committed top or bottom within the block's height, a side touched exactly
    // (the collision pass leaves a player who walks into it flush), DASH held and neither the
    // statue form nor a hyper dash.
    bool canPickUp() const {
        if (otherCarried != 0) return false;
        const float hh = hhF();
        const float top = K::y - hh, bottom = K::y + hh;
        const bool level = (y - halfHeight <= top && top <= y + halfHeight) ||
                           (y - halfHeight <= bottom && bottom <= y + halfHeight);
        const bool flush = boxLeft == K::hitRight || boxRight == K::hitLeft;
        return level && flush && buttonHeld(Button::DASH) && K::statueForm == 0 && K::hyperDash == 0;
    }

    void pickUp() {
        state = 1;
        vy = 0.0f;
        solid = 0;
        K::riding = 1;
    }

    // While carried: dropped when DASH has been up this frame and the one before, while
    // climbing, ducking or clinging to a wall (stepped 9 px forward), or when the player is hurt.
    template <typename Step>
    void dropWhenDone(Step stepForward) {
        if (state != 1) return;
        if ((cInputState::idle & Button::DASH) != 0 || K::climbing == 1 || K::ducking() || K::wallMode == 1) {
            state = 0;
            solid = 1;
            K::riding = 0;
            stepForward(K::pose % 2 == 0);
            vx = K::vx;
        }
        if (K::invincible == 1) {
            state = 0;
            solid = 1;
            vx = K::vx;
            K::riding = 0;
        }
    }
};

class CareerBlock final : public CarriableBlock {
public:
    CareerBlock() : CarriableBlock(kCarryKind) {}

    void interact() override {
        collideSolids();
        findOtherCarried();
        if (canPickUp()) pickUp();
        dropWhenDone([this](bool facingRight) { x += facingRight ? 9.0f : -9.0f; });
        rebuildBox();
    }
    void draw() override { drawCell(720.0f, 40.0f); }

    int32_t spare = 0;
};

class NoruWarpBlock final : public CarriableBlock {
public:
    NoruWarpBlock() : CarriableBlock(kWarpKind) {}

    void interact() override {
        if (state == 0) {
            collideSolids();
            pushedAlongTheFloor();
        }
        findOtherCarried();
        if (canPickUp() && -8.0f <= K::vx && K::vx <= 8.0f) pickUp();
        if (standingOn() && K::toolBusy == 0 && K::invincible == 0 && buttonPressed(Button::DOWN)) warp();
        dropWhenDone([this](bool facingRight) {
            // Never dropped into the edge columns: near the right edge it lands behind its place.
            if (facingRight) {
                x += 9.0f;
                if (currentMap && x >= currentMap->width - 40.0f) x -= 69.0f;
            } else {
                x -= 9.0f;
                if (x <= 20.0f) x += 9.0f;
            }
        });
        rebuildBox();
    }
    void draw() override {
        drawCounter += 1;
        if (drawCounter > 38) drawCounter = 0;
        drawCell(720.0f + 40.0f * static_cast<float>(drawCounter / 13), 0.0f);
    }

    int32_t drawCounter = 0;
    uint8_t spare = 0;

private:
    // A player on the same floor whose side reaches into the block pushes it, flush; the player
    // is not slowed.
    void pushedAlongTheFloor() {
        if (K::hitBottom != y + halfHeight) return;
        if (boxLeft <= K::hitRight && K::hitRight <= boxRight) x = K::hitRight + halfWidth;
        if (boxLeft <= K::hitLeft && K::hitLeft <= boxRight) x = K::hitLeft - halfWidth;
    }

    bool standingOn() const {
        return boxLeft < K::hitRight && boxRight > K::hitLeft && K::hitBottom - 0.5f <= boxTop &&
               boxTop <= K::hitBottom + 0.5f;
    }

    // Puts the player on top of every other warp block in turn, so with several the last one in
    // list order wins.
    void warp() {
        state = 10;
        auto& list = cObjectManager::stageObjects;
        for (size_t i = 0; i < list.size(); ++i) {
            const cEnemyObjectBase* q = list[i];
            if (q->kind != kWarpKind || q->state == 10) continue;
            const int px = static_cast<int>(q->x);
            const int py = static_cast<int>(q->y - 55.0f);
            K::setPosition(static_cast<float>(px), static_cast<float>(py));
            K::stop();
            K::vy = -5.0f;
            StageObject::playSe(kSeJump);
            K::pose = K::pose % 2 == 0 ? 19 : 18;
        }
        state = 0;
    }
};

}  // namespace

cEnemyObjectBase* create_PushBlock() { return new PushBlock(); }
cEnemyObjectBase* create_CareerBlock() { return new CareerBlock(); }
cEnemyObjectBase* create_NoruWarpBlock() { return new NoruWarpBlock(); }
