#pragma once
// The raven's bombs and lava pillar, launched through createEnemy with these codes. The bombs
// take their top speed as the map value vx and their direction (65536 a turn) as param; the huge
// bomb takes its leftward speed as vx; the pillar strikes at its x.
#include <cstdint>

namespace RavenBombs {

constexpr int32_t kBomb = 87;     // speeds up by 0.007 a frame from 0.3 to its top speed
constexpr int32_t kBigBomb = 88;  // the same, 0.005 a frame, bigger
constexpr int32_t kPillar = 89;   // rises from the screen's bottom edge, strikes once
constexpr int32_t kMegaBomb = 90; // crosses the screen leftward and pulls the player

constexpr float kStartSpeed = 0.3f;
constexpr float kPullPerFrame = 0.8f;
constexpr float kPillarReach = 65.0f;  // horizontal distance at which the pillar strikes

}  // namespace RavenBombs
