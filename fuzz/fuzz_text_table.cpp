// The text table reader and its CP932 source writer on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::vector<TextTable::Entry> entries;
    std::string error, source;
    if (TextTable::Parse(file, &entries, &error)) (void)TextTable::WriteSource(entries, &source, &error);
    return 0;
}
