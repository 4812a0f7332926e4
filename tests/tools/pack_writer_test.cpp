/*
 * Checks the archive writer, its LZSS encoder and the command-line packer against the game's own
 * reading code. The library tests build an archive in memory and take its table apart with
 * parse(), which does not use the game's reader; the Packtool tests run the real program on a
 * folder and look at its exit status and archive. Keys, names and decoded bytes must match what
 * PackPath, Lzss and PackFileSystem give.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/lzss.h"
#include "base/pack_fs.h"
#include "packtools.h"
#include "support/pack_test_files.h"

namespace {

uint32_t le32(const std::vector<uint8_t>& v, size_t at) {
    // The top byte is made unsigned before the shift, since a value of 128 or more would otherwise
    // reach the sign bit of an int.
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (uint32_t(v[at + 3]) << 24);
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One table entry of 80 bytes: the name in the first 64, then four 32-bit numbers. `original` is
// the size after decoding, `size` the size as stored.
struct Parsed {
    uint32_t key, original, offset, size;
    std::string name;
};

// The table follows an 8-byte header, so entry 2 starts at 8 + 80 * 2 = 168. A wrong tag gives an
// empty list, which the callers' checks on the count or at(0) catch. A name is read up to its
// first zero byte.
std::vector<Parsed> parse(const std::vector<uint8_t>& img) {
    std::vector<Parsed> out;
    if (img.size() < 8 || std::memcmp(img.data(), "PACK", 4) != 0) return out;
    for (uint32_t i = 0; i < le32(img, 4); ++i) {
        const size_t e = 8 + 80 * size_t(i);
        out.push_back({le32(img, e + 64), le32(img, e + 68), le32(img, e + 72), le32(img, e + 76),
                       std::string(reinterpret_cast<const char*>(&img[e]))});
    }
    return out;
}

}  // namespace

TEST(PackWriter, KeysAreTheGameKeys) {
    EXPECT_EQ(packtools::nameKey("123456789"), 0xCBF43926u);  // the CRC-32 check value
    // In the two names with bytes above 0x7F, the next byte equals a backslash (0x5C) or an 'a'
    // (0x61). Writer and game must agree on whether it counts as a separator or a letter, or the
    // key would not match.
    for (const char* n : {"img/system/title.png", "IMG\\SYSTEM\\TITLE.PNG", "SE/itemfocus.wav", "\x95\x5c/a.png",
                          "\x83\x61.png", ""}) {
        EXPECT_EQ(packtools::nameKey(n), PackPath::Key(n)) << n;
        EXPECT_EQ(packtools::normalizeName(n), PackPath::Normalize(n)) << n;
    }
}

TEST(PackWriter, EntriesSortedByKeyWithTheirData) {
    std::vector<packtools::PackEntryInput> in;
    // Sizes run from 0 to 273 bytes in steps of 7, so the first file is an empty entry.
    for (int i = 0; i < 40; ++i) in.push_back({"img/file" + std::to_string(i) + ".png", packTestRandom(i * 7, i), false});
    std::vector<uint8_t> img;
    std::string err;
    ASSERT_TRUE(packtools::buildPack(in, &img, &err)) << err;
    const auto entries = parse(img);
    ASSERT_EQ(entries.size(), in.size());
    // Strictly less, so this also shows that no key occurs twice.
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
    for (const Parsed& e : entries) {
        // Added in 64 bits, so a large offset cannot wrap round and pass.
        ASSERT_LE(uint64_t(e.offset) + e.size, img.size());
        // The archive holds normalized names in key order, so each entry is looked up by its
        // normalized name and not by its index.
        const auto it = std::find_if(in.begin(), in.end(),
                                     [&](const auto& x) { return packtools::normalizeName(x.name) == e.name; });
        ASSERT_NE(it, in.end()) << e.name;
        EXPECT_EQ(e.key, packtools::nameKey(it->name));
        EXPECT_EQ(std::vector<uint8_t>(img.begin() + e.offset, img.begin() + e.offset + e.size), it->data);
    }
}

TEST(PackWriter, TwoNamesWithOneKeyRefused) {
    PackTestDir dir;
    const std::string out = dir.at("x.bin");
    std::string err;
    // The first and third names differ only in case and separator, so they normalize to one name.
    // The message must quote both as they were given, and no archive may be left behind.
    EXPECT_FALSE(packtools::writePack({{"img/a.png", {1}, false}, {"b.png", {2}, false}, {"IMG\\A.PNG", {3}, false}},
                                      out, &err));
    EXPECT_NE(err.find("img/a.png"), std::string::npos) << err;
    EXPECT_NE(err.find("IMG\\A.PNG"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(PackWriter, PackedEntriesDecodeToTheirData) {
    const auto data = packTestImageLike(50000, 4);
    std::vector<uint8_t> img;
    // The call passes null for the error text, which buildPack must accept.
    ASSERT_TRUE(packtools::buildPack({{"img/big.png", data, true}}, &img, nullptr));
    // at(0) throws when the table is empty, where an index would read outside it.
    const auto e = parse(img).at(0);
    EXPECT_EQ(e.original, data.size());
    const uint8_t* stored = img.data() + e.offset;
    ASSERT_EQ(Lzss::GetDecodedSize(stored, e.size), int64_t(data.size()));
    std::vector<uint8_t> out(data.size());
    ASSERT_TRUE(Lzss::Decode(stored, e.size, out.data(), out.size()));
    EXPECT_TRUE(out == data);
}

// Literals alone cost 9 bits a byte; repeating data must come out far smaller than that.
TEST(LzssEncoder, UsesBackReferences) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        size_t atMost;
    };
    const auto image = packTestImageLike(200000, 5);
    // The zeros are 14400 bytes. One reference covers up to 18 bytes and takes 2, and eight of
    // them share a flag byte, so 17 bytes stand for 144: 100 such groups and the 8-byte header
    // make 1708. This is met only if the first bytes already refer to the ring's initial zeros.
    std::vector<Case> cases = {
        {"zeros from the start (the cleared ring)", std::vector<uint8_t>(18 * 8 * 100, 0), 8 + 17 * 100},
        {"a repeated phrase", [] {
             std::vector<uint8_t> v;
             for (int i = 0; i < 1000; ++i) v.insert(v.end(), {'m', 'o', 's', 's', '!'});
             return v;
         }(), 1000},
        {"image-like", image, image.size() / 3},
    };
    for (const Case& c : cases) EXPECT_LE(packtools::lzssEncode(c.data).size(), c.atMost) << c.what;
    // Data with nothing to find costs at most a flag byte per eight bytes.
    const auto noise = packTestRandom(8000, 6);
    // For 8000 bytes the limit is 8 + 8000 + 1000 + 1 = 9009.
    EXPECT_LE(packtools::lzssEncode(noise).size(), 8 + noise.size() + noise.size() / 8 + 1);
}

namespace {
// Returns the program's exit status, or -1 when it did not exit normally. The shell splits `args`
// at spaces, so paths in it must not contain any.
int runPacktool(const std::string& args) {
    const std::string cmd = std::string(MOSSCART_BINARY_DIR) + "/tools/packtool/packtool " + args + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(Packtool, FolderToArchiveWithPackedImages) {
    PackTestDir dir;
    const auto image = packTestImageLike(20000, 7);
    dir.write("in/img/system/title.png", image);
    dir.write("in/SE/jump.wav", "RIFF....WAVE");
    dir.write("in/font.lfd", "font bytes font bytes font bytes");
    // The extensions are given in mixed case on purpose of the check below: font.lfd must come out
    // packed for LFD, while the WAV file stays as it is.
    ASSERT_EQ(runPacktool("--lzss png,LFD " + dir.at("in") + " " + dir.at("data.bin")), 0);

    const auto entries = parse(readAll(dir.at("data.bin")));
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);

    PackFileSystem::Initialize();
    // The first name is a folder that does not exist, so what is loaded below can come only from
    // the archive.
    PackFileSystem::RegisterPack(0, dir.at("nothing").c_str(), dir.at("data.bin").c_str());
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
        bool packed;
    };
    for (const Case& c : std::vector<Case>{{"img/system/title.png", image, true},
                                           {"SE/jump.wav", packTestBytes("RIFF....WAVE"), false},
                                           {"font.lfd", packTestBytes("font bytes font bytes font bytes"), true}}) {
        uint8_t* buf = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(PackFileSystem::LoadFile(c.name, &buf, &size)) << c.name;
        EXPECT_TRUE(std::vector<uint8_t>(buf, buf + size) == c.content) << c.name;
        delete[] buf;
        // LoadFile gave the decoded content; this handle reads the bytes as stored, so a packed
        // entry shows its LZSS tag.
        cFileHandle* h = PackFileSystem::Open(c.name, true);
        ASSERT_NE(h, nullptr) << c.name;
        // Starts as zeros, so a read that delivers nothing cannot look like the tag.
        char tag[4] = {};
        PackFileSystem::Read(h, 4, tag);
        EXPECT_EQ(std::memcmp(tag, "LZSS", 4) == 0, c.packed) << c.name;
        PackFileSystem::Close(h);
    }
    PackFileSystem::Shutdown();
}

TEST(Packtool, NamesDifferingOnlyInCaseRefused) {
    PackTestDir dir;
    dir.write("in/img/a.png", "one");
    dir.write("in/IMG/A.PNG", "two");
    EXPECT_NE(runPacktool(dir.at("in") + " " + dir.at("out.bin")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.at("out.bin")));
    // An input folder that does not exist must fail too.
    EXPECT_NE(runPacktool(dir.at("missing") + " " + dir.at("out.bin")), 0);
}
