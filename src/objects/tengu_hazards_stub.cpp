// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class QuillaShatter final : public cEnemyObjectBase {};
class ZefaWind final : public cEnemyObjectBase {};

cEnemyObjectBase* create_QuillaShatter() { return new QuillaShatter(); }
cEnemyObjectBase* create_ZefaWind() { return new ZefaWind(); }
