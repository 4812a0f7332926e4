#pragma once
// Helpers the player's files share.
#include <cstdint>

// Sound-effect entries the player plays.
namespace PlayerSe {
constexpr int kJump = 0;
constexpr int kDamage = 1;
constexpr int kSpring = 4;
constexpr int kLanding = 25;
constexpr int kHeadHit = 26;
constexpr int kHyperDashHit = 39;
}  // namespace PlayerSe

// Plays one entry of the sound-effect table (nothing for an entry that holds no sound).
void playPlayerSe(int index);
