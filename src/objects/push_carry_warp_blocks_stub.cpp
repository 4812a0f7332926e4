// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class CareerBlock final : public cEnemyObjectBase {};
class NoruWarpBlock final : public cEnemyObjectBase {};

cEnemyObjectBase* create_CareerBlock() { return new CareerBlock(); }
cEnemyObjectBase* create_NoruWarpBlock() { return new NoruWarpBlock(); }
