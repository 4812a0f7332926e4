/*
 * Defines the count of rewards paid, which starts at zero.
 */
#include "story/vexa.h"

int cVexa::rewardStage = 0;
