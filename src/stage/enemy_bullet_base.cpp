#include "stage/enemy_bullet_base.h"

void cEnemyBulletBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
}

// Bullet motion and picture come with the enemy-bullet work.
void cEnemyBulletBase::move() {}
void cEnemyBulletBase::draw() {}
