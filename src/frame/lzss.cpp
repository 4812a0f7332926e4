#include "frame/lzss.h"

// Placeholder until the decoder lands.
int64_t Lzss::GetDecodedSize(const uint8_t*, size_t) { return -1; }
bool Lzss::Decode(const uint8_t*, size_t, uint8_t*, size_t) { return false; }
