#pragma once
// Sound service of the platform layer. A handle is a slot number; 0xFFFFFFFF is none.
#include <cstdint>

namespace LunaSound {
constexpr uint32_t kNone = 0xFFFFFFFFu;
void SetSlotCount(int count);
bool Start();   // opens the audio device; without one the service runs silently
void Stop();    // stops and frees every slot
// Music (wavFlag 0) is streamed from the file; anything else is an effect decoded whole.
// Either is recognised by its content, not by its name.
uint32_t CreateFromFile(const char* name, int ayameFlag, int useAyame, int wavFlag, int layers);
void AddRef(uint32_t handle);   // one reference more
void Release(uint32_t handle);  // one reference less; at zero stops and frees
void Play(uint32_t handle, int flags);
void PlayLooped(uint32_t handle, int loops, int a, int b);  // loops < 0: endlessly
void Stop(uint32_t handle, int flags);
void SetVolume(uint32_t handle, float volume, int flags);  // 0 to 100, 0 silent

// State for tests and diagnostics.
bool HasDevice();                     // an audio device is open (else everything is silent)
bool IsPlaying(uint32_t handle);
int GetRefCount(uint32_t handle);     // 0 for none and free slots
int UsedSlotCount();
bool IsMusic(uint32_t handle);
float GetVolume(uint32_t handle);     // as last set, 0 to 100 (100 until set); 0 for none
uint64_t StreamedBytes(uint32_t handle);  // bytes a music stream has read from its file so far
}  // namespace LunaSound
