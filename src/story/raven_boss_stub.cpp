// Stand-in boss until its fight lands: the common record, base operations.
#include "stage/factory_makers.h"
#include "story/raven_boss.h"

cBossBase* create_Boss04() { return new Boss04(); }
