// One frame of N quads through our batches (queued, composed and presented) beside the same quads
// through one raw geometry call of SDL's software renderer, in one run; the ratio raw time / our
// time is the figure to quote (above 1: our whole path is faster than SDL drawing the quads alone).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/platform.h"

namespace {
CTexture* sheet = nullptr;

void Setup() {
    KitTest::InitHeadless();
    std::vector<uint32_t> px(256 * 256);
    for (int i = 0; i < 256 * 256; ++i) px[i] = ((i / 256 / 40 + i % 256 / 40) & 1) ? 0xFFFFFFFF : 0x80FF8040;
    KitImageIo::WritePng("bench_batches_sheet.png", px.data(), 256, 256);
    sheet = CTexture::CreateFromFile("bench_batches_sheet.png", 14, 0);
}

void OurFrame(CSprite2D* batch, int n) {
        Luna3D::Clear(3, 0xFF5A5A78, 1.0f, 0);
        Luna3D::BeginScene();
        CSprite2D::ClearBatch(batch);
        for (int i = 0; i < n; ++i)
            CSprite2D::DrawRect(batch, RectF{static_cast<float>((i * 37) % 600), static_cast<float>((i * 53) % 440), 40, 40},
                                32767.0f, RectF{static_cast<float>((i % 6) * 40), 0, 40, 40}, 0xFFFFFFFF);
        CSprite2D::UploadBatch(batch);
        CSprite2D::DrawBatch(batch);
        Luna3D::EndScene();
        Luna3D::Present();
}

void RawFrame(int n) {
    Luna3D::Clear(3, 0xFF5A5A78, 1.0f, 0);
    KitTest::RawGeometryFrame(sheet, n);
    Luna3D::Present();
}

void OurBatches(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CSprite2D* batch = CSprite2D::Create(n * 6, 1, false);
    CSprite2D::SetTexture(batch, 0, sheet);
    for (auto _ : state) OurFrame(batch, n);
    CSprite2D::Release(batch);
}

// Seconds per frame of each, interleaved so both see the same machine load.
void PrintRatio(int n) {
    CSprite2D* batch = CSprite2D::Create(n * 6, 1, false);
    CSprite2D::SetTexture(batch, 0, sheet);
    const double f = static_cast<double>(KitClock::Frequency());
    double ours = 0, raw = 0;
    for (int round = 0; round < 20; ++round) {
        int64_t t0 = KitClock::Counter();
        for (int i = 0; i < 10; ++i) OurFrame(batch, n);
        int64_t t1 = KitClock::Counter();
        for (int i = 0; i < 10; ++i) RawFrame(n);
        int64_t t2 = KitClock::Counter();
        ours += (t1 - t0) / f;
        raw += (t2 - t1) / f;
    }
    std::printf("%d quads: batches %.3f ms/frame, raw geometry %.3f ms/frame, ratio raw/batches %.3f\n", n,
                ours / 200 * 1000, raw / 200 * 1000, raw / ours);
    CSprite2D::Release(batch);
}

void RawGeometry(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) RawFrame(n);
}
}  // namespace

BENCHMARK(OurBatches)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawGeometry)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio(500);
    PrintRatio(2000);
    CTexture::Release(sheet);
    KitTest::Shutdown();
    std::remove("bench_batches_sheet.png");
    return 0;
}
