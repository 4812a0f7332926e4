#include "objects/enemy_base.h"

void cEnemyObjectBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    rebuildBox();
}

// The physics kit and the default picture come with the stage-object work; until then the
// shared operations do nothing.
void cEnemyObjectBase::move() {}
void cEnemyObjectBase::moveWithGravity() {}
void cEnemyObjectBase::moveJumping(float) {}
void cEnemyObjectBase::reserve1() {}
void cEnemyObjectBase::reserve2() {}
void cEnemyObjectBase::moveCircling(int) {}
void cEnemyObjectBase::moveWithFriction() {}
void cEnemyObjectBase::moveTowardPlayer() {}
void cEnemyObjectBase::moveStraight() {}
void cEnemyObjectBase::updateStun() {}
void cEnemyObjectBase::interact() {}
void cEnemyObjectBase::collideSolids() {}
void cEnemyObjectBase::turnAtLedge() {}
void cEnemyObjectBase::applyWinds() {}
void cEnemyObjectBase::checkStunShot() {}
void cEnemyObjectBase::checkStunShotInBox() {}
void cEnemyObjectBase::draw() {}
