#pragma once
// Image files for textures: PNG (libpng) and TGA (true colour 15, 16, 24 and 32 bits, 8-bit grey,
// 8-bit colour-mapped with a 24- or 32-bit palette; plain or run-length; either origin).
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
// Largest side accepted from a file (the game's largest sheet is 1280 wide; past this the
// picture is refused with a log line, before anything is allocated for it).
constexpr int kMaxSide = 4096;
}  // namespace KitImageIo
