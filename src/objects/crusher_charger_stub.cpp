// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class Enemy06 final : public cEnemyObjectBase {};
class Enemy07 final : public cEnemyObjectBase {};

cEnemyObjectBase* create_Enemy06() { return new Enemy06(); }
cEnemyObjectBase* create_Enemy07() { return new Enemy07(); }
