#include "kit/input.h"

// Placeholder: no device until the input service lands.
bool LunaInput::Start() { return true; }
void LunaInput::Stop() {}
void LunaInput::PollKeyboard() {}
void LunaInput::PollPads() {}
bool LunaInput::IsKeyDown(int) { return false; }
bool LunaInput::NextKeyPress(int*) { return false; }
bool LunaInput::GetPadState(int, PadState* out) {
    if (out) *out = PadState{};
    return false;
}

#include "kit/input_sdl.h"
void LunaInput::HandleSdlEvent(const SDL_Event&) {}
