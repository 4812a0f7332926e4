#include "stage/pools.h"

// Placeholder fills until the pools land.
void fillEnemyBulletPool() {}
void fillPlayerBulletPool() {}
void fillEffectPool() {}
