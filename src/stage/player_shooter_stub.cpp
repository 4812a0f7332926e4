// The shooter-mode control until it lands: the call keeps its name.
#include "stage/player.h"

void cKobbel::updateShooter() {}
