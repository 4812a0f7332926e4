// The TGA reader on arbitrary bytes: it must refuse or decode, never read outside the input.
#include <cstddef>
#include <cstdint>

#include "kit/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KitImage img;
    if (KitImageIo::DecodeTga(data, size, &img)) {
        if (img.argb.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height)) __builtin_trap();
    }
    return 0;
}
