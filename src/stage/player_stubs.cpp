// The player's per-frame steps until the player's movement, collisions and drawing land.
#include "stage/player.h"

int cKobbel::pose = 0;
uint8_t cKobbel::toolBusy = 0;
uint8_t cKobbel::toolLock = 0;
uint8_t cKobbel::inUpdraft = 0;

void cKobbel::updateControl() {}
void cKobbel::updateShooter() {}
void cKobbel::collide() {}
void cKobbel::commitPosition() {}
void cKobbel::draw() {}
void cKobbel::stop() {}
