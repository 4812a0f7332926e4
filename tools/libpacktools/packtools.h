#pragma once
// Writing the game's data formats: LZSS-packed files and pack archives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace packtools {

// A complete LZSS-packed file: the tag "LZSS", the decoded size, then the stream. The ring starts
// cleared with the write position at 0xFF0, as the game's decoder expects.
std::vector<uint8_t> lzssEncode(const uint8_t* data, size_t size);
inline std::vector<uint8_t> lzssEncode(const std::vector<uint8_t>& data) {
    return lzssEncode(data.data(), data.size());
}

// The archive's form of a name: a-z upper-cased, "/" turned into a backslash, Shift_JIS
// double-byte characters copied untouched.
std::string normalizeName(const std::string& name);
// CRC-32 of the normalised name: the entry's key.
uint32_t nameKey(const std::string& name);

struct PackEntryInput {
    std::string name;           // the game's name, e.g. "img/system/title.png"
    std::vector<uint8_t> data;  // stored as given unless lzss is set
    bool lzss = false;          // store LZSS-packed (only for resources loaded whole)
};

// Writes an archive: entries sorted by key, data after the table. Refuses two names with one key
// (they could not be told apart) and archives beyond 4 GB. On failure nothing is left at out.
bool writePack(const std::vector<PackEntryInput>& entries, const std::string& out, std::string* err);

// The archive image itself, for fixtures that want the bytes in memory.
bool buildPack(const std::vector<PackEntryInput>& entries, std::vector<uint8_t>* image, std::string* err);

}  // namespace packtools
