#pragma once
// For the benchmarks that run stage objects on a made-up 100 by 30 tile map: the room, one
// in-game frame of stage work and drawing, and a reporter that keeps each benchmark's time for
// the ratios printed at the end. Header only: each bench/*.cpp is its own program.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "frame/resources.h"
#include "kit/graphics.h"
#include "stage/factories.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"

namespace bench_stage {

constexpr int kColumns = 100;
constexpr int kRows = 30;
constexpr int kDrawnSlots[] = {4, 5, 16};

inline float cellCentre(int i) { return 40.0f * static_cast<float>(i) - 20.0f; }

// A fresh map of kColumns by kRows tiles, no objects: a floor along the bottom row and a wall
// up each side.
inline void buildRoom() {
    cObjectManager::deleteAllAtExit();
    delete currentMap;
    currentMap = new cMapBase();
    currentMap->width = 40.0f * kColumns;
    currentMap->height = 40.0f * kRows;
    for (int c = 0; c < kColumns; ++c) createMapHitObject(1, cellCentre(c), cellCentre(kRows - 1));
    for (int r = 0; r < kRows - 1; ++r) {
        createMapHitObject(1, cellCentre(0), cellCentre(r));
        createMapHitObject(1, cellCentre(kColumns - 1), cellCentre(r));
    }
}

// One in-game frame: the cull pass, the draw pass queueing the quads and the batches sent, then
// the player's control step, the update pass, the player's collisions, the interaction pass and
// the commit. With `compose`, the frame is cleared, composed into the picture and presented.
inline void stageFrame(bool compose) {
    if (compose) {
        Luna3D::Clear(3, 0xFF5A5A78, 1.0f, 0);
        Luna3D::BeginScene();
    }
    cullObjects();
    for (int s : kDrawnSlots) CSprite2D::ClearBatch(spriteSlotTable[s].sprite);
    drawObjects();
    for (int s : kDrawnSlots) {
        CSprite2D::UploadBatch(spriteSlotTable[s].sprite);
        CSprite2D::DrawBatch(spriteSlotTable[s].sprite);
    }
    if (compose) {
        Luna3D::EndScene();
        Luna3D::Present();
    }
    cKobbel::updateControl();
    updateObjects();
    cKobbel::collide();
    interactObjects();
    cKobbel::commitPosition();
}

// Keeps each benchmark's processor time per iteration, in nanoseconds (the machine may be shared).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedCPUTime() * (r.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace bench_stage
