// Loads arbitrary bytes as the global save file; options must stay in range.
#include <cstddef>
#include <cstdint>

#include "save_folder.h"
#include "stage/save_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    save_fuzz::makeFolder("mosscart_fuzz_global_");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    save_fuzz::runInFolder("./save/globalsave.dat", data, size, [] {
        cSaveData::loadGlobal();
        if (cSaveData::bgmVolume < 0 || cSaveData::bgmVolume > 100) __builtin_trap();
        if (cSaveData::seVolume < 0 || cSaveData::seVolume > 100) __builtin_trap();
        if (cSaveData::textureFilter > 1) __builtin_trap();
    });
    return 0;
}
