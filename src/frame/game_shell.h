#pragma once
// The game shell: the main loop's scene switch and speed state.

extern int currentScene;     // 0 title, 1 options, 2 key config, 3 records, 4 world select, 6 in-game
extern int gameFrameRate;    // 60, 120, 180 or 240
extern int presentInterval;  // 1 to 4

// Writes gameFrameRate, presentInterval and the frame's target rate together.
void setGameSpeed(int frameRate, int interval);

// The window caption, which also names the log's title and the single-instance lock.
extern const char* const kGameCaption;

// One pass of the main loop after the frame's wait: clear, input, play time, scene, present.
// Returns whether the frame was presented.
bool runMainLoopFrame();
// The play-time counter (frames 0 to 59 and seconds, stopping at 3599999 seconds).
void advancePlayTime();
// The present rule: every frame at speed 1, else when the play-time frame count is a multiple
// of presentInterval.
bool presentThisFrame();
// The scene switch on currentScene.
void runScene();
