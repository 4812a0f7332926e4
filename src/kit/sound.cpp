#include "kit/sound.h"

// Placeholder: a silent service until the mixer lands.
void LunaSound::SetSlotCount(int) {}
bool LunaSound::Start() { return true; }
void LunaSound::Stop() {}
uint32_t LunaSound::CreateFromFile(const char*, int, int, int, int) { return kNone; }
void LunaSound::Release(uint32_t) {}
void LunaSound::Play(uint32_t, int) {}
void LunaSound::PlayLooped(uint32_t, int, int, int) {}
void LunaSound::Stop(uint32_t, int) {}
void LunaSound::SetVolume(uint32_t, float, int) {}
