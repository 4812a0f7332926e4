// Loads arbitrary bytes as the global save file; options must stay in range.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "stage/save_data.h"

namespace {
// The reader looks in "./save/": each input is run from a folder of our own, and the fuzzer's own
// relative paths (corpus, artifacts) are left to the folder it was started in.
int fuzzFolder = -1;
int startFolder = -1;
std::string folderName;

void removeFuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folderName, ec);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mosscart_fuzz_global_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directory(std::filesystem::path(pattern) / "save");
    fuzzFolder = open(pattern.c_str(), O_RDONLY | O_DIRECTORY);
    startFolder = open(".", O_RDONLY | O_DIRECTORY);
    if (fuzzFolder < 0 || startFolder < 0) std::abort();
    folderName = pattern;
    std::atexit(removeFuzzFolder);
    return 0;
}

static void runOne(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen("./save/globalsave.dat", "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    cSaveData::loadGlobal();
    if (cSaveData::bgmVolume < 0 || cSaveData::bgmVolume > 100) __builtin_trap();
    if (cSaveData::seVolume < 0 || cSaveData::seVolume > 100) __builtin_trap();
    if (cSaveData::textureFilter > 1) __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fchdir(fuzzFolder) != 0) std::abort();
    runOne(data, size);
    if (fchdir(startFolder) != 0) std::abort();
    return 0;
}

