// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

class MoppaBullet final : public cEnemyObjectBase {};
class MoppaKine final : public cEnemyObjectBase {};
class MoppaToge final : public cEnemyObjectBase {};
class MoppaCallUsagi final : public cEnemyObjectBase {};
class JizouItem final : public cEnemyObjectBase {};

cEnemyObjectBase* create_MoppaBullet() { return new MoppaBullet(); }
cEnemyObjectBase* create_MoppaKine() { return new MoppaKine(); }
cEnemyObjectBase* create_MoppaToge() { return new MoppaToge(); }
cEnemyObjectBase* create_MoppaCallUsagi() { return new MoppaCallUsagi(); }
cEnemyObjectBase* create_JizouItem() { return new JizouItem(); }
