#pragma once
// Keyboard and joystick of the platform layer, polled once per frame.
#include <cstdint>

struct PadState {
    int x = 0, y = 0;          // -65535..65535, within +-3275 reads 0
    int pov[4] = {-1, -1, -1, -1};  // degrees, -1 centred
    uint8_t buttons[48] = {};  // 1 = down
};

namespace LunaInput {
constexpr int kMaxPads = 16;
constexpr int kPadButtons = 48;

bool Start();
void Stop();
void PollKeyboard();   // takes this frame's snapshot
void PollPads();
// DirectInput keyboard scan code.
bool IsKeyDown(int code);
bool NextKeyPress(int* code);
bool GetPadState(int pad, PadState* out);

// Scripted input for tests and tools: applied at the next poll, on top of the devices.
void ScriptKey(int dikCode, bool down);   // a press also queues it for NextKeyPress
void ScriptPad(int pad, const PadState* state);  // nullptr unplugs the scripted pad
void ClearScripted();

// The scan-code table: SDL scancode number for a DirectInput code and back, 0 when unmapped.
int SdlScancodeFromDik(int dikCode);
int DikFromSdlScancode(int sdlScancode);

// Test hooks that go through the real event and joystick paths.
void InjectKeyEvent(int sdlScancode, bool down, bool repeat);  // as the event pump would hand it over
void PumpEvents();                                             // drains SDL's queue into the service
// A virtual joystick (2 axes, 48 buttons, 4 hats); returns an id or -1.
int AttachVirtualPad();
void DetachVirtualPad(int id);
void SetVirtualPadAxis(int id, int axis, int value);  // raw -32768..32767
void SetVirtualPadButton(int id, int button, bool down);
void SetVirtualPadHat(int id, int hat, int dirBits);  // 1 up, 2 right, 4 down, 8 left
}  // namespace LunaInput
