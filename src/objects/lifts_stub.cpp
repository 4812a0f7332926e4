// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

// Supplies the six lift makers with objects that add nothing to cEnemyObjectBase, so the makers
// differ only in the dynamic type they return.
class Lift01 final : public cEnemyObjectBase {};
class FallLift final : public cEnemyObjectBase {};
class JougeLift final : public cEnemyObjectBase {};
class JumpTurnLift final : public cEnemyObjectBase {};
class OnTimeFallLift final : public cEnemyObjectBase {};
class DrawTurnLift final : public cEnemyObjectBase {};

// These makers have the same names and signatures as those in lifts.cpp, so a program can link
// only one of the two files.
cEnemyObjectBase* create_Lift01() { return new Lift01(); }
cEnemyObjectBase* create_FallLift() { return new FallLift(); }
cEnemyObjectBase* create_JougeLift() { return new JougeLift(); }
cEnemyObjectBase* create_JumpTurnLift() { return new JumpTurnLift(); }
cEnemyObjectBase* create_OnTimeFallLift() { return new OnTimeFallLift(); }
cEnemyObjectBase* create_DrawTurnLift() { return new DrawTurnLift(); }
