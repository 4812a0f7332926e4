// HUD, tool selection, item window, pause menu, game over and retry until their work lands.
#include "stage/game_scene.h"

void cGameScene::drawHud() {}
void cGameScene::updateToolSelect() {}
void cGameScene::drawItemWindow() {}
void cGameScene::updatePauseMenu() {}
void cGameScene::drawPauseMenu() {}
void cGameScene::updateGameOver() {}
void cGameScene::drawGameOverFade() {}
void cGameScene::retryFromSave() {}
