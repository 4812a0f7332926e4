// PNG decoding (libpng through the kit's reader) on arbitrary bytes: it refuses or decodes a
// picture of the size it reports, never one past the largest side. Every chunk's checksum is
// written afresh before decoding, so that a mutated chunk reaches the decoder instead of being
// refused at its checksum (the input's own checksums are ignored).
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/image.h"

namespace {

uint32_t readBe32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void writeBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Each whole chunk after the 8-byte signature gets the checksum of its type and data.
void rewriteChecksums(std::vector<uint8_t>& png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint64_t length = readBe32(&png[at]);
        if (length > png.size() - at - 12) break;
        const uint8_t* typeAndData = &png[at + 4];
        const uint32_t crc = uint32_t(crc32(0L, typeAndData, uInt(4 + length)));
        writeBe32(&png[at + 8 + length], crc);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    rewriteChecksums(png);
    KitImage img;
    if (KitImageIo::DecodePng(png.data(), png.size(), &img)) {
        if (img.width <= 0 || img.height <= 0 || img.width > KitImageIo::kMaxSide || img.height > KitImageIo::kMaxSide)
            __builtin_trap();
        if (img.argb.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height)) __builtin_trap();
    } else if (!img.argb.empty()) {
        __builtin_trap();
    }
    return 0;
}
