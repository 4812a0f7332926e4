#pragma once
// How archive names are compared: the one rule both the game's lookup and the tools that write
// archives follow, kept header-only so the tools use this very code without the game library.
// It holds no text literals, so it reads the same whatever character set the includer uses.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ShiftJis {
inline bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE); }
}  // namespace ShiftJis

namespace PackPath {
// name[0..length) with a-z upper-cased and "/" turned into a backslash; the two bytes of a
// Shift_JIS double-byte character are kept as they are (a lone lead byte at the end stays too).
inline std::string NormalizeBytes(const char* name, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = uint8_t(name[i]);
        if (ShiftJis::IsLeadByte(c) && i + 1 < length) {
            out.push_back(char(c));
            out.push_back(name[++i]);
        } else if (c >= 'a' && c <= 'z') {
            out.push_back(char(c - 'a' + 'A'));
        } else if (c == '/') {
            out.push_back('\\');
        } else {
            out.push_back(char(c));
        }
    }
    return out;
}

// The archive key of a name already normalised: its CRC-32.
inline uint32_t KeyOfNormalized(const std::string& normalized) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(normalized.data()), uInt(normalized.size())));
}
}  // namespace PackPath
