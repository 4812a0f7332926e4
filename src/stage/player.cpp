#include "stage/player.h"

float cKobbel::x = 0.0f;
float cKobbel::y = 0.0f;
int cKobbel::maxLife = 0;
float cKobbel::maxEnergy = 0.0f;
int cKobbel::currentTool = 0;
int cKobbel::mushrooms = 0;
int cKobbel::ufoCount = 0;

void cKobbel::setPosition(float px, float py) {
    x = px;
    y = py;
}
