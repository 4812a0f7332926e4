// The LZSS decoder as the format describes it, with its 4 KB ring and one item at a time: the
// yardstick the real decoder is checked against (tests and the fuzz target). Header-only, so
// the fuzz build can take it without the test support library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes `total` bytes from the stream that starts after the 8-byte header of `in` (the header
// itself is not read). False when the stream ends before `total` bytes are out.
inline bool lzssReferenceDecode(const uint8_t* in, size_t n, uint32_t total, std::vector<uint8_t>* out) {
    uint8_t ring[4096] = {};
    uint32_t pos = 0xFF0, flags = 0;
    size_t at = 8;
    out->clear();
    while (out->size() < total) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            if (at >= n) return false;
            flags = in[at++] | 0xFF00u;
        }
        if (flags & 1) {
            if (at >= n) return false;
            out->push_back(in[at]);
            ring[pos] = in[at++];
            pos = (pos + 1) & 0xFFF;
        } else {
            if (at + 2 > n) return false;
            const uint32_t p = in[at] | ((in[at + 1] & 0xF0u) << 4), len = (in[at + 1] & 0x0Fu) + 3;
            at += 2;
            for (uint32_t k = 0; k < len && out->size() < total; ++k) {
                const uint8_t c = ring[(p + k) & 0xFFF];
                out->push_back(c);
                ring[pos] = c;
                pos = (pos + 1) & 0xFFF;
            }
        }
    }
    return true;
}
