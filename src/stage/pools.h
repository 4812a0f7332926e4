#pragma once
// Start-up fills of the preallocated object pools: enemy bullets, player shots and effects.

void fillEnemyBulletPool();
void fillPlayerBulletPool();
void fillEffectPool();
