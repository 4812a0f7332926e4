#pragma once
// The application frame: entry, single-instance guard, window, message pump and frame pacing.
#include <cstdint>

namespace AppFrame {
int Run(int argc, char** argv);

void SetTitle(const char* title);
void SetScreenSize(int width, int height, bool windowed);
void SetTargetFps(uint32_t fps);
void ShowStatsInCaption();
void KeepCursorVisible();
void SetLogFile(const char* name, const char* extension);
void SetServiceFlags(uint32_t bits);

uint32_t GetTargetFps();
int64_t GetCounter();
int64_t GetCounterFrequency();
void GetScreenSize(int* width, int* height, bool* windowed);
float ScaleX(float x);
float ScaleY(float y);
void AddPrimitives(uint32_t n);
void AddPrimitives3D(uint32_t n);
const char* GetTitle();
const char* GetProgramFolder();
const char* GetLogFile();  // "name.ext", empty for none
bool IsActive();
// Frequency, previous-frame and second stamps from the counter now (Start does this).
void ResetFrameClock();

bool Start();
void Stop();
bool WaitFrame(bool runWhileInactive);
void PaceFrame();
void RequestExit();
bool ExitRequested();
void EnterProgramFolder();
void ShowMessage(uint32_t flags, const char* caption, const char* format, ...);
}  // namespace AppFrame

// The game's callbacks, called by AppFrame::Run.
bool gameInit();
void gameMain(int argc, char** argv);
