// 300 walkers of the ten walking kinds on a 100 by 30 tile map with the player: one in-game frame
// of stage work (the player's control step, the update pass, the player's collisions, the
// interaction pass, the commit, the cull pass) and the drawing (the draw pass queues the quads,
// the batches are sent to the headless renderer). Printed as the share of the 16.67 ms frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_stage.h"

#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/pools.h"

namespace {

using bench_stage::cellCentre;
using bench_stage::kColumns;
using bench_stage::kDrawnSlots;
using bench_stage::kRows;

constexpr int kWalkerCodes[] = {1, 2, 3, 5, 9, 80, 52, 54, 55, 62};

void buildStage() {
    // Floor, side walls, two rows of one-way ledges and a low wall every ten columns.
    bench_stage::buildRoom();
    for (int c = 5; c < kColumns - 5; ++c) {
        if (c % 10 < 6) createMapHitObject(6, cellCentre(c), cellCentre(20));
        if (c % 10 > 3) createMapHitObject(6, cellCentre(c), cellCentre(12));
        if (c % 10 == 0) createMapHitObject(2, cellCentre(c), cellCentre(kRows - 2));
    }
    for (int i = 0; i < 300; ++i) {
        const int code = kWalkerCodes[i % 10];
        const float x = 80.0f + static_cast<float>((i * 131) % (40 * kColumns - 160));
        const float y = i % 3 == 0 ? 700.0f : (i % 3 == 1 ? 300.0f : 1050.0f);
        createEnemy(code, x, y, 0, (i % 2) ? 1.0f : -1.0f, code == 5 ? 120 : 0);
    }
    fillEffectPool();
    fillPlayerBulletPool();
    cKobbel::setPosition(2000.0f, 1050.0f);
    cCameraState::x = 1680.0f;
    cCameraState::y = 720.0f;
}

void stageFrame() { bench_stage::stageFrame(false); }

void BM_WalkersFrame(benchmark::State& state) {
    KitTest::InitHeadless();
    initResourceTables();
    for (int s : kDrawnSlots) spriteSlotTable[s].sprite = CSprite2D::Create(6 * 400, 1, false);
    buildStage();
    // Let the walkers settle on their floors first.
    for (int f = 0; f < 120; ++f) stageFrame();
    for (auto _ : state) {
        stageFrame();
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(cObjectManager::stageObjects.size());
    cObjectManager::deleteAllAtExit();
    delete currentMap;
    currentMap = nullptr;
    for (int s : kDrawnSlots) {
        CSprite2D::Release(spriteSlotTable[s].sprite);
        spriteSlotTable[s].sprite = nullptr;
    }
    KitTest::Shutdown();
}
BENCHMARK(BM_WalkersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_stage::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto t = reporter.times.find("BM_WalkersFrame");
    if (t != reporter.times.end())
        std::printf("300 walkers, one frame / the 16.67 ms frame: %.4f\n", t->second / (1e9 / 60.0));
    benchmark::Shutdown();
    return 0;
}
