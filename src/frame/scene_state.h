#pragma once
// Which scene runs and at what speed: shared by the screens, the stage and the main loop.

extern int currentScene;     // 0 title, 1 options, 2 key config, 3 records, 4 world select, 6 in-game
extern int gameFrameRate;    // 60, 120, 180 or 240
extern int presentInterval;  // 1 to 4

// Writes gameFrameRate, presentInterval and the frame's target rate together.
void setGameSpeed(int frameRate, int interval);
