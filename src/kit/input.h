#pragma once
// Keyboard and joystick of the platform layer, polled once per frame.
#include <cstdint>

struct PadState {
    int x = 0, y = 0;          // -65535..65535, within +-3275 reads 0
    int pov[4] = {-1, -1, -1, -1};  // degrees, -1 centred
    uint8_t buttons[48] = {};  // 1 = down
};

namespace LunaInput {
bool Start();
void Stop();
void PollKeyboard();   // takes this frame's snapshot
void PollPads();
// DirectInput keyboard scan code.
bool IsKeyDown(int code);
bool NextKeyPress(int* code);
bool GetPadState(int pad, PadState* out);
// Test hooks: scripted key and pad states.
void ScriptKey(int dikCode, bool down);
void ScriptPad(int pad, const PadState* state);
}  // namespace LunaInput
