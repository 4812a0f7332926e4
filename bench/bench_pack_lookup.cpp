// Lookups per second in an archive of 10,000 entries: the table search alone, the whole
// name-to-entry path (normalise, CRC-32, search) through the file system, and std::lower_bound
// over the same table as the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "packtools.h"

namespace {

// Measures how fast a name or key is found among many archive entries. One shared table, built on
// first use, supplies the names, the sorted entries and the probe keys, so the two search
// benchmarks ask for identical keys in identical order. The file system benchmark packs the same
// names into a real archive and looks them up by name.
constexpr int kEntries = 10000;

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < kEntries; ++i) {
        char n[64];
        // The index makes every name unique: i = 7 gives "img/world1/sheet00007.png".
        std::snprintf(n, sizeof n, "img/world%d/sheet%05d.png", i % 6, i);
        out.push_back(n);
    }
    return out;
}

struct Table {
    // The leading :: is needed because the member hides the function of the same name.
    std::vector<std::string> names = ::names();
    std::vector<cPackEntry> entries;
    std::vector<uint32_t> probeKeys;  // hits in a scattered order
    Table() {
        for (size_t i = 0; i < names.size(); ++i) entries.push_back({PackPath::Key(names[i].c_str()), 0, 0, 0});
        // std::lower_bound needs ascending keys, so the sort must precede any search.
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.key < b.key; });
        // 7919 shares no factor with 10,000, so the walk reaches every entry once before
        // repeating: 0, 7919, 5838, 3757 and so on.
        for (size_t i = 0; i < names.size(); ++i) probeKeys.push_back(entries[(i * 7919) % entries.size()].key);
    }
};
const Table& table() {
    static const Table t;
    return t;
}

void BM_FindEntry(benchmark::State& state) {
    // Fetched before the loop, so building the table is not timed.
    const Table& t = table();
    size_t i = 0;
    for (auto _ : state) {
        const cPackEntry* e = PackFileSystem::FindEntry(t.entries.data(), uint32_t(t.entries.size()),
                                                        t.probeKeys[i++ % t.probeKeys.size()]);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEntry);

void BM_LowerBoundReference(benchmark::State& state) {
    const Table& t = table();
    size_t i = 0;
    for (auto _ : state) {
        const uint32_t key = t.probeKeys[i++ % t.probeKeys.size()];
        auto it = std::lower_bound(t.entries.begin(), t.entries.end(), key,
                                   [](const cPackEntry& e, uint32_t k) { return e.key < k; });
        benchmark::DoNotOptimize(it);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LowerBoundReference);

// Through the file system: an archive of 10,000 small entries written to a temporary folder.
void BM_ExistsInPack(benchmark::State& state) {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char folder[] = "/tmp/mosscart_bench_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string archive = std::string(folder) + "/data.bin";
    std::vector<packtools::PackEntryInput> in;
    for (const std::string& n : table().names) in.push_back({n, {1, 2, 3}, false});
    std::string err;
    if (!packtools::writePack(in, archive, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    PackFileSystem::Initialize();
    PackFileSystem::RegisterPack(0, "", archive.c_str());
    const auto& names = table().names;
    size_t i = 0;
    for (auto _ : state) {
        bool found = PackFileSystem::ExistsInPack(names[(i++ * 7919) % names.size()].c_str());
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
    PackFileSystem::Shutdown();
    // rmdir removes only an empty folder, so the archive has to go first.
    std::remove(archive.c_str());
    rmdir(folder);
}
BENCHMARK(BM_ExistsInPack);

}  // namespace

BENCHMARK_MAIN();
