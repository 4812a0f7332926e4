#pragma once
// Test and benchmark hooks of the platform layer: headless graphics, a stepped clock, the frame
// read back as an image, a record of the quads drawn, scripted keys and pads. No SDL types here.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/graphics.h"

struct PadState;

namespace KitTest {

// Offscreen video driver, software renderer, a hidden width by height window and the device,
// without the application frame. Shutdown releases them again.
bool InitHeadless(int width = 640, int height = 480);
void Shutdown();

// Stepped clock: the counter runs at `frequency` ticks a second, advances by `ticksPerRead` on
// every read (so a spin loop ends) and by the slept time on every sleep, which returns at once.
void UseSteppedClock(int64_t frequency, int64_t ticksPerRead);
void UseRealClock();
void AdvanceClock(int64_t ticks);
int64_t SteppedNow();
// Every sleep asked for while the clock is stepped, in milliseconds.
const std::vector<uint32_t>& Sleeps();
void ClearSleeps();

// The frame as composed so far (queued quads are composed onto the copy first), one 0xAARRGGBB
// word a pixel: the compositor's own buffer, the same bytes on every machine.
bool ReadBackFrame(std::vector<uint32_t>& argb, int& width, int& height);
bool SaveFramePng(const char* path);
bool SavePng(const char* path, const std::vector<uint32_t>& argb, int width, int height);

// The quads the batches took, when recording is on.
struct QuadRecord {
    const CSprite2D* batch = nullptr;
    std::string texture;  // texture name, empty for none
    RectF src, dst;
    float z = 0;
    uint32_t argb = 0;
    bool rotated = false;
    int angle = 0;
    float offX = 0, offY = 0;
    int blendMode = 1;  // at DrawBatch time (drawn records only)
};
void RecordQuads(bool on);
const std::vector<QuadRecord>& QueuedQuads();  // every quad DrawRect/DrawRectRotated accepted
const std::vector<QuadRecord>& DrawnQuads();   // every quad DrawBatch sent to the screen
void ClearQuadRecords();

// Benchmark reference: n quads of 40 by 40 (the same the batch benchmark queues) through one
// raw geometry call of SDL's software renderer, with none of the batches' work.
void RawGeometryFrame(CTexture* texture, int n);

// Benchmarks: the composing work of one frame recorded, from the first colour clear after
// CaptureNextFrame to the next Present (the clear colour and every quad in the order it was
// composed), then replayed by our compositor or by SDL's software renderer drawing the same quads.
void CaptureNextFrame();
int CapturedQuads();
void ComposeCaptured();
bool RenderCapturedWithSdl();
// The pictures the last two replays made (either pointer may be null).
bool CapturedPictures(std::vector<uint32_t>* ours, std::vector<uint32_t>* sdl);
// While on, the processor time this thread spends composing the game's own picture (the frames'
// quads and clears, not the replays) is added up; turning it on or off starts again from zero.
void TimeComposing(bool on);
double ComposingSeconds();

// SDL's report that the renderer lost its targets (false) or its device (true), put in the event
// queue as the renderer would; the next Present makes its texture (and renderer) again.
void PushRenderResetEvent(bool device);
// How many times the device made the texture the picture is shown through.
int PresentTexturesCreated();
// The window's picture as last presented (its own size, black bars included).
bool ReadPresentedFrame(std::vector<uint32_t>& argb, int& width, int& height);

// Scripted devices: forwarded to the input service.
void ScriptKey(int dikCode, bool down);
void ScriptPad(int pad, const PadState* state);

// Window-manager and keyboard events put into the event queue, as the system would deliver them.
void PushFocusEvent(bool gained);
// A key event by DirectInput code; with alt, as held together with Alt (Alt+Enter, Alt+F4).
void PushKeyEvent(int dikCode, bool down, bool alt);
// The main window's position and size, and the display's size; false without a window.
bool WindowGeometry(int* x, int* y, int* width, int* height, int* displayWidth, int* displayHeight);
// The window made width by height, as a user's dragging would; false when it did not take.
bool ResizeWindow(int width, int height);

}  // namespace KitTest
