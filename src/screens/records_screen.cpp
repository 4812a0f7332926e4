#include "screens/records_screen.h"

int cRecordsScreen::frames = 0;
int cRecordsScreen::width = 0;
int cRecordsScreen::height = 0;

void cRecordsScreen::draw() {}
