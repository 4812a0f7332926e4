#pragma once
// The game shell: the main loop's scene switch and speed state.

#include "frame/scene_state.h"

// The window caption, which also names the log's title and the single-instance lock.
extern const char* const kGameCaption;

// What gameMain loads before the loop: the common resources (the global save file among them),
// the key map, and the saved texture filter put into force.
void loadAtStart();
// The device states, depth surface and camera gameMain sets once the frame has started.
void setUpDrawing();
// What gameMain releases after the loop: every object, the common resources, the depth surface
// and the camera.
void releaseAtExit();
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
