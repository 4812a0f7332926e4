// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class KalvraBomb final : public cEnemyObjectBase {};
class KalvraBomb_Big final : public cEnemyObjectBase {};
class KalvraBomb_Hbasira final : public cEnemyObjectBase {};
class KalvraBomb_Mega final : public cEnemyObjectBase {};

cEnemyObjectBase* create_KalvraBomb() { return new KalvraBomb(); }
cEnemyObjectBase* create_KalvraBomb_Big() { return new KalvraBomb_Big(); }
cEnemyObjectBase* create_KalvraBomb_Hbasira() { return new KalvraBomb_Hbasira(); }
cEnemyObjectBase* create_KalvraBomb_Mega() { return new KalvraBomb_Mega(); }
