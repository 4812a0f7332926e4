#include "frame/pack_fs.h"

// Placeholder until the pack file system lands.
bool PackFileSystem::Initialize() { return true; }
void PackFileSystem::RegisterPack(int, const char*, const char*) {}
bool PackFileSystem::LoadFile(const char*, uint8_t**, uint32_t*) { return false; }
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
    if (IsLeadByte(p[0]) && p[1] != 0) {
        *code = p[0] * 256u + p[1];
        return 2;
    }
    *code = p[0];
    return 1;
}
uint32_t ShiftJis::FirstCharCode(const char* text) {
    uint32_t c = 0;
    ReadChar(text, &c);
    return c;
}
