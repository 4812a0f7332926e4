#pragma once
// The base of the bosses. The current boss is held by currentBoss, in no object list: the
// factory puts every boss it makes there, and the in-game scene runs it while
// cGameScene::bossActive is set (interact and update during play, draw every frame).
#include <cstdint>

class cBossBase {
public:
    cBossBase() = default;
    virtual ~cBossBase() = default;

    // The ten operations, in slot order.
    virtual void setPosition(int* px, int* py);  // 0
    virtual void clearPhase();                   // 1
    virtual void update();                       // 2: after the player's position commit
    virtual void interact();                     // 3: before the player's position commit
    virtual void collideSolids();                // 4: empty unless a boss uses collideSolidsShared
    virtual void draw();                         // 5: every frame while a boss is active
    virtual void reserve6();                     // 6
    virtual void drawCutIn();                    // 7: the battle-start cut-in
    virtual void reserve8();                     // 8
    virtual void reserve9(int a, int b, int c);  // 9

    // The solid collision the bosses that walk and jump share: tiles push from their sides by
    // 4 px a frame, solid objects snap by the sign of vx, the map's edges turn it back and a
    // boss fallen out of the bottom is thrown up.
    void collideSolidsShared();
    // The faint pointer round the player toward her (the common-object sheet's 160 px arrow),
    // queued while she is 500 px or more from the player; its angle kept in pointerAngle.
    void drawPointerFromAfar();

    int32_t timer = 0;
    int32_t animCounter = 0;
    int32_t cutInTimer = 0;  // frames the cut-in has run; never reset, so it runs once a boss
    int32_t pointerAngle = 0;
    int32_t aimAngle = 0;
    int32_t counter = 0;
    int32_t state = 0;
    int32_t prevState = 0;
    int32_t pose = 0;
    int32_t prevPose = 0;
    int32_t phase = 0;
    float x = 0.0f;
    float y = 0.0f;
    float cutInX = 640.0f;
    int32_t contactRadius = 30;
    int32_t halfWidth = 30;
    int32_t halfHeight = 30;
    uint8_t defeated = 0;
    uint8_t onGround = 0;
    uint8_t bonusKept = 0;
    float boxTop = 0.0f;
    float boxLeft = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;

protected:
    void rebuildBox();
};

// The boss of the current map (or the last boss created); null before the first boss and
// after the return to the title. Code outside the boss classes reaches it through
// withCurrentBoss only.
extern cBossBase* currentBoss;

// The way code outside the boss classes reaches the current boss: f runs on it when there is
// one, and nothing happens when there is none. True when f ran.
template <class F>
bool withCurrentBoss(F&& f) {
    if (currentBoss == nullptr) return false;
    f(*currentBoss);
    return true;
}

// Who owns the boss objects. A new boss takes currentBoss; the one it replaces, and the current
// one at the return to the title, are set aside and deleted at the end of the frame (their own
// code may still be running when they are replaced), and whatever is left at exit.
void replaceCurrentBoss(cBossBase* boss);
void retireCurrentBoss();  // currentBoss set aside and null
void freeRetiredBosses();  // deletes what was set aside
