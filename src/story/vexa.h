#pragma once
// The UFO collector.

struct cVexa {
    static int rewardStage;
};
