// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class NobiToge final : public cEnemyObjectBase {};
class NobiBlock final : public cEnemyObjectBase {};

cEnemyObjectBase* create_NobiToge() { return new NobiToge(); }
cEnemyObjectBase* create_NobiBlock() { return new NobiBlock(); }
