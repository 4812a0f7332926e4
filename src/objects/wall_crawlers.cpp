// The wall crawlers: spinning enemies that crawl round the outside of solid tiles, solid objects
// and crates without gravity. Each keeps one side on the surface it holds; something in its way
// turns it one way, a surface that ends under it turns it the other way, so it runs round a block:
// the left-hand crawler counterclockwise on screen, the right-hand one clockwise. Holding needs the
// edges to meet exactly, so whole-pixel speeds from whole-pixel starts keep a crawler attached.
// They act in their interaction step, every frame wherever they are.
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"

namespace {

constexpr int32_t kCrateKind = 30;
constexpr float kSpinPerSpeed = 300.0f;  // angle units of spin per pixel of speed, each drawn frame
constexpr uint32_t kStunnedColour = 0x8CFFFFFFu;

// Which side of the crawler the surface it holds lies on.
enum class Side { Right, Left, Below, Above };

// One hand of crawling, by direction (down, left, right, up): the side held while going that way
// and the direction taken when blocked or when the held surface ends.
struct Hand {
    Side held[4];
    int32_t blockedTurn[4];
    int32_t unheldTurn[4];
    float sourceX;  // the picture's cell on the enemy sheet
    float spin;     // the picture's sense of spin
};

// Counterclockwise: along a top leftwards, down the left side, along the underside rightwards,
// up the right side.
constexpr Hand kLeftHand{{Side::Right, Side::Below, Side::Above, Side::Left}, {6, 2, 8, 4}, {4, 8, 2, 6}, 280.0f, -1.0f};
// Clockwise: the mirror image.
constexpr Hand kRightHand{{Side::Left, Side::Above, Side::Below, Side::Right}, {4, 8, 2, 6}, {6, 2, 8, 4}, 320.0f, 1.0f};

// The direction index of a state; -1 for values that move nowhere. State 0 runs right.
int directionOf(int32_t state) {
    switch (state) {
    case 2: return 0;
    case 4: return 1;
    case 0:
    case 6: return 2;
    case 8: return 3;
    default: return -1;
    }
}

// A surface's stored edges.
struct Edges {
    float top, left, right, bottom;
};

class WallCrawler : public cEnemyObjectBase {
public:
    explicit WallCrawler(const Hand& hand) : hand_(hand) {
        StageObject::enemyValues(*this, 10.0f, 15.0f, 15.0f, 0, 1, 1);
        stunPeriod = 300;
    }

    void move() override {}

    void interact() override {
        const int dir = directionOf(state);
        if (stunned == 1) {
            updateStun();
        } else if (dir == 0) {
            y += vx;
        } else if (dir == 1) {
            x -= vx;
        } else if (dir == 2) {
            x += vx;
        } else if (dir == 3) {
            y -= vx;
        }
        rebuildBox();
        checkStunShot();

        blockedAhead = 0;
        surfaceBeside = 0;
        if (dir >= 0) {
            auto& tiles = cObjectManager::mapHitObjects;
            for (size_t i = 0; i < tiles.size(); ++i) {
                const cMapHitObjectBase* t = tiles[i];
                if (t->solid != 1 && t->platform != 1) continue;
                feel(dir, Edges{t->top, t->left, t->right, t->bottom});
            }
            auto& objects = cObjectManager::stageObjects;
            for (size_t i = 0; i < objects.size(); ++i) {
                if (static_cast<int32_t>(i) == cObjectManager::currentIndex) continue;
                const cEnemyObjectBase* o = objects[i];
                if (o->solid != 1 && o->kind != kCrateKind) continue;
                feel(dir, Edges{o->boxTop, o->boxLeft, o->boxRight, o->boxBottom});
            }
        }

        // State 0 runs right for good.
        if (dir >= 0 && state != 0) {
            if (blockedAhead == 1) {
                state = hand_.blockedTurn[dir];
            } else if (surfaceBeside == 0) {
                state = hand_.unheldTurn[dir];
            }
        }
        rebuildBox();
    }

    void draw() override {
        // The spin is kept within one turn, so a crawler seen for hours still draws a true angle.
        // The remainder keeps the sign of the sum, so each frame truncates toward zero as the sum
        // itself would: the left-hand crawler's angle runs below zero.
        const float turned = static_cast<float>(angle) + hand_.spin * vx * kSpinPerSpeed;
        angle = truncCoord(turned) % 65536;
        const uint32_t colour = blinkColour(kStunnedColour);
        drawSpriteRotated(StageObject::kEnemySheet, RectF{hand_.sourceX, 80.0f, 40.0f, 40.0f},
                          RectF{x - cCameraState::x - 20.0f, y - cCameraState::y - 20.0f, 40.0f, 40.0f},
                          StageObject::kDepth, angle, 0.0f, 0.0f, colour);
    }

    uint8_t blockedAhead = 0;   // a surface blocks the way this frame
    uint8_t surfaceBeside = 0;  // the surface held on to is still there this frame

private:
    // One surface against the crawler's current box: a surface in the way puts the crawler
    // against it (the next surfaces see the new place); otherwise it may be the one held.
    void feel(int dir, const Edges& s) {
        const float L = x - halfWidth;
        const float R = x + halfWidth;
        const float T = y - halfHeight;
        const float B = y + halfHeight;
        bool blocked = false;
        switch (dir) {
        case 0:
            blocked = s.left < R && s.right > L && s.top <= B && s.bottom > B;
            if (blocked) y = s.top - halfHeight;
            break;
        case 1:
            blocked = s.top < B && s.bottom > T && s.left < L && s.right >= L;
            if (blocked) x = s.right + halfWidth;
            break;
        case 2:
            blocked = s.top < B && s.bottom > T && s.left <= R && s.right > R;
            if (blocked) x = s.left - halfWidth;
            break;
        default:
            blocked = s.left < R && s.right > L && s.top < T && s.bottom >= T;
            if (blocked) y = s.bottom + halfHeight;
            break;
        }
        if (blocked) {
            blockedAhead = 1;
            return;
        }
        // Going up or down the surface must span the crawler's height; going sideways its width.
        const bool alongside = (dir == 0 || dir == 3) ? (s.top <= B && T <= s.bottom) : (s.left <= R && L <= s.right);
        if (!alongside) return;
        bool touching = false;
        switch (hand_.held[dir]) {
        case Side::Right: touching = s.left == R; break;
        case Side::Left: touching = s.right == L; break;
        case Side::Below: touching = s.top == B; break;
        case Side::Above: touching = s.bottom == T; break;
        }
        if (touching) surfaceBeside = 1;
    }

    const Hand& hand_;
};

class WallGoLeft final : public WallCrawler {
public:
    WallGoLeft() : WallCrawler(kLeftHand) {}
};

class WallGoRight final : public WallCrawler {
public:
    WallGoRight() : WallCrawler(kRightHand) {}
};

}  // namespace

cEnemyObjectBase* create_WallGoLeft() { return new WallGoLeft(); }
cEnemyObjectBase* create_WallGoRight() { return new WallGoRight(); }
