/*
 * Packs bytes into an LZSS stream of literals and back references, grouped by eight under a flag
 * byte. Each position is looked up by a hash of its next three bytes, and the positions sharing
 * that hash are tried from newest to oldest. Positions enter the chains only once they are
 * encoded, so a reference points strictly backwards.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "packtools.h"

namespace {
constexpr size_t kWindow = 4096;
constexpr size_t kMinMatch = 3;
// A length is stored in four bits as its excess over 3, so 18 is the longest.
constexpr size_t kMaxMatch = 18;
constexpr size_t kHashSize = 1 << 15;
constexpr int kMaxChain = 256;

uint32_t hash3(const uint8_t* p) {
    return ((uint32_t(p[0]) << 10) ^ (uint32_t(p[1]) << 5) ^ p[2]) & (kHashSize - 1);
}
}  // namespace

// Greedy matching over hash chains. The data is searched behind 4096 zero bytes, which is what
// the decoder's cleared ring holds, so a run of zeros at the start also packs into references.
std::vector<uint8_t> packtools::lzssEncode(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(8);
    out.reserve(size + size / 8 + 16);
    std::memcpy(out.data(), "LZSS", 4);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(uint32_t(size) >> (8 * i));
    if (size == 0) return out;

    std::vector<uint8_t> buf(kWindow + size, 0);
    std::memcpy(buf.data() + kWindow, data, size);
    const size_t end = buf.size();
    std::vector<int64_t> head(kHashSize, -1);
    std::vector<int64_t> prev(end, -1);
    auto insert = [&](size_t p) {
        // The last two positions have no three bytes left to hash.
        if (p + kMinMatch > end) return;
        uint32_t h = hash3(&buf[p]);
        prev[p] = head[h];
        head[h] = int64_t(p);
    };
    // The zero prefix: only the last window's worth can be reached from the first byte.
    for (size_t p = 0; p < kWindow; ++p) insert(p);

    size_t flagAt = 0;
    // Starting at a full group makes the first item open a flag byte.
    int items = 8;
    size_t p = kWindow;
    while (p < end) {
        if (items == 8) {
            flagAt = out.size();
            out.push_back(0);
            items = 0;
        }
        size_t bestLen = 0, bestDist = 0;
        const size_t maxLen = std::min(kMaxMatch, end - p);
        if (maxLen >= kMinMatch) {
            int64_t c = head[hash3(&buf[p])];
            for (int chain = 0; c >= 0 && chain < kMaxChain; ++chain, c = prev[size_t(c)]) {
                const size_t dist = p - size_t(c);
                // Older positions lie further away, so the first one outside the window ends the
                // search.
                if (dist > kWindow) break;
                size_t len = 0;
                while (len < maxLen && buf[size_t(c) + len] == buf[p + len]) ++len;
                // On equal lengths the nearer match stays.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len == maxLen) break;
                }
            }
        }
        if (bestLen >= kMinMatch) {
            const size_t i = p - kWindow;  // output bytes so far
            const uint32_t writePos = uint32_t((0xFF0 + i) & 0xFFF);
            // References hold a ring position, not a distance. At the first byte `writePos` is
            // 0xFF0, so distance 1 gives 0xFEF, and with length 18 the two bytes are 0xEF, 0xFF.
            const uint32_t r = uint32_t((writePos - bestDist) & 0xFFF);
            out.push_back(uint8_t(r & 0xFF));
            out.push_back(uint8_t(((r >> 4) & 0xF0) | (bestLen - kMinMatch)));
            // Covered positions are inserted too, so later matches can start inside this one.
            for (size_t k = 0; k < bestLen; ++k) insert(p + k);
            p += bestLen;
        } else {
            // A set bit marks a literal, lowest bit first; references leave it clear.
            out[flagAt] |= uint8_t(1u << items);
            out.push_back(buf[p]);
            insert(p);
            ++p;
        }
        ++items;
    }
    return out;
}
