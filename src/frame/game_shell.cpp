/*
 * Holds the scene number and the speed settings, and passes each new frame rate on to the frame's
 * target rate.
 */
#include "frame/game_shell.h"

#include "frame/app_frame.h"

int currentScene = 0;
int gameFrameRate = 60;
int presentInterval = 1;

void setGameSpeed(int frameRate, int interval) {
    gameFrameRate = frameRate;
    presentInterval = interval;
    AppFrame::SetTargetFps(static_cast<uint32_t>(frameRate));
}

// Placeholder shell until the main loop lands.
bool gameInit() { return true; }
void gameMain(int, char**) {}
