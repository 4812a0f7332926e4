// The two trading characters' records, with their steps empty until the trading work lands.
#include "story/vexa.h"
#include "story/vimmel.h"

uint8_t cVimmel::shown = 0;
int32_t cVimmel::x = 0;
int32_t cVimmel::y = 0;

void cVimmel::setPosition(int px, int py) {
    x = px;
    y = py;
}
void cVimmel::update() {}
void cVimmel::draw() {}

uint8_t cVexa::shown = 0;
int32_t cVexa::x = 0;
int32_t cVexa::y = 0;

void cVexa::setPosition(int px, int py) {
    x = px;
    y = py;
}
void cVexa::update() {}
void cVexa::draw() {}
