// Built when the pack tools are not part of the build: no archives, no packing.
#include "packer.h"

namespace standin {

bool archivesAvailable() { return false; }
std::vector<uint8_t> lzssPack(const std::vector<uint8_t>& data) { return data; }
std::vector<uint8_t> buildArchive(const std::vector<ArchiveEntry>&) { return {}; }

}  // namespace standin
