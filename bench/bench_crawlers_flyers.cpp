// 200 wall crawlers and 100 flyers (the circler, the patrol flyer and the fairy, made through
// createEnemy) on a 100 by 30 tile map with the player, on the stand-in set's sheets: one in-game
// frame of stage work (the player's control step, the update pass, the player's collisions, the
// interaction pass, the commit, the cull pass) and the drawing (the draw pass queues the quads,
// the batches are composed into the picture and presented). The crawlers run round 40 floating
// blocks, five to a block, and feel every tile and solid object each frame wherever they are.
// Printed as the share of the 16.67 ms frame, and against the same frame on the map without the
// objects, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_game.h"
#include "bench_stage.h"

#include "frame/resources.h"
#include "kit/graphics.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/pools.h"

namespace {

using bench_stage::cellCentre;
using bench_stage::kColumns;
using bench_stage::kDrawnSlots;
using bench_stage::kRows;

struct Flyer {
    int code;
    int32_t state;
    float vx;
    int32_t param;
};
constexpr Flyer kFlyers[] = {{4, 0, 2.0f, 512}, {8, 100, 1.5f, 0}, {86, 60, 1.2f, 0}};

void addObjects(const std::vector<std::pair<int, int>>& blocks) {
    // Five crawlers on each block's top, both hands, at speed 1 from whole pixels (the factory
    // moves them 5 px right and down).
    const float offsets[] = {-15.0f, -5.0f, 0.0f, 5.0f, 15.0f};
    int n = 0;
    for (const auto& b : blocks) {
        const float top = 40.0f * static_cast<float>(b.second) - 40.0f;
        for (float dx : offsets) {
            const bool left = (n++ % 2) == 0;
            createEnemy(left ? 75 : 76, cellCentre(b.first) + dx - 5.0f, top - 15.0f - 5.0f, left ? 4 : 6, 1.0f, 0);
        }
    }
    for (int i = 0; i < 100; ++i) {
        const Flyer& f = kFlyers[i % 3];
        const float x = 120.0f + static_cast<float>((i * 149) % (40 * kColumns - 240));
        const float y = 160.0f + static_cast<float>((i * 97) % (40 * kRows - 400));
        createEnemy(f.code, x, y, f.state, f.vx, f.param);
    }
}

void buildStage(bool withObjects) {
    // Floor, side walls, and forty floating blocks in four rows of ten.
    bench_stage::buildRoom();
    const int blockRows[] = {6, 12, 18, 24};
    std::vector<std::pair<int, int>> blocks;
    for (int r : blockRows)
        for (int c = 5; c < kColumns; c += 10) {
            createMapHitObject(1, cellCentre(c), cellCentre(r));
            blocks.emplace_back(c, r);
        }
    if (withObjects) addObjects(blocks);
    fillEffectPool();
    fillPlayerBulletPool();
    cKobbel::setPosition(2000.0f, 1090.0f);
    cCameraState::x = 1680.0f;
    cCameraState::y = 620.0f;
}

void stageFrame() { bench_stage::stageFrame(true); }

bool setUp(bool withObjects) {
    static bool started = false;
    if (!started) {
        started = bench_game::start("bench_crawlers_flyers");
        if (!started) return false;
        bench_game::enterMap(1, 5);  // world 1's sheets
        // Room in the batches for every object and tile the view may hold.
        for (int s : kDrawnSlots) {
            CTexture* sheet = CSprite2D::GetTexture(spriteSlotTable[s].sprite, 0);
            CSprite2D::Release(spriteSlotTable[s].sprite);
            spriteSlotTable[s].sprite = CSprite2D::Create(6 * 1000, 1, false);
            CSprite2D::SetTexture(spriteSlotTable[s].sprite, 0, sheet);
        }
    }
    buildStage(withObjects);
    return true;
}

// Times the frame on the map with or without the objects, once the flyers have settled into
// their paths; false when the game did not start.
bool timeFrames(benchmark::State& state, bool withObjects) {
    if (!setUp(withObjects)) {
        state.SkipWithError("the stand-in game did not start");
        return false;
    }
    for (int f = 0; f < 120; ++f) stageFrame();
    for (auto _ : state) {
        stageFrame();
        benchmark::ClobberMemory();
    }
    return true;
}

void BM_CrawlersFlyersFrame(benchmark::State& state) {
    if (!timeFrames(state, true)) return;
    state.counters["objects"] = static_cast<double>(cObjectManager::stageObjects.size());
    state.counters["tiles"] = static_cast<double>(cObjectManager::mapHitObjects.size());
    // The crawlers still hugging a block (none more than a pixel off it): all 200 when they run
    // their circuits as they should.
    int attached = 0;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
        if (o->halfWidth != 15.0f) continue;
        for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
            if (o->boxLeft <= t->right + 1 && o->boxRight >= t->left - 1 && o->boxTop <= t->bottom + 1 &&
                o->boxBottom >= t->top - 1) {
                ++attached;
                break;
            }
        }
    }
    state.counters["crawlers_attached"] = attached;
}
BENCHMARK(BM_CrawlersFlyersFrame)->Unit(benchmark::kMicrosecond);

// Reference: the same frame on the same map with the player and no stage objects.
void BM_EmptyMapFrame(benchmark::State& state) { timeFrames(state, false); }
BENCHMARK(BM_EmptyMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_stage::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto t = reporter.times.find("BM_CrawlersFlyersFrame");
    const auto e = reporter.times.find("BM_EmptyMapFrame");
    if (t != reporter.times.end())
        std::printf("200 crawlers and 100 flyers, one frame / the 16.67 ms frame: %.4f\n", t->second / (1e9 / 60.0));
    if (t != reporter.times.end() && e != reporter.times.end() && e->second > 0.0)
        std::printf("the same frame / the frame of the map without them: %.2f\n", t->second / e->second);
    benchmark::Shutdown();
    bench_game::stop();
    return 0;
}
