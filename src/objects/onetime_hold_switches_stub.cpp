// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

// Gives the switch and block makers objects without overrides: no press, hold or re-arm logic is
// added here, and no class sets its own kind.
class OnetimeSwitch_ON final : public cEnemyObjectBase {};
class OnetimeSwitch_OFF final : public cEnemyObjectBase {};
class OnetimeSwitchBlock final : public cEnemyObjectBase {};
class HoldSwitch final : public cEnemyObjectBase {};
class HoldSwitchBlock_Off final : public cEnemyObjectBase {};
class HoldSwitchBlock_On final : public cEnemyObjectBase {};

// Link either this file or onetime_hold_switches.cpp, not both: the makers would be defined twice,
// and the global class names would have two differing definitions.
cEnemyObjectBase* create_OnetimeSwitch_ON() { return new OnetimeSwitch_ON(); }
cEnemyObjectBase* create_OnetimeSwitch_OFF() { return new OnetimeSwitch_OFF(); }
cEnemyObjectBase* create_OnetimeSwitchBlock() { return new OnetimeSwitchBlock(); }
cEnemyObjectBase* create_HoldSwitch() { return new HoldSwitch(); }
cEnemyObjectBase* create_HoldSwitchBlock_Off() { return new HoldSwitchBlock_Off(); }
cEnemyObjectBase* create_HoldSwitchBlock_On() { return new HoldSwitchBlock_On(); }
