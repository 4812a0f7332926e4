// Spikes and blocks that grow out of a fixed base and pull back in a 201-frame cycle: 80 frames
// out, 80 back, 40 retracted, then the frame that starts the next cycle. The first map value is
// the direction of growth (8 up, 2 down, 4 left, 6 right). The factory moves an object with a
// zero half size 20 px toward its base, so the base sits on its cell's edge; the growth keeps
// that edge fixed (half size and centre both move 1 px a frame, the free end 2 px).
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factory_makers.h"
#include "stage/object_manager.h"
#include "stage/player.h"

namespace {

using K = cKobbel;

constexpr int32_t kOutFrames = 80;
constexpr int32_t kBackFrames = 160;
constexpr int32_t kCycleFrames = 200;
constexpr int32_t kPushBlockKind = 30;

class Extending : public cEnemyObjectBase {
protected:
    // The half size across the direction of growth, by direction: up, down, sideways.
    void grow(float crossUp, float crossDown, bool keepCrossDown, float crossSide) {
        timer += 1;
        const int32_t t = timer;
        float step = 0.0f;
        if (t <= kOutFrames) step = 1.0f;
        else if (t <= kBackFrames) step = -1.0f;
        switch (state) {
        case 8:
            halfWidth = crossUp;
            halfHeight += step;
            y -= step;
            break;
        case 2:
            if (!keepCrossDown) halfWidth = crossDown;
            halfHeight += step;
            y += step;
            break;
        case 4:
            halfHeight = crossSide;
            halfWidth += step;
            x -= step;
            break;
        case 6:
            halfHeight = crossSide;
            halfWidth += step;
            x += step;
            break;
        default:
            break;
        }
    }

    // One quad from the right-hand end of a 280-px-wide horizontal picture, as much as is out,
    // turned to the direction of growth.
    void drawExtending(float row) {
        spare += 1;
        float len;
        int angle;
        switch (state) {
        case 8: len = halfHeight; angle = -16383; break;
        case 2: len = halfHeight; angle = 16383; break;
        case 4: len = halfWidth; angle = 32768; break;
        case 6: len = halfWidth; angle = 0; break;
        default: return;
        }
        drawSpriteRotated(StageObject::kEnemySheet, RectF{280.0f - 2.0f * len, row, 2.0f * len, 40.0f},
                          RectF{x - cCameraState::x - len, y - cCameraState::y - 20.0f, 2.0f * len, 40.0f},
                          StageObject::kDepth, angle, 0.0f, 0.0f, 0xFFFFFFFFu);
    }

public:
    int32_t spare = 0;  // counted by the draw, read by nothing
};

// Hurts the player through the circle contact around its centre while it is out; harmless while
// retracted.
class NobiToge final : public Extending {
public:
    NobiToge() {
        halfWidth = 0.0f;
        halfHeight = 0.0f;
        harmful = 1;
        solid = 0;
        kind = 56;
        contactRadius = 20.0f;
        shootable = 0;
    }
    void move() override {}
    void interact() override {
        grow(13.0f, 0.0f, true, 13.0f);
        if (timer > kBackFrames && timer <= kCycleFrames) harmful = 0;
        if (timer > kCycleFrames) {
            timer = 0;
            harmful = 1;
        }
        rebuildBox();
    }
    void draw() override { drawExtending(80.0f); }
};

// A solid block; growing upwards it carries the player and the non-solid objects and crates
// resting on it, tested against its box of the previous frame.
class NobiBlock final : public Extending {
public:
    NobiBlock() {
        halfWidth = 40.0f;
        halfHeight = 0.0f;
        harmful = 0;
        solid = 1;
        kind = 57;
        contactRadius = 20.0f;
        shootable = 0;
    }
    void move() override {}
    void interact() override {
        grow(20.0f, 13.0f, false, 13.0f);
        if (state == 8) carry();
        if (timer > kCycleFrames) timer = 0;
        rebuildBox();
    }
    void draw() override { drawExtending(120.0f); }

private:
    void carry() {
        const int32_t t = timer;
        const float hh = static_cast<float>(K::halfHeight);
        if (boxRight >= K::hitLeft && K::hitRight >= boxLeft && boxTop <= K::hitBottom + 1.0f &&
            K::hitBottom <= boxTop + 8.0f) {
            if (t <= kOutFrames) {
                // Climbing with a tool held, the player is carried twice as fast.
                const int times = K::toolLock == 1 ? 2 : 1;
                for (int i = 0; i < times; ++i) {
                    K::nextY -= 2.0f;
                    K::y -= 2.0f;
                }
            } else if (t <= kBackFrames) {
                K::vy = 2.0f;
                K::nextY = boxTop - hh;
            }
            K::hitTop = K::nextY - hh;
            K::hitBottom = K::nextY + hh;
        }
        for (cEnemyObjectBase* q : cObjectManager::stageObjects) {
            if (q == this || (q->solid != 0 && q->kind != kPushBlockKind)) continue;
            if (boxRight > q->boxLeft && q->boxRight > boxLeft && boxTop <= q->boxBottom + 1.0f &&
                q->boxBottom <= boxTop + 2.0f) {
                if (t <= kOutFrames) {
                    q->y -= 2.0f;
                } else if (t <= kBackFrames) {
                    q->vy = 2.0f;
                    q->y = boxTop - q->halfHeight;
                }
                q->boxTop = q->y - q->halfHeight;
                q->boxBottom = q->y + q->halfHeight;
            }
        }
    }
};

}  // namespace

cEnemyObjectBase* create_NobiToge() { return new NobiToge(); }
cEnemyObjectBase* create_NobiBlock() { return new NobiBlock(); }
