// PNG decoding (libpng through the kit's reader) on arbitrary bytes: it refuses or decodes a
// picture of the size it reports, never one past the largest side.
#include <cstddef>
#include <cstdint>

#include "kit/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KitImage img;
    if (KitImageIo::DecodePng(data, size, &img)) {
        if (img.width <= 0 || img.height <= 0 || img.width > KitImageIo::kMaxSide || img.height > KitImageIo::kMaxSide)
            __builtin_trap();
        if (img.argb.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height)) __builtin_trap();
    } else if (!img.argb.empty()) {
        __builtin_trap();
    }
    return 0;
}
