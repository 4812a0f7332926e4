// Stand-in classes until this family of stage objects lands: base values and base operations.
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"

// Supplies ten enemy classes that add nothing to cEnemyObjectBase, and one maker for each, so a
// caller gets a distinct type with the base's values and operations. Each maker returns a fresh
// object from plain new, so whoever receives it must see to its deletion. A fuller class has to
// take over its maker too, since a program with two definitions of the same maker breaks the
// one-definition rule.
class Enemy01 final : public cEnemyObjectBase {};
class Enemy02 final : public cEnemyObjectBase {};
class Enemy03 final : public cEnemyObjectBase {};
class Enemy05 final : public cEnemyObjectBase {};
class Enemy09 final : public cEnemyObjectBase {};
class Usagi01 final : public cEnemyObjectBase {};
class Usagi02 final : public cEnemyObjectBase {};
class Nagaienemy final : public cEnemyObjectBase {};
class BlockChangeIce final : public cEnemyObjectBase {};
class FarEnemyMoveStraight final : public cEnemyObjectBase {};

cEnemyObjectBase* create_Enemy01() { return new Enemy01(); }
cEnemyObjectBase* create_Enemy02() { return new Enemy02(); }
cEnemyObjectBase* create_Enemy03() { return new Enemy03(); }
cEnemyObjectBase* create_Enemy05() { return new Enemy05(); }
cEnemyObjectBase* create_Enemy09() { return new Enemy09(); }
cEnemyObjectBase* create_Usagi01() { return new Usagi01(); }
cEnemyObjectBase* create_Usagi02() { return new Usagi02(); }
cEnemyObjectBase* create_Nagaienemy() { return new Nagaienemy(); }
cEnemyObjectBase* create_BlockChangeIce() { return new BlockChangeIce(); }
cEnemyObjectBase* create_FarEnemyMoveStraight() { return new FarEnemyMoveStraight(); }
