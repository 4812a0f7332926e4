// Built with the pack tools: LZSS packing and pack archives.
#include <string>

#include "packer.h"
#include "packtools.h"

namespace standin {

bool archivesAvailable() { return true; }

std::vector<uint8_t> lzssPack(const std::vector<uint8_t>& data) { return packtools::lzssEncode(data); }

std::vector<uint8_t> buildArchive(const std::vector<ArchiveEntry>& entries) {
    std::vector<packtools::PackEntryInput> inputs;
    inputs.reserve(entries.size());
    for (const ArchiveEntry& e : entries) inputs.push_back({e.name, e.stored, false});
    std::vector<uint8_t> image;
    std::string err;
    // The empty vector is the only sign of failure a caller gets: the reason left in err is
    // dropped here, so the result has to be tested for empty before it is written out.
    if (!packtools::buildPack(inputs, &image, &err)) return {};
    return image;
}

}  // namespace standin
