#pragma once
// Reading the game's own files safely: only regular files are read (a folder, a pipe or a device
// in a file's place reads as no file at all), nothing blocks in open(), and whole-file loads are
// held to a limit for their kind of file, far above any real one.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace FileRead {

// Limits on whole-file loads, in bytes.
constexpr uint64_t kMapFileLimit = 16u << 20;    // a map's object or tile file
constexpr uint64_t kSaveFileLimit = 1u << 20;    // a save file
constexpr uint64_t kKeyMapLimit = 1u << 20;      // the key map
constexpr uint64_t kResourceLimit = 256u << 20;  // a loose resource or an archive entry

enum class Result {
    kOk,
    kMissing,   // no such file, or not a regular file
    kTooLarge,  // over the limit: nothing was read, and the log says so
    kFailed,    // it exists but could not be opened or read
};

// Opens a regular file: mode "rb" reads, "r+b" reads and writes. The open never blocks (a pipe
// is refused, not waited on). Null when it is not a regular file or cannot be opened; size gets
// the file's size.
std::FILE* OpenRegular(const char* path, const char* mode, uint64_t* size = nullptr, Result* why = nullptr);

// True when size is within limit; otherwise writes the refusal to the log.
bool WithinLimit(const char* name, uint64_t size, uint64_t limit);

// Reads a whole regular file of at most limit bytes into out (emptied on any failure).
Result ReadWhole(const char* path, uint64_t limit, std::vector<uint8_t>* out);

// Reads exactly size bytes at offset into out; false when the file ends first or a read fails.
bool ReadAt(std::FILE* file, uint64_t offset, void* out, uint64_t size);

}  // namespace FileRead
