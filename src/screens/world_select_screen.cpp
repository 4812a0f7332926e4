#include "screens/world_select_screen.h"

bool cWorldSelectScreen::transitionActive = false;

void cWorldSelectScreen::update() {}
void cWorldSelectScreen::updateTransition() {}
