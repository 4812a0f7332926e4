#pragma once
#include <cstddef>
#include <cstdint>

namespace Lzss {
// The decoded size, or -1 when the tag is missing (or the data is too short to hold it).
int64_t GetDecodedSize(const uint8_t* data, size_t length);
bool Decode(const uint8_t* packed, size_t packedLength, uint8_t* out, size_t outSize);
}  // namespace Lzss
