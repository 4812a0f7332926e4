// The world-select transition's fade until the world-select work lands.
#include "screens/world_select_screen.h"

void cWorldSelectScreen::drawTransitionFade() {}
