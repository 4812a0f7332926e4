// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class SwitchBlock01 final : public cEnemyObjectBase {};
class NeerWatchBlock final : public cEnemyObjectBase {};
class NeerWatchBlock_red final : public cEnemyObjectBase {};

cEnemyObjectBase* create_SwitchBlock01() { return new SwitchBlock01(); }
cEnemyObjectBase* create_NeerWatchBlock() { return new NeerWatchBlock(); }
cEnemyObjectBase* create_NeerWatchBlock_red() { return new NeerWatchBlock_red(); }
