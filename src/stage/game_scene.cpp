#include "stage/game_scene.h"

void cGameScene::update() {}
