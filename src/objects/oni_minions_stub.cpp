// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

// Lets callers create these objects through plain functions, without seeing the classes, which
// inherit their whole behaviour from cEnemyObjectBase.
class GondaMake final : public cEnemyObjectBase {};
class ChibiGonda final : public cEnemyObjectBase {};
class GondaBullet_Small final : public cEnemyObjectBase {};
class GondalongBullet final : public cEnemyObjectBase {};
class GondalongBullet_Big final : public cEnemyObjectBase {};

// Each call allocates a fresh object and keeps no record of it, so the receiver of the pointer
// must see to its release.
cEnemyObjectBase* create_GondaMake() { return new GondaMake(); }
cEnemyObjectBase* create_ChibiGonda() { return new ChibiGonda(); }
cEnemyObjectBase* create_GondaBullet_Small() { return new GondaBullet_Small(); }
cEnemyObjectBase* create_GondalongBullet() { return new GondalongBullet(); }
cEnemyObjectBase* create_GondalongBullet_Big() { return new GondalongBullet_Big(); }
