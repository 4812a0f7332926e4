#include "stage/stage_state.h"

int cStageState::world = 0;
int cStageState::map = 0;
float cStageState::startX = 0.0f;
float cStageState::startY = 0.0f;
uint8_t cStageState::changeRequested = 0;
int32_t cStageState::fadeStep = 0;
uint8_t cStageState::titleCard = 1;
int32_t cStageState::titleTimer = 0;
