// LZSS decoding of image-like data beside zlib's inflate of the same data, in one run.
// Prints each speed and the ratio LZSS / inflate (above 1: LZSS is faster).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/lzss.h"
#include "packtools.h"

namespace {

// Sprite-sheet-like RGBA rows: runs of flat colour, often repeating the row above.
std::vector<uint8_t> imageLike(size_t size) {
    // The fixed seed makes each run build the same bytes, so figures from separate runs describe
    // the same data.
    std::mt19937 rng(12345);
    std::vector<uint8_t> out;
    out.reserve(size);
    const size_t row = 1024 * 4;
    while (out.size() < size) {
        // The first row has no row above to copy and is always drawn fresh; after that about two
        // rows in three repeat the previous 4096 bytes.
        if (out.size() >= row && rng() % 3 != 0) {
            const size_t from = out.size() - row;
            for (size_t i = 0; i < row && out.size() < size; ++i) out.push_back(out[from + i]);
            continue;
        }
        for (size_t filled = 0; filled < row && out.size() < size;) {
            const uint8_t px[4] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng() % 2 ? 255 : 0)};
            // One colour runs for 1 to 40 pixels and is cut off at the end of the row, so each row
            // stays 4096 bytes and the copy above lines up.
            for (size_t k = 1 + rng() % 40; k > 0 && filled < row && out.size() < size; --k, filled += 4)
                for (int c = 0; c < 4 && out.size() < size; ++c) out.push_back(px[c]);
        }
    }
    return out;
}

struct Data {
    std::vector<uint8_t> raw, lzss, deflated;
    // 4 << 20 is 4,194,304 bytes, exactly 1024 full rows. raw is declared first, so it is filled
    // before the body packs it both ways.
    Data() : raw(imageLike(4 << 20)) {
        lzss = packtools::lzssEncode(raw);
        // n goes in as the worst-case packed size and comes back from compress2 as the real one,
        // to which the buffer is then trimmed.
        uLongf n = compressBound(uLong(raw.size()));
        deflated.resize(n);
        compress2(deflated.data(), &n, raw.data(), uLong(raw.size()), 6);
        deflated.resize(n);
    }
};
// Built on the first call and shared afterwards; both benchmarks call it before their timed loop,
// so packing is never timed.
const Data& data() {
    static const Data d;
    return d;
}

void BM_LzssDecode(benchmark::State& state) {
    const Data& d = data();
    std::vector<uint8_t> out(d.raw.size());
    for (auto _ : state) {
        bool ok = Lzss::Decode(d.lzss.data(), d.lzss.size(), out.data(), out.size());
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    // Counts decoded bytes, not packed ones, so the two speeds compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.raw.size()));
    state.counters["packed_percent"] = 100.0 * double(d.lzss.size()) / double(d.raw.size());
}
BENCHMARK(BM_LzssDecode)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const Data& d = data();
    std::vector<uint8_t> out(d.raw.size());
    for (auto _ : state) {
        // uncompress overwrites n with the decoded length, so the capacity is set again for each
        // pass.
        uLongf n = uLongf(out.size());
        int rc = uncompress(out.data(), &n, d.deflated.data(), uLong(d.deflated.size()));
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.raw.size()));
    state.counters["packed_percent"] = 100.0 * double(d.deflated.size()) / double(d.raw.size());
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto l = reporter.times.find("BM_LzssDecode"), z = reporter.times.find("BM_ZlibInflate");
    // Both decode the same bytes, so speed is the inverse of time: 6 ms against inflate's 12 ms
    // prints 2.00. A filter that leaves out either benchmark drops the line.
    if (l != reporter.times.end() && z != reporter.times.end() && l->second > 0)
        std::printf("LZSS decode speed / zlib inflate speed: %.2f\n", z->second / l->second);
    benchmark::Shutdown();
    return 0;
}
