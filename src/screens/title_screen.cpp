#include "screens/title_screen.h"

uint8_t cTitleScreen::ufoRewardsComplete = 0;

void cTitleScreen::loadSprites() {}
void cTitleScreen::enter() {}
void cTitleScreen::update() {}
void cTitleScreen::draw() {}
