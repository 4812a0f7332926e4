// Loads arbitrary bytes as a save slot file and as the slot headers; the record must stay usable.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "stage/map_table.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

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
    std::string pattern = (std::filesystem::temp_directory_path() / "mosscart_fuzz_slot_XXXXXX").string();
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
    std::FILE* f = std::fopen("./save/save00.dat", "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    cSaveData::slot = 0;
    // Same world as the summary: the load does not reach for the world's sheets.
    cSaveData::slotWorld[cSaveData::slotSummaryIndex(0)] = cStageState::world;
    cSaveData::loadSlot();

    const int tool = cKobbel::currentTool;
    if (!isKnownMap(cStageState::world, cStageState::map)) __builtin_trap();
    if (!((tool >= 0 && tool <= 12) || tool == 20)) __builtin_trap();
    if (cKobbel::maxLife < 1 || cKobbel::maxLife > 13) __builtin_trap();
    if (!(cKobbel::maxEnergy >= 0.0f && cKobbel::maxEnergy <= 518.0f)) __builtin_trap();
    if (!std::isfinite(cStageState::startX) || !std::isfinite(cStageState::startY)) __builtin_trap();
    for (uint8_t v : cSaveData::toolOwned) if (v > 1) __builtin_trap();
    for (uint8_t v : cSaveData::ufoTaken) if (v > 1) __builtin_trap();

    cSaveData::readSlotHeaders();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fchdir(fuzzFolder) != 0) std::abort();
    runOne(data, size);
    if (fchdir(startFolder) != 0) std::abort();
    return 0;
}

