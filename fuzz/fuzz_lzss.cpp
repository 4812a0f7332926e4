// Feeds arbitrary bytes to the LZSS decoder as a packed file and checks it against the plain
// ring decoder: same success, same bytes, nothing written past the decoded size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/support/lzss_reference.h"
#include "base/lzss.h"

namespace {
constexpr uint32_t kFuzzCap = 1u << 20;  // keeps each run quick; larger sizes take the same paths
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Most inputs get a proper tag, so the fuzzer spends its time inside the stream.
    std::vector<uint8_t> packed(data, data + size);
    if (size >= 8 && (data[0] & 1)) std::memcpy(packed.data(), "LZSS", 4);
    const int64_t n = Lzss::GetDecodedSize(packed.data(), packed.size());
    if (n < 0) {
        uint8_t dummy[1];
        if (Lzss::Decode(packed.data(), packed.size(), dummy, sizeof dummy)) std::abort();
        return 0;
    }
    const uint32_t total = uint32_t(n);
    if (total > kFuzzCap || !Lzss::SizePlausible(total, packed.size())) return 0;
    // Exactly the decoded size, so the sanitizer sees any write past it.
    std::vector<uint8_t> out(total);
    const bool ok = Lzss::Decode(packed.data(), packed.size(), out.data(), out.size());
    std::vector<uint8_t> want;
    const bool wantOk = lzssReferenceDecode(packed.data(), packed.size(), total, &want);
    if (ok != wantOk) std::abort();
    if (ok && out != want) std::abort();
    return 0;
}
