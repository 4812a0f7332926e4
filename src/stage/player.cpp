// The player record, its control step, the position commit and the stop and reset operations.
#include "stage/player.h"

#include "frame/key_config.h"
#include "kit/angle.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/player_collide.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

// The working and committed centres start equal, and the hit box further down matches them: 280 ±
// 15 gives 265 and 295, 1200 ± 30 gives 1170 and 1230. Change the start position, the half sizes
// and the box together.
float cKobbel::nextX = 280.0f;
float cKobbel::nextY = 1200.0f;
float cKobbel::x = 280.0f;
float cKobbel::y = 1200.0f;
int cKobbel::maxLife = 5;
int cKobbel::life = 5;
float cKobbel::maxEnergy = 100.0f;
float cKobbel::energy = 100.0f;
int cKobbel::mushrooms = 0;
int cKobbel::ufoCount = 0;
float cKobbel::walkAccel = 0.2f;
float cKobbel::walkMaxSpeed = 2.8f;
float cKobbel::dashAccel = 0.4f;
float cKobbel::dashMaxSpeed = 4.2f;
float cKobbel::vx = 0.0f;
float cKobbel::vy = 0.0f;
float cKobbel::drillSpeed = 2.0f;
float cKobbel::hyperDashSpeed = 13.0f;
float cKobbel::iceAccel = 0.04f;
float cKobbel::baseWalkAccel = 0.2f;
float cKobbel::baseDashAccel = 0.4f;
float cKobbel::airAccel = 0.16f;
// These limits are overwritten by jumpHold from the speed of the running jump; the values here
// equal walkMaxSpeed in both directions.
float cKobbel::airMinVx = -2.8f;
float cKobbel::airMaxVx = 2.8f;
float cKobbel::jumpHoldAccel = 1.3f;
float cKobbel::maxRiseSpeed = 8.0f;
float cKobbel::apexBand = 0.6f;
float cKobbel::statueFallSpeed = 10.0f;
float cKobbel::friction = 0.3f;
float cKobbel::baseFriction = 0.3f;
float cKobbel::iceFriction = 0.02f;
float cKobbel::gravity = 0.5f;
float cKobbel::apexGravity = 0.23f;
float cKobbel::maxFallSpeed = 8.0f;
int cKobbel::jumpCount = 0;
int cKobbel::jumpLimit = 8;
int cKobbel::jumpLimitWalk = 9;
int cKobbel::jumpLimitFast = 12;
int cKobbel::poseFrames = 0;
int cKobbel::pose = 0;
int cKobbel::prevPose = 0;
int cKobbel::savedPose = 0;
uint8_t cKobbel::toolBusy = 0;
uint8_t cKobbel::toolLock = 0;
uint8_t cKobbel::climbing = 0;
uint8_t cKobbel::noClimbTile = 0;
int cKobbel::currentTool = 20;
int cKobbel::toolLockTime = 0;
int cKobbel::toolTimer = 0;
int cKobbel::toolDuration = 0;
uint8_t cKobbel::wallMode = 0;
uint8_t cKobbel::wallContact = 0;
int cKobbel::wallSide = 0;
uint8_t cKobbel::invincible = 0;
int cKobbel::invincibleDuration = 120;
int cKobbel::invincibleTimer = 0;
uint8_t cKobbel::inAir = 0;
uint8_t cKobbel::onGround = 0;
uint8_t cKobbel::armOut = 0;
uint8_t cKobbel::statueForm = 0;
uint8_t cKobbel::hyperDash = 0;
uint8_t cKobbel::riding = 0;
uint8_t cKobbel::inUpdraft = 0;
uint8_t cKobbel::sharedEdgeFound = 0;
float cKobbel::hitTop = 1170.0f;
float cKobbel::hitLeft = 265.0f;
float cKobbel::hitRight = 295.0f;
float cKobbel::hitBottom = 1230.0f;
int cKobbel::halfWidth = 15;
int cKobbel::halfHeight = 30;
int cKobbel::hitRadius = 12;

namespace {

constexpr int kDustEffect = 7;
constexpr int kWallShoes = 5;
constexpr int kStatueTool = 4;
constexpr int kDrillTool = 0;
constexpr int kHealItem = 8;
constexpr int kReturnItem = 9;
constexpr int kDashShoes = 11;

bool idle(uint16_t b) { return (cInputState::idle & b) != 0; }

// The standing pose for a reference pose among the walking and dashing ones (0 to 5).
void standByPrevPose() {
    // Works from prevPose because the current step may already have changed pose. A prevPose
    // outside 0 to 5, such as a duck or an air pose, leaves pose as it is.
    const int p = cKobbel::prevPose;
    if (p == 1 || p == 3 || p == 5) cKobbel::pose = 1;
    if (p == 0 || p == 2 || p == 4) cKobbel::pose = 0;
}

// Dust for braking against the current motion. The caller's dx puts it on the side the player is
// still sliding toward, 20 below the centre. poseFrames thins it out to one frame in three.
void turningDust(float dx) {
    if (cKobbel::poseFrames % 3 == 0) spawnEffect(cKobbel::x + dx, cKobbel::y + 20.0f, kDustEffect, 0, 0);
}

void groundControl() {
    using K = cKobbel;
    const bool dashShoes = cSaveData::toolOwned[kDashShoes] == 1;

    // Ducking.
    if (buttonHeld(Button::DOWN)) {
        // Ducking starts from a standing, walking or dashing pose and keeps its facing. On later
        // frames prevPose is already 18 or 19, so neither test matches and the duck holds, unless
        // the steering below replaces the pose.
        if (K::prevPose == 1 || K::prevPose == 3 || K::prevPose == 5) K::pose = 19;
        if (K::prevPose == 0 || K::prevPose == 2 || K::prevPose == 4) K::pose = 18;
    } else if (idle(Button::DOWN)) {
        if (K::pose == 19) K::pose = 1;
        if (K::pose == 18) K::pose = 0;
    }

    // Right. The clamps below are tests in a fixed order; their resting values are part of the
    // feel (walking settles at about 2.6, dashing at about 3.8).
    if (buttonHeld(Button::RIGHT) && idle(Button::LEFT)) {
        if (idle(Button::DASH) || !dashShoes) {
            // Turning round gets an extra step on top of the normal ones: from -1.0 the speed goes
            // to -0.8 here, then to -0.4 by the lines below.
            if (K::vx < 0.0f) {
                K::vx += K::walkAccel;
                turningDust(-20.0f);
            }
            K::vx += K::walkAccel;
            // Well below the cap the speed gains two steps a frame, for example 1.0 to 1.4. A
            // speed left over from a dash bleeds off one step a frame: 4.2 rises to 4.4, drops to
            // 4.2 and then to 4.0. Reordering these tests changes both the gain and the resting
            // speed.
            if (K::walkMaxSpeed <= K::vx) K::vx -= K::walkAccel;
            if (K::walkMaxSpeed > K::vx) K::vx += K::walkAccel;
            if (K::walkMaxSpeed < K::vx) K::vx -= K::walkAccel;
            if (K::walkMaxSpeed <= K::vx && K::vx <= K::walkMaxSpeed + K::walkAccel) K::vx -= K::walkAccel;
            K::pose = 2;
        }
        if (buttonHeld(Button::DASH) && dashShoes) {
            if (K::vx < 0.0f) {
                K::vx += K::walkAccel;
                turningDust(-20.0f);
            }
            K::vx += K::dashAccel;
            // Between the cap and the cap plus 3 the gain and this loss cancel, so a speed of 5.0
            // is kept while DASH is held. From 7.2 up the next line takes off a further 0.2 a
            // frame: 13.0 becomes 12.8.
            if (K::dashMaxSpeed <= K::vx) K::vx -= K::dashAccel;
            if (K::dashMaxSpeed + 3.0f <= K::vx) K::vx -= K::walkAccel;
            K::pose = 4;
        }
    }

    // Left, whatever RIGHT does.
    if (buttonHeld(Button::LEFT)) {
        if (idle(Button::DASH) || !dashShoes) {
            if (K::vx > 0.0f) {
                K::vx -= K::walkAccel;
                turningDust(20.0f);
            }
            // Not a mirror of the right branch: there is no unconditional step first, so the speed
            // gains 0.2 a frame from rest. It still settles at about -2.6, because reaching -2.8
            // triggers the last test, which gives one step back.
            if (-K::walkMaxSpeed < K::vx) K::vx -= K::walkAccel;
            if (K::vx < -K::walkMaxSpeed) K::vx += K::walkAccel;
            if (-K::walkMaxSpeed - K::walkAccel <= K::vx && K::vx <= -K::walkMaxSpeed) K::vx += K::walkAccel;
            K::pose = 3;
        }
        if (buttonHeld(Button::DASH) && dashShoes) {
            if (K::vx > 0.0f) {
                K::vx -= K::walkAccel;
                turningDust(20.0f);
            }
            K::vx -= K::dashAccel;
            if (K::vx <= -K::dashMaxSpeed) K::vx += K::dashAccel;
            if (K::vx <= -K::dashMaxSpeed - 3.0f) K::vx += K::walkAccel;
            K::pose = 5;
        }
    }

    // Neither direction: friction, three times over while ducking.
    if (idle(Button::RIGHT) && idle(Button::LEFT)) {
        const int times = K::ducking() ? 3 : 1;
        for (int i = 0; i < times; ++i) {
            if (K::vx > 0.0f) K::vx -= K::friction;
            if (K::vx < 0.0f) K::vx += K::friction;
        }
        // The band is one friction step wide, so a small speed cannot flip sign for ever: 0.2
        // becomes -0.1, then 0.2, and is set to 0 here. The standing test below needs exactly 0.
        if (-K::friction <= K::vx && K::vx <= K::friction) K::vx = 0.0f;
    }

    if (K::vx == 0.0f && K::inAir == 0 && !K::ducking()) standByPrevPose();

    // updateControl counts the same timer down again at its end, so a frame of ground control
    // takes off two: from 100 the protection lasts 50 such frames.
    if (K::invincible == 1 && K::invincibleTimer > 0) {
        K::invincibleTimer -= 1;
        if (K::invincibleTimer <= 0) K::invincible = 0;
    }
}

// Walking on a wall is steering along vy, with no gravity because updateControl skips it in wall
// mode. Unlike ground walking, the speed settles at the full walkMaxSpeed.
void wallControl() {
    using K = cKobbel;
    if (K::vy == 0.0f) standByPrevPose();
    if (buttonHeld(Button::DOWN)) {
        if (K::vy < 0.0f) K::vy += K::walkAccel;
        K::vy += K::walkAccel;
        if (K::walkMaxSpeed <= K::vy) K::vy = K::walkMaxSpeed;
        if (K::walkMaxSpeed > K::vy) K::vy += K::walkAccel;
        if (K::walkMaxSpeed < K::vy) K::vy -= K::walkAccel;
        if (K::walkMaxSpeed <= K::vy && K::vy <= K::walkMaxSpeed + K::walkAccel) K::vy = K::walkMaxSpeed;
        // The walking pose depends on the wall's side as well as the direction: down a left wall
        // is 2 and up is 3, and a right wall swaps them.
        K::pose = K::wallSide == 0 ? 2 : 3;
    }
    if (buttonHeld(Button::UP)) {
        if (K::vy > 0.0f) K::vy -= K::walkAccel;
        if (-K::walkMaxSpeed < K::vy) K::vy -= K::walkAccel;
        if (K::vy < -K::walkMaxSpeed) K::vy += K::walkAccel;
        if (K::vy <= -K::walkMaxSpeed) K::vy = -K::walkMaxSpeed;
        K::pose = K::wallSide == 0 ? 3 : 2;
    }
    if (idle(Button::UP) && idle(Button::DOWN)) {
        if (K::vy > 0.0f) K::vy -= K::friction;
        if (K::vy < 0.0f) K::vy += K::friction;
        if (-K::friction <= K::vy && K::vy <= K::friction) K::vy = 0.0f;
    }
    // Catches speed brought in from outside wall walking: a player who clings while falling at 8.0
    // is down to 2.8 after this step.
    if (K::vy < -K::walkMaxSpeed) K::vy = -K::walkMaxSpeed;
    if (K::vy > K::walkMaxSpeed) K::vy = K::walkMaxSpeed;
}

void jumpStart() {
    using K = cKobbel;
    if (K::wallMode == 0) {
        // The limit is chosen from the speed at take-off: a dash at 3.8 gets 12, a walk at 2.6
        // gets 9. The upward speed set below is just the start; jumpHold adds the height while the
        // button stays down.
        K::jumpLimit = (K::vx > K::walkMaxSpeed || K::vx < -K::walkMaxSpeed) ? K::jumpLimitFast : K::jumpLimitWalk;
        K::vy = -4.0f;
        playPlayerSe(PlayerSe::kJump);
        // Leaving the ladder here matters in the same step: updateControl tests climbing
        // afterwards, and climbControl would set vy back to 0.
        K::climbing = 0;
    } else {
        K::jumpLimit = K::jumpLimitWalk;
        // Starting the count at the limit leaves room for one jumpHold frame, so a wall jump is
        // mostly a push of 2.0 away from the wall. vy keeps its wall-walking value.
        K::jumpCount = K::jumpLimitWalk;
        K::wallMode = 0;
        playPlayerSe(PlayerSe::kJump);
        K::vx = K::wallSide == 0 ? 2.0f : -2.0f;
    }
}

void jumpHold() {
    using K = cKobbel;
    // Parity carries the facing over: pose 2 becomes 8 and pose 5 becomes 9.
    if (K::onGround == 0 && K::statueForm == 0) K::pose = 8 + (K::pose & 1);
    // A limit of 0 means no jump is under way. The caller's test still passes with a count of 0,
    // so this check is what prevents lift.
    if (K::jumpLimit >= 1) {
        K::jumpCount += 1;
        // Gravity follows in the same step: the first held frame of a ground jump goes from -4.0
        // to -5.3 and ends at -4.8. With a limit of 9 and a count starting at 0, ten frames get
        // this lift.
        K::vy -= K::jumpHoldAccel;
        if (K::vy <= -K::maxRiseSpeed) K::vy = -K::maxRiseSpeed;
        // The air limits follow the current speed while the button lifts the player and stay fixed
        // afterwards. A jump at 3.8 may therefore keep 3.8 in the air, while a slower one may
        // build up to walking speed.
        if (-K::walkMaxSpeed <= K::vx && K::vx <= K::walkMaxSpeed) {
            K::airMaxVx = K::walkMaxSpeed;
            K::airMinVx = -K::walkMaxSpeed;
        } else {
            const float speed = K::vx < 0.0f ? -K::vx : K::vx;
            K::airMaxVx = speed;
            K::airMinVx = -speed;
        }
    }
}

void airControl() {
    using K = cKobbel;
    if (K::pose == 0 || K::pose == 2 || K::pose == 4 || K::pose == 27) K::pose = 6;
    if (K::pose == 1 || K::pose == 3 || K::pose == 5 || K::pose == 28) K::pose = 7;
    // Letting go pushes the count past the limit, which fails both jump tests in updateControl.
    // Without this, a second press in the air would resume the lift or start a new jump.
    if (idle(Button::JUMP)) K::jumpCount = K::jumpLimit + 1;
    // The water-jet poses take no steering and no drag.
    if (K::pose != 14 && K::pose != 15) {
        if (buttonHeld(Button::RIGHT)) {
            // Steering against a fast jump brakes twice as hard: -3.8 becomes -3.48 in one frame,
            // while a slower speed changes by 0.16.
            if (K::vx < -K::walkMaxSpeed) K::vx += K::airAccel;
            if (K::airMaxVx > K::vx) K::vx += K::airAccel;
            K::pose = K::vy < 0.0f ? 8 : 6;
        }
        if (buttonHeld(Button::LEFT)) {
            if (K::vx > K::walkMaxSpeed) K::vx -= K::airAccel;
            if (K::airMinVx < K::vx) K::vx -= K::airAccel;
            K::pose = K::vy < 0.0f ? 9 : 7;
        }
        // Drag applies from the limit upward, so held steering hovers around it: with a limit of
        // 2.8, 2.70 rises to 2.86 and drops to 2.81. Below the limit the speed is kept, since
        // there is no friction in the air.
        if (K::vx >= K::airMaxVx && K::vx > 0.0f) K::vx -= 0.05f;
        if (K::vx <= K::airMinVx && K::vx < 0.0f) K::vx += 0.05f;
    }
    if (K::vy >= 0.0f) {
        if (K::pose == 8) K::pose = 6;
        if (K::pose == 9) K::pose = 7;
    }
}

// Speeds are set outright, without acceleration, and the count is cleared so that a jump can start
// from the ladder. Later buttons win: LEFT over RIGHT, UP over DOWN. A sideways and a vertical
// speed can combine, with the vertical one choosing the pose.
void climbControl() {
    using K = cKobbel;
    K::vx = 0.0f;
    K::vy = 0.0f;
    K::jumpCount = 0;
    K::jumpLimit = K::jumpLimitWalk;
    K::pose = 26;
    if (buttonHeld(Button::RIGHT)) {
        K::pose = 27;
        K::vx = 1.0f;
    }
    if (buttonHeld(Button::LEFT)) {
        K::pose = 28;
        K::vx = -1.0f;
    }
    if (buttonHeld(Button::DOWN)) {
        K::pose = 28;
        K::vy = 2.0f;
    }
    if (buttonHeld(Button::UP)) {
        K::pose = 27;
        K::vy = -2.0f;
    }
}

void applyGravity() {
    using K = cKobbel;
    // The second test sees the result of the first, so both pulls can act in one frame: -0.7
    // becomes -0.2 and then 0.03. From rest the speed goes 0.23, 0.46, 0.69 and then 1.19, which
    // makes the top of a jump float.
    if (K::vy < -K::apexBand || K::vy > K::apexBand) K::vy += K::gravity;
    if (-K::apexBand <= K::vy && K::vy <= K::apexBand) K::vy += K::apexGravity;
    if (K::vy > K::maxFallSpeed) K::vy = K::maxFallSpeed;
}

// The healing and return items are owned while their stock lasts; an empty item is deselected.
void syncStockItems() {
    using K = cKobbel;
    cSaveData::toolOwned[kReturnItem] = cSaveData::returnItemCount >= 1 ? 1 : 0;
    cSaveData::toolOwned[kHealItem] = cSaveData::healItemCount >= 1 ? 1 : 0;
    const int fallback = cStageState::world == 5 ? kStatueTool : kDrillTool;
    if (cSaveData::returnItemCount < 1 && K::currentTool == kReturnItem) K::currentTool = fallback;
    if (cSaveData::healItemCount < 1 && K::currentTool == kHealItem) K::currentTool = fallback;
}

}  // namespace

void cKobbel::rebuildBox(bool duckException) {
    const float hh = static_cast<float>(halfHeight);
    const float hw = static_cast<float>(halfWidth);
    hitTop = (duckException && ducking()) ? nextY - 2.0f : nextY - hh;
    hitLeft = nextX - hw;
    hitRight = nextX + hw;
    hitBottom = nextY + hh;
}

int32_t cKobbel::angleFrom(float px, float py) { return LunaAngle::Atan2(truncCoord(x - px), truncCoord(y - py)); }

// Setting both centres leaves no pending movement for commitPosition to apply. The box gets its
// full height even in a duck pose, until the next rebuild.
void cKobbel::setPosition(float px, float py) {
    nextX = px;
    nextY = py;
    x = px;
    y = py;
    rebuildBox(false);
}

void cKobbel::updateControl() {
    // A hit player cannot steer while the timer is above 100: counting from 120, that is the first
    // 20 frames. Ladder movement, gravity and tools below are outside this gate.
    const bool gateOpen = (invincible == 0 || invincibleTimer <= 100) && cStageState::changeRequested == 0 &&
                          toolLock == 0 && statueForm == 0;
    if (gateOpen) {
        // Ground steering runs before the jump so that jumpStart picks its limit from this frame's
        // speed.
        if (inAir == 0 && wallMode == 0 && climbing == 0) groundControl();
        if (wallMode == 1) wallControl();
        if (buttonPressed(Button::JUMP) && jumpCount <= jumpLimit) jumpStart();
        if (buttonHeld(Button::JUMP) && jumpCount <= jumpLimit) jumpHold();
        if (inAir == 1 && wallMode == 0 && statueForm == 0 && climbing == 0) airControl();
    }
    if (climbing == 1) climbControl();
    // Outside the gate, so a player who is hurt or in statue form still falls. The arm, a wall, a
    // ladder and the drilling poses hold the player up.
    if (armOut == 0 && wallMode == 0 && climbing == 0 && pose != 10 && pose != 11) applyGravity();
    // Before the ITEM test, so a healing or return item whose stock has run out is deselected
    // before an action can start.
    syncStockItems();
    if (buttonPressed(Button::ITEM)) startToolAction();
    if (toolBusy == 1) updateToolAction();

    // While the arm is out the speed is kept but not applied. The arm's shot moves the player
    // itself in its pull phase, writing both nextX and x.
    if (armOut == 0) {
        nextX += vx;
        nextY += vy;
    }
    // Has to come before prevPose is updated, or a change of pose would never restart the frame
    // count.
    if (pose != prevPose) poseFrames = 0;
    prevPose = pose;
    rebuildBox();
    hitRadius = ducking() ? 4 : 12;

    if (invincibleTimer > 0) invincibleTimer -= 1;
    // Protection needs a running timer: the flag set with a timer of 0 is cleared here in the same
    // step.
    if (invincibleTimer == 0) invincible = 0;
    // Switching to another tool lets go of the wall.
    if (currentTool != kWallShoes) wallMode = 0;
}

void cKobbel::commitPosition() {
    x = nextX;
    y = nextY;
    const float hh = static_cast<float>(halfHeight);
    const float hw = static_cast<float>(halfWidth);
    // Built from the committed centre, so the box includes pushes made after rebuildBox ran.
    hitTop = ducking() ? y - 2.0f : y - hh;
    hitLeft = x - hw;
    hitRight = x + hw;
    hitBottom = y + hh;

    // Energy returns while no tool action runs, faster in calmer poses: an empty bar of 100 takes
    // 67 frames standing and 500 in the air. Poses not listed, such as hurt or hyper dash, give
    // nothing. An overshoot such as 99.5 + 1.5 is cut back to the maximum below.
    if (toolBusy == 0 && energy <= maxEnergy) {
        float refill = 0.0f;
        switch (pose) {
        case 6: case 7: case 8: case 9: refill = 0.2f; break;
        case 4: case 5: case 12: case 13: refill = 0.5f; break;
        case 2: case 3: case 27: case 28: refill = 1.0f; break;
        case 0: case 1: case 16: case 17: case 26: refill = 1.5f; break;
        case 18: case 19: refill = 1.8f; break;
        default: break;
        }
        energy += refill;
    }
    if (life > maxLife) life = maxLife;
    if (maxEnergy <= energy) energy = maxEnergy;
}

void cKobbel::stop() {
    vx = 0.0f;
    vy = 0.0f;
    toolBusy = 0;
    toolLock = 0;
    // invincibleTimer keeps its value, but a cleared flag alone is enough to open the gate in
    // updateControl.
    invincible = 0;
    armOut = 0;
    riding = 0;
    climbing = 0;
    statueForm = 0;
    hyperDash = 0;
    inAir = 0;
    onGround = 0;
    wallMode = 0;
    wallContact = 0;
    toolTimer = 0;
    toolDuration = 0;
    const float hw = static_cast<float>(halfWidth);
    // Just the sides are rebuilt, from the committed centre; top and bottom wait for the next
    // rebuild.
    hitLeft = x - hw;
    hitRight = x + hw;
    // The statue poses would outlive the cleared statueForm, so they return to standing with the
    // same facing.
    if (pose == 12) pose = 0;
    if (pose == 13) pose = 1;
}

// Position, selected tool and the life and energy maximums are kept; the refill uses the current
// maximums, not the starting values.
void cKobbel::reset() {
    vx = 0.0f;
    vy = 0.0f;
    pose = 0;
    toolBusy = 0;
    toolLock = 0;
    invincible = 0;
    inAir = 0;
    onGround = 0;
    armOut = 0;
    riding = 0;
    climbing = 0;
    statueForm = 0;
    hyperDash = 0;
    toolTimer = 0;
    toolDuration = 0;
    cGameScene::windowCursor = 0;
    energy = maxEnergy;
    life = maxLife;
}
