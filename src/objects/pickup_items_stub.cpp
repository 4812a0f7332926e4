// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class Kinoko final : public cEnemyObjectBase {};
class Kyuuri final : public cEnemyObjectBase {};
class LifeItem final : public cEnemyObjectBase {};
class LifeItem_2 final : public cEnemyObjectBase {};
class Kinoko_debug final : public cEnemyObjectBase {};

cEnemyObjectBase* create_Kinoko() { return new Kinoko(); }
cEnemyObjectBase* create_Kyuuri() { return new Kyuuri(); }
cEnemyObjectBase* create_LifeItem() { return new LifeItem(); }
cEnemyObjectBase* create_LifeItem_2() { return new LifeItem_2(); }
cEnemyObjectBase* create_Kinoko_debug() { return new Kinoko_debug(); }
