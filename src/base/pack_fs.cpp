#include "base/pack_fs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/file_read.h"
#include "base/html_log.h"
#include "base/program_folder.h"
#include "base/lzss.h"

// An open loose file or archive entry. It owns a FILE of its own, apart from the slot's, so
// handles do not move each other's read position and outlive a closeSlot. The FILE's offset and
// position have to move together, since Read does not seek first.
struct cFileHandle {
    FILE* file = nullptr;
    bool archive = false;
    uint32_t start = 0;
    uint32_t size = 0;
    uint64_t position = 0;  // absolute, in [start, start + size]
    struct timespec accessTime {};
    struct timespec writeTime {};
    std::string physicalName;
};

namespace {

constexpr uint32_t kPackMagic = 0x4B434150;  // "PACK"
constexpr size_t kEntryBytes = 80;

struct cPackSlot {
    std::string folder;       // with backslashes and a trailing backslash; empty when unregistered
    std::string archiveFile;  // as registered, with backslashes
    std::string archivePath;  // where it was found on disk
    FILE* archive = nullptr;
    uint64_t archiveSize = 0;
    // Sorted by key. Pointers into this vector go out through findInSlot and hold only until
    // closeSlot, so they are used under fsLock.
    std::vector<cPackEntry> entries;
};

std::recursive_mutex fsLock;
cPackSlot slots[PackFileSystem::kSlotCount];

uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::string withBackslashes(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        // The p[1] test keeps a lone lead byte at the end from carrying the loop past the
        // terminator.
        if (ShiftJis::IsLeadByte(uint8_t(*p)) && p[1] != 0) {
            out.push_back(*p++);
            out.push_back(*p);
        } else {
            out.push_back(*p == '/' ? '\\' : *p);
        }
    }
    return out;
}

// The case-folded form used to compare names on disk: as the archive key folds them.
std::string folded(const char* name) { return PackPath::Normalize(name); }

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // The second byte of a Shift_JIS character can be 0x5C, the code of a backslash, as in
        // 0x83 0x5C. Taking both bytes together keeps such a character from splitting the name.
        if (ShiftJis::IsLeadByte(uint8_t(c)) && i + 1 < path.size()) {
            cur.push_back(c);
            cur.push_back(path[++i]);
        } else if (c == '/' || c == '\\') {
            // Empty parts are dropped, so "a//b/" gives "a" and "b". A leading separator is lost
            // as well, which is why FindLooseFile tests for it on its own.
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool isKind(const std::string& path, bool wantFile) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    return wantFile ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
    // An empty dir stands for the working directory, so the result stays relative.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Drops the archive and its table but keeps folder and archiveFile: loose files in the folder are
// still found afterwards.
void closeSlot(cPackSlot& s) {
    if (s.archive) std::fclose(s.archive);
    s.archive = nullptr;
    s.archiveSize = 0;
    s.archivePath.clear();
    s.entries.clear();
    s.entries.shrink_to_fit();
}

// Every archive refusal since the last TakeRefusals, and whether the log had it.
std::vector<PackFileSystem::Refusal> refusals;

void logRefusedArchive(const std::string& path, const char* why) {
    char line[1200];
    std::snprintf(line, sizeof line, "アーカイブ %s を使いません: %s", path.c_str(), why);
    const bool logged = HtmlLog::IsOpen();
    if (logged) {
        HtmlLog::WriteError("%s", line);
        HtmlLog::LineBreak();
    }
    refusals.push_back({line, logged});
}

// The archive's name with "/" between folders, as it stands on disk.
std::string withSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Opens an archive and reads its table; leaves the slot without an archive on any fault, and
// says why in the log.
void openArchive(cPackSlot& s) {
    if (s.archiveFile.empty()) return;
    std::string path;
    if (!PackPath::FindLooseFile(s.archiveFile, &path)) {
        // Nothing there says nothing; something that is not a file (a folder, a pipe) is named.
        struct stat st;
        const std::string name = withSlashes(s.archiveFile);
        if (::lstat(name.c_str(), &st) == 0) logRefusedArchive(name, "通常のファイルではない");
        return;
    }
    uint64_t fileSize = 0;
    FILE* f = FileRead::OpenRegular(path.c_str(), "rb", &fileSize);
    if (!f) {
        logRefusedArchive(path, "開けません");
        return;
    }
    auto refuse = [&](const char* why) {
        std::fclose(f);
        logRefusedArchive(path, why);
    };
    uint8_t head[8];
    if (!FileRead::ReadAt(f, 0, head, 8)) return refuse("8 バイトに満たない");
    if (readLe32(head) != kPackMagic) return refuse("先頭が PACK ではない");
    const uint32_t count = readLe32(head + 4);
    if (uint64_t(count) * kEntryBytes > fileSize - 8) return refuse("エントリ表が途中で切れている");
    std::vector<uint8_t> raw(size_t(count) * kEntryBytes);
    if (!FileRead::ReadAt(f, 8, raw.data(), raw.size())) return refuse("エントリ表が読めない");
    std::vector<cPackEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = raw.data() + size_t(i) * kEntryBytes;
        entries[i] = {readLe32(e + 64), readLe32(e + 68), readLe32(e + 72), readLe32(e + 76)};
    }
    // The lookup halves the table by key. A table written out of order is put in order here, so
    // every entry is found (entries of one key keep their order).
    std::stable_sort(entries.begin(), entries.end(),
                     [](const cPackEntry& a, const cPackEntry& b) { return a.key < b.key; });
    s.archive = f;
    s.archiveSize = fileSize;
    s.archivePath = path;
    s.entries = std::move(entries);
}

// Summed in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and pass. The
// test is made when an entry is used, so one bad entry does not cost the whole archive.
bool entryInFile(const cPackSlot& s, const cPackEntry& e) {
    return uint64_t(e.offset) + uint64_t(e.size) <= s.archiveSize;
}

// Only the key decides: the name itself is not compared with anything in the table.
const cPackEntry* findInSlot(const cPackSlot& s, const char* name) {
    if (!s.archive) return nullptr;
    return PackFileSystem::FindEntry(s.entries.data(), uint32_t(s.entries.size()), PackPath::Key(name));
}

// Reads size bytes at offset into a new buffer (new[]), refusing sizes past the resource limit.
// The bytes go straight into the buffer the caller gets: a large file is never copied.
uint8_t* readToBuffer(FILE* f, const std::string& name, uint64_t offset, uint64_t size) {
    if (!FileRead::WithinLimit(name.c_str(), size, FileRead::kResourceLimit)) return nullptr;
    // At least one byte is allocated, so an empty file still gives a buffer and null is left to
    // mean failure. The caller frees it with delete[].
    uint8_t* b = new uint8_t[size ? size_t(size) : 1];
    if (!FileRead::ReadAt(f, offset, b, size)) {
        delete[] b;
        return nullptr;
    }
    return b;
}

// Reads a loose file whole. Null when it is not a regular file or cannot be read.
uint8_t* readLoose(const std::string& path, uint32_t* size) {
    uint64_t fileSize = 0;
    FILE* f = FileRead::OpenRegular(path.c_str(), "rb", &fileSize);
    if (!f) return nullptr;
    uint8_t* b = readToBuffer(f, path, 0, fileSize);
    std::fclose(f);
    // The cast loses nothing, because readToBuffer has already refused sizes above 256 MB.
    if (b) *size = uint32_t(fileSize);
    return b;
}

// One place a name can be found: a loose path or an archive entry.
struct Found {
    bool archive = false;
    std::string loosePath;  // the file on disk
    int slot = -1;
    const cPackEntry* entry = nullptr;
};

// Walks the search order: each slot's loose folder, then its archive, then the plain name.
// visit returns true to stop the search there.
template <typename Visit>
bool search(const char* name, Visit visit) {
    bool plainMissing = false;  // the plain name was already looked for in this search
    for (int i = 0; i < PackFileSystem::kSlotCount; ++i) {
        const cPackSlot& s = slots[i];
        // With an empty folder the path is the plain name itself, so a slot without a folder looks
        // for it in its turn. With slot 0 on "data\" and slot 1 empty, the order is data\name,
        // slot 0's archive, then the plain name. Once that is missing, later slots without a
        // folder skip the disk walk.
        if (!(s.folder.empty() && plainMissing)) {
            // FindLooseFile resolves relative paths from the working directory, so this call comes
            // before each lookup on disk.
            ProgramFolder::Enter();
            Found f;
            if (PackPath::FindLooseFile(s.folder + name, &f.loosePath)) {
                if (visit(f)) return true;
            } else if (s.folder.empty()) {
                plainMissing = true;
            }
        }
        // Also reached when a loose file was found but visit turned it down, so the archive can
        // stand in for it.
        if (const cPackEntry* e = findInSlot(s, name)) {
            Found f;
            f.archive = true;
            f.slot = i;
            f.entry = e;
            if (visit(f)) return true;
        }
    }
    if (plainMissing) return false;
    ProgramFolder::Enter();
    Found f;
    if (PackPath::FindLooseFile(name, &f.loosePath)) return visit(f);
    return false;
}

void logDecodeFailure() {
    HtmlLog::Write(" {");
    HtmlLog::LineBreak();
    HtmlLog::WriteError("　　ファイルのデコードに失敗");
    HtmlLog::LineBreak();
    HtmlLog::Write("} ");
}

}  // namespace

// ---- names ----

std::string PackPath::Normalize(const char* name) {
    if (!name) return std::string();
    return NormalizeBytes(name, std::strlen(name));
}

uint32_t PackPath::Key(const char* name) { return KeyOfNormalized(Normalize(name)); }

namespace {
// Resolves parts[i..] below dir. Each part tries its exact spelling first, then the names on disk
// that match it in another case, in name order; a folder that leads nowhere is backed out of, so
// "img" and "IMG" side by side both get looked into.
bool resolveFrom(const std::string& dir, const std::vector<std::string>& parts, size_t i, std::string* out) {
    if (i == parts.size()) {
        *out = dir;
        return true;
    }
    // The last part has to be a regular file, the parts before it folders.
    const bool last = i + 1 == parts.size();
    const std::string& part = parts[i];
    const std::string exact = join(dir, part);
    if (part == "." || part == "..") return resolveFrom(exact, parts, i + 1, out);
    if (isKind(exact, last) && resolveFrom(exact, parts, i + 1, out)) return true;

    const std::string want = folded(part.c_str());
    std::vector<std::string> others;
    if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
        while (dirent* de = ::readdir(d)) {
            const char* n = de->d_name;
            if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0 || part == n) continue;
            if (folded(n) == want) others.emplace_back(n);
        }
        ::closedir(d);
    }
    // readdir promises no order; sorting makes the choice repeatable, with "IMG" tried before
    // "img".
    std::sort(others.begin(), others.end());
    for (const std::string& n : others) {
        const std::string p = join(dir, n);
        if (isKind(p, last) && resolveFrom(p, parts, i + 1, out)) return true;
    }
    return false;
}
}  // namespace

bool PackPath::FindLooseFile(const std::string& path, std::string* realPath) {
    const std::vector<std::string> parts = splitPath(path);
    if (parts.empty()) return false;
    const bool absolute = path[0] == '/' || path[0] == '\\';
    std::string found;
    if (!resolveFrom(absolute ? "/" : "", parts, 0, &found)) return false;
    if (realPath) *realPath = found;
    return true;
}

// ---- the file system ----

std::vector<PackFileSystem::Refusal> PackFileSystem::TakeRefusals() {
    std::lock_guard<std::recursive_mutex> g(fsLock);
    std::vector<Refusal> taken;
    taken.swap(refusals);
    return taken;
}

bool PackFileSystem::Initialize() {
    std::lock_guard<std::recursive_mutex> g(fsLock);
    refusals.clear();
    for (cPackSlot& s : slots) {
        closeSlot(s);
        s.folder.clear();
        s.archiveFile.clear();
    }
    return true;
}

void PackFileSystem::RegisterPack(int slot, const char* folder, const char* archiveFile) {
    if (slot < 0 || slot >= kSlotCount) return;
    std::lock_guard<std::recursive_mutex> g(fsLock);
    cPackSlot& s = slots[slot];
    s.folder = withBackslashes(folder);
    if (!s.folder.empty() && s.folder.back() != '\\') s.folder.push_back('\\');
    s.archiveFile = withBackslashes(archiveFile);
    // The old archive has to be closed first, as openArchive overwrites the slot's FILE pointer
    // without closing it. If the new one is refused, the folder stays registered and its loose
    // files are still found.
    closeSlot(s);
    ProgramFolder::Enter();
    openArchive(s);
}

// The table must be in ascending key order. When a key occurs more than once, the entry returned
// depends on where the halving lands.
const cPackEntry* PackFileSystem::FindEntry(const cPackEntry* table, uint32_t count, uint32_t key) {
    if (count == 0 || !table) return nullptr;
    if (key < table[0].key || key > table[count - 1].key) return nullptr;
    uint32_t lo = 0, hi = count - 1;
    // Halves until at most six entries are left, then scans them. With 20 entries and a key at
    // index 10: 0..19 becomes 9..19, 9..14, then 9..11, which is scanned. Keeping mid as a bound
    // still makes progress, since it lies strictly between lo and hi here.
    while (hi - lo >= 5) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (key == table[mid].key) return &table[mid];
        if (key < table[mid].key)
            hi = mid;
        else
            lo = mid;
    }
    for (uint32_t i = lo; i <= hi; ++i)
        if (table[i].key == key) return &table[i];
    return nullptr;
}

// Swaps a packed buffer for its decoded form in place. Data without the tag is left alone and
// counts as success; on a decoding failure the buffer is freed, and pointer and size become null
// and 0. The buffer must come from new[].
bool PackFileSystem::DecodeIfCompressed(uint8_t** buffer, uint32_t* size) {
    if (!buffer || !size || !*buffer) return false;
    if (*size < 4 || std::memcmp(*buffer, "LZSS", 4) != 0) return true;
    const int64_t decoded = Lzss::GetDecodedSize(*buffer, *size);
    uint8_t* out = nullptr;
    // The header's size is checked before it is used for an allocation: 1000 packed bytes can
    // yield at most (1000 - 8) * 9 = 8928, so a larger claim is refused.
    bool ok = decoded >= 0 && decoded <= int64_t(Lzss::kMaxDecodedSize) &&
              Lzss::SizePlausible(uint32_t(decoded), *size);
    if (ok) {
        out = new uint8_t[decoded ? size_t(decoded) : 1]();
        ok = Lzss::Decode(*buffer, *size, out, size_t(decoded));
    }
    // The packed bytes are finished with on either outcome, so they are freed before ok is looked
    // at.
    delete[] *buffer;
    *buffer = nullptr;
    if (!ok) {
        delete[] out;
        *size = 0;
        logDecodeFailure();
        return false;
    }
    *buffer = out;
    *size = uint32_t(decoded);
    return true;
}

// A null buffer asks only whether the file is there and how large it is; that size is the stored
// one, before any decoding. Otherwise the caller gets a new[] buffer to free.
bool PackFileSystem::LoadFile(const char* name, uint8_t** buffer, uint32_t* size) {
    if (!name) return false;
    std::lock_guard<std::recursive_mutex> g(fsLock);
    bool result = false;
    search(name, [&](const Found& f) {
        uint8_t* b = nullptr;
        uint32_t n = 0;
        if (f.archive) {
            const cPackSlot& s = slots[f.slot];
            // The comma expression sets result and returns true, which ends the search: a damaged
            // entry does not fall through to a later place, while an unreadable loose file below
            // does.
            if (!entryInFile(s, *f.entry)) return (result = false, true);  // the load fails
            if (!buffer) {
                if (size) *size = f.entry->size;
                return (result = true, true);
            }
            // This moves the read position of the slot's shared FILE, so it relies on the lock
            // held by LoadFile.
            b = readToBuffer(s.archive, s.archivePath + ":" + name, f.entry->offset, f.entry->size);
            if (!b) return (result = false, true);
            n = f.entry->size;
        } else {
            if (!buffer) {
                struct stat st;
                if (size && ::stat(f.loosePath.c_str(), &st) == 0) *size = uint32_t(st.st_size);
                return (result = true, true);
            }
            b = readLoose(f.loosePath, &n);
            if (!b) return false;  // could not be read: look on
        }
        // If decoding fails, b is null and n is 0 by now, and the search still stops here.
        result = DecodeIfCompressed(&b, &n);
        *buffer = b;
        if (size) *size = n;
        return true;
    });
    return result;
}

cFileHandle* PackFileSystem::Open(const char* name, bool readOnly) {
    if (!name) return nullptr;
    std::lock_guard<std::recursive_mutex> g(fsLock);
    cFileHandle* handle = nullptr;
    const char* mode = readOnly ? "rb" : "r+b";
    search(name, [&](const Found& f) {
        const std::string path = f.archive ? slots[f.slot].archivePath : f.loosePath;
        if (f.archive && !entryInFile(slots[f.slot], *f.entry)) return true;  // damaged entry: fails
        uint64_t fileSize = 0;
        FILE* file = FileRead::OpenRegular(path.c_str(), mode, &fileSize);
        if (!file) return false;
        struct stat st;
        if (::fstat(fileno(file), &st) != 0 || (!f.archive && fileSize > 0xFFFFFFFFull)) {
            std::fclose(file);
            return false;
        }
        // A stream is read as it plays, yet a huge one still holds up the frame that opens it: it
        // is held to the same limit as a whole-file load (a loose file past it is passed over as
        // one that cannot be read, an archive entry fails).
        const uint64_t streamSize = f.archive ? uint64_t(f.entry->size) : fileSize;
        const std::string shown = f.archive ? path + ":" + name : path;
        if (!FileRead::WithinLimit(shown.c_str(), streamSize, FileRead::kResourceLimit)) {
            std::fclose(file);
            return f.archive;
        }
        auto* h = new cFileHandle;
        h->file = file;
        h->archive = f.archive;
        h->start = f.archive ? f.entry->offset : 0;
        h->size = f.archive ? f.entry->size : uint32_t(st.st_size);
        h->position = h->start;
        h->accessTime = st.st_atim;
        h->writeTime = st.st_mtim;
        h->physicalName = path;
        if (fseeko(file, off_t(h->start), SEEK_SET) != 0) {
            std::fclose(file);
            delete h;
            return true;
        }
        handle = h;
        return true;
    });
    return handle;
}

uint32_t PackFileSystem::Read(cFileHandle* h, uint32_t count, void* out) {
    if (!h || !out || count == 0) return 0;
    const uint64_t end = uint64_t(h->start) + h->size;
    // Stops at the end of the entry, so a read does not run on into the archive's next bytes. With
    // start 100, size 50 and position 140, a request for 20 bytes gets 10.
    const uint64_t left = h->position < end ? end - h->position : 0;
    const size_t want = size_t(std::min<uint64_t>(count, left));
    if (want == 0) return 0;
    const size_t got = std::fread(out, 1, want, h->file);
    h->position += got;
    return uint32_t(got);
}

bool PackFileSystem::Seek(cFileHandle* h, int64_t offset, int origin) {
    if (!h) return false;
    int64_t base;
    // These origins are not the SEEK_ constants: 0 counts from the current position, 1 from the
    // start, 2 from the end.
    switch (origin) {
        case 0: base = int64_t(h->position); break;
        case 1: base = int64_t(h->start); break;
        case 2: base = int64_t(h->start) + int64_t(h->size); break;
        default: return false;
    }
    const int64_t lo = int64_t(h->start);
    const int64_t hi = lo + int64_t(h->size);
    // Compares offset with the room on each side instead of adding first, as base + offset could
    // overflow. With start 100, size 50 and position 120, offsets from -20 to 30 are accepted.
    if (offset < lo - base || offset > hi - base) return false;  // outside [start, start + size]
    const int64_t target = base + offset;
    if (fseeko(h->file, off_t(target), SEEK_SET) != 0) return false;
    h->position = uint64_t(target);
    return true;
}

uint32_t PackFileSystem::GetSize(const cFileHandle* h) { return h ? h->size : 0; }
uint32_t PackFileSystem::GetStart(const cFileHandle* h) { return h ? h->start : 0; }
bool PackFileSystem::IsArchiveEntry(const cFileHandle* h) { return h && h->archive; }
// For an archive entry this is the archive's own path. The pointer holds until Close deletes the
// handle.
const char* PackFileSystem::GetPhysicalName(const cFileHandle* h) { return h ? h->physicalName.c_str() : ""; }

void PackFileSystem::Close(cFileHandle* h) {
    if (!h) return;
    // Reading leaves the file's times as they were (best effort: not every file is ours to touch).
    const struct timespec times[2] = {h->accessTime, h->writeTime};
    (void)::futimens(fileno(h->file), times);
    // The times are set first, because fclose gives up the descriptor futimens needs.
    std::fclose(h->file);
    delete h;
}

bool PackFileSystem::ResolvePath(std::string* outPath, const char* name) {
    if (!name) return false;
    std::lock_guard<std::recursive_mutex> g(fsLock);
    return search(name, [&](const Found& f) {
        // A loose file gives its path as spelled on disk; an archive entry gives the name back
        // unchanged.
        if (outPath) *outPath = f.archive ? std::string(name) : f.loosePath;
        return true;
    });
}

bool PackFileSystem::ExistsInPack(const char* name) {
    if (!name) return false;
    std::lock_guard<std::recursive_mutex> g(fsLock);
    // Looks at archive tables only. A name found here may still load from a loose file, which
    // search tries first in each slot.
    for (const cPackSlot& s : slots)
        if (findInSlot(s, name)) return true;
    return false;
}

void PackFileSystem::Shutdown() {
    std::lock_guard<std::recursive_mutex> g(fsLock);
    for (cPackSlot& s : slots) closeSlot(s);
}

// ---- Shift_JIS ----

int ShiftJis::ReadChar(const char* text, uint32_t* code) {
    uint32_t c = 0;
    // Null text and the terminator both give code 0 with one byte used, so a loop over text has to
    // end on the code, not on the count.
    int used = 1;
    if (text) {
        const auto* p = reinterpret_cast<const uint8_t*>(text);
        // A pair is joined with the lead byte on top: 0x82 0xA0 gives 0x82A0 and uses two bytes. A
        // lead byte right before the terminator counts as a single byte, so the caller does not
        // step past the end.
        if (IsLeadByte(p[0]) && p[1] != 0) {
            c = p[0] * 256u + p[1];
            used = 2;
        } else {
            c = p[0];
        }
    }
    if (code) *code = c;
    return used;
}

uint32_t ShiftJis::FirstCharCode(const char* text) {
    uint32_t c = 0;
    ReadChar(text, &c);
    return c;
}
