// The picture of one recorded frame (the busiest stand-in map, the effect pool full) composed by
// our compositor and drawn by SDL's software renderer from the same quads, side by side in one
// run; then that map's whole frame (logic, queueing, composing, upload and present) against the
// 16.67 ms a frame has at 60 frames per second; then the same for the shooting stage's busiest
// moment (the last round's bomb rings, the bullet pool full, the effect pool full). One core, no GPU (the offscreen driver); times
// are this thread's processor time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <vector>

#include "bench_game.h"
#include "kit/platform.h"
#include "stage/enemy_bullet_base.h"
#include "story/shooter_boss.h"

namespace {

// Time this thread has run, in seconds: what one core spends, whoever else shares the machine.
double CpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Bombs of the sky's boss on the map.
int bombsOnMap() {
    int n = 0;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->removed == 0 && o->halfHeight == 20.0f;
    return n;
}

// The busiest moment of the shooting stage, kept up frame after frame: the last round's 64-bomb
// rings in the air (a new ring whenever fewer than 64 bombs fly), every bullet of the pool on
// screen drifting and turning, the effect pool full. The player waits above the screen's
// top-left corner, out of the bullets' way, so the round runs on.
void keepShooterPeak(Boss04STG* boss, int frameNo) {
    cGameScene::gameOver = 0;
    cKobbel::life = cKobbel::maxLife;
    cKobbel::invincible = 0;
    cKobbel::setPosition(-300.0f, -300.0f);
    boss->phase = Boss04STG::kLastRound;
    boss->hitPoints = 100.0f;
    boss->timer = bombsOnMap() < 64 ? 809 : 500;
    for (int i = 0; i < 699; ++i) {
        const float x = static_cast<float>((i * 37 + frameNo * 3) % 640);
        const float y = static_cast<float>((i * 53 + frameNo * 2) % 480);
        spawnEnemyBullet(x, y, (i * 2731) & 0xFFFF, 30, 1.0f, 0.0f);
    }
    bench_game::fillEffects(frameNo);
}

struct WholeFrames {
    double mean = 0, worst = 0, quietest = 0, composingShare = 0;
};

// n whole frames, `before` run ahead of each.
template <class F>
WholeFrames timeFrames(int n, F before) {
    std::vector<double> ms;
    ms.reserve(n);
    KitTest::TimeComposing(true);
    for (int i = 0; i < n; ++i) {
        const double t0 = CpuNow();
        before(i);
        bench_game::frame();
        ms.push_back((CpuNow() - t0) * 1000);
    }
    WholeFrames w;
    const double composingMs = KitTest::ComposingSeconds() * 1000 / n;
    KitTest::TimeComposing(false);
    for (double v : ms) {
        w.mean += v;
        w.worst = std::max(w.worst, v);
    }
    w.mean /= n;
    w.composingShare = composingMs / w.mean;
    // Other work on the machine (a shared host's other guests) slows whole stretches of frames:
    // the stretch of 60 that ran quietest tells the frame's own cost.
    w.quietest = 1e9;
    for (int first = 0; first + 60 <= n; first += 60) {
        double sum = 0;
        for (int i = first; i < first + 60; ++i) sum += ms[i];
        w.quietest = std::min(w.quietest, sum / 60);
    }
    return w;
}

}  // namespace

int main() {
    if (!bench_game::start("bench_compositor")) {
        std::fprintf(stderr, "bench_compositor: the stand-in game did not start\n");
        return 1;
    }
    int world = 0, map = 0;
    bench_game::enterBusiestMap(&world, &map);
    bench_game::fillEffects(1);
    KitTest::CaptureNextFrame();
    KitTest::RecordQuads(true);
    KitTest::ClearQuadRecords();
    bench_game::frame();
    KitTest::RecordQuads(false);
    const int quads = KitTest::CapturedQuads();
    // BENCH_ANALYSE=1: the frame's quads by kind (unscaled or not, blend mode, plain, rotated or
    // untextured) and the pixels they cover.
    if (std::getenv("BENCH_ANALYSE")) {
        double area[2][2][3] = {};
        int count[2][2][3] = {};
        for (const auto& q : KitTest::DrawnQuads()) {
            if ((q.argb >> 24) == 0) continue;
            const bool scaled = q.rotated || q.dst.w != q.src.w || q.dst.h != q.src.h;
            const int kind = q.texture.empty() ? 2 : (q.rotated ? 1 : 0);
            area[scaled][q.blendMode - 1][kind] += std::min(640.f, std::abs(q.dst.w)) * std::min(480.f, std::abs(q.dst.h));
            count[scaled][q.blendMode - 1][kind]++;
        }
        for (int s = 0; s < 2; ++s)
            for (int b = 0; b < 2; ++b)
                for (int k = 0; k < 3; ++k)
                    if (count[s][b][k])
                        std::printf("scaled %d blend %d kind %d: %d quads, %.0f pixels\n", s, b + 1, k, count[s][b][k],
                                    area[s][b][k]);
    }

    // Interleaved rounds, so both see the same machine.
    double ours = 0, sdl = 0;
    int oursRuns = 0, sdlRuns = 0;
    for (int round = 0; round < 10; ++round) {
        const double t0 = CpuNow();
        for (int i = 0; i < 20; ++i) KitTest::ComposeCaptured();
        const double t1 = CpuNow();
        for (int i = 0; i < 2; ++i) KitTest::RenderCapturedWithSdl();
        const double t2 = CpuNow();
        ours += t1 - t0;
        sdl += t2 - t1;
        oursRuns += 20;
        sdlRuns += 2;
    }
    const double oursMs = ours / oursRuns * 1000, sdlMs = sdl / sdlRuns * 1000;
    std::vector<uint32_t> a, b;
    int differ = 0;
    if (KitTest::CapturedPictures(&a, &b) && a.size() == b.size())
        for (size_t i = 0; i < a.size(); ++i) differ += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    // BENCH_SAVE=folder: both pictures as PNG files.
    if (const char* dir = std::getenv("BENCH_SAVE")) {
        KitTest::SavePng((std::string(dir) + "/ours.png").c_str(), a, 640, 480);
        KitTest::SavePng((std::string(dir) + "/sdl.png").c_str(), b, 640, 480);
    }
    std::printf("recorded frame: map %d_%d, %d quads composed\n", world, map, quads);
    std::printf("  our compositor        %8.3f ms\n", oursMs);
    std::printf("  SDL software renderer %8.3f ms\n", sdlMs);
    std::printf("  ratio SDL / ours      %8.1f   (pixels that differ: %.1f %%)\n", sdlMs / oursMs,
                100.0 * differ / (a.empty() ? 1 : a.size()));

    // The whole frame of that map, the pool refilled every frame.
    const int n = 1200;  // twenty seconds of play, so that a quiet second is likely among them
    const double frameMs = 1000.0 / 60.0;
    const WholeFrames busiest = timeFrames(n, [](int i) { bench_game::fillEffects(i); });
    std::printf("whole frame (refill 500 effects, logic, queue, compose, upload, present), %d frames:\n", n);
    std::printf("  mean %.3f ms = %.3f of a frame at 60; worst %.3f ms = %.3f; composing %.3f of the mean\n",
                busiest.mean, busiest.mean / frameMs, busiest.worst, busiest.worst / frameMs, busiest.composingShare);
    std::printf("  quietest 60 frames: mean %.3f ms = %.3f of a frame at 60\n", busiest.quietest,
                busiest.quietest / frameMs);

    // The shooting stage at its busiest, recorded and timed the same way.
    bench_game::enterMap(4, 19);
    auto* boss = dynamic_cast<Boss04STG*>(currentBoss);
    if (cGameScene::shooterMode != 1 || !boss) {
        std::fprintf(stderr, "bench_compositor: the shooting stage did not start\n");
        bench_game::stop();
        return 1;
    }
    for (int i = 0; i < 30; ++i) {
        keepShooterPeak(boss, i);
        bench_game::frame();
    }
    keepShooterPeak(boss, 30);
    KitTest::CaptureNextFrame();
    bench_game::frame();
    const int stageQuads = KitTest::CapturedQuads();
    double composeStage = 0;
    const double c0 = CpuNow();
    for (int i = 0; i < 100; ++i) KitTest::ComposeCaptured();
    composeStage = (CpuNow() - c0) / 100 * 1000;
    std::printf("recorded frame: the shooting stage 4_19, 64-bomb rings, %d bombs, the bullet pool full, %d quads "
                "composed\n", bombsOnMap(), stageQuads);
    std::printf("  our compositor        %8.3f ms\n", composeStage);
    const WholeFrames sky = timeFrames(n, [boss](int i) { keepShooterPeak(boss, 31 + i); });
    std::printf("whole frame of the shooting stage (refill 699 bullets and 500 effects, bomb rings), %d frames:\n", n);
    std::printf("  mean %.3f ms = %.3f of a frame at 60; worst %.3f ms = %.3f; composing %.3f of the mean\n", sky.mean,
                sky.mean / frameMs, sky.worst, sky.worst / frameMs, sky.composingShare);
    std::printf("  quietest 60 frames: mean %.3f ms = %.3f of a frame at 60; %.2f of the busiest map's\n",
                sky.quietest, sky.quietest / frameMs, sky.quietest / busiest.quietest);
    bench_game::stop();
    return 0;
}
