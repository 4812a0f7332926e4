// The effect pool, the spawn call and every effect kind's motion, picture and lifetime.
#include "stage/effects.h"

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/object_manager.h"
#include "stage/pools.h"

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kAddSheet = 14;
constexpr int kFrontSheet = 13;
constexpr int kObjectSheet = 6;
constexpr int kChipSheet = 4;

// The low eight bits of alpha land in the top byte over white: 200 gives 0xC8FFFFFF.
uint32_t colour(int alpha) { return (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu; }
// For fades that run past zero: at frame 111, 220 - 2 * 111 is -2, which colour would shift to
// 0xFE, almost opaque.
int atLeastZero(int a) { return a < 0 ? 0 : a; }
int clampByte(int a) { return a < 0 ? 0 : (a > 255 ? 255 : a); }

// One effect's frame: what it draws, and where the drawing window lies.
class Painter {
public:
    // The window is tested once, here, so a painter must be built after the effect has moved.
    // Outside the window only the drawing is skipped; motion, frame count and end go on.
    Painter(const cEffectObjectBase& fx, float margin, float farX, float farY)
        : fx_(fx), camX_(cCameraState::x), camY_(cCameraState::y) {
        visible_ = camX_ - margin <= fx.x && fx.x < camX_ + farX && camY_ - margin <= fx.y && fx.y < camY_ + farY;
    }
    // A picture of side s centred on the effect.
    void centred(int sheet, const RectF& src, float s, int alpha) const {
        if (!visible_) return;
        drawSprite(sheet, src, RectF{fx_.x - s / 2 - camX_, fx_.y - s / 2 - camY_, s, s}, kDepth, colour(alpha));
    }
    void centredRotated(int sheet, const RectF& src, float s, int angle, int alpha) const {
        if (!visible_) return;
        drawSpriteRotated(sheet, src, RectF{fx_.x - s / 2 - camX_, fx_.y - s / 2 - camY_, s, s}, kDepth, angle, 0,
                          0, colour(alpha));
    }
    // A picture at an offset from the centre.
    void at(int sheet, const RectF& src, float dx, float dy, float w, float h, int alpha) const {
        if (!visible_) return;
        drawSprite(sheet, src, RectF{fx_.x + dx - camX_, fx_.y + dy - camY_, w, h}, kDepth, colour(alpha));
    }
    void atRotated(int sheet, const RectF& src, float dx, float dy, float w, float h, int angle, int alpha) const {
        if (!visible_) return;
        drawSpriteRotated(sheet, src, RectF{fx_.x + dx - camX_, fx_.y + dy - camY_, w, h}, kDepth, angle, 0, 0,
                          colour(alpha));
    }

private:
    const cEffectObjectBase& fx_;
    float camX_, camY_;
    bool visible_ = false;
};

// The 640 by 480 view plus 80 map pixels on each side: 720 is 640 + 80 and 560 is 480 + 80.
Painter normalWindow(const cEffectObjectBase& fx) { return Painter(fx, 80.0f, 720.0f, 560.0f); }
Painter wideWindow(const cEffectObjectBase& fx) { return Painter(fx, 100.0f, 740.0f, 580.0f); }

// Placed in screen pixels with no camera offset or window test, so it covers the view wherever the
// effect was spawned.
void fullScreen(int sheet, const RectF& src, int alpha) {
    drawSprite(sheet, src, RectF{0, 0, 640, 480}, kDepth, colour(alpha));
}

// paramA is the heading in angle units, 65536 a turn: 0 moves right and 16384 down, since y grows
// downward.
void moveAlong(cEffectObjectBase& fx, float speed) {
    fx.x += LunaAngle::Cos(fx.paramA) * speed;
    fx.y += LunaAngle::Sin(fx.paramA) * speed;
}

// Ring fade of kinds 15, 18 and 19: in over ten frames, then out.
int ringAlpha(int n) { return n <= 10 ? 15 * n : 200 - 4 * n; }

// The pair of burst pieces the emitters spray: a spinning one (22) and a turning one (23).
void burstPair(float x, float y, int modA, int modB) {
    // Each random number goes into a local first, because C++ leaves the evaluation order of call
    // arguments open and the sequence would otherwise not be fixed. With modA 90, a non-negative
    // number gives a size from 20 to 109.
    const int r1 = gameRand();
    const int r2 = gameRand();
    spawnEffect(x, y, 22, 2 * r2, r1 % modA + 20);
    const int r3 = gameRand();
    const int r4 = gameRand();
    spawnEffect(x, y, 23, 2 * r4, r3 % modB + 20);
}

}  // namespace

void fillEffectPool() {
    fillPool(cObjectManager::effects, cObjectManager::effectPoolSize);
}

void spawnEffect(float x, float y, int kind, int a, int b) {
    cEffectObjectBase* fx =
        nextPoolSlot(cObjectManager::effects, cObjectManager::effectCursor, cObjectManager::effectPoolSize);
    if (!fx) return;
    // spin, alpha, size and vy are not reset here and keep what the slot's last effect left. A
    // kind that needs a start value sets it when n is 1, as kinds 9, 11 and 16 do.
    fx->kind = kind;
    fx->frame = 0;
    fx->active = 1;
    fx->x = x;
    fx->y = y;
    fx->paramA = a;
    fx->paramB = b;
    fx->counter = 0;
}

// A kind that moves does so before its painter is built, and the end is acted on after the switch,
// so the last frame of a drawn kind still shows.
void cEffectObjectBase::updateAndDraw() {
    frame += 1;
    const int n = frame;
    bool ended = false;

    switch (kind) {
    case 1:
        normalWindow(*this).centred(kAddSheet, RectF{864, 128, 160, 160}, 14.0f * n, 100);
        ended = n >= 15;
        break;
    case 2:
    case 3: {
        // Here paramA is the phase of the sideways sway, not a heading: 800 units a frame make one
        // full sway in about 82 frames.
        paramA += 800;
        y -= 3.0f;
        x += LunaAngle::Cos(paramA) * 1.5f;
        counter += 1;
        // counter cycles through 0 to 11, so counter / 4 shows three cells for four frames each;
        // kind 2 reads them at x 548, 563 and 578.
        if (counter > 11) counter = 0;
        alpha = atLeastZero(220 - 2 * n);
        const float left = kind == 2 ? 548.0f : 593.0f;
        normalWindow(*this).at(kAddSheet, RectF{(counter / 4) * 15 + left, 128, 15, 30}, -8, -15, 15, 30, alpha);
        ended = n >= 220;
        break;
    }
    case 4:
        moveAlong(*this, static_cast<float>(paramB));
        alpha = atLeastZero(220 - 2 * n);
        normalWindow(*this).centred(kAddSheet, RectF{500, 128, 24, 24}, 24, alpha);
        ended = n >= 220;
        break;
    case 5:
        normalWindow(*this).centred(kAddSheet, RectF{864, 128, 160, 160}, 6.0f * n, 180);
        ended = n >= 15;
        break;
    case 6:
        normalWindow(*this).centred(kAddSheet, RectF{static_cast<float>((n / 4) * 128 + 257), 288, 128, 128}, 128,
                                    255);
        ended = n >= 24;
        break;
    case 7:
        // n / 4 moves on by one 50-pixel cell every four frames: frames 1 to 3 show x 0, frames 4
        // to 7 x 50.
        normalWindow(*this).centred(kAddSheet, RectF{static_cast<float>((n / 4) * 50), 512, 50, 50}, 50, 255);
        ended = n >= 16;
        break;
    case 8:
        moveAlong(*this, 4.0f);
        normalWindow(*this).centred(kAddSheet, RectF{500, 128, 24, 24}, 24, 240 - n / 4);
        ended = n >= paramB;
        break;
    case 9:
        // From -4 and with 0.3 added each frame, the piece climbs for 13 frames and falls from
        // frame 14. The sideways drift takes its heading from paramB, not paramA.
        if (n == 1) vy = -4.0f;
        vy += 0.3f;
        y += vy;
        x += LunaAngle::Cos(paramB) * 4.0f;
        normalWindow(*this).centred(kChipSheet, RectF{48, 408, 26, 26}, 26, 230);
        ended = n >= 180;
        break;
    case 10: {
        moveAlong(*this, 4.0f);
        // paramB sets both brightness and lifetime: 200 starts at alpha 196 and ends at frame 50.
        int a = paramB - 4 * n;
        if (a < 0) a = 0;
        if (a > 200) a = 180;
        alpha = a;
        normalWindow(*this).atRotated(kObjectSheet, RectF{920, 218, 78, 60}, -39, -30, 78, 60, paramA + 16848, alpha);
        ended = 4 * n >= paramB;
        break;
    }
    case 11:
        size = n == 1 ? 10 : size + 4;
        normalWindow(*this).centred(kAddSheet, RectF{0, 286, 128, 128}, 2.0f * size, 230 - 7 * size);
        ended = n >= 15;
        break;
    case 12: {
        // paramB is the whole length in frames. With 40, alpha climbs 20 a frame to 240 at frame
        // 12, holds at 255 from frame 13 to 25, then drops to 15 at frame 37 and 0 from frame 38.
        int a = n < paramB - 15 ? 20 * n : (paramB - n) * 20 - 45;
        if (a > 254) a = 255;
        if (a < 1) a = 0;
        alpha = a;
        fullScreen(kFrontSheet, RectF{0, 0, 20, 20}, alpha);
        ended = n >= paramB;
        break;
    }
    case 13:
        size = n == 1 ? 10 : size + 5;
        // paramB picks the cell, 0 at x 50 and 1 at x 130. size is half the side, which reaches
        // 110 at frame 10.
        normalWindow(*this).centred(kAddSheet, RectF{static_cast<float>(paramB * 80 + 50), 417, 80, 80}, 2.0f * size,
                                    230 - 3 * size);
        ended = n >= 10;
        break;
    case 14:
    case 17: {
        moveAlong(*this, 6.0f);
        const float grow = static_cast<float>(n);
        const RectF src = kind == 14 ? RectF{440, 128, 30, 30} : RectF{638, 128, 30, 30};
        const int a = kind == 14 ? 150 - 7 * n : 240 - 7 * n;
        // Offset and side grow together, which keeps the picture centred to within half a pixel:
        // at frame 20 it starts at -22 and is 45 wide.
        normalWindow(*this).atRotated(kAddSheet, src, -2 - grow, -2 - grow, 2 * grow + 5, 2 * grow + 5, paramA, a);
        ended = n >= 20;
        break;
    }
    case 15:
        // This ring closes in: size, half the side, falls from 200 to 53 at frame 50, where
        // ringAlpha reaches 0.
        size = n == 1 ? 200 : size - 3;
        paramA += 700;
        normalWindow(*this).centredRotated(kAddSheet, RectF{0, 562, 214, 214}, 2.0f * size, paramA, ringAlpha(n));
        ended = n >= 50;
        break;
    case 16:
        moveAlong(*this, 3.0f);
        if (n == 1) {
            spin = 5000;
            // Replaces the spawn call's value with a random picture, 0 to 4, kept for the rest of
            // the effect's life.
            paramB = gameRand() % 5;
        }
        spin += 350;
        normalWindow(*this).atRotated(kAddSheet, RectF{static_cast<float>(paramB * 30 + 472), 624, 30, 30}, -2, -2, 30,
                                      30, spin, 150 - n);
        ended = 150 - n <= 4;
        break;
    case 18:
    case 19: {
        size = n == 1 ? 10 : size + 3;
        paramA += 700;
        const RectF src = kind == 18 ? RectF{215, 625, 128, 128} : RectF{344, 625, 128, 128};
        normalWindow(*this).centredRotated(kAddSheet, src, 2.0f * size, paramA, ringAlpha(n));
        ended = n >= 40;
        break;
    }
    case 20:
        normalWindow(*this).centred(kAddSheet, RectF{static_cast<float>((n / 8) * 48 + 740), 416, 48, 48}, 48,
                                    250 - 7 * n);
        ended = n >= 32;
        break;
    case 21:
        moveAlong(*this, 7.0f);
        wideWindow(*this).atRotated(kAddSheet, RectF{740, 464, 196, 9}, -98, -4, 196, 9, paramA, 200 - 4 * n);
        ended = n >= 32;
        break;
    case 22:
        moveAlong(*this, 4.0f);
        spin -= 300;
        wideWindow(*this).centredRotated(kAddSheet, RectF{0, 776, 139, 139}, 2.0f * paramB, spin, 200 - 4 * n);
        ended = n >= 50;
        break;
    case 23:
        moveAlong(*this, 4.0f);
        wideWindow(*this).centredRotated(kAddSheet, RectF{139, 776, 131, 131}, 2.0f * paramB, paramA, 200 - 4 * n);
        ended = n >= 50;
        break;
    case 24:
        moveAlong(*this, 6.0f);
        alpha = atLeastZero((110 - 5 * n) * 2);
        normalWindow(*this).centred(kAddSheet, RectF{524, 128, 24, 24}, 24, alpha);
        ended = n >= 20;
        break;
    case 25:
        moveAlong(*this, 2.0f);
        normalWindow(*this).centred(kAddSheet, RectF{static_cast<float>((n / 12) * 50), 512, 50, 50}, 50, 255);
        ended = n >= 48;
        break;
    case 26:
        normalWindow(*this).centred(kObjectSheet, RectF{520, 640, 40, 40}, 8.0f * n, 255);
        ended = n >= 10;
        break;
    case 40:
        y += 2.0f;
        // Until it bursts, the emitter sheds six spinning pieces (frames 8 to 48) and, in the next
        // step, seven turning ones (frames 7 to 49).
        if (n % 8 == 0) {
            const int r1 = gameRand();
            const int r2 = gameRand();
            spawnEffect(x, y, 22, 2 * r2, r1 % 80 + 20);
        }
        if (n % 7 == 0) {
            const int r1 = gameRand();
            const int r2 = gameRand();
            spawnEffect(x, y, 23, 2 * r2, r1 % 40 + 20);
        }
        if (n >= 50) {
            for (int i = 0; i < 12; ++i) burstPair(x, y, 90, 50);
            spawnEffect(x, y, 15, 2 * gameRand(), 0);
            ended = true;
        }
        break;
    case 41:
        if (n == 1) {
            for (int i = 0; i < 8; ++i) burstPair(x, y, 70, 40);
        }
        ended = true;
        break;
    case 42:
        if (n == 1) {
            for (int i = 0; i < 8; ++i) spawnEffect(x, y, 24, 2 * gameRand(), 0);
            spawnEffect(x, y, 13, 0, 0);
        }
        ended = true;
        break;
    case 43: {
        int a;
        if (n == 1) {
            a = 5;
        } else if (n < 50) {
            // Adds to last frame's alpha, so the climb speeds up: 5, 15, 30, 50. It meets the 255
            // clamp at frame 10 and stays there until the other branch lowers it by 5 a frame,
            // from 255 at frame 50 to 5 at frame 100.
            a = alpha + 5 * n;
        } else {
            a = 500 - 5 * (n - 1);
        }
        alpha = clampByte(a);
        fullScreen(kFrontSheet, RectF{80, 0, 640, 480}, alpha);
        ended = n >= 100;
        break;
    }
    case 44:
        moveAlong(*this, 1.0f);
        alpha = atLeastZero(110 - n);
        normalWindow(*this).centred(kAddSheet, RectF{static_cast<float>((n / 20) * 100 + 472), 654, 100, 100}, 100,
                                    alpha);
        ended = n >= 80;
        break;
    default:
        // A kind without behaviour only counts its frames.
        break;
    }

    if (ended) {
        active = 0;
        kind = 0;
    }
}
