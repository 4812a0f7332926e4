// Loading a 100 by 100 map with 2,000 object lines: the whole map load, the load without its log,
// and reading the two files alone as the reference, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stage/map_base.h"
#include "stage/map_loader.h"
#include "stage/object_manager.h"
#include "stage/stage_state.h"

namespace fs = std::filesystem;

namespace {

void writeMapFiles() {
    fs::create_directories("data/mapdata");
    std::string objects = "# benchmark map\n100 100\n";
    char line[96];
    for (int i = 0; i < 2000; ++i) {
        const int code = i % 10 == 9 ? 600 : 1 + i % 9;
        std::snprintf(line, sizeof line, "%d %d %d %d %.2f %d\n", 40 + (i * 37) % 3960, 40 + (i * 53) % 3960, code,
                      i % 5, 0.25 * (i % 7), i % 11);
        objects += line;
    }
    std::ofstream("data/mapdata/3_7Enemy.dat", std::ios::binary) << objects;
    std::string tiles;
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 100; ++col) {
            const int v = (row == 99 || col == 0 || col == 99) ? 1 : ((row * 7 + col * 3) % 10 == 0 ? 6 : 0);
            tiles += std::to_string(v);
            tiles += col == 99 ? '\n' : ' ';
        }
    }
    std::ofstream("data/mapdata/3_7Map.dat", std::ios::binary) << tiles;
}

struct Setup {
    Setup() {
        const fs::path dir = fs::temp_directory_path() / "mosscart_bench_map_load";
        fs::create_directories(dir);
        fs::current_path(dir);
        writeMapFiles();
        cStageState::world = 3;
        cStageState::map = 7;
        currentMap = new cMapBase();
    }
};

void ensureSetup() { static Setup s; }

void BM_ReadBothFiles(benchmark::State& state) {
    ensureSetup();
    std::vector<uint8_t> bytes;
    size_t size = 0;
    for (auto _ : state) {
        readWholeFile(mapObjectFilePath(3, 7).c_str(), bytes, size);
        benchmark::DoNotOptimize(bytes.data());
        readWholeFile(mapTileFilePath(3, 7).c_str(), bytes, size);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadBothFiles)->Unit(benchmark::kMicrosecond);

void BM_LoadMapData(benchmark::State& state) {
    ensureSetup();
    for (auto _ : state) {
        cStageState::loadMapData();
        state.PauseTiming();
        cObjectManager::deleteStageLists();
        state.ResumeTiming();
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_LoadMapData)->Unit(benchmark::kMicrosecond);

// The same load with the log file unavailable (a folder in its place): the share of the time
// that goes into writing and flushing the 2,000 log lines one by one.
void BM_LoadMapDataWithoutLog(benchmark::State& state) {
    ensureSetup();
    std::error_code ec;
    fs::remove("data/mapdata/log.txt", ec);
    fs::create_directory("data/mapdata/log.txt", ec);
    for (auto _ : state) {
        cStageState::loadMapData();
        state.PauseTiming();
        cObjectManager::deleteStageLists();
        state.ResumeTiming();
    }
    fs::remove("data/mapdata/log.txt", ec);
}
BENCHMARK(BM_LoadMapDataWithoutLog)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
