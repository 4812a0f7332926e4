// Loads arbitrary bytes as a save slot file and as the slot headers; the record must stay usable.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "save_folder.h"
#include "stage/map_table.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    save_fuzz::makeFolder("mosscart_fuzz_slot_");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    save_fuzz::runInFolder("./save/save00.dat", data, size, [] {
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
    });
    return 0;
}
