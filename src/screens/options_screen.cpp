#include "screens/options_screen.h"

void cOptionsScreen::update() {}
