// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class ApeearBlockSwitch final : public cEnemyObjectBase {};
class HiddenBlockSwitch final : public cEnemyObjectBase {};
class MoveBlockSwitch final : public cEnemyObjectBase {};
class MoveBlock_FromSwitch final : public cEnemyObjectBase {};

cEnemyObjectBase* create_ApeearBlockSwitch() { return new ApeearBlockSwitch(); }
cEnemyObjectBase* create_HiddenBlockSwitch() { return new HiddenBlockSwitch(); }
cEnemyObjectBase* create_MoveBlockSwitch() { return new MoveBlockSwitch(); }
cEnemyObjectBase* create_MoveBlock_FromSwitch() { return new MoveBlock_FromSwitch(); }
