/*
 * Reads whole files from disk and splits Shift-JIS text into characters. LoadFile is the pack call
 * that opens a file; the handle calls give back null, zero, false or an empty string whatever they
 * are passed. FirstCharCode relies on ReadChar, which relies on IsLeadByte.
 */
#include "frame/pack_fs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// Placeholder until the pack file system lands.
bool PackFileSystem::Initialize() { return true; }
void PackFileSystem::RegisterPack(int, const char*, const char*) {}
// Until the archives land: the plain file in the current folder.
bool PackFileSystem::LoadFile(const char* name, uint8_t** buffer, uint32_t* size) {
    FILE* f = std::fopen(name, "rb");
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
    std::fclose(f);
    // Both outputs are optional. An empty file still gets a one-byte buffer, so success always
    // hands over a pointer to free.
    if (buffer) {
        *buffer = new uint8_t[data.size() ? data.size() : 1];
        std::copy(data.begin(), data.end(), *buffer);
    }
    if (size) *size = static_cast<uint32_t>(data.size());
    return true;
}
cFileHandle* PackFileSystem::Open(const char*, bool) { return nullptr; }
uint32_t PackFileSystem::Read(cFileHandle*, uint32_t, void*) { return 0; }
bool PackFileSystem::Seek(cFileHandle*, int64_t, int) { return false; }
uint32_t PackFileSystem::GetSize(const cFileHandle*) { return 0; }
uint32_t PackFileSystem::GetStart(const cFileHandle*) { return 0; }
bool PackFileSystem::IsArchiveEntry(const cFileHandle*) { return false; }
const char* PackFileSystem::GetPhysicalName(const cFileHandle*) { return ""; }
void PackFileSystem::Close(cFileHandle*) {}
bool PackFileSystem::ResolvePath(std::string*, const char*) { return false; }
bool PackFileSystem::ExistsInPack(const char*) { return false; }
void PackFileSystem::Shutdown() {}

bool ShiftJis::IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE); }
int ShiftJis::ReadChar(const char* text, uint32_t* code) {
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    // The bytes 0x82 0xA0 give 0x82A0 and length 2. A lead byte right before the terminator is
    // taken as a single character, so the caller does not step past the end.
    if (IsLeadByte(p[0]) && p[1] != 0) {
        *code = p[0] * 256u + p[1];
        return 2;
    }
    *code = p[0];
    return 1;
}
uint32_t ShiftJis::FirstCharCode(const char* text) {
    // Empty text gives 0, the code of its terminator.
    uint32_t c = 0;
    ReadChar(text, &c);
    return c;
}
