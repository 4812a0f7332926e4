#pragma once
// Sound service of the platform layer. A handle is a slot number; 0xFFFFFFFF is none.
#include <cstdint>

namespace LunaSound {
constexpr uint32_t kNone = 0xFFFFFFFFu;
void SetSlotCount(int count);
bool Start();   // opens the audio device; without one the service runs silently
void Stop();    // stops and frees every slot
uint32_t CreateFromFile(const char* name, int ayameFlag, int useAyame, int wavFlag, int layers);
void Release(uint32_t handle);
void Play(uint32_t handle, int flags);
void PlayLooped(uint32_t handle, int loops, int a, int b);
void Stop(uint32_t handle, int flags);
void SetVolume(uint32_t handle, float volume, int flags);
}  // namespace LunaSound
