// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class HDashBlock final : public cEnemyObjectBase {};
class TouchBrakeBlock final : public cEnemyObjectBase {};
class KakusiBlock final : public cEnemyObjectBase {};
class BrakeBlock final : public cEnemyObjectBase {};

cEnemyObjectBase* create_HDashBlock() { return new HDashBlock(); }
cEnemyObjectBase* create_TouchBrakeBlock() { return new TouchBrakeBlock(); }
cEnemyObjectBase* create_KakusiBlock() { return new KakusiBlock(); }
cEnemyObjectBase* create_BrakeBlock() { return new BrakeBlock(); }
