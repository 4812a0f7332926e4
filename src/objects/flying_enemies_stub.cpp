// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class Enemy04 final : public cEnemyObjectBase {};
class Enemy08 final : public cEnemyObjectBase {};
class Biribirikun final : public cEnemyObjectBase {};
class OkkakeNingyou final : public cEnemyObjectBase {};
class ZonbiFairly final : public cEnemyObjectBase {};

cEnemyObjectBase* create_Enemy04() { return new Enemy04(); }
cEnemyObjectBase* create_Enemy08() { return new Enemy08(); }
cEnemyObjectBase* create_Biribirikun() { return new Biribirikun(); }
cEnemyObjectBase* create_OkkakeNingyou() { return new OkkakeNingyou(); }
cEnemyObjectBase* create_ZonbiFairly() { return new ZonbiFairly(); }
