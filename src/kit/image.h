#pragma once
// Image files for textures: PNG (libpng) and TGA (uncompressed and RLE, 24 and 32 bits).
#include <cstddef>
#include <cstdint>
#include <vector>

struct KitImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, rows top to bottom
};

namespace KitImageIo {
// Decodes PNG or TGA by content; false (and an empty image) for anything broken.
bool Decode(const uint8_t* data, size_t size, KitImage* out);
bool DecodePng(const uint8_t* data, size_t size, KitImage* out);
bool DecodeTga(const uint8_t* data, size_t size, KitImage* out);
bool WritePng(const char* path, const uint32_t* argb, int width, int height);
// Largest side accepted from a file.
constexpr int kMaxSide = 16384;
}  // namespace KitImageIo
