// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class Karakuri final : public cEnemyObjectBase {};
class BigPippet final : public cEnemyObjectBase {};
class Karakuri02 final : public cEnemyObjectBase {};

cEnemyObjectBase* create_Karakuri() { return new Karakuri(); }
cEnemyObjectBase* create_BigPippet() { return new BigPippet(); }
cEnemyObjectBase* create_Karakuri02() { return new Karakuri02(); }
