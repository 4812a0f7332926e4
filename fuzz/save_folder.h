// The save readers look in "./save/": each input is run from a folder of our own, and the
// fuzzer's own relative paths (corpus, artifacts) are left to the folder it was started in.
// Shared by the save fuzz targets; header-only, as each target is its own program.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace save_fuzz {

inline int fuzzFolder = -1;
inline int startFolder = -1;
inline std::string folderName;

inline void removeFuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folderName, ec);
}

// Makes a fresh temporary folder (name begins with `prefix`) holding "save/", removed at exit.
inline void makeFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directory(std::filesystem::path(pattern) / "save");
    fuzzFolder = open(pattern.c_str(), O_RDONLY | O_DIRECTORY);
    startFolder = open(".", O_RDONLY | O_DIRECTORY);
    if (fuzzFolder < 0 || startFolder < 0) std::abort();
    folderName = pattern;
    std::atexit(removeFuzzFolder);
}

// Writes the input as `file` (relative to the folder) and calls check() from inside the folder.
// Nothing is checked when the file cannot be written.
template <typename Check>
void runInFolder(const char* file, const uint8_t* data, size_t size, Check check) {
    if (fchdir(fuzzFolder) != 0) std::abort();
    if (std::FILE* f = std::fopen(file, "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
        check();
    }
    if (fchdir(startFolder) != 0) std::abort();
}

}  // namespace save_fuzz
