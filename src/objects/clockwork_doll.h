#pragma once
// The clockwork doll's picture, shared by the walking doll and the homing doll the doll boss
// sends: four walking cells of the world's boss sheet, facing by the sign of vx.
#include <cstdint>

#include "objects/enemy_base.h"

class ClockworkDollBase : public cEnemyObjectBase {
public:
    void draw() override;

    uint32_t animFrame = 0;  // walking-animation counter
};
