#include "screens/key_config_screen.h"

void cKeyConfigScreen::update() {}
