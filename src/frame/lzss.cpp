#include "frame/lzss.h"

#include <cstring>

namespace {
constexpr uint32_t kRingSize = 4096;
constexpr uint32_t kRingMask = kRingSize - 1;
constexpr uint32_t kRingStart = 0xFF0;

uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
}  // namespace

bool Lzss::HasTag(const uint8_t* data, size_t length) {
    return data && length >= kHeaderSize && std::memcmp(data, "LZSS", 4) == 0;
}

int64_t Lzss::GetDecodedSize(const uint8_t* data, size_t length) {
    if (!HasTag(data, length)) return -1;
    return readLe32(data + 4);
}

bool Lzss::SizePlausible(uint32_t decodedSize, size_t packedLength) {
    if (packedLength < kHeaderSize) return false;
    return uint64_t(decodedSize) <= uint64_t(packedLength - kHeaderSize) * 9;
}

// The ring is never kept as such: output byte i sits at ring position (0xFF0 + i) & 0xFFF, so a
// reference to ring position r, met when i bytes are out, reads the output dist bytes back, with
// dist = (write position - r) & 0xFFF, or 4096 when that is 0 (the slot about to be overwritten).
// Slots never written yet (i < dist) read as the zeros the ring starts with.
bool Lzss::Decode(const uint8_t* packed, size_t packedLength, uint8_t* out, size_t outSize) {
    if (!HasTag(packed, packedLength)) return false;
    const uint32_t total = readLe32(packed + 4);
    if (total > kMaxDecodedSize || total > outSize) return false;
    if (total == 0) return true;
    if (!out) return false;

    const uint8_t* in = packed + kHeaderSize;
    const uint8_t* const inEnd = packed + packedLength;
    size_t done = 0;
    uint32_t flags = 0;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == inEnd) return false;
            flags = uint32_t(*in++) | 0xFF00;
        }
        if (flags & 1) {
            if (in == inEnd) return false;
            out[done++] = *in++;
            if (done == total) return true;
            continue;
        }
        if (inEnd - in < 2) return false;
        const uint32_t b0 = in[0];
        const uint32_t b1 = in[1];
        in += 2;
        const uint32_t position = b0 | ((b1 & 0xF0) << 4);
        size_t length = (b1 & 0x0F) + 3;
        if (length > total - done) length = total - done;
        const uint32_t writePos = uint32_t((kRingStart + done) & kRingMask);
        uint32_t dist = (writePos - position) & kRingMask;
        if (dist == 0) dist = kRingSize;
        size_t k = 0;
        // The part of the reference that falls on ring slots never written.
        while (k < length && done < dist) {
            out[done++] = 0;
            ++k;
        }
        uint8_t* dst = out + done;
        const uint8_t* src = dst - dist;
        const size_t rest = length - k;
        if (dist >= rest) {
            std::memcpy(dst, src, rest);
        } else {
            for (size_t j = 0; j < rest; ++j) dst[j] = src[j];  // overlapping: repeats the pattern
        }
        done += rest;
        if (done == total) return true;
    }
}
