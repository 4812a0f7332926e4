#include "frame/file_write.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/html_log.h"
#include "kit/platform.h"

namespace {

// Removes a stale temporary file (one left by a write that was cut off, or a link); anything else
// at its name is left alone and refused by the open. 0 or the error.
int removeStale(const char* path) {
    struct stat st;
    if (::lstat(path, &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return 0;
    return ::unlink(path) == 0 || errno == ENOENT ? 0 : errno;
}

// Writes the whole text to a new regular file at temp; 0 or the error.
int writeTemp(const char* temp, const std::string& text) {
    if (const int error = removeStale(temp)) return error;
    // Made afresh, never through a link or into something standing there (a pipe, a device or a
    // folder is refused); the open cannot wait.
    const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EINVAL;
    }
    int error = 0;
    size_t done = 0;
    while (done < text.size() && error == 0) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else error = n < 0 ? errno : EIO;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

void reportWriteFailure(const std::string& path, int error) {
    char text[512];
    std::snprintf(text, sizeof text, "セーブできませんでした: %s (%s)", path.c_str(), std::strerror(error));
    HtmlLog::WriteError("%s", text);
    HtmlLog::LineBreak();
    std::fprintf(stderr, "%s\n", KitPlatform::SjisToUtf8(text).c_str());
    std::fflush(stderr);
}

bool writeFileWhole(const std::string& path, const std::string& text, const char* syncFolder) {
    const std::string temp = path + ".tmp";
    int error = writeTemp(temp.c_str(), text);
    if (error != 0) {
        // Said of the temporary name: that is where something stands in the way.
        struct stat st;
        if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(temp.c_str());
        reportWriteFailure(temp, error);
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno != 0 ? errno : EIO;
        ::unlink(temp.c_str());
        reportWriteFailure(path, error);
        return false;
    }
    if (syncFolder) {
        const int dir = ::open(syncFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}
