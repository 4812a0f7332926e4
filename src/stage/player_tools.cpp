// The player's tools: the start on ITEM inside the control step and the per-frame action.
#include "base/game_rand.h"
#include "frame/key_config.h"
#include "screens/world_select_screen.h"
#include "stage/effects.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/player_collide.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

namespace {

using K = cKobbel;

namespace Tool {
// A press of ITEM is checked against the player's state and the current tool's cost, then pays for
// the tool, spawns its shot or effect and sets the shared busy, lock and timer fields. The
// per-frame update advances that timer and hands control to the current tool's step, which steers
// speed and pose and, for most timed tools, clears the fields again. Poses come in pairs, even for
// right and odd for left, so facing survives each change of pose.
constexpr int kDrill = 0;
constexpr int kStunShot = 1;
constexpr int kBomb = 2;
constexpr int kArm = 3;
constexpr int kStatue = 4;
constexpr int kHyperDash = 6;
constexpr int kWaterJet = 7;
constexpr int kHealItem = 8;
constexpr int kReturnItem = 9;
}  // namespace Tool

// Sound-effect entries of the tools.
namespace ToolSe {
constexpr int kDrill = 15;
constexpr int kStunShot = 16;
constexpr int kArm = 17;
constexpr int kJet = 18;
constexpr int kReturn = 24;
constexpr int kBombSet = 31;
constexpr int kStatue = 35;
constexpr int kLifeUp = 36;
constexpr int kHyperDash = 38;
}  // namespace ToolSe

bool idle(uint16_t b) { return (cInputState::idle & b) != 0; }

// The facing poses the shots are launched from: standing, walking, dashing and in the air.
bool facesRight(int pose) { return pose == 0 || pose == 2 || pose == 4 || pose == 6 || pose == 8; }
bool facesLeft(int pose) { return pose == 1 || pose == 3 || pose == 5 || pose == 7 || pose == 9; }

// A pose of a pair chosen by the facing of the current pose.
int byFacing(int base) { return base + (K::pose & 1); }

// Hurt, ducking and climbing poses refuse a tool.
bool poseRefusesTool(int pose) {
    switch (pose) {
    case 16: case 17: case 18: case 19: case 26: case 27: case 28: return true;
    default: return false;
    }
}

// Busy blocks a new start, while the lock is released separately and often earlier. The timer
// starts at 0 but is raised before a step runs, so the first step sees 1.
void beginAction(int duration, int lockTime) {
    K::toolBusy = 1;
    K::toolLock = 1;
    K::toolTimer = 0;
    K::toolDuration = duration;
    K::toolLockTime = lockTime;
}

// Ends the two-part actions (stun shot, bomb): busy until the duration, locked until the lock time.
void timedEnd() {
    // For the bomb (20, 5) the lock opens at timer 6 and busy ends at 20. That reset to 0 also
    // makes the lock test below fail, which is harmless because the lock time is shorter than the
    // duration.
    if (K::toolTimer >= K::toolDuration) {
        K::toolBusy = 0;
        K::toolTimer = 0;
    }
    if (K::toolTimer > K::toolLockTime) K::toolLock = 0;
}

void drillStep() {
    // With 60 and 30 the player dashes for frames 1 to 30, gets control back at 31 and can start
    // another tool after frame 60. Poses 10 and 11 are in neither facing list, so the direction
    // chosen on the first frame holds.
    if (K::toolTimer <= K::toolLockTime) {
        if (facesRight(K::pose)) K::pose = 10;
        if (facesLeft(K::pose)) K::pose = 11;
        if (K::pose == 10) K::vx = K::drillSpeed;
        if (K::pose == 11) K::vx = -K::drillSpeed;
    }
    if (K::toolTimer >= K::toolDuration) {
        K::toolBusy = 0;
        K::toolTimer = 0;
    }
    if (K::toolTimer > K::toolLockTime) {
        K::toolLock = 0;
        if (K::pose == 11) K::pose = 1;
        if (K::pose == 10) K::pose = 0;
    }
}

void statueStep() {
    // Ten frames frozen in place, then a constant fall speed from frame 11. Poses 12 and 13 keep
    // their own parity, so setting the pose again every frame changes nothing.
    if (K::toolTimer <= 10) {
        K::vx = 0.0f;
        K::vy = 0.0f;
        K::pose = byFacing(12);
    } else {
        K::vy = K::statueFallSpeed;
        K::vx = 0.0f;
    }
    // The lock time is 30, so a press counts from frame 31 on. It also keeps the press that
    // started the statue from ending it. The duration is not read here: the form lasts until that
    // press.
    if (buttonPressed(Button::ITEM) && K::toolTimer > K::toolLockTime) {
        K::vy = -2.0f;
        K::statueForm = 0;
        K::toolLock = 0;
        K::toolBusy = 0;
        K::toolTimer = 0;
        if (K::pose == 13) K::pose = 1;
        if (K::pose == 12) K::pose = 0;
    }
}

void hyperDashStep() {
    // Frames 1 to 39 hold the player still as a wind-up; the dash speed applies from frame 40.
    // This step leaves toolBusy and hyperDash set.
    if (K::toolTimer < 40) {
        K::vx = 0.0f;
        return;
    }
    if (K::pose == 20) K::vx = K::hyperDashSpeed;
    if (K::pose == 21) K::vx = -K::hyperDashSpeed;
    if (K::poseFrames % 2 == 0) {
        // Separate variables fix the order of the two random draws, which C++ would leave open
        // inside one argument list.
        const int r1 = gameRand();
        const int r2 = gameRand();
        spawnEffect(K::x, K::y + 15.0f + static_cast<float>(r2 % 10), EffectKind::kDashTrail, r1 % 10000 + 30000, 0);
    }
}

void waterJetStep() {
    if (buttonHeld(Button::ITEM)) {
        K::toolLock = 0;
        // Both lines can act in one frame: from -1.5 the speed goes to -2.25, then to -2.15. Left
        // to these lines alone, the rise hovers around -1.8 instead of growing without limit.
        if (K::vy >= -1.8f) K::vy -= 0.75f;
        if (K::vy < -1.8f) K::vy += 0.1f;
        K::energy -= 1.0f;
        if (buttonHeld(Button::RIGHT)) K::pose = 14;
        if (buttonHeld(Button::LEFT)) K::pose = 15;
        if (K::poseFrames % 3 == 0) {
            // A downward spray (16384 is straight down), leaning against the horizontal speed.
            const float angle = static_cast<float>(gameRand() % 3000) + K::vx * 1000.0f + 14884.0f;
            // At vx 0 the angle runs from 14884 to 17883, centred on straight down; a vx of 1
            // shifts it by 1000.
            spawnEffect(K::x, K::y + 5.0f, EffectKind::kJetSpray, static_cast<int>(angle), 0);
        }
        // An empty tank ends the jet even with ITEM still held, and energy is clamped so that it
        // never stays negative.
        if (K::energy <= 0.0f) {
            K::energy = 0.0f;
            K::toolBusy = 0;
            K::toolTimer = 0;
            if (K::pose == 14) K::pose = 6;
            if (K::pose == 15) K::pose = 7;
        }
    } else if (idle(Button::ITEM)) {
        // Letting go ends the jet early and returns to the same pose pair as running dry.
        K::toolBusy = 0;
        K::toolTimer = 0;
        K::toolLock = 0;
        if (K::pose == 15) K::pose = 7;
        if (K::pose == 14) K::pose = 6;
    }
}

}  // namespace

// Every refusal returns before anything is spent or changed, so each case tests its cost first and
// subtracts after.
void cKobbel::startToolAction() {
    if (!buttonPressed(Button::ITEM) || toolBusy != 0 || riding != 0) return;
    // Tools stay blocked during the early part of invincibility and open again once the timer is
    // down to 90.
    if (invincible != 0 && invincibleTimer > 90) return;
    if (climbing != 0 || poseRefusesTool(pose)) return;

    switch (currentTool) {
    case Tool::kDrill:
        if (cSaveData::toolOwned[Tool::kDrill] != 1 || energy < 40.0f) return;
        energy -= 40.0f;
        beginAction(60, 30);
        vy = 0.0f;
        spawnPlayerBullet(x, y - 5.0f, ShotKind::kDrillEdge, ShotKind::kDrillEdge, 0);
        playPlayerSe(ToolSe::kDrill);
        break;
    case Tool::kStunShot:
        if (energy < 5.0f) return;
        energy -= 5.0f;
        beginAction(10, 0);
        // Energy and sound are spent even in a pose that throws nothing.
        if (facesRight(pose)) spawnPlayerBullet(x, y - 5.0f, ShotKind::kStunShot, ShotKind::kStunShot, 6);
        if (facesLeft(pose)) spawnPlayerBullet(x, y - 5.0f, ShotKind::kStunShot, ShotKind::kStunShot, -6);
        playPlayerSe(ToolSe::kStunShot);
        break;
    case Tool::kBomb:
        if (energy < 20.0f || onGround == 0) return;
        energy -= 20.0f;
        beginAction(20, 5);
        // The bomb itself needs poses 0 to 5, but energy, ring and sound are spent in any pose
        // that got this far.
        if (pose >= 0 && pose <= 5) spawnPlayerBullet(x, y + 25.0f, ShotKind::kBomb, ShotKind::kBomb, 0);
        spawnEffect(x, y + 20.0f, EffectKind::kBombRing, 0, 2);
        playPlayerSe(ToolSe::kBombSet);
        break;
    case Tool::kArm:
        if (energy < 50.0f) return;
        energy -= 50.0f;
        beginAction(10, 5);
        armOut = 1;
        vx = 0.0f;
        vy = 0.0f;
        if (facesRight(pose)) {
            pose = 22;
            spawnPlayerBullet(x, y, ShotKind::kArm, ShotKind::kArm, 7);
        } else if (facesLeft(pose)) {
            pose = 23;
            spawnPlayerBullet(x, y, ShotKind::kArm, ShotKind::kArm, -7);
        }
        playPlayerSe(ToolSe::kArm);
        break;
    case Tool::kStatue:
        if (energy < 50.0f) return;
        energy -= 50.0f;
        beginAction(30, 30);
        statueForm = 1;
        playPlayerSe(ToolSe::kStatue);
        break;
    case Tool::kHyperDash:
        if (energy < 40.0f || onGround == 0) return;
        energy -= 40.0f;
        // Set by hand, leaving toolDuration and toolLockTime from the previous tool; the dash step
        // reads neither.
        toolBusy = 1;
        toolLock = 1;
        hyperDash = 1;
        toolTimer = 0;
        pose = byFacing(20);
        playPlayerSe(ToolSe::kHyperDash);
        break;
    case Tool::kWaterJet:
        // It needs 20 and spends 10.
        if (energy < 20.0f) return;
        // Starting with exactly 20 leaves 10, enough for ten held frames at 1 each.
        energy -= 10.0f;
        beginAction(10, 5);
        pose = byFacing(14);
        playPlayerSe(ToolSe::kJet);
        break;
    case Tool::kHealItem:
        // Full life refuses the item, so none is wasted. It is instant and never sets toolBusy.
        if (cSaveData::healItemCount < 1 || life >= maxLife) return;
        cSaveData::healItemCount -= 1;
        life = maxLife;
        playPlayerSe(ToolSe::kLifeUp);
        break;
    case Tool::kReturnItem:
        // The transition flag set below blocks a second press from using up another item.
        if (cSaveData::returnItemCount < 1 || cStageState::changeRequested != 0 ||
            cWorldSelectScreen::transitionActive)
            return;
        cSaveData::returnItemCount -= 1;
        cWorldSelectScreen::transitionActive = true;
        if (poseFrames % 2 == 0) spawnEffect(x, y, EffectKind::kReturnSpark, gameRand() * 2, 60);
        playPlayerSe(ToolSe::kReturn);
        break;
    default:
        // The shoes and the shooter shot do nothing on ITEM.
        break;
    }
}

void cKobbel::updateToolAction() {
    // The timer rises for every tool before its step. The step is picked by currentTool, not by
    // the tool that began the action, so changing it while busy would hand the action to another
    // tool's rules.
    toolTimer += 1;
    switch (currentTool) {
    case Tool::kDrill: drillStep(); break;
    case Tool::kStunShot:
    case Tool::kBomb: timedEnd(); break;
    case Tool::kStatue: statueStep(); break;
    case Tool::kHyperDash: hyperDashStep(); break;
    case Tool::kWaterJet: waterJetStep(); break;
    default:
        // The arm is ended by its shot; the other tools only count.
        break;
    }
}
