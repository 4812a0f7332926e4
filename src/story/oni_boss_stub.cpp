// Stand-in boss until its fight lands: the common record, base operations.
#include "stage/factory_makers.h"
#include "story/boss_base.h"

class Boss05 final : public cBossBase {};

cBossBase* create_Boss05() { return new Boss05(); }
