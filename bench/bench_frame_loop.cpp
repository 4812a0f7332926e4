// The headless main loop paced at 60 frames per second for 10 seconds of real time: the mean and
// spread of the frame interval, measured on the real counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "frame/app_frame.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/platform.h"

static void FrameLoop60(benchmark::State& state) {
    KitTest::InitHeadless();
    AppFrame::SetTargetFps(60);
    AppFrame::ResetFrameClock();
    const double freq = static_cast<double>(KitClock::Frequency());
    for (auto _ : state) {
        std::vector<double> ms;
        ms.reserve(600);
        AppFrame::PaceFrame();
        int64_t last = KitClock::Counter();
        for (int i = 0; i < 600; ++i) {
            AppFrame::PaceFrame();
            const int64_t now = KitClock::Counter();
            Luna3D::Clear(3, 0xFF5A5A78, 1.0f, 0);
            Luna3D::Present();
            ms.push_back((now - last) * 1000.0 / freq);
            last = now;
        }
        double mean = 0;
        for (double v : ms) mean += v;
        mean /= ms.size();
        double var = 0;
        for (double v : ms) var += (v - mean) * (v - mean);
        const double sd = std::sqrt(var / ms.size());
        state.counters["mean_ms"] = mean;
        state.counters["spread_ms"] = sd;
        state.counters["mean_vs_16.667"] = mean / (1000.0 / 60.0);
        std::printf("frame interval: mean %.4f ms (%.3f%% off 16.667), spread %.4f ms\n", mean,
                    (mean / (1000.0 / 60.0) - 1.0) * 100.0, sd);
    }
    KitTest::Shutdown();
}
BENCHMARK(FrameLoop60)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
