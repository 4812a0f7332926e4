// Stand-in boss until its fight lands: the common record, base operations.
#include "stage/factory_makers.h"
#include "story/boss_base.h"

class Boss03 final : public cBossBase {};

cBossBase* create_Boss03() { return new Boss03(); }
