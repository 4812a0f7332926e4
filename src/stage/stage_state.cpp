#include "stage/stage_state.h"

int cStageState::world = 0;
int cStageState::map = 0;
float cStageState::startX = 0.0f;
float cStageState::startY = 0.0f;
