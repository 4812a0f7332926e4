// HUD, tool selection, item window, pause menu, game over, retry and return to title until
// their work lands.
#include "stage/game_scene.h"

void cGameScene::drawHud() {}
void cGameScene::updateToolSelect() {}
void cGameScene::drawItemWindow() {}
void cGameScene::updatePauseMenu() {}
void cGameScene::drawPauseMenu() {}
void cGameScene::restartMap() {}
void cGameScene::updateGameOver() {}
void cGameScene::drawGameOverFade() {}
void cGameScene::retryFromSave() {}
void cGameScene::returnToTitle() {}
