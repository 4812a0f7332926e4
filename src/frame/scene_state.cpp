/*
 * Starts the shared scene and speed state at the title and normal speed, forwarding speed changes
 * to AppFrame.
 */
#include "frame/scene_state.h"

#include <cstdint>

#include "frame/app_frame.h"

int currentScene = 0;
int gameFrameRate = 60;
int presentInterval = 1;

void setGameSpeed(int frameRate, int interval) {
    gameFrameRate = frameRate;
    presentInterval = interval;
    AppFrame::SetTargetFps(static_cast<uint32_t>(frameRate));
}
