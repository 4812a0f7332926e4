#pragma once
// Inside the platform layer only: the SDL objects the kit's parts share.
#include <SDL.h>

namespace KitPlatform {
SDL_Window* SdlWindow();
}

namespace KitClockInternal {
// True while a test steps the clock.
bool Stepped();
}
