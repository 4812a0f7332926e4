// 500 effects of mixed kinds advancing and drawing for one frame, as the draw pass runs them, on
// the stand-in set's sheets: queued, then composed into the picture and presented. Each effect that
// ends is spawned again in the same frame, so every frame has the full pool at work. The reference
// is one plain quad per effect queued straight into the same batches and shown the same way,
// measured in the same run.
#include <benchmark/benchmark.h>

#include "bench_game.h"

#include "frame/resources.h"
#include "kit/graphics.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/effects.h"
#include "stage/object_manager.h"
#include "stage/pools.h"

namespace {

// Kinds that draw, with the second parameter each needs.
struct KindUse {
    int kind, b;
};
constexpr KindUse kMix[] = {{1, 0},  {2, 0},  {4, 2},  {6, 0},  {7, 0},   {8, 60},  {9, 100}, {10, 120},
                            {11, 0}, {13, 1}, {14, 0}, {15, 0}, {16, 0},  {17, 0},  {18, 0},  {19, 0},
                            {20, 0}, {21, 0}, {22, 40}, {23, 40}, {24, 0}, {25, 0}, {26, 0}, {44, 0}};
constexpr int kMixCount = static_cast<int>(sizeof(kMix) / sizeof(kMix[0]));

void setUp() {
    static bool started = false;
    if (!started) started = bench_game::start("bench_effects");
    for (int s : {4, 6, 13, 14}) {
        CTexture* sheet = CSprite2D::GetTexture(spriteSlotTable[s].sprite, 0);
        CSprite2D::Release(spriteSlotTable[s].sprite);
        spriteSlotTable[s].sprite = CSprite2D::Create(6 * 1000, 1, false);
        CSprite2D::SetTexture(spriteSlotTable[s].sprite, 0, sheet);
    }
    fillEffectPool();
    cCameraState::x = 0.0f;
    cCameraState::y = 0.0f;
}

void spawnMixed(int i) {
    const KindUse& k = kMix[i % kMixCount];
    spawnEffect(static_cast<float>((i * 37) % 640), static_cast<float>((i * 53) % 480), k.kind, (i * 2731) & 0xFFFF,
                k.b);
}

void clearBatches() {
    for (int s : {4, 6, 13, 14}) CSprite2D::ClearBatch(spriteSlotTable[s].sprite);
}

// The frame's picture: the batches composed over a cleared screen, then shown.
void showBatches() {
    Luna3D::Clear(3, 0xFF5A5A78, 1.0f, 0);
    Luna3D::BeginScene();
    for (int s : {4, 6, 13, 14}) {
        CSprite2D::UploadBatch(spriteSlotTable[s].sprite);
        CSprite2D::DrawBatch(spriteSlotTable[s].sprite);
    }
    Luna3D::EndScene();
    Luna3D::Present();
}

void BM_EffectsFrame(benchmark::State& state) {
    setUp();
    for (cEffectObjectBase* fx : cObjectManager::effects) fx->kind = 0;
    cObjectManager::effectCursor = 0;
    for (int i = 0; i < 499; ++i) spawnMixed(i);
    int next = 499;
    for (auto _ : state) {
        clearBatches();
        auto& pool = cObjectManager::effects;
        for (size_t i = 0; i < pool.size(); ++i) {
            cEffectObjectBase* fx = pool[i];
            if (fx->kind > 0) fx->updateAndDraw();
            if (fx->kind == 0 && i > 0 && i < 500) spawnMixed(next++);
        }
        showBatches();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 499);
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainQuadsReference(benchmark::State& state) {
    setUp();
    uint32_t alpha = 0;
    for (auto _ : state) {
        clearBatches();
        for (int i = 0; i < 499; ++i) {
            const float x = static_cast<float>((i * 37) % 640);
            const float y = static_cast<float>((i * 53) % 480);
            drawSprite(14, RectF{500, 128, 24, 24}, RectF{x - 12, y - 12, 24, 24}, 32767.0f,
                       ((alpha++ & 0xFF) << 24) | 0xFFFFFFu);
        }
        showBatches();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 499);
}
BENCHMARK(BM_PlainQuadsReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_game::stop();
    return 0;
}
