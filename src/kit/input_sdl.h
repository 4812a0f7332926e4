#pragma once
// Inside the platform layer only: the event pump hands every SDL event to the input service.
#include <SDL.h>

namespace LunaInput {
void HandleSdlEvent(const SDL_Event& event);
}
