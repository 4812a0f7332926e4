#pragma once
// Everything the in-game scene draws, and each world's own sound effects, loaded when play
// enters a world and released when it leaves.
#include <cstdint>
#include <vector>

struct WorldSheet {
    int slot;
    const char* file;
    int vertexBudget;
};

struct WorldSound {
    int index;  // entry of seHandleTable
    const char* file;
};

// The sheets loadWorldSheets loads for a world, in load order (common ones included).
std::vector<WorldSheet> worldSheetsFor(int world);
// The sound effects that belong to a world (none outside 0..5).
std::vector<WorldSound> worldSoundsFor(int world);

// Loads the sheets and sounds of cStageState::world.
void loadWorldSheets();
// Releases every world sheet and the sound effects of `world`, the world being left (not the
// one being entered), and empties the stage. The sheets stay decoded, owned by no slot, until
// the next loadWorldSheets takes the ones its world shares and frees the others (or until
// CTexture::FreeKept, where no world follows).
void releaseWorldSheets(int world);
// Frees the sheets releaseWorldSheets left decoded, all but the ones every world loads: for a
// screen shown between two worlds, which then holds no more than any world does.
void freeKeptWorldOwnSheets();
