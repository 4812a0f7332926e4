// Stand-in boss until its fight lands: the common record, base operations.
#include "stage/factory_makers.h"
#include "story/boss_base.h"

class Boss01 final : public cBossBase {
public:
    Boss01() { contactRadius = 20; }
};

cBossBase* create_Boss01() { return new Boss01(); }
