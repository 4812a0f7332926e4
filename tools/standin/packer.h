#pragma once
// Packing for the stand-in set: the LZSS encoder and the pack archive writer.
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct ArchiveEntry {
    std::string name;            // resource name as the game asks for it
    std::vector<uint8_t> stored;  // the bytes as stored (already packed where wanted)
};

// False while the set is built without the pack tools: then every file is written
// loose and unpacked, which the game reads just the same.
bool archivesAvailable();
std::vector<uint8_t> lzssPack(const std::vector<uint8_t>& data);
// A whole archive file; empty on failure.
std::vector<uint8_t> buildArchive(const std::vector<ArchiveEntry>& entries);

}  // namespace standin
