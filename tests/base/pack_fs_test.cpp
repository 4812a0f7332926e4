/*
 * Checks the archive file system by building real folders and archives in a scratch folder,
 * registering them as numbered slots and reading names back. Most lookups go through two helpers,
 * one loading a file whole and one reading it as a stream, because the two paths share the search
 * but not the decoding. The small packer in packtools makes sound archives; tests of damage then
 * alter the bytes before writing them. Archives must be on disk before their slot is registered,
 * since the table is read, and a bad archive refused, at that moment. Refusals and failed loads
 * are also checked through the HTML log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/lzss.h"
#include "base/pack_fs.h"
#include "packtools.h"
#include "support/pack_test_files.h"

namespace {

// A fresh scratch folder for each test, with the file system started and shut down around it.
class PackFs : public ::testing::Test {
protected:
    PackTestDir dir;
    void SetUp() override {
        // Names that no slot holds are tried as plain paths, so the working directory is moved to
        // where the test controls what such a path can find.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASSERT_TRUE(PackFileSystem::Initialize());
    }
    void TearDown() override { PackFileSystem::Shutdown(); }

    // Builds an archive from the entries, writes it below the scratch folder and returns its path.
    // A packer error is recorded as a test failure but does not stop the test.
    std::string pack(const std::string& relative, const std::vector<packtools::PackEntryInput>& entries) {
        std::vector<uint8_t> img;
        std::string err;
        EXPECT_TRUE(packtools::buildPack(entries, &img, &err)) << err;
        return dir.write(relative, img);
    }
    // The game's two slots, with the folders and archives inside the test folder.
    void registerGameSlots() {
        // The lower slot is searched first, so data2 overrides data. A test may leave out any of
        // these folders or archives; a missing one simply yields nothing.
        PackFileSystem::RegisterPack(0, dir.at("data2").c_str(), dir.at("data2.bin").c_str());
        PackFileSystem::RegisterPack(1, dir.at("data").c_str(), dir.at("data.bin").c_str());
    }
};

// The whole file as text, or "<none>" when the load fails.
std::string load(const std::string& name) {
    uint8_t* buf = nullptr;
    uint32_t size = 0;
    if (!PackFileSystem::LoadFile(name.c_str(), &buf, &size)) {
        // A failed load must leave the caller's pointer null, so that nobody frees or reads a
        // buffer that was not made.
        EXPECT_EQ(buf, nullptr) << name;
        return "<none>";
    }
    std::string s = packTestText(buf, size);
    // The buffer of a successful load belongs to the caller and is released with delete[].
    delete[] buf;
    return s;
}

std::string stream(const std::string& name) {
    cFileHandle* h = PackFileSystem::Open(name.c_str(), true);
    if (!h) return "<none>";
    std::string s(PackFileSystem::GetSize(h), '\0');
    // Asking for 10 bytes more than the size makes Read stop at the end by itself; the count it
    // returns becomes the length of the text.
    s.resize(PackFileSystem::Read(h, uint32_t(s.size()) + 10, s.data()));
    PackFileSystem::Close(h);
    return s;
}

// With lzss set, the packer stores the entry compressed; otherwise the bytes go in as they are.
packtools::PackEntryInput entry(const std::string& name, const std::string& text, bool lzss = false) {
    return {name, packTestBytes(text), lzss};
}

}  // namespace

TEST_F(PackFs, SearchOrder) {
    dir.write("data2/a.txt", "loose data2");
    pack("data2.bin", {entry("a.txt", "pack data2"), entry("b.txt", "pack data2 b")});
    dir.write("data/a.txt", "loose data");
    dir.write("data/b.txt", "loose data b");
    dir.write("data/c.txt", "loose data c");
    pack("data.bin", {entry("c.txt", "pack data c"), entry("d.txt", "pack data d")});
    const std::string plain = dir.write("e.txt", "plain");
    registerGameSlots();

    struct Case {
        // `resolved` is the path on disk for a loose file, but the name as asked for an archive
        // entry, which has no path of its own. Empty means ResolvePath must return false.
        std::string name, expected, resolved;
    };
    const std::vector<Case> cases = {
        {"a.txt", "loose data2", dir.at("data2/a.txt")},
        {"b.txt", "pack data2 b", "b.txt"},
        {"c.txt", "loose data c", dir.at("data/c.txt")},
        {"d.txt", "pack data d", "d.txt"},
        {plain, "plain", plain},
        {"missing.txt", "<none>", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.name), c.expected) << c.name;
        EXPECT_EQ(stream(c.name), c.expected) << c.name;
        std::string resolved;
        EXPECT_EQ(PackFileSystem::ResolvePath(&resolved, c.name.c_str()), !c.resolved.empty()) << c.name;
        EXPECT_EQ(resolved, c.resolved) << c.name;
        // With null outputs LoadFile still reports whether the load would succeed.
        EXPECT_EQ(PackFileSystem::LoadFile(c.name.c_str(), nullptr, nullptr), c.expected != "<none>") << c.name;
    }
}

// Normalising turns slashes into backslashes and a-z into capitals, walking double-byte Shift_JIS
// characters as pairs. Working byte by byte would damage names, as a trail byte can equal a
// backslash or a small letter.
TEST_F(PackFs, NamesNormalisedForKeys) {
    struct Case {
        const char* name;
        const char* normalised;
    };
    const Case cases[] = {
        {"img/system/title.png", "IMG\\SYSTEM\\TITLE.PNG"},
        {"IMG\\SYSTEM\\TITLE.PNG", "IMG\\SYSTEM\\TITLE.PNG"},
        {"\x95\x5c/a", "\x95\x5c\\A"},         // trail byte 0x5C is not a separator
        {"\x83\x61\x83\x7a", "\x83\x61\x83\x7a"},  // trail bytes in a-z stay lower case
        {"ab\x81", "AB\x81"},                   // a lone lead byte at the end
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PackPath::Normalize(c.name), c.normalised) << c.name;
    // Archives store these keys, so a change in the hash would leave the entries of existing
    // archives unfindable. The fixed values pin it down; the empty name has key 0, which is a
    // valid number and not a marker for "no entry".
    EXPECT_EQ(PackPath::Key("123456789"), 0xCBF43926u);
    EXPECT_EQ(PackPath::Key(""), 0u);
}

// Both the packer's names and the asked names pass through the same normalisation, so case and
// slash style do not matter inside an archive. A shortened name must still miss, as the match is
// on the key of the whole name.
TEST_F(PackFs, OneEntryWhateverTheSpelling) {
    pack("data.bin", {entry("img/system/title.png", "title"), entry("img/system/other.png", "other")});
    registerGameSlots();
    for (const char* n : {"img/system/title.png", "IMG\\SYSTEM\\TITLE.PNG", "Img/System\\Title.Png"}) {
        EXPECT_EQ(load(n), "title") << n;
        EXPECT_TRUE(PackFileSystem::ExistsInPack(n)) << n;
    }
    EXPECT_FALSE(PackFileSystem::ExistsInPack("img/system/title.pn"));
    EXPECT_FALSE(PackFileSystem::ExistsInPack("./save"));
}

TEST_F(PackFs, LooseNamesInAnotherCase) {
    dir.write("data/Img/System/Title.PNG", "mixed case");
    dir.write("data/img/both.txt", "lower");
    dir.write("data/img/BOTH.TXT", "upper");
    dir.write("Data2/X.txt", "folder in another case");
    registerGameSlots();
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"img/system/title.png", "mixed case"},
        {"IMG\\SYSTEM\\TITLE.PNG", "mixed case"},
        {"img/both.txt", "lower"},  // an exact match wins
        {"img/BOTH.TXT", "upper"},
        {"img/Both.txt", "upper"},  // several in other cases: the first in name order
        {"x.TXT", "folder in another case"},
        {"img/system", "<none>"},   // a folder is not a file
        {"img/system/title.png/x", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.name), c.expected) << c.name;
        EXPECT_EQ(stream(c.name), c.expected) << c.name;
    }
    EXPECT_FALSE(PackFileSystem::ExistsInPack("img/system/title.png"));  // loose files are not in a pack
}

// An archive with a count of 0 is valid and must not get in the way of the loose files. The empty
// name is asked because its key is 0, which a lookup in an empty table must not take for a hit.
TEST_F(PackFs, ArchiveOfNoEntries) {
    pack("data.bin", {});
    dir.write("data/loose.txt", "still here");
    registerGameSlots();
    EXPECT_EQ(load("a.txt"), "<none>");
    EXPECT_FALSE(PackFileSystem::ExistsInPack(""));
    EXPECT_EQ(load("loose.txt"), "still here");
}

// Keys are 10, 20 up to 10n, and each number from 0 to 10n + 11 is probed, so hits, gaps and both
// outer sides are covered for tables of odd and even length. With n = 1 the probes run to 21: 10
// is found, while 20 is a multiple of ten but past the table and must miss.
TEST(PackLookup, EveryKeyOfEveryTableSize) {
    for (uint32_t n = 1; n <= 24; ++n) {
        std::vector<cPackEntry> table;
        for (uint32_t i = 0; i < n; ++i) table.push_back({10 * (i + 1), i, 0, 0});
        for (uint32_t k = 0; k <= 10 * n + 11; ++k) {
            const cPackEntry* e = PackFileSystem::FindEntry(table.data(), n, k);
            if (k % 10 == 0 && k >= 10 && k <= 10 * n) {
                ASSERT_NE(e, nullptr) << n << " " << k;
                EXPECT_EQ(e->key, k);
            } else {
                EXPECT_EQ(e, nullptr) << n << " " << k;
            }
        }
    }
    // The smallest and largest 32-bit keys are ordinary keys, which catches overflow in bounds
    // arithmetic.
    const cPackEntry edges[] = {{0, 0, 0, 0}, {5, 0, 0, 0}, {0xFFFFFFFF, 0, 0, 0}};
    for (uint32_t k : {0u, 5u, 0xFFFFFFFFu}) EXPECT_NE(PackFileSystem::FindEntry(edges, 3, k), nullptr) << k;
    // The count decides, not the pointer: key 0 stands in the array, yet a table of 0 entries
    // holds nothing.
    EXPECT_EQ(PackFileSystem::FindEntry(edges, 0, 0), nullptr);
}

TEST(PackLookup, KeyOutsideTheRangeRejectedBeforeAnySearch) {
    // Out of order on purpose: a scan would meet 99, the range check turns it away first.
    const cPackEntry table[] = {{10, 0, 0, 0}, {99, 0, 0, 0}, {20, 0, 0, 0}};
    // The first and last rows give the range, here 10 to 20. This is why a table must be sorted
    // before it is searched: a key outside its end rows is reported as absent.
    EXPECT_EQ(PackFileSystem::FindEntry(table, 3, 99), nullptr);
    EXPECT_EQ(PackFileSystem::FindEntry(table, 3, 9), nullptr);
    // The range includes both ends.
    EXPECT_NE(PackFileSystem::FindEntry(table, 3, 20), nullptr);
    EXPECT_NE(PackFileSystem::FindEntry(table, 3, 10), nullptr);
}

// The table is ordered by key, so the names do not tell which entries end up at its two ends.
// Loading all 30 is sure to cover them.
TEST_F(PackFs, FirstAndLastEntriesOfAnArchive) {
    std::vector<packtools::PackEntryInput> in;
    for (int i = 0; i < 30; ++i) in.push_back(entry("f" + std::to_string(i), "content " + std::to_string(i)));
    pack("data.bin", in);
    registerGameSlots();
    for (const auto& e : in) EXPECT_EQ(load(e.name), packTestText(e.data.data(), uint32_t(e.data.size()))) << e.name;
}

// Compression is recognised from the content, not from where the file lies, so a packed loose file
// and a packed archive entry both decode on a whole-file load.
TEST_F(PackFs, PackedLooseFileDecodedLikeAnArchiveEntry) {
    const auto image = packTestImageLike(30000, 11);
    const auto packed = packtools::lzssEncode(image);
    dir.write("data/img/loose.png", packed);
    pack("data.bin", {{"img/inside.png", image, true}});
    registerGameSlots();
    for (const char* n : {"img/loose.png", "img/inside.png"}) {
        uint8_t* buf = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(PackFileSystem::LoadFile(n, &buf, &size)) << n;
        EXPECT_TRUE(std::vector<uint8_t>(buf, buf + size) == image) << n;
        delete[] buf;
        // Streams hand out the stored bytes.
        EXPECT_EQ(stream(n), packTestText(packed.data(), uint32_t(packed.size()))) << n;
    }
}

// The stream must behave as if the entry were a file of its own: positions count from the entry's
// start, and reads and seeks stop at its bounds although the archive goes on with other data.
TEST_F(PackFs, StreamOverAnArchiveEntry) {
    pack("data.bin", {entry("a.ogg", "AAAA"), entry("BGM/song.ogg", "0123456789"), entry("z.ogg", "ZZ")});
    registerGameSlots();
    cFileHandle* h = PackFileSystem::Open("bgm/SONG.ogg", true);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(PackFileSystem::IsArchiveEntry(h));
    EXPECT_EQ(PackFileSystem::GetSize(h), 10u);
    // The data begin after the 8-byte header and three 80-byte rows, at 248 or later. Where this
    // entry falls among the three is left open.
    EXPECT_GE(PackFileSystem::GetStart(h), 8u + 3 * 80);
    EXPECT_EQ(std::string(PackFileSystem::GetPhysicalName(h)), dir.at("data.bin"));

    char buf[32] = {};
    EXPECT_EQ(PackFileSystem::Read(h, 4, buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // Each case stands the stream at `from` (counted from the entry's start), seeks, then reads
    // whatever is left: a refused seek leaves the stream where it was.
    struct Case {
        // The origins differ from those of fseek: 0 counts from the current position, 1 from the
        // start and 2 from the end. Swapping in SEEK_SET or SEEK_CUR by value would therefore seek
        // to the wrong place.
        int64_t from, offset;
        int origin;
        bool ok;
        const char* rest;
    };
    // Landing exactly on the end is allowed and leaves nothing to read: offset 10 from the start
    // succeeds, 11 is refused. From position 4, a relative 2 gives 6 and the rest "6789", while a
    // relative 7 would give 11 and is refused.
    const Case cases[] = {
        {4, -1, 1, false, "456789"},  // before the start
        {4, 0, 1, true, "0123456789"},
        {4, 10, 1, true, ""},
        {4, 11, 1, false, "456789"},  // past the end
        {0, -3, 2, true, "789"},
        {0, 1, 2, false, "0123456789"},
        {0, -10, 2, true, "0123456789"},
        {0, -11, 2, false, "0123456789"},
        {4, 2, 0, true, "6789"},
        {4, -4, 0, true, "0123456789"},
        {4, -5, 0, false, "456789"},
        {4, 7, 0, false, "456789"},
        {4, 0, 3, false, "456789"},  // no such origin
    };
    for (const Case& c : cases) {
        // Each case begins with an absolute seek, because the read of the case before left the
        // stream at the end.
        ASSERT_TRUE(PackFileSystem::Seek(h, c.from, 1));
        EXPECT_EQ(PackFileSystem::Seek(h, c.offset, c.origin), c.ok) << c.from << " " << c.offset << " " << c.origin;
        // The buffer is larger than the entry, so Read must cut the request to what is left.
        const uint32_t got = PackFileSystem::Read(h, sizeof buf, buf);
        EXPECT_EQ(std::string(buf, got), c.rest) << c.from << " " << c.offset << " " << c.origin;
    }
    PackFileSystem::Close(h);
}

// The same stream rules over a file on disk: it starts at 0, and its physical name is the spelling
// found on disk, not the one asked for.
TEST_F(PackFs, StreamOverALooseFile) {
    const std::string path = dir.write("data2/SE/Hit.wav", "RIFFdata");
    registerGameSlots();
    cFileHandle* h = PackFileSystem::Open("se/hit.wav", true);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(PackFileSystem::IsArchiveEntry(h));
    EXPECT_EQ(PackFileSystem::GetStart(h), 0u);
    EXPECT_EQ(PackFileSystem::GetSize(h), 8u);
    EXPECT_EQ(std::string(PackFileSystem::GetPhysicalName(h)), path);
    EXPECT_TRUE(PackFileSystem::Seek(h, 4, 1));
    char buf[8] = {};
    // Eight bytes asked from position 4 of 8 give the four that remain.
    EXPECT_EQ(PackFileSystem::Read(h, 8, buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "data");
    EXPECT_FALSE(PackFileSystem::Seek(h, 1, 2));
    PackFileSystem::Close(h);
    EXPECT_EQ(PackFileSystem::Open("se/miss.wav", true), nullptr);
}

// Callers may pass on a failed Open or a missing name without checking: a null handle reads
// nothing, has size 0 and refuses seeks, and closing it does nothing.
TEST_F(PackFs, NullHandlesAndNamesAreHarmless) {
    EXPECT_EQ(PackFileSystem::Read(nullptr, 4, nullptr), 0u);
    EXPECT_FALSE(PackFileSystem::Seek(nullptr, 0, 1));
    EXPECT_EQ(PackFileSystem::GetSize(nullptr), 0u);
    PackFileSystem::Close(nullptr);
    EXPECT_FALSE(PackFileSystem::LoadFile(nullptr, nullptr, nullptr));
    EXPECT_EQ(PackFileSystem::Open(nullptr, true), nullptr);
    PackFileSystem::RegisterPack(16, "x", "y");
    PackFileSystem::RegisterPack(-1, nullptr, nullptr);
    // The name ends in a lead byte with no trail byte, so normalising must not step over the
    // terminator.
    EXPECT_EQ(load("ab\x81"), "<none>");
}

TEST_F(PackFs, ReRegisteringReplacesTheArchive) {
    pack("one.bin", {entry("a", "from one")});
    pack("two.bin", {entry("b", "from two")});
    PackFileSystem::RegisterPack(0, "", dir.at("one.bin").c_str());
    EXPECT_EQ(load("a"), "from one");
    PackFileSystem::RegisterPack(0, "", dir.at("two.bin").c_str());
    EXPECT_EQ(load("a"), "<none>");
    EXPECT_EQ(load("b"), "from two");
}

namespace {
// Writes x little-endian over four existing bytes; the vector must already reach at + 4.
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}
}  // namespace

// Damaged archives: the slot keeps its folder, and either loses its archive or fails the load.
TEST_F(PackFs, DamagedArchives) {
    // Layout behind the offsets below: an 8-byte header with the entry count at 4, then 80-byte
    // rows with the key at 64, the data offset at 72 and the size at 76 of the row. aAt is the
    // start of a.txt's row, 8 or 88.
    std::vector<uint8_t> good;
    ASSERT_TRUE(packtools::buildPack({entry("a.txt", "first"), entry("b.txt", "second")}, &good, nullptr));
    // The table is sorted by key; find which entry holds a.txt.
    const size_t aAt = (good[8 + 64] | (good[8 + 65] << 8) | (good[8 + 66] << 16) |
                        (uint32_t(good[8 + 67]) << 24)) == PackPath::Key("a.txt") ? 8 : 88;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        // True when the table itself is sound and just one entry points outside the file: that
        // entry is listed but fails to load, and its neighbour still works.
        bool archiveKept;
    };
    // With two rows the data begin at 168. A count of 3 needs 248 bytes, but the file is cut at
    // 208. 0x80000000 rows of 80 bytes come to a multiple of 2^32, so a table size worked out in
    // 32 bits would be 0 and seem to fit. A size of 0xFFFFFFF0 added to offset 168 wraps to 152 in
    // 32 bits, which would look like an end inside the file.
    const std::vector<Case> cases = {
        {"wrong magic", [](auto& v) { v[0] = 'Q'; }, false},
        {"shorter than 8 bytes", [](auto& v) { v.resize(7); }, false},
        {"no bytes at all", [](auto& v) { v.clear(); }, false},
        {"fewer entry bytes than the count", [](auto& v) { put32(v, 4, 3); v.resize(8 + 2 * 80 + 40); }, false},
        {"count that would wrap", [](auto& v) { put32(v, 4, 0x80000000u); }, false},
        {"entry past the end of the file", [&](auto& v) { put32(v, aAt + 76, uint32_t(v.size())); }, true},
        {"offset and size wrapping 32 bits", [&](auto& v) { put32(v, aAt + 76, 0xFFFFFFF0u); }, true},
    };
    dir.write("data/kept.txt", "loose");
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the damage does not add up.
        std::vector<uint8_t> img = good;
        c.damage(img);
        dir.write("data.bin", img);
        registerGameSlots();
        EXPECT_EQ(PackFileSystem::ExistsInPack("a.txt"), c.archiveKept) << c.what;
        EXPECT_EQ(load("a.txt"), "<none>") << c.what;
        EXPECT_EQ(stream("a.txt"), "<none>") << c.what;
        EXPECT_EQ(load("kept.txt"), "loose") << c.what;
        if (c.archiveKept) {
            EXPECT_EQ(load("b.txt"), "second") << c.what;
        }
    }
}

// Data that carry the LZSS tag but cannot be decoded must fail the load, loose or in an archive,
// rather than come back partly filled or undecoded.
TEST_F(PackFs, BrokenPackedFilesFailTheLoad) {
    const auto good = packtools::lzssEncode(packTestImageLike(5000, 3));
    // The tag and the little-endian decoded size, with no stream behind them.
    auto header = [](uint32_t size) {
        std::vector<uint8_t> v = {'L', 'Z', 'S', 'S', 0, 0, 0, 0};
        put32(v, 4, size);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // Five bytes that begin with the tag count as a broken packed file, not as plain content. The
    // last two cases concern the declared size: one is a byte above the cap, the other claims
    // 16,777,215 bytes from a stream of 1000.
    const std::vector<Case> cases = {
        {"stream cut short", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"header alone with a size", header(100)},
        {"tag without its size", {'L', 'Z', 'S', 'S', 1}},
        {"size above the cap", [&] {
             auto v = header(Lzss::kMaxDecodedSize + 1);
             v.resize(v.size() + 4096, 0xFF);
             return v;
         }()},
        {"size the stream could never fill", [&] {
             auto v = header(0xFFFFFF);
             v.resize(v.size() + 1000, 0);
             return v;
         }()},
    };
    for (const Case& c : cases) {
        dir.write("data/broken.png", c.data);
        // The bytes are stored as they are; packing them again would wrap the damage in a sound
        // stream.
        pack("data.bin", {{"inside.png", c.data, false}});
        dir.write("data/good.png", good);  // a later slot's copy is not used once a load fails
        registerGameSlots();
        EXPECT_EQ(load("broken.png"), "<none>") << c.what;
        EXPECT_EQ(load("inside.png"), "<none>") << c.what;
    }
    // A file that merely starts with other bytes is not touched.
    dir.write("data/plain.txt", "LZS");
    // Three bytes are too short to be the tag, so the content is returned unchanged.
    EXPECT_EQ(load("plain.txt"), "LZS");
}

#include <fstream>
#include <iterator>

#include "base/html_log.h"

TEST_F(PackFs, DecodeFailureWrittenToTheLog) {
    // The header promises 9 decoded bytes, but the stream ends after two.
    dir.write("data/broken.png", std::vector<uint8_t>{'L', 'Z', 'S', 'S', 9, 0, 0, 0, 0xFF, 'a'});
    registerGameSlots();
    ASSERT_TRUE(HtmlLog::Open(dir.at("log.html").c_str(), "test"));
    EXPECT_EQ(load("broken.png"), "<none>");
    // The log is closed before it is read, so that everything written has reached the file.
    HtmlLog::Close();
    std::ifstream in(dir.at("log.html"), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comparison is byte for byte, so the Japanese literals in this file have to be compiled
    // to the same encoding the log is written in.
    const std::string expected = std::string(" {<BR>\r\n<B><FONT color=\"RED\">") + "　　ファイルのデコードに失敗" +
                                 "</FONT></B><BR>\r\n} ";  // the log ends lines with CR LF
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    // The Shift_JIS bytes of the full-width spaces the line starts with.
    EXPECT_NE(log.find("\x81\x40\x81\x40"), std::string::npos);
}

namespace {
// Binary mode keeps the CR LF line ends as they are on disk.
std::string slurpLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// A table written out of key order is put in order when the archive is read: every entry is
// found, the first and the last keys included, whole and as a stream.
TEST_F(PackFs, UnsortedTableIsSortedWhenRead) {
    std::vector<packtools::PackEntryInput> entries;
    for (int i = 0; i < 40; ++i) entries.push_back(entry("img/f" + std::to_string(i) + ".png", "file " + std::to_string(i)));
    std::vector<uint8_t> img;
    // Only the table rows are moved; each carries its own data offset, so the contents stay where
    // they point. Reversed, the table has its largest key first and its smallest last, and the
    // range check in FindEntry would turn names away if the reader did not sort.
    ASSERT_TRUE(packtools::buildPack(entries, &img, nullptr));
    // Reverse the sorted table, then swap two neighbours, so no order is left.
    for (size_t a = 0, b = 39; a < b; ++a, --b)
        std::swap_ranges(img.begin() + 8 + a * 80, img.begin() + 8 + (a + 1) * 80, img.begin() + 8 + b * 80);
    std::swap_ranges(img.begin() + 8 + 10 * 80, img.begin() + 8 + 11 * 80, img.begin() + 8 + 11 * 80);
    dir.write("data.bin", img);
    registerGameSlots();
    for (int i = 0; i < 40; ++i) {
        const std::string name = "img/f" + std::to_string(i) + ".png";
        EXPECT_TRUE(PackFileSystem::ExistsInPack(name.c_str())) << name;
        EXPECT_EQ(load(name), "file " + std::to_string(i)) << name;
        EXPECT_EQ(stream(name), "file " + std::to_string(i)) << name;
    }
    EXPECT_FALSE(PackFileSystem::ExistsInPack("img/f40.png"));
}

// Every archive the file system will not use is named in the log with the reason.
TEST_F(PackFs, RefusedArchivesAreLoggedWithTheReason) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(packtools::buildPack({entry("a.txt", "first"), entry("b.txt", "second")}, &good, nullptr));
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // The last case leaves 128 bytes, while two rows need 168.
    const std::vector<Case> cases = {
        {"wrong magic", [](auto& v) { v[0] = 'Q'; }, "先頭が PACK ではない"},
        {"shorter than 8 bytes", [](auto& v) { v.resize(7); }, "8 バイトに満たない"},
        {"table cut short", [](auto& v) { v.resize(8 + 80 + 40); }, "エントリ表が途中で切れている"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> img = good;
        c.damage(img);
        dir.write("data.bin", img);
        ASSERT_TRUE(HtmlLog::Open(dir.at("log.html").c_str(), "test"));
        registerGameSlots();
        HtmlLog::Close();
        const std::string log = slurpLog(dir.at("log.html"));
        EXPECT_NE(log.find("data.bin"), std::string::npos) << c.what << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << log;
    }
    // Something in the archive's place that is not a file at all is named too.
    struct Thing {
        const char* what;
        std::function<bool(const std::string&)> make;
    };
    // Opening a pipe for reading normally waits for a writer, so registering must look at the file
    // type first; otherwise this test would hang instead of failing.
    const std::vector<Thing> things = {
        {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
        {"a named pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
    };
    for (const Thing& t : things) {
        // mkdir and mkfifo fail when the name is taken, so the archive left by the cases above has
        // to go first. remove also deletes an empty folder, which lets the same call clean up
        // after either kind.
        std::remove(dir.at("data.bin").c_str());
        ASSERT_TRUE(t.make(dir.at("data.bin"))) << t.what;
        ASSERT_TRUE(HtmlLog::Open(dir.at("log.html").c_str(), "test"));
        registerGameSlots();
        HtmlLog::Close();
        const std::string log = slurpLog(dir.at("log.html"));
        EXPECT_NE(log.find(dir.at("data.bin") + " を使いません: 通常のファイルではない"), std::string::npos)
            << t.what << log;
        std::remove(dir.at("data.bin").c_str());
    }
    // A good archive and a missing one say nothing.
    for (bool present : {true, false}) {
        if (present) dir.write("data.bin", good);
        else std::remove(dir.at("data.bin").c_str());
        // Opening the log starts it afresh. This check depends on that, since the earlier logs
        // under the same name did mention data.bin.
        ASSERT_TRUE(HtmlLog::Open(dir.at("log.html").c_str(), "test"));
        registerGameSlots();
        HtmlLog::Close();
        EXPECT_EQ(slurpLog(dir.at("log.html")).find("data.bin"), std::string::npos) << present;
    }
}

// Refusals made before the log opens are not lost: they wait, each marked as not yet logged,
// until they are taken (the program writes them into its log and on standard error).
TEST_F(PackFs, RefusalsBeforeTheLogOpensAreKeptUntilTaken) {
    (void)PackFileSystem::TakeRefusals();
    // Slot 0 is registered before slot 1, so the refusal of data2.bin, a folder, comes first in
    // the list and this file's wrong magic second.
    dir.write("data.bin", std::string("QACK and nothing else"));
    ASSERT_EQ(mkdir(dir.at("data2.bin").c_str(), 0700), 0);
    ASSERT_FALSE(HtmlLog::IsOpen());
    registerGameSlots();
    ASSERT_TRUE(HtmlLog::Open(dir.at("log.html").c_str(), "test"));
    // The same bad archive is registered once more with the log open, so the third refusal has the
    // same text as the second and differs in its logged flag.
    PackFileSystem::RegisterPack(2, dir.at("data3").c_str(), dir.at("data.bin").c_str());
    HtmlLog::Close();

    const std::vector<PackFileSystem::Refusal> taken = PackFileSystem::TakeRefusals();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].line, "アーカイブ " + dir.at("data2.bin") + " を使いません: 通常のファイルではない");
    EXPECT_FALSE(taken[0].logged);
    EXPECT_EQ(taken[1].line, "アーカイブ " + dir.at("data.bin") + " を使いません: 先頭が PACK ではない");
    EXPECT_FALSE(taken[1].logged);
    EXPECT_EQ(taken[2].line, taken[1].line);
    EXPECT_TRUE(taken[2].logged) << "made while the log was open, and written there";
    // Taking the refusals empties the list, so the program does not report one twice.
    EXPECT_TRUE(PackFileSystem::TakeRefusals().empty());
    rmdir(dir.at("data2.bin").c_str());
}

#include <sys/types.h>

#include "base/file_read.h"

// An entry past the size limit of a whole-file load is refused before anything is read (the
// archive is sparse, so its data are never on disk), with a log line; its neighbours still load.
TEST_F(PackFs, EntryPastTheLimitIsRefusedWithALogLine) {
    const uint64_t big = FileRead::kResourceLimit + 1;
    // The image is put together by hand, because the packer would need the huge entry's bytes in
    // memory. The name part of each row stays zero: entries are found by key alone.
    std::vector<uint8_t> img(8 + 2 * 80, 0);
    img[0] = 'P';
    img[1] = 'A';
    img[2] = 'C';
    img[3] = 'K';
    put32(img, 4, 2);
    const std::string small = "small entry";
    struct E {
        uint32_t key, offset, size;
    };
    // small.txt lies at 168 and is 11 bytes long, so big.bin begins at 179, right behind it.
    std::vector<E> es = {{PackPath::Key("small.txt"), uint32_t(img.size()), uint32_t(small.size())},
                         {PackPath::Key("big.bin"), uint32_t(img.size() + small.size()), uint32_t(big)}};
    // Rows go in key order, as the packer writes them; with two rows one swap is enough.
    if (es[1].key < es[0].key) std::swap(es[0], es[1]);
    for (size_t i = 0; i < es.size(); ++i) {
        put32(img, 8 + i * 80 + 64, es[i].key);
        put32(img, 8 + i * 80 + 72, es[i].offset);
        put32(img, 8 + i * 80 + 76, es[i].size);
    }
    img.insert(img.end(), small.begin(), small.end());
    const std::string path = dir.write("data.bin", img);
    // The file is stretched to hold the whole big entry. Without this the entry would fail for
    // running past the end of the file, and the size limit would not be tested.
    ASSERT_EQ(::truncate(path.c_str(), off_t(img.size() + big)), 0);
    ASSERT_TRUE(HtmlLog::Open(dir.at("log.html").c_str(), "test"));
    registerGameSlots();
    // Existence is answered from the table, so an entry can exist and still be refused on load.
    EXPECT_TRUE(PackFileSystem::ExistsInPack("big.bin"));
    EXPECT_EQ(load("big.bin"), "<none>");
    EXPECT_EQ(load("small.txt"), small);
    HtmlLog::Close();
    const std::string log = slurpLog(dir.at("log.html"));
    EXPECT_NE(log.find("ファイルが大きすぎる"), std::string::npos) << log;
    EXPECT_NE(log.find("big.bin"), std::string::npos) << log;
}
