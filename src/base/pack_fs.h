#pragma once
// The pack file system: loose folders and pack archives searched in slot order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/pack_name.h"

// An open stream over a loose file or over one archive entry (defined in pack_fs.cpp).
struct cFileHandle;

// One entry of an archive's table, as the lookup needs it.
struct cPackEntry {
    uint32_t key;     // CRC-32 of the normalised name
    uint32_t value;   // the writer's own word, handed back by the lookup
    uint32_t offset;  // from the start of the archive file
    uint32_t size;    // stored bytes
};

namespace PackFileSystem {
constexpr int kSlotCount = 16;

bool Initialize();
// An archive that is there but damaged, or not a file at all, is not used; the log says why.
void RegisterPack(int slot, const char* folder, const char* archiveFile);
// The archives refused since start-up or the last call, each with its line (Shift_JIS) and
// whether the log took it (a refusal made before the log opened waits here for it).
struct Refusal {
    std::string line;
    bool logged;
};
std::vector<Refusal> TakeRefusals();
// Whole file into a new buffer (free with delete[]), LZSS-decoded when tagged.
// With buffer == nullptr it only tells whether the file can be found (size gets the stored size).
bool LoadFile(const char* name, uint8_t** buffer, uint32_t* size);
cFileHandle* Open(const char* name, bool readOnly);
uint32_t Read(cFileHandle* handle, uint32_t count, void* out);
// origin: 0 current, 1 start, 2 end.
bool Seek(cFileHandle* handle, int64_t offset, int origin);
uint32_t GetSize(const cFileHandle* handle);
uint32_t GetStart(const cFileHandle* handle);
bool IsArchiveEntry(const cFileHandle* handle);
// The file the stream reads: the loose file's path as found on disk, or the archive's.
const char* GetPhysicalName(const cFileHandle* handle);
void Close(cFileHandle* handle);
bool ResolvePath(std::string* outPath, const char* name);
bool ExistsInPack(const char* name);
void Shutdown();

// The lookup over one sorted table: the entry with that key, or nullptr.
const cPackEntry* FindEntry(const cPackEntry* table, uint32_t count, uint32_t key);
// Replaces an LZSS-tagged buffer (new[]) by its decoded form; untagged data is left alone.
// On failure both buffers are freed, *buffer is nullptr, *size 0, and the log says so.
bool DecodeIfCompressed(uint8_t** buffer, uint32_t* size);
}  // namespace PackFileSystem

namespace PackPath {
// a-z upper-cased, "/" turned into a backslash, Shift_JIS double-byte characters untouched.
std::string Normalize(const char* name);
// CRC-32 of the normalised name.
uint32_t Key(const char* name);
// Finds a file on disk whatever the case of its name and folders. "/" and "\" both separate
// folders; each folder and the file name match exactly if they can, else case-insensitively.
bool FindLooseFile(const std::string& path, std::string* realPath);
}  // namespace PackPath

namespace ShiftJis {
// IsLeadByte(byte) is in frame/pack_name.h.
// Returns the bytes used (1 or 2); code is lead * 256 + trail for a double-byte character.
int ReadChar(const char* text, uint32_t* code);
uint32_t FirstCharCode(const char* text);
}  // namespace ShiftJis
