// The whole map change the player waits for, in the real game on the stand-in set, headless: the
// frame whose fade reaches its darkest (the lists emptied, the map class, its files and sheets
// loaded, the player and view placed) and draws the first picture of the new map; and a change of
// world as a continue from another world makes it (the world's sheets and sounds released and
// loaded, the map rebuilt) with its first frame. Each is timed with decoded sheets kept for a
// load of the same file, as the game runs, and with every load decoding afresh (the way the game
// loaded before), in the same run, and the ratio printed. Then the peak memory of a fresh process
// that plays each world's maps, and of one that visits all 75 in order, both ways.
// Usage: bench_map_load [repeats] [times]   (default 5 repeats; "times" leaves out the memory part)
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_game.h"
#include "frame/resources.h"
#include "stage/map_table.h"

namespace {

// The figures go here; the game's own lines on standard output are dropped.
std::FILE* out = stdout;

// Milliseconds on the monotonic clock (<chrono> does not build with the game's execution charset).
double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A few frames on the map entered, a talk it starts skipped (CHANGEF held), and a change that a
// warp under the start asks for at once let go, so that the next change starts from play.
void settle() {
    for (int i = 0; i < 600 && (i < 3 || cGameScene::talkActive != 0 || cGameScene::eventMode != 0); ++i) {
        cStageState::changeRequested = 0;
        cStageState::fadeStep = 0;
        bench_game::frame(Button::CHANGEF);
    }
    cStageState::changeRequested = 0;
    cStageState::fadeStep = 0;
}

// The map change inside the world: the request, the fade at its last step, then one frame; a
// negative time when the frame did not change the map (something held play).
double changeMap(int map) {
    cStageState::map = map;
    cStageState::startX = 320.0f;
    cStageState::startY = 240.0f;
    cStageState::changeRequested = 1;
    cStageState::fadeStep = kMapChangeDarkest - 1;
    // The player out of every trigger's reach, so that no warp asks for a change of its own.
    cKobbel::setPosition(-5000.0f, -5000.0f);
    const cMapBase* before = currentMap;
    const double t0 = nowMs();
    bench_game::frame();
    const double ms = nowMs() - t0;
    const bool changed = currentMap != before;
    settle();
    return changed ? ms : -1.0;
}

// A continue into another world: as the retry from a save in another world does it.
double changeWorld(int world) {
    const double t0 = nowMs();
    const int left = cStageState::world;
    clearStageObjects();
    cKobbel::stop();
    cStageState::world = world;
    cStageState::map = 1;
    cStageState::startX = 320.0f;
    cStageState::startY = 240.0f;
    releaseWorldSheets(left);
    loadWorldSheets();
    cGameScene::restartMap();
    bench_game::frame();
    const double ms = nowMs() - t0;
    settle();
    return ms;
}

bool sameSheets(const MapClassInfo* a, const MapClassInfo* b) {
    return std::strcmp(a->backSheet, b->backSheet) == 0 && std::strcmp(a->frontSheet, b->frontSheet) == 0;
}

struct Figures {
    std::vector<double> sameSheets, otherSheets, worlds, plainFrames;
    int notRun = 0;  // changes a held stage did not make (none is expected)
    double worst4_17 = 0.0;
};

// Every change from map m to m + 1 inside each world, and every change of world in turn.
Figures measure(int repeats) {
    Figures f;
    for (int w = 0; w < kWorldCount; ++w) {
        bench_game::enterMap(w, 1);
        settle();
        for (int r = 0; r < repeats; ++r) {
            for (int m = 2; m <= mapsInWorld(w); ++m) {
                const bool same = sameSheets(findMapClass(w, m - 1), findMapClass(w, m));
                const double ms = changeMap(m);
                if (ms < 0.0) {
                    ++f.notRun;
                    continue;
                }
                (same ? f.sameSheets : f.otherSheets).push_back(ms);
                // For comparison, a frame of the fade one step before its darkest, which draws
                // nearly the same picture without changing the map.
                cStageState::changeRequested = 1;
                cStageState::fadeStep = kMapChangeDarkest - 2;
                const double t0 = nowMs();
                bench_game::frame();
                f.plainFrames.push_back(nowMs() - t0);
                settle();
                if (w == 4 && m == 17) f.worst4_17 = std::max(f.worst4_17, ms);
            }
            changeMap(1);
        }
    }
    for (int r = 0; r < repeats; ++r)
        for (int w = 0; w < kWorldCount; ++w) f.worlds.push_back(changeWorld((cStageState::world + 1) % kWorldCount));
    return f;
}

long peakKiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(f);
    return kib;
}

// The peak memory of a fresh process that starts a new game, then plays world `world`'s maps in
// order (world -1: every map of the game in order); -1 when it could not run.
long peakOfVisit(int world, bool keep) {
    std::fflush(out);
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::close(pipeFd[0]);
        keepLoadedSheets(keep);
        const std::string name = "map_load_memory_" + std::to_string(world + 1) + (keep ? "k" : "d");
        long kib = -1;
        if (bench_game::start(name.c_str())) {
            for (int i = 0; i < kMapClassCount; ++i) {
                const MapClassInfo* m = mapClassAt(i);
                if (!m || (world >= 0 && m->world != world)) continue;
                if (m->world != cStageState::world) {
                    changeWorld(m->world);
                    if (m->map != 1) changeMap(m->map);
                } else {
                    changeMap(m->map);
                }
            }
            kib = peakKiB();
            bench_game::stop();
        }
        const ssize_t n = ::write(pipeFd[1], &kib, sizeof kib);
        ::_exit(n == sizeof kib ? 0 : 1);
    }
    ::close(pipeFd[1]);
    long kib = -1;
    if (::read(pipeFd[0], &kib, sizeof kib) != sizeof kib) kib = -1;
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return kib;
}

void row(const char* what, const std::vector<double>& kept, const std::vector<double>& fresh) {
    if (kept.empty() && fresh.empty()) return;
    const double k = median(kept), d = median(fresh);
    const double kMax = kept.empty() ? 0 : *std::max_element(kept.begin(), kept.end());
    const double dMax = fresh.empty() ? 0 : *std::max_element(fresh.begin(), fresh.end());
    std::fprintf(out, "%-34s %4zu  %8.2f %8.2f   %8.2f %8.2f   %6.1fx\n", what, kept.size(), k, kMax, d, dMax,
                k > 0 ? d / k : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::fflush(stdout);
    out = ::fdopen(::dup(1), "w");
    if (!out || !std::freopen("/dev/null", "w", stdout)) return 1;
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Memory first, each in a process of its own, before this one has loaded anything.
    const bool memory = !(argc > 2 && std::strcmp(argv[2], "times") == 0);
    if (memory) std::fprintf(out, "peak memory of a fresh process (MiB)       sheets kept   decoded afresh\n");
    for (int w = -1; memory && w < kWorldCount; ++w) {
        const long k = peakOfVisit(w, true), d = peakOfVisit(w, false);
        char what[64];
        if (w < 0) std::snprintf(what, sizeof what, "all 75 maps in order");
        else std::snprintf(what, sizeof what, "a new game, then world %d's maps", w);
        std::fprintf(out, "%-42s %10.1f %14.1f\n", what, k / 1024.0, d / 1024.0);
    }

    if (!bench_game::start("map_load")) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    // The witch's greeting on 1_1 would hold play (and so every change) in world 1: it has been met.
    cSaveData::eventFlags[3] = 1;
    cGameScene::talkActive = 0;
    cGameScene::eventMode = 0;
    std::fprintf(out, "\nthe change the player waits for, in ms  count  kept: median    max   afresh: median    max   ratio\n");
    keepLoadedSheets(false);
    const Figures fresh = getenv("KEEPONLY") ? Figures{} : measure(repeats);
    keepLoadedSheets(true);
    const Figures kept = measure(repeats);
    row("map inside a world, same sheets", kept.sameSheets, fresh.sameSheets);
    row("map inside a world, other sheets", kept.otherSheets, fresh.otherSheets);
    std::vector<double> allKept = kept.sameSheets, allFresh = fresh.sameSheets;
    allKept.insert(allKept.end(), kept.otherSheets.begin(), kept.otherSheets.end());
    allFresh.insert(allFresh.end(), fresh.otherSheets.begin(), fresh.otherSheets.end());
    row("map inside a world, all", allKept, allFresh);
    row("change of world", kept.worlds, fresh.worlds);
    row("(a frame of the fade, no change)", kept.plainFrames, fresh.plainFrames);
    std::fprintf(out, "4_16 to 4_17, the slowest: %.2f ms kept, %.2f ms afresh\n", kept.worst4_17, fresh.worst4_17);
    // 4_18 to 4_19 and on to 4_20 and 4_1 wait for the story's own fade, and a few maps hold play
    // with an event of their own.
    if (kept.notRun + fresh.notRun > 0)
        std::fprintf(out, "changes held up and left out: %d kept, %d afresh\n", kept.notRun, fresh.notRun);
    bench_game::stop();
    return 0;
}
