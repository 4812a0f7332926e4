#pragma once
// Visual effects: the preallocated pool and the spawn call. Each effect advances, draws and frees
// itself in the draw pass (cEffectObjectBase::updateAndDraw).
#include <cstdint>

// Starts an effect of a kind at a centre in map pixels, with two parameters whose meaning
// depends on the kind (mostly a direction in angle units and a speed, lifetime or size). The
// pool's slots 1 to 499 are taken in turn, whatever the effect in the slot is doing.
void spawnEffect(float x, float y, int kind, int a, int b);

// Effect kinds the game's code spawns by name.
namespace EffectKind {
constexpr int kHitRing = 1;
constexpr int kDust = 7;
constexpr int kReturnSpark = 8;
constexpr int kBombRing = 13;
constexpr int kHitSpark = 14;
constexpr int kJetSpray = 17;
constexpr int kDashTrail = 20;
constexpr int kWhiteFlash = 12;
constexpr int kFadeCover = 43;
constexpr int kBurstEmitter = 40;
constexpr int kBurstOnce = 41;
constexpr int kSparkle = 42;
}  // namespace EffectKind
