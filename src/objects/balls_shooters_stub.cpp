// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

// None of these classes overrides move, interact or draw, so the timers, spawning and bursting
// written in balls_shooters.cpp do not run here.
class FireBall final : public cEnemyObjectBase {};
class FireMake final : public cEnemyObjectBase {};
class eBall_h final : public cEnemyObjectBase {};
class eBall_v final : public cEnemyObjectBase {};
class eBall final : public cEnemyObjectBase {};
class GoStraightEnemy final : public cEnemyObjectBase {};
class GoStraightEnemyMake final : public cEnemyObjectBase {};

// Allocates afresh on each call and keeps no pointer, so the caller must hold on to the result.
// Link either this file or balls_shooters.cpp, as both define these functions.
cEnemyObjectBase* create_FireBall() { return new FireBall(); }
cEnemyObjectBase* create_FireMake() { return new FireMake(); }
cEnemyObjectBase* create_eBall_h() { return new eBall_h(); }
cEnemyObjectBase* create_eBall_v() { return new eBall_v(); }
cEnemyObjectBase* create_eBall() { return new eBall(); }
cEnemyObjectBase* create_GoStraightEnemy() { return new GoStraightEnemy(); }
cEnemyObjectBase* create_GoStraightEnemyMake() { return new GoStraightEnemyMake(); }
