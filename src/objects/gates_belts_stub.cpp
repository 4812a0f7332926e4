// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class BeltBlock final : public cEnemyObjectBase {};
class DirectGateH final : public cEnemyObjectBase {};
class DirectGateV final : public cEnemyObjectBase {};

cEnemyObjectBase* create_BeltBlock() { return new BeltBlock(); }
cEnemyObjectBase* create_DirectGateH() { return new DirectGateH(); }
cEnemyObjectBase* create_DirectGateV() { return new DirectGateV(); }
