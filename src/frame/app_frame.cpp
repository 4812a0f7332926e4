#include "frame/app_frame.h"

// Placeholder frame until the window and pacing land.
namespace {
uint32_t targetFps = 60;
bool exitRequested = false;
}

int AppFrame::Run(int, char**) { return 0; }
void AppFrame::SetTitle(const char*) {}
void AppFrame::SetScreenSize(int, int, bool) {}
void AppFrame::SetTargetFps(uint32_t fps) { targetFps = fps; }
void AppFrame::ShowStatsInCaption() {}
void AppFrame::KeepCursorVisible() {}
void AppFrame::SetLogFile(const char*, const char*) {}
void AppFrame::SetServiceFlags(uint32_t) {}
uint32_t AppFrame::GetTargetFps() { return targetFps; }
int64_t AppFrame::GetCounter() { return 0; }
int64_t AppFrame::GetCounterFrequency() { return 1000000000; }
void AppFrame::GetScreenSize(int* w, int* h, bool* windowed) {
    if (w) *w = 640;
    if (h) *h = 480;
    if (windowed) *windowed = true;
}
float AppFrame::ScaleX(float x) { return x; }
float AppFrame::ScaleY(float y) { return y; }
void AppFrame::AddPrimitives(uint32_t) {}
void AppFrame::AddPrimitives3D(uint32_t) {}
const char* AppFrame::GetTitle() { return ""; }
const char* AppFrame::GetProgramFolder() { return "."; }
bool AppFrame::Start() { return true; }
void AppFrame::Stop() {}
bool AppFrame::WaitFrame(bool) { return false; }
void AppFrame::PaceFrame() {}
void AppFrame::RequestExit() { exitRequested = true; }
bool AppFrame::ExitRequested() { return exitRequested; }
void AppFrame::EnterProgramFolder() {}
void AppFrame::ShowMessage(uint32_t, const char*, const char*, ...) {}
