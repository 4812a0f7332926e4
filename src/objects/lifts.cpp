// Moving platforms: the swinging lifts, the falling lift, the sinking lift, the lift that turns on
// every landing, and the marker picture drawn beside it. The player's collision pass lands the
// player exactly on a lift's top; the lift then carries the player in its interaction step by
// writing the player's working position, speed or box, before the position commit.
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

void liftValues(cEnemyObjectBase& o, float hw, int32_t kind) {
    o.halfWidth = hw;
    o.halfHeight = 20.0f;
    o.kind = kind;
    o.solid = 1;
    o.shootable = 0;
}

void drawLift(const cEnemyObjectBase& o, float sx, float sy, float w, float ox, float oy, uint32_t colour) {
    drawSprite(kObjectSheet, RectF{sx, sy, w, 40.0f},
               RectF{o.x - cCameraState::x - ox, o.y - cCameraState::y - oy, w, 40.0f}, kDepth, colour);
}

float hhF() { return static_cast<float>(K::halfHeight); }

// The player's top and bottom edges from the working centre.
void rebuildPlayerHeight() {
    K::hitTop = K::nextY - hhF();
    K::hitBottom = K::nextY + hhF();
}

class Lift : public cEnemyObjectBase {
protected:
    // The player's box overlaps the lift's stored box horizontally, strictly.
    bool playerOver() const { return K::hitLeft < boxRight && boxLeft < K::hitRight; }
    bool playerOnTop() const { return playerOver() && K::hitBottom == boxTop; }
    bool playerWithinBox() const { return playerOver() && boxTop <= K::hitBottom && K::hitBottom <= boxBottom; }
    bool playerNearTop() const {
        return playerOver() && boxTop - 1.0f <= K::hitBottom && K::hitBottom <= boxTop + 1.0f;
    }
    // The swing reverses after the step of a frame whose timer is a multiple of the period; a
    // period of 0 or less (a broken map line) never reverses.
    bool swingTurns() const { return param > 0 && timer % param == 0; }
};

// Swings left and right.
class Lift01 final : public Lift {
public:
    Lift01() { liftValues(*this, 70.0f, 20); }
    void move() override {
        timer += 1;
        x += vx;
        if (swingTurns()) vx = -vx;
        rebuildBox();
    }
    void interact() override {
        if (playerOnTop()) K::nextX += vx;
    }
    void draw() override { drawLift(*this, 0.0f, 520.0f, 120.0f, 60.0f, 20.0f, 0xFFFFFFFFu); }
};

// Swings up and down (positive speed downwards).
class JougeLift final : public Lift {
public:
    JougeLift() { liftValues(*this, 60.0f, 22); }
    void move() override {
        timer += 1;
        y += vx;
        if (swingTurns()) vx = -vx;
        rebuildBox();
    }
    void interact() override {
        if (!playerWithinBox()) return;
        if (vx >= 0.0f) {
            K::vy += vx;
            K::nextY = boxTop - hhF();
        } else {
            // Going up: the committed centre is lifted too, so objects later in this pass
            // already see the lifted player.
            K::nextY += vx;
            K::y += vx;
        }
        rebuildPlayerHeight();
    }
    void draw() override { drawLift(*this, 0.0f, 520.0f, 120.0f, 60.0f, 20.0f, 0xFFFFFFFFu); }
};

// Waits, then falls without end once stood on (state 0) or stood on in the statue form (state
// 2); back home when it is off screen and far from the player.
class FallLift final : public Lift {
public:
    FallLift() { liftValues(*this, 60.0f, 21); }
    void setPosition(int* px, int* py) override {
        cEnemyObjectBase::setPosition(px, py);
        homeY = y;
    }
    void move() override {
        if (state == 1 || state == 3) {
            timer += 1;
            if (vx <= 5.0f) vx += 0.05f;
            y += vx;
        }
        rebuildBox();
    }
    void interact() override {
        if (state == 0) {
            restState = 0;
            if (playerWithinBox()) {
                state = 1;
                K::vy += vx;
            }
        }
        if (state == 2) {
            restState = 2;
            if (playerNearTop() && K::statueForm == 1) {
                state = 3;
                K::vy += vx;
            }
        }
        if ((state == 1 || state == 3) && playerNearTop()) K::vy += vx;
        if (onScreen == 0 && std::fabs(x - K::x) > 1000.0f) {
            y = homeY;
            state = restState;
            vx = 0.0f;
        }
    }
    void draw() override {
        drawLift(*this, state == 2 || state == 3 ? 240.0f : 120.0f, 520.0f, 120.0f, 60.0f, 20.0f, 0xFFFFFFFFu);
    }

    float homeY = 0.0f;
    int32_t restState = 0;
};

// Sinks while stood on and rises back home when left (states 0 and 1); the statue variant
// (states 2 and 3) sinks only under the statue form and otherwise rises, carrying the player.
class OnTimeFallLift final : public Lift {
public:
    OnTimeFallLift() { liftValues(*this, 60.0f, 21); }
    void setPosition(int* px, int* py) override {
        cEnemyObjectBase::setPosition(px, py);
        homeY = y;
    }
    void move() override {
        switch (state) {
        case 0: rise(0.6f); break;
        case 1: sink(4.0f, 0.05f); break;
        case 2: rise(0.8f); break;
        case 3: sink(6.0f, 0.2f); break;
        default: break;
        }
        rebuildBox();
    }
    void interact() override {
        if (state == 0 || state == 1) {
            if (playerOnTop()) {
                state = 1;
                if (vx > 0.0f) K::vy += vx;
            } else {
                state = 0;
            }
        } else if (state == 2 || state == 3) {
            if (playerNearTop()) {
                state = K::statueForm == 1 ? 3 : 2;
                if (state == 3) K::vy += vx;
                if (state == 2 && homeY < y) {
                    K::nextY -= 0.8f;
                    K::y -= 0.8f;
                    rebuildPlayerHeight();
                }
            } else {
                state = 2;
            }
        }
        rebuildBox();
    }
    void draw() override {
        drawLift(*this, state == 2 || state == 3 ? 360.0f : 0.0f, 520.0f, 120.0f, 60.0f, 20.0f, 0xFFFFFFFFu);
    }

    float homeY = 0.0f;

private:
    void rise(float step) {
        if (timer == 0) homeY = y;
        vx = 0.0f;
        timer += 1;
        if (homeY <= y) y -= step;
        if (y <= homeY) y = homeY;
    }
    void sink(float cap, float accel) {
        if (vx <= cap) vx += accel;
        y += vx;
    }
};

// Each new landing steps its direction on: rest, up, left, up, right, up again ...; it jumps
// home when far from the player or when the player stands where it started.
class JumpTurnLift final : public Lift {
public:
    JumpTurnLift() {
        liftValues(*this, 40.0f, 23);
        activationMarginX = 4000.0f;
        activationMarginY = 4000.0f;
    }
    void setPosition(int* px, int* py) override {
        cEnemyObjectBase::setPosition(px, py);
        homeX = x;
        homeY = y;
    }
    void move() override {
        switch (state) {
        case 1: case 4: y -= vx; break;
        case 2: x -= vx; break;
        case 3: x += vx; break;
        case 5: y += vx; break;
        default: break;
        }
        rebuildBox();
    }
    void interact() override {
        justLanded = 0;
        if (playerWithinBox()) {
            if (standing == 0) {
                standing = 1;
                justLanded = 1;
                state = nextDirection(state);
            }
            carry();
        } else {
            standing = 0;
        }
        if (std::fabs(x - K::x) > 4000.0f) goHome();
        if (state != 0 && K::hitLeft < homeX + halfWidth && homeX - halfWidth < K::hitRight &&
            homeY - halfHeight <= K::hitBottom && K::hitBottom <= homeY + halfHeight)
            goHome();
    }
    void draw() override {
        float sx = 840.0f;
        if (justLanded == 1) {
            sx = 920.0f;
        } else if (state == 2) {
            sx = 680.0f;
        } else if (state == 3) {
            sx = 760.0f;
        } else if (state == 5) {
            sx = 600.0f;
        }
        drawLift(*this, sx, 160.0f, 80.0f, 40.0f, 20.0f, 0xFFFFFFFFu);
    }

    uint8_t standing = 0;
    uint8_t justLanded = 0;
    float homeX = 0.0f;
    float homeY = 0.0f;

private:
    static int32_t nextDirection(int32_t s) {
        switch (s) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 4;
        case 4: return 3;
        case 3: return 1;
        default: return s;
        }
    }
    void carry() {
        K::wallMode = 0;
        switch (state) {
        case 5:
            K::vy += vx;
            K::nextY = boxTop - hhF();
            break;
        case 1: case 4: K::nextY -= vx; break;
        case 2: K::nextX -= vx; break;
        case 3: K::nextX += vx; break;
        default: break;
        }
        K::rebuildBox(false);
    }
    void goHome() {
        state = 0;
        x = homeX;
        y = homeY;
    }
};

// The translucent marker drawn beside the turning lift; picture only.
class DrawTurnLift final : public cEnemyObjectBase {
public:
    DrawTurnLift() {
        halfWidth = 40.0f;
        halfHeight = 20.0f;
        kind = 79;
    }
    void draw() override { drawLift(*this, 840.0f, 160.0f, 80.0f, 40.0f, 60.0f, 0x64FFFFFFu); }
};

}  // namespace

cEnemyObjectBase* create_Lift01() { return new Lift01(); }
cEnemyObjectBase* create_FallLift() { return new FallLift(); }
cEnemyObjectBase* create_JougeLift() { return new JougeLift(); }
cEnemyObjectBase* create_JumpTurnLift() { return new JumpTurnLift(); }
cEnemyObjectBase* create_OnTimeFallLift() { return new OnTimeFallLift(); }
cEnemyObjectBase* create_DrawTurnLift() { return new DrawTurnLift(); }
