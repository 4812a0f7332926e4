#include "story/boss_base.h"

cBossBase* currentBoss = nullptr;

void cBossBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    boxTop = y - static_cast<float>(halfHeight);
    boxLeft = x - static_cast<float>(halfWidth);
    boxRight = x + static_cast<float>(halfWidth);
    boxBottom = y + static_cast<float>(halfHeight);
}

void cBossBase::clearPhase() { phase = 0; }
void cBossBase::update() {}
void cBossBase::interact() {}
// The shared collision and the cut-in come with the boss framework work.
void cBossBase::collideSolids() {}
void cBossBase::draw() {}
void cBossBase::reserve6() {}
void cBossBase::drawCutIn() {}
void cBossBase::reserve8() {}
void cBossBase::reserve9(int, int, int) {}
