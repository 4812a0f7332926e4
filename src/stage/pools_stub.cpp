#include "stage/pools.h"

// Placeholder fill until the enemy-bullet pool lands.
void fillEnemyBulletPool() {}
