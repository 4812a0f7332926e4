#pragma once
// LZSS-packed resources: the tag "LZSS", the decoded size (32-bit little-endian), then the stream
// of flag bytes (bit set = literal, clear = two-byte reference into a 4 KB ring).
#include <cstddef>
#include <cstdint>

namespace Lzss {
// No resource is anywhere near this; a larger decoded size is refused as damaged data.
constexpr uint32_t kMaxDecodedSize = 256u * 1024u * 1024u;
constexpr size_t kHeaderSize = 8;

// True when the data starts with the tag and holds the whole header.
bool HasTag(const uint8_t* data, size_t length);
// The decoded size, or -1 when the tag is missing (or the data is too short to hold it).
int64_t GetDecodedSize(const uint8_t* data, size_t length);
// Decodes into out, which must hold at least the decoded size. False when the tag is missing,
// the decoded size is above kMaxDecodedSize or outSize, or the stream ends early.
bool Decode(const uint8_t* packed, size_t packedLength, uint8_t* out, size_t outSize);
// Whether a stream of this many bytes could ever produce the decoded size (a reference is at most
// 18 bytes out of 2 bytes in plus its share of a flag byte, so under 9 bytes per stream byte).
bool SizePlausible(uint32_t decodedSize, size_t packedLength);
}  // namespace Lzss
