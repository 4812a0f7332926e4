// Feeds arbitrary bytes to the pack file system as an archive. The input is a name, a zero byte,
// then the archive file; the name (and a few fixed ones) are loaded whole and streamed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/pack_fs.h"

namespace {
// A private folder for the archive file; it is emptied after every input and removed at exit.
std::string& folderPath() {
    static std::string folder;
    return folder;
}

void removeFolder() {
    if (folderPath().empty()) return;
    std::remove((folderPath() + "/data.bin").c_str());
    ::rmdir(folderPath().c_str());
}

std::string archivePath() {
    static std::string path = [] {
        char folder[] = "/tmp/mosscart_fuzz_pack_XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        folderPath() = folder;
        std::atexit(removeFolder);
        return std::string(folder) + "/data.bin";
    }();
    return path;
}

void exercise(const char* name) {
    uint8_t* buf = nullptr;
    uint32_t size = 0;
    if (PackFileSystem::LoadFile(name, &buf, &size)) {
        volatile uint8_t sink = 0;
        for (uint32_t i = 0; i < size; i += 97) sink = sink + buf[i];
        if (size) sink = sink + buf[size - 1];
    }
    delete[] buf;
    PackFileSystem::LoadFile(name, nullptr, &size);
    PackFileSystem::ExistsInPack(name);
    if (cFileHandle* h = PackFileSystem::Open(name, true)) {
        uint8_t chunk[256];
        const uint32_t total = PackFileSystem::GetSize(h);
        uint32_t got = 0, n;
        while ((n = PackFileSystem::Read(h, sizeof chunk, chunk)) > 0) got += n;
        if (got > total) std::abort();
        if (PackFileSystem::Seek(h, 1, 2) || PackFileSystem::Seek(h, -1, 1)) std::abort();
        if (!PackFileSystem::Seek(h, -int64_t(total), 2)) std::abort();
        PackFileSystem::Close(h);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t nameLength = zero ? size_t(zero - data) : 0;
    const std::string name(reinterpret_cast<const char*>(data), nameLength);
    const uint8_t* archive = zero ? zero + 1 : data;
    const size_t archiveSize = size - size_t(archive - data);

    const std::string path = archivePath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (archiveSize) std::fwrite(archive, 1, archiveSize, f);
    std::fclose(f);

    PackFileSystem::Initialize();
    PackFileSystem::RegisterPack(0, "no_such_folder", path.c_str());
    exercise(name.c_str());
    exercise("a.png");
    exercise("img/system/title.png");
    PackFileSystem::Shutdown();
    std::remove(path.c_str());
    return 0;
}
