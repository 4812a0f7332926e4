/*
 * Opens files by path, refuses what is not a regular file, and builds the whole-file load on top:
 * ReadWhole goes through OpenRegular, WithinLimit and ReadAt in turn. The regular-file test runs
 * on the open descriptor, not on the path, so the file tested is the file read. No state is kept
 * between calls; whoever gets a FILE from OpenRegular closes it.
 */
#include "base/file_read.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "base/html_log.h"

std::FILE* FileRead::OpenRegular(const char* path, const char* mode, uint64_t* size, Result* why) {
    auto fail = [&](Result r) -> std::FILE* {
        if (why) *why = r;
        return nullptr;
    };
    if (!path || !*path || !mode) return fail(Result::kMissing);
    const bool write = std::strchr(mode, '+') != nullptr;
    const int fd = ::open(path, (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // EISDIR comes from a folder opened for writing; a folder opened read-only gets a descriptor
    // and is refused by the S_ISREG test instead.
    if (fd < 0) return fail(errno == ENOENT || errno == ENOTDIR || errno == EISDIR ? Result::kMissing : Result::kFailed);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Result::kMissing);
    }
    // Reads of a regular file never wait anyway; the flag only kept open() from waiting.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, write ? "r+b" : "rb");
    if (!f) {
        ::close(fd);
        return fail(Result::kFailed);
    }
    if (size) *size = uint64_t(st.st_size);
    if (why) *why = Result::kOk;
    return f;
}

bool FileRead::WithinLimit(const char* name, uint64_t size, uint64_t limit) {
    if (size <= limit) return true;
    HtmlLog::WriteError("ファイルが大きすぎるので読みません: %s (%llu バイト、上限 %llu バイト)", name ? name : "",
                        static_cast<unsigned long long>(size), static_cast<unsigned long long>(limit));
    HtmlLog::LineBreak();
    return false;
}

FileRead::Result FileRead::ReadWhole(const char* path, uint64_t limit, std::vector<uint8_t>* out) {
    if (out) out->clear();
    uint64_t size = 0;
    Result why = Result::kMissing;
    std::FILE* f = OpenRegular(path, "rb", &size, &why);
    if (!f) return why;
    if (!WithinLimit(path, size, limit)) {
        std::fclose(f);
        return Result::kTooLarge;
    }
    bool ok = true;
    // With a null out only the open and the limit are checked, and no byte is read.
    if (out) {
        out->resize(size_t(size));
        ok = ReadAt(f, 0, out->data(), size);
        if (!ok) out->clear();
    }
    std::fclose(f);
    return ok ? Result::kOk : Result::kFailed;
}

bool FileRead::ReadAt(std::FILE* file, uint64_t offset, void* out, uint64_t size) {
    if (!file) return false;
    // This comes before the test of out, since data() of an empty vector may be null: an empty
    // file loads as success.
    if (size == 0) return true;
    if (!out || fseeko(file, off_t(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, size_t(size), file) == size_t(size);
}
