#include "base/lzss.h"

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
namespace {

uint32_t distanceOf(uint32_t position, size_t done) {
    const uint32_t writePos = uint32_t((kRingStart + done) & kRingMask);
    const uint32_t dist = (writePos - position) & kRingMask;
    return dist ? dist : kRingSize;
}

// One reference with every check; writes at most length bytes.
void copyReference(uint8_t* out, size_t& done, uint32_t dist, size_t length) {
    size_t k = 0;
    while (k < length && done < dist) {  // the part that falls on slots never written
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
}

constexpr size_t kMaxGroupIn = 1 + 8 * 2;
constexpr size_t kCopySlack = 24;  // a reference may write this much, the excess overwritten later

}  // namespace

bool Lzss::Decode(const uint8_t* packed, size_t packedLength, uint8_t* out, size_t outSize) {
    if (!HasTag(packed, packedLength)) return false;
    const uint32_t total = readLe32(packed + 4);
    if (total > kMaxDecodedSize || total > outSize) return false;
    if (total == 0) return true;
    if (!out) return false;

    const uint8_t* in = packed + kHeaderSize;
    const uint8_t* const inEnd = packed + packedLength;
    size_t done = 0;

    // Whole flag groups while there is room for all eight items on both sides.
    while (size_t(inEnd - in) >= kMaxGroupIn && total - done >= 8 * kCopySlack) {
        uint32_t flags = *in++;
        if (flags == 0xFF) {  // eight literals
            std::memcpy(out + done, in, 8);
            in += 8;
            done += 8;
            continue;
        }
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                out[done++] = *in++;
                continue;
            }
            const uint32_t b0 = in[0], b1 = in[1];
            in += 2;
            const uint32_t dist = distanceOf(b0 | ((b1 & 0xF0) << 4), done);
            const size_t length = (b1 & 0x0F) + 3;
            if (done >= dist && dist >= 8) {
                uint8_t* dst = out + done;
                const uint8_t* src = dst - dist;
                std::memcpy(dst, src, 8);
                std::memcpy(dst + 8, src + 8, 8);
                std::memcpy(dst + 16, src + 16, 8);
                done += length;
            } else if (done >= dist && (dist == 1 || dist == 2 || dist == 4)) {
                // A short repeating pattern (a run of one pixel or one byte): it repeats every
                // 8 bytes as well, so one 8-byte word covers the reference.
                uint8_t* dst = out + done;
                const uint8_t* src = dst - dist;
                uint8_t pattern[8];
                for (uint32_t j = 0; j < 8; ++j) pattern[j] = src[j & (dist - 1)];
                std::memcpy(dst, pattern, 8);
                std::memcpy(dst + 8, pattern, 8);
                std::memcpy(dst + 16, pattern, 8);
                done += length;
            } else {
                copyReference(out, done, dist, length);
            }
        }
    }

    // The rest, item by item, with the end of the stream and the decoded size checked each time.
    uint32_t flags = 0;
    while (done < total) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == inEnd) return false;
            flags = uint32_t(*in++) | 0xFF00;
        }
        if (flags & 1) {
            if (in == inEnd) return false;
            out[done++] = *in++;
            continue;
        }
        if (inEnd - in < 2) return false;
        const uint32_t b0 = in[0], b1 = in[1];
        in += 2;
        size_t length = (b1 & 0x0F) + 3;
        if (length > total - done) length = total - done;
        copyReference(out, done, distanceOf(b0 | ((b1 & 0xF0) << 4), done), length);
    }
    return true;
}
