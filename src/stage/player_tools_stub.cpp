// The player's tools and the shooter-mode control until they land: the calls keep their names.
#include "stage/player.h"

void cKobbel::startToolAction() {}
void cKobbel::updateToolAction() {}
void cKobbel::updateShooter() {}
