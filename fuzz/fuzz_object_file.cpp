// The object-file parser on arbitrary bytes, with the log line of every object it reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stage/map_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapObjectFile file;
    parseObjectFile(std::string_view(reinterpret_cast<const char*>(data), size), file);
    size_t total = 0;
    for (const MapObjectLine& line : file.lines) total += mapObjectLogLine(line).size();
    if (file.sizeUsable() && file.width * file.height <= 0) __builtin_trap();
    return total == static_cast<size_t>(-1);
}
