#pragma once
// The player's picture: which 50 by 60 cell of the player sheet a pose shows.
#include "kit/graphics.h"

// The cell of the player sheet for a pose at poseFrames pf (already advanced for this frame).
// A looping animation sets pf back to 0 when it passes its last frame, and a still cell sets it
// to 0. False for a pose that draws nothing.
bool kobbelCell(int pose, int& pf, bool riding, RectF& cell);
// The cell while clinging to a wall; false for poses that draw nothing there.
bool kobbelWallCell(int pose, int& pf, RectF& cell);
// The player's alpha for the invincibility blink.
int kobbelAlpha(bool invincible, int invincibleTimer);
