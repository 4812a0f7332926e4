#pragma once
// What the oni's two files share: her sheets, sounds and effects, and a few small helpers.
#include <cstdint>

namespace OniBoss {

constexpr float kDepth = 32767.0f;
constexpr int kObjectSheet = 6;    // the pointer
constexpr int kBossSheet = 16;     // her cells, arm strips, giant cells, panels and bar
constexpr int kWhiteSheet = 20;    // the ending's white backdrop, loaded over the cut-in
constexpr int kMessageSheet = 25;
constexpr int kStoryPicture = 30;  // the two onis, then the ending picture
constexpr int kPartyPicture = 31;
constexpr int kFrontSheet = 13;    // the final white

constexpr int kSeCrush = 13;        // "SE/rockbrake.wav"
constexpr int kSeArm = 33;          // "SE/wind.wav"
constexpr int kSeLanding = 42;      // "SE/kalvohit.wav"
constexpr int kSeRoar = 47;         // "SE/kalvrayougan.wav"
constexpr int kSeDamage = 48;       // "SE/kalvradamage.wav"
constexpr int kSeChibiJump = 50;
constexpr int kSeChibiCharge = 51;
constexpr int kSeChibiMove = 52;
constexpr int kSeChibiRoll = 53;
constexpr int kSeShot = 55;         // "SE/enemyshot_short.wav"
constexpr int kSeDeath = 56;        // "SE/Boss_death01.wav"

constexpr int kDrainEffect = 4;
constexpr int kSweepEffect = 6;
constexpr int kHitEffect = 10;
constexpr int kSparkEffect = 14;
constexpr int kDeathEffect = 41;
constexpr int kGhostEffect = 44;

constexpr int32_t kMiniOniKind = 106;
constexpr int32_t kCakeCode = 761;
constexpr int kSideLeft = 4;
constexpr int kSideRight = 6;
constexpr int kPartyMusic = 16;

int countMiniOnis();
int countCakes();
float distanceToPlayer(float x, float y);
// An effect of a kind at a point, turned by an even random angle.
void burst(float x, float y, int kind);

}  // namespace OniBoss
