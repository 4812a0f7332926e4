#pragma once
// The pack file system: loose folders and pack archives searched in slot order.
#include <cstddef>
#include <cstdint>
#include <string>

struct cFileHandle;

namespace PackFileSystem {
bool Initialize();
void RegisterPack(int slot, const char* folder, const char* archiveFile);
// Whole file into a new buffer (free with delete[]), LZSS-decoded when tagged.
// With buffer == nullptr it only tells whether the file can be found.
bool LoadFile(const char* name, uint8_t** buffer, uint32_t* size);
cFileHandle* Open(const char* name, bool readOnly);
uint32_t Read(cFileHandle* handle, uint32_t count, void* out);
// origin: 0 current, 1 start, 2 end.
bool Seek(cFileHandle* handle, int64_t offset, int origin);
uint32_t GetSize(const cFileHandle* handle);
uint32_t GetStart(const cFileHandle* handle);
bool IsArchiveEntry(const cFileHandle* handle);
const char* GetPhysicalName(const cFileHandle* handle);
void Close(cFileHandle* handle);
bool ResolvePath(std::string* outPath, const char* name);
bool ExistsInPack(const char* name);
void Shutdown();
}  // namespace PackFileSystem

namespace ShiftJis {
bool IsLeadByte(uint8_t byte);
// Returns the bytes used (1 or 2); code is lead * 256 + trail for a double-byte character.
int ReadChar(const char* text, uint32_t* code);
uint32_t FirstCharCode(const char* text);
}  // namespace ShiftJis
