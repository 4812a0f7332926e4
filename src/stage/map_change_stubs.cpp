// The background, the map change and the map loader until the map work lands.
#include "stage/stage_state.h"

void cStageState::drawBackground() {}
void cStageState::drawMapChange() {}
void cStageState::createMapObject() {}
void cStageState::loadMapData() {}
void updateMapChange() {}
