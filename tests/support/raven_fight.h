#pragma once
// Carrying the player through the raven's fight in a run: her room is tall and she flies, so a
// run puts the player where a player would fly or climb to.
class Boss04;

namespace RavenFight {

// The player put at rest at (x, y).
void place(float x, float y);
// The player put at the place of her room furthest from her and from everything harmful, above
// the lava (on a grid of 120 px).
void dodge(const Boss04& b);

}  // namespace RavenFight
