// Sound loading through the stream adapter on arbitrary bytes: the input is a loose file that the
// sound service opens through the pack file system and hands to the mixer as an SDL stream, once
// as an effect (decoded whole, then played) and once as music (streamed), then released.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/pack_fs.h"
#include "kit/sound.h"
#include "save_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    save_fuzz::makeFolder("mosscart_fuzz_sound_");
    PackFileSystem::Initialize();
    LunaSound::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    save_fuzz::runInFolder("sound.bin", data, size, [] {
        const uint32_t effect = LunaSound::CreateFromFile("sound.bin", 0, 0, 1, 0);
        LunaSound::Play(effect, 0);
        LunaSound::Release(effect);
        const uint32_t music = LunaSound::CreateFromFile("sound.bin", 0, 0, 0, 0);
        LunaSound::Release(music);
        if (LunaSound::UsedSlotCount() != 0) __builtin_trap();
    });
    return 0;
}
