#include "stage/pools.h"

// Placeholder fills until the bullet and shot pools land.
void fillEnemyBulletPool() {}
void fillPlayerBulletPool() {}
