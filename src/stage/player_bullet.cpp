#include "stage/player_bullet.h"

void cPlayerBullet::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
}

// Shot behaviour and pictures come with the player-shot work.
void cPlayerBullet::update() {}
void cPlayerBullet::draw() {}
