#include "screens/options_screen.h"

int32_t cOptionsScreen::row = 0;

void cOptionsScreen::update() {}
