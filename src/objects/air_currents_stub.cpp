// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

// Sets nothing of its own, so the kind, radius and box size that the constructors in
// air_currents.cpp assign stay at whatever the base gives.
class JoushouKiryuu final : public cEnemyObjectBase {};
class KakouKiryuu final : public cEnemyObjectBase {};
class SayuuKiryuu final : public cEnemyObjectBase {};
class JoushouKiryuu_Switch final : public cEnemyObjectBase {};
class KakouKiryuu_Switch final : public cEnemyObjectBase {};
class SayuuKiryuu_Switch final : public cEnemyObjectBase {};

// These global functions are also defined in air_currents.cpp, so a program can link only one of
// the two files.
cEnemyObjectBase* create_JoushouKiryuu() { return new JoushouKiryuu(); }
cEnemyObjectBase* create_KakouKiryuu() { return new KakouKiryuu(); }
cEnemyObjectBase* create_SayuuKiryuu() { return new SayuuKiryuu(); }
cEnemyObjectBase* create_JoushouKiryuu_Switch() { return new JoushouKiryuu_Switch(); }
cEnemyObjectBase* create_KakouKiryuu_Switch() { return new KakouKiryuu_Switch(); }
cEnemyObjectBase* create_SayuuKiryuu_Switch() { return new SayuuKiryuu_Switch(); }
