// The flying control of shooter mode: four directions inside the screen, a slow step while JUMP
// or CHANGEF is held, and a stream of shots on ITEM.
#include "frame/key_config.h"
#include "stage/player.h"
#include "stage/player_bullet.h"

namespace {

constexpr int kShooterPose = 30;
constexpr int kShooterHitRadius = 5;
constexpr float kStep = 5.0f;
constexpr float kSlowStep = 2.0f;
// The first 30 frames of a hit's 120 hold the fire.
constexpr int kFireHeldAbove = 90;

}  // namespace

void cKobbel::updateShooter() {
    pose = kShooterPose;
    hitRadius = kShooterHitRadius;

    // The bounds are tested before the step, so the centre may end one step beyond them.
    const float step = (buttonHeld(Button::JUMP) || buttonHeld(Button::CHANGEF)) ? kSlowStep : kStep;
    if (buttonHeld(Button::DOWN)) {
        if (nextY <= 480.0f) nextY += step;
    } else if (buttonHeld(Button::UP)) {
        if (nextY >= 0.0f) nextY -= step;
    }
    if (buttonHeld(Button::LEFT)) {
        if (nextX > 0.0f) nextX -= step;
    } else if (buttonHeld(Button::RIGHT)) {
        if (nextX < 640.0f) nextX += step;
    }

    // One shot every second held frame; a release keeps the count where it stopped.
    if (buttonHeld(Button::ITEM) && (invincible == 0 || invincibleTimer <= kFireHeldAbove)) {
        toolTimer += 1;
        if (toolTimer % 2 == 0) {
            toolTimer = 0;
            spawnPlayerBullet(x + 10.0f, y, ShotKind::kShooterShot, ShotKind::kShooterShot, 0);
        }
    }

    if (invincible == 1 && invincibleTimer > 0) {
        invincibleTimer -= 1;
        if (invincibleTimer < 1) invincible = 0;
    }
}
