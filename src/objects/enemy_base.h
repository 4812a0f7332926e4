#pragma once
// The base of every stage object a map places: enemies, lifts, blocks, switches, currents, items.
// The base part holds the position, speed, box and the flags the passes, the player and the
// shots read; its operations are a small physics kit (gravity, jumping, circling, friction,
// homing, straight flight, the stun, collisions with tiles, solid objects and solid events,
// ledges, air currents, the stun-shot tests) and a default picture from the enemy sheet.
#include <cstdint>

class cEnemyObjectBase {
public:
    cEnemyObjectBase() = default;
    virtual ~cEnemyObjectBase() = default;

    // The eighteen operations, in slot order.
    virtual void setPosition(int* px, int* py);  // 0: place and rebuild the box
    virtual void move();                         // 1: per-frame motion (update pass)
    virtual void moveWithGravity();              // 2: gravity 0.3
    virtual void moveJumping(float jumpSpeed);   // 3: jump again from rest, gravity 0.2
    virtual void reserve1();                     // 4
    virtual void reserve2();                     // 5
    virtual void moveCircling(int angleStep);    // 6: along the angle, then turn
    virtual void moveWithFriction();             // 7: ground friction 0.2, gravity 0.3
    virtual void moveTowardPlayer();             // 8: head for the player (box not rebuilt)
    virtual void moveStraight();                 // 9: along the angle (box not rebuilt)
    virtual void updateStun();                   // 10: count the stun down
    virtual void interact();                     // 11: reaction to the player (interaction pass)
    virtual void collideSolids();                // 12: tiles, solid objects, solid events, map bounds
    virtual void turnAtLedge();                  // 13
    virtual void applyWinds();                   // 14
    virtual void checkStunShot();                // 15: stun shots within 30 px
    virtual void checkStunShotInBox();           // 16: stun shots inside the box
    virtual void draw();                         // 17: default picture by drawVariant

    // Rebuilds the box from the position and the half sizes.
    void rebuildBox() {
        boxTop = y - halfHeight;
        boxLeft = x - halfWidth;
        boxRight = x + halfWidth;
        boxBottom = y + halfHeight;
    }

    // The colour of a blinking picture: dimmed on the even frames of a stun.
    uint32_t blinkColour(uint32_t dimmed = 0x64FFFFFFu) const {
        return (stunned == 1 && stunCounter % 2 == 0) ? dimmed : 0xFFFFFFFFu;
    }

    uint8_t removed = 0;   // cullObjects deletes the object at the start of the next frame
    uint8_t onScreen = 0;  // near the view: drawn and tested by the player
    int32_t timer = 0;
    int32_t animCounter = 0;
    int32_t state = 0;
    int32_t drawVariant = 0;
    float contactRadius = 20.0f;
    float halfWidth = 20.0f;
    float halfHeight = 20.0f;
    int32_t kind = 0;
    int32_t angle = 0;
    int32_t param = 0;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float maxFallSpeed = 6.5f;
    float boxTop = 0.0f;
    float boxLeft = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
    float activationMarginX = 640.0f;
    float activationMarginY = 480.0f;
    uint8_t harmful = 0;
    uint8_t solid = 0;
    uint8_t ledgeAhead = 0;
    uint8_t deflectsShots = 0;
    int32_t stunCounter = 0;
    int32_t stunPeriod = 280;
    uint8_t stunned = 0;
    uint8_t shootable = 1;
};

// Helpers the stage-object families share.
namespace StageObject {

// An angle turned by a step, kept within one turn (0 to 65535): angles that turn every frame for
// as long as a map is shown never run out of range.
inline int32_t turnAngle(int32_t angle, int32_t step) {
    return static_cast<int32_t>((static_cast<uint32_t>(angle) + static_cast<uint32_t>(step)) & 0xFFFFu);
}

// True when a frame counter is a multiple of a period; a period of 0 has no multiples here.
inline bool everyPeriod(int32_t timer, int32_t period) {
    if (period == 0) return false;
    return static_cast<int64_t>(timer) % static_cast<int64_t>(period) == 0;
}

// Plays one entry of the sound-effect table; nothing for an entry that holds no sound.
void playSe(int index);

// Sound-effect entries the stage objects play.
constexpr int kSeStunHitBox = 16;  // "SE/sibireshot.wav"
constexpr int kSeStunHit = 37;     // "SE/enemysibire.wav"
constexpr int kSeFire = 45;        // "SE/fire.wav"

// Sprite sheets of the stage objects.
constexpr int kEnemySheet = 5;
constexpr int kObjectSheet = 6;
constexpr int kAddSheet = 14;
constexpr int kWorldEnemySheet = 16;
constexpr int kMapChipSheet = 4;
constexpr float kDepth = 32767.0f;

// The values an enemy's constructor sets: contact radius, box, kind, whether it hurts and can be shot.
void enemyValues(cEnemyObjectBase& o, float radius, float hw, float hh, int32_t kind, uint8_t harmful,
                 uint8_t shootable);
// A stunned object hangs where it was hit and only counts its stun down; true when it did.
bool hangWhileStunned(cEnemyObjectBase& o);
// The values of a one-tile block or switch: 40 by 40, contact radius 20, never shot at.
void blockValues(cEnemyObjectBase& o, int32_t kind, uint8_t solid);
// A sw by sh cell of a sheet at (sx, sy), drawn dw by dh with its top-left corner ox, oy left of
// and above the object's centre (on the view), at the stage objects' depth.
void drawCell(int sheet, float sx, float sy, float sw, float sh, float ox, float oy, float dw, float dh,
              uint32_t colour, const cEnemyObjectBase& o);
// A 40 by 40 cell of a sheet drawn over the object's centred 40 by 40 place, opaque.
inline void drawCell40(int sheet, float sx, float sy, const cEnemyObjectBase& o) {
    drawCell(sheet, sx, sy, 40.0f, 40.0f, 20.0f, 20.0f, 40.0f, 40.0f, 0xFFFFFFFFu, o);
}
// The player's committed centre is within the object's contact radius plus the player's hit radius.
bool touchesPlayer(const cEnemyObjectBase& o);
// A 40 by 40 cell of the map-chip sheet drawn over a one-tile block's place.
void drawBlockCell(const cEnemyObjectBase& o, float sx, float sy, uint32_t argb = 0xFFFFFFFFu);
// The player stands on the object: the collision pass left the player's bottom exactly on its top.
bool playerStandsOn(const cEnemyObjectBase& o);
// A burst of `n` sparks in random directions at the object's centre.
void sparks(const cEnemyObjectBase& o, int n);

}  // namespace StageObject
