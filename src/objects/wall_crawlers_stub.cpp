// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class WallGoLeft final : public cEnemyObjectBase {};
class WallGoRight final : public cEnemyObjectBase {};

cEnemyObjectBase* create_WallGoLeft() { return new WallGoLeft(); }
cEnemyObjectBase* create_WallGoRight() { return new WallGoRight(); }
