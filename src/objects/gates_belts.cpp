// One-way gates and conveyor belts.
//
// A gate lets the player through one way only (its first map value: 4 passing left, 6 passing
// right for the upright gate; 2 dropping through, 8 jumping up through for the lying one) and is
// a wall, floor or ceiling the other way. The gates do their own collision with the player (the
// player's collision pass does not see them); other stage objects treat them as solid by their
// kinds 33 and 34. While the player passes, the two leaves swing open and close again. Every gate
// rewrites the player's hit box edges along its axis from the working centre each frame,
// wherever it is (without the ducking player's lowered top), so the objects after it in the
// interaction pass see that box until the commit rebuilds it.
//
// A belt is a solid block that moves a player standing on it by its speed (the second map
// value) every frame; it reads the player only. A player on the common edge of two belts is
// moved by both. A belt whose third map value is not 0 leaves a player who stands on it from the
// map's start alone until the player has once stood off it.
#include <cmath>

#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factory_makers.h"
#include "stage/player.h"

namespace {

using K = cKobbel;
using StageObject::kDepth;
using StageObject::kObjectSheet;

constexpr int kHyperDashShoes = 6;
constexpr int32_t kSwingStep = 1000;
constexpr int32_t kSwingOpen = 12000;
constexpr int32_t kLeafCycle = 24;

class DirectGate : public cEnemyObjectBase {
protected:
    DirectGate(float hw, float hh, int32_t kindValue) {
        contactRadius = 20.0f;
        halfWidth = hw;
        halfHeight = hh;
        state = 0;
        angle = 0;
        solid = 0;
        shootable = 0;
        kind = kindValue;
    }

    static float hwF() { return static_cast<float>(K::halfWidth); }
    static float hhF() { return static_cast<float>(K::halfHeight); }

    // The gate's box and the player's hit box overlap strictly.
    bool overlapping() const {
        return boxRight > K::hitLeft && boxLeft < K::hitRight && boxBottom > K::hitTop && boxTop < K::hitBottom;
    }

    // Open: the player is passing the allowed way; it closes once the player has left the box.
    void closeWhenLeft() {
        if (open == 1 && !overlapping()) open = 0;
    }

    // The leaves swing out to 12000 while open and back to 0 while closed, 1000 a frame.
    void swing() {
        if (open == 1) {
            if (angle < kSwingOpen) angle += kSwingStep;
        } else if (angle > 0) {
            angle -= kSwingStep;
        }
    }

    // The leaves' animation frame (0 to 2) and their spread (0 to 12 px), advanced once a draw.
    struct Leaves {
        float f, s;
    };
    Leaves advanceLeaves() {
        timer += 1;
        if (timer >= kLeafCycle) timer = 0;
        return Leaves{static_cast<float>(timer / 8), static_cast<float>(angle / 1000)};
    }

    void leaf(const RectF& src, const RectF& dst, int turn) const {
        drawSpriteRotated(kObjectSheet, src, dst, kDepth, turn, 0.0f, 0.0f, 0xFFFFFFFFu);
    }

public:
    uint8_t spare = 0;
    uint8_t open = 0;
};

// Upright, 40 wide and 80 tall: passed sideways; the player can stand on its top.
class DirectGateH final : public DirectGate {
public:
    DirectGateH() : DirectGate(20.0f, 40.0f, 33) {}
    void move() override {}

    void interact() override {
        const float hw = hwF(), hh = hhF();
        // Standing on the top, coming from above it.
        if (K::hitLeft < boxRight && boxLeft < K::hitRight && boxTop <= K::hitBottom && K::hitBottom < boxBottom &&
            boxTop >= K::y + hh) {
            K::nextY = boxTop - hh;
            K::land();
        }
        if (open == 0 && overlapping()) {
            if (state == 4) {
                if (K::vx >= 0.0f) {
                    K::nextX = boxLeft - hw;  // put back out on the left
                    if (K::currentTool == kHyperDashShoes) K::bounceOff();
                } else {
                    open = 1;
                    K::bounceOff();
                }
            } else if (state == 6) {
                if (K::vx <= 0.0f) {
                    K::nextX = boxRight + hw;  // put back out on the right
                    if (K::currentTool == kHyperDashShoes) K::bounceOff();
                } else {
                    open = 1;
                    K::bounceOff();
                }
            }
        }
        closeWhenLeft();
        K::hitLeft = K::nextX - hw;
        K::hitRight = K::nextX + hw;
        swing();
    }

    void draw() override {
        const Leaves l = advanceLeaves();
        if (state != 4 && state != 6) return;
        const float sx = 600.0f + 19.0f * l.f;
        const float dx = x - cCameraState::x - 10.0f;
        const float dy = y - cCameraState::y;
        const RectF upper{dx, dy - 40.0f - l.s, 19.0f, 40.0f};
        const RectF lower{dx, dy + l.s, 19.0f, 40.0f};
        if (state == 6) {
            leaf(RectF{sx, 360.0f, 19.0f, 40.0f}, upper, -angle);
            leaf(RectF{sx, 400.0f, 19.0f, 40.0f}, lower, angle);
        } else {
            leaf(RectF{sx, 440.0f, 19.0f, 40.0f}, upper, angle);
            leaf(RectF{sx, 480.0f, 19.0f, 40.0f}, lower, -angle);
        }
    }
};

// Lying, 80 wide and 40 tall: passed up or down; the other way it is a ceiling or a floor.
class DirectGateV final : public DirectGate {
public:
    DirectGateV() : DirectGate(40.0f, 20.0f, 34) {}
    void move() override {}

    void interact() override {
        const float hh = hhF();
        if (open == 0 && boxRight > K::hitLeft && boxLeft < K::hitRight &&
            ((boxTop <= K::hitBottom && K::hitBottom < boxBottom) || (boxTop <= K::hitTop && K::hitTop <= boxBottom))) {
            if (state == 2) {
                if (K::vy > 0.0f) {
                    open = 1;
                } else if (K::vy < 0.0f) {
                    K::nextY = boxBottom + hh;  // a ceiling
                    K::vy = 0.0f;
                }
            } else if (state == 8) {
                if (K::vy > 0.0f) {
                    K::nextY = boxTop - hh;  // a floor
                    K::land();
                } else if (K::vy < 0.0f) {
                    open = 1;
                }
            }
        }
        closeWhenLeft();
        K::hitTop = K::nextY - hh;
        K::hitBottom = K::nextY + hh;
        swing();
    }

    void draw() override {
        const Leaves l = advanceLeaves();
        if (state != 2 && state != 8) return;
        const float sy = (state == 2 ? 360.0f : 417.0f) + 19.0f * l.f;
        const float dx = x - cCameraState::x;
        const float dy = y - cCameraState::y - 10.0f;
        const RectF left{dx - 40.0f - l.s, dy, 40.0f, 19.0f};
        const RectF right{dx + l.s, dy, 40.0f, 19.0f};
        const int turn = state == 2 ? angle : -angle;
        leaf(RectF{680.0f, sy, 40.0f, 19.0f}, left, turn);
        leaf(RectF{720.0f, sy, 40.0f, 19.0f}, right, -turn);
    }
};

class BeltBlock final : public cEnemyObjectBase {
public:
    BeltBlock() {
        StageObject::blockValues(*this, 32, 1);
        state = 0;
    }
    void move() override {}

    void interact() override {
        if (K::hitBottom != boxTop) {  // the player does not stand on the belt
            param = 0;
            return;
        }
        // Only the player's committed centre decides, not the belt's box.
        if (std::fabs(x - K::x) <= 20.0f && param == 0) K::nextX += vx;
    }

    void draw() override { StageObject::drawBlockCell(*this, vx >= 0.0f ? 280.0f : 240.0f, 120.0f); }

    uint8_t spare = 0;
};

}  // namespace

cEnemyObjectBase* create_BeltBlock() { return new BeltBlock(); }
cEnemyObjectBase* create_DirectGateH() { return new DirectGateH(); }
cEnemyObjectBase* create_DirectGateV() { return new DirectGateV(); }
