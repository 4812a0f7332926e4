// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class StaffrollObj final : public cEnemyObjectBase {};
class StaffrollObj_2 final : public cEnemyObjectBase {};

cEnemyObjectBase* create_StaffrollObj() { return new StaffrollObj(); }
cEnemyObjectBase* create_StaffrollObj_2() { return new StaffrollObj_2(); }
