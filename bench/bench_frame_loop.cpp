// The headless main loop of the real game paced at 60 frames per second for 10 seconds of real
// time, on the stand-in set's first map of a new game: every frame runs the game, composes the
// picture and presents it. The mean and spread of the frame interval, measured on the real
// counter, and the share of the frame the work before the wait takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_game.h"
#include "frame/app_frame.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/platform.h"

static void FrameLoop60(benchmark::State& state) {
    if (!bench_game::start("bench_frame_loop")) {
        state.SkipWithError("the stand-in game did not start");
        return;
    }
    AppFrame::SetTargetFps(60);
    AppFrame::ResetFrameClock();
    const double freq = static_cast<double>(KitClock::Frequency());
    for (auto _ : state) {
        std::vector<double> ms, work;
        ms.reserve(600);
        work.reserve(600);
        AppFrame::PaceFrame();
        int64_t last = KitClock::Counter();
        for (int i = 0; i < 600; ++i) {
            AppFrame::PaceFrame();
            const int64_t now = KitClock::Counter();
            bench_game::frame();
            work.push_back((KitClock::Counter() - now) * 1000.0 / freq);
            ms.push_back((now - last) * 1000.0 / freq);
            last = now;
        }
        double mean = 0, meanWork = 0;
        for (double v : ms) mean += v;
        for (double v : work) meanWork += v;
        mean /= ms.size();
        meanWork /= work.size();
        double var = 0;
        for (double v : ms) var += (v - mean) * (v - mean);
        const double sd = std::sqrt(var / ms.size());
        state.counters["mean_ms"] = mean;
        state.counters["spread_ms"] = sd;
        state.counters["mean_vs_16.667"] = mean / (1000.0 / 60.0);
        state.counters["work_vs_16.667"] = meanWork / (1000.0 / 60.0);
        std::printf("frame interval: mean %.4f ms (%.3f%% off 16.667), spread %.4f ms; work per frame %.3f of it\n",
                    mean, (mean / (1000.0 / 60.0) - 1.0) * 100.0, sd, meanWork / (1000.0 / 60.0));
    }
    bench_game::stop();
}
BENCHMARK(FrameLoop60)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
