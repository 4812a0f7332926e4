#include "screens/records_screen.h"

int cRecordsScreen::frames = 0;

void cRecordsScreen::draw() {}
