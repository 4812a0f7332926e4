// The stand-in data set: complete, in the right formats, the same on every run, and
// never written over data it did not write itself.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "frame/resources.h"
#include "support/standin_scratch.h"

namespace fs = std::filesystem;

namespace {

using standin_test::runGenerator;
using standin_test::scratch;

// The font tool is taken from the build folder, so it has to be built before these tests run.
const fs::path kFontTool = fs::path(MOSSCART_BINARY_DIR) / "tools" / "fonttool" / "mosscart_fonttool";

// Returns what std::system gives, 0 when the tool succeeds. The quotes keep a path with spaces in
// one piece, and the redirection hides normal output while errors still show.
int runFontTool(const fs::path& out) {
    std::string cmd = "\"" + kFontTool.string() + "\" --out \"" + out.string() + "\" > /dev/null";
    return std::system(cmd.c_str());
}

// Gives an empty vector for a file that cannot be opened, so callers cannot tell that from an
// empty file.
std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so the
// text is flushed and closed by the end of the statement, before a test starts the generator on
// the folder.
void writeAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Takes in one byte at a time, xor and then multiply, wrapping at 64 bits. The order of the bytes
// therefore counts, and empty input gives the starting value.
uint64_t hashOf(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

// Hash of every file under root, by relative path.
std::map<std::string, uint64_t> treeHashes(const fs::path& root) {
    // A sorted map, so two trees compare equal whatever order the folders are listed in. Folders
    // themselves are not entered: an extra empty one goes unnoticed, while a file added, removed,
    // renamed or changed shows.
    std::map<std::string, uint64_t> hashes;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) hashes[fs::relative(e.path(), root).generic_string()] = hashOf(readAll(e.path()));
    return hashes;
}

using standin_test::load;

// A resource as the game streams it: the stored bytes.
std::vector<uint8_t> stream(const std::string& name) {
    cFileHandle* h = PackFileSystem::Open(name.c_str(), true);
    if (!h) return {};
    // The buffer is sized from the reported length and then cut to what Read returns, so a short
    // read gives fewer bytes and not a tail of zeros.
    std::vector<uint8_t> bytes(PackFileSystem::GetSize(h));
    bytes.resize(PackFileSystem::Read(h, static_cast<uint32_t>(bytes.size()), bytes.data()));
    PackFileSystem::Close(h);
    return bytes;
}

// The length is compared first so that short input is not read past its end. The cast matters for
// 0x89, the first byte of a PNG: where char is signed it would be -119 and never equal 137.
bool startsWith(const std::vector<uint8_t>& bytes, const std::string& prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// The second search is needed because ".wwav" does not contain ".wav".
bool isSoundName(const std::string& n) {
    return n.find(".wav") != std::string::npos || n.find(".wwav") != std::string::npos ||
           n.find(".ogg") != std::string::npos;
}

// The sprite sheets, the font and the music tracks the game loads by name.
const char* const kGameFiles[] = {
    "img/system/title.png", "img/system/config.png", "img/BG/BG_01.png", "img/BG/BG_02.png", "img/BG/BG_03.png",
    "img/BG/BG_04.png", "img/BG/BG_04_sky_back.png", "img/BG/BG_05.png", "img/BG/BG_front.png",
    "img/BG/BG_02_front.png", "img/BG/BG_03_front.png", "img/BG/BG_04_front.png", "img/BG/BG_04_sky_front.png",
    "img/BG/BG_05_front.png", "img/mapchip.png", "img/enemy.png", "img/commonobj.png", "img/kobbel.png",
    "img/kobbelitem.png", "img/system/main.png", "img/system/worldselect.png", "img/system/vimmel.png",
    "img/system/itemselect.png", "img/fronteffect.png", "img/addeffect.png", "img/system/mapname01.png",
    "img/system/mapname02.png", "img/system/mapname03.png", "img/system/mapname04.png",
    "img/system/mapname05.png", "img/lutessa.png", "img/moppa.png", "img/zefaquilla.png", "img/kalvra.png",
    "img/gonda.png", "img/particle.png", "img/boss/cutin01.png", "img/talk/st_kobbel.png",
    "img/talk/st_vimmel.png", "img/talk/st_moppa.png", "img/talk/st_zefa.png", "img/talk/st_kalvra.png",
    "img/talk/st_gonda.png", "img/talk/st_lutessa.png", "img/talk/st_quilla.png", "img/system/exending.png",
    "img/talk/mwindow.png", "img/system/mapview.png", "img/system/mapview2.png", "img/kalvhrabullet.png",
    "img/gondabullet.png", "img/system/staffroll.png", "img/system/baldrogonda.png", "img/system/ED.png",
    "img/system/enakai.png", "font.lfd",
    "BGM/w1.ogg", "BGM/w2.ogg", "BGM/w3.ogg", "BGM/w4.ogg", "BGM/w5.ogg", "BGM/wselect.ogg", "BGM/title.ogg",
    "BGM/boss01.ogg", "BGM/boss04.ogg", "BGM/boss04_2.ogg", "BGM/boss05.ogg", "BGM/enkai.ogg",
};

// Every resource the game loads by name: the files above and the sound effects of the game's
// own table.
std::vector<std::string> gameResources() {
    // The fixed list comes first, then the effects by their index in the game's table, so an
    // effect added there is tested without a change here.
    std::vector<std::string> names(std::begin(kGameFiles), std::end(kGameFiles));
    for (int i = 0; i < kSeHandleCount; ++i) names.push_back(seFileName(i));
    return names;
}

// RGBA pixels, four bytes each, in rows without padding. As at() does not check its arguments, the
// tests use it after decodePng has returned true.
struct Rgba {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Decodes PNG bytes that are already loaded. The size is stored before the pixels are read, so
// after a false result out may be partly filled and should not be used.
bool decodePng(const std::vector<uint8_t>& bytes, Rgba* out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
    // Has to come after the header is read, which sets the format, and before PNG_IMAGE_SIZE,
    // which uses it.
    img.format = PNG_FORMAT_RGBA;
    out->w = static_cast<int>(img.width);
    out->h = static_cast<int>(img.height);
    out->px.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, out->px.data(), 0, nullptr) != 0;
}

// Each test runs in its own process, so each writes its own copy of the set.
using StandinSet = standin_test::FreshSet;

}  // namespace

// Looks at the opening bytes of each resource, fetched the way the game fetches it: sounds as
// stored, the rest through load. A packed sheet must therefore come out of load as plain PNG
// again.
TEST_F(StandinSet, HoldsEveryResourceTheGameLoadsInItsFormat) {
    struct Case {
        const char* ext;
        std::string magic;
    };
    // The font's mark ends in a zero byte, so its length is given; built from the bare literal the
    // string would stop after three characters.
    const Case cases[] = {{".png", "\x89PNG\r\n\x1a\n"}, {".wav", "RIFF"}, {".wwav", "RIFF"}, {".ogg", "OggS"}, {".lfd", std::string("LFD\0", 4)}};
    for (const std::string& name : gameResources()) {
        // Sounds are streamed, so they must be stored as they are played.
        std::vector<uint8_t> bytes = isSoundName(name) ? stream(name) : load(name);
        ASSERT_FALSE(bytes.empty()) << name;
        // Stays false for a name whose extension is not in the table, so a new kind of file fails
        // until its opening bytes are added.
        bool known = false;
        for (const Case& c : cases) {
            if (fs::path(name).extension() != c.ext) continue;
            known = true;
            EXPECT_TRUE(startsWith(bytes, c.magic)) << name;
        }
        EXPECT_TRUE(known) << name;
    }
}

// Samples names kept as loose files and in archives, under both data2 and data. For each it checks
// which file on disk answers and how the stored bytes begin. Pictures and the font may be stored
// as LZSS, but sounds have to keep their own format because they are streamed.
TEST_F(StandinSet, UsesEveryStepOfTheSearchOrderAndPacksOnlyWholeFileLoads) {
    struct Case {
        const char* name;
        const char* where;   // the file that must hold it
        std::string stored;  // how its stored bytes begin
    };
    const Case cases[] = {
        {"img/system/title.png", "data2/img/system/title.png", "LZSS"},
        {"SE/jump.wav", "data2/SE/jump.wav", "RIFF"},
        {"img/kobbel.png", "data2.bin", "LZSS"},
        {"BGM/w1.ogg", "data2.bin", "OggS"},
        {"img/mapchip.png", "data/img/mapchip.png", "\x89PNG"},
        {"SE/menufocus.wav", "data/SE/menufocus.wav", "RIFF"},
        {"img/enemy.png", "data.bin", "LZSS"},
        {"font.lfd", "data.bin", "LZSS"},
        {"SE/bane.wav", "data.bin", "RIFF"},
        {"BGM/gameover.ogg", "data2.bin", "OggS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cFileHandle* h = PackFileSystem::Open(c.name, true);
        ASSERT_NE(h, nullptr);
        // The name is asked for while the handle is open; stream() below opens the resource again
        // for itself.
        std::string physical = PackFileSystem::GetPhysicalName(h);
        PackFileSystem::Close(h);
        // equivalent compares the files and not the spelling, so a relative path and an absolute
        // one to the same file agree.
        EXPECT_TRUE(fs::equivalent(fs::path(physical), root / c.where)) << physical;
        EXPECT_TRUE(startsWith(stream(c.name), c.stored));
    }
}

// Reads the WAV fields at fixed offsets, which works because the effects are expected to have a
// plain 44-byte header followed directly by the samples. A name listed twice in the game's table
// would fail the last check, as its samples repeat.
TEST_F(StandinSet, EffectsAreShortQuietDistinctMonoTones) {
    std::map<uint64_t, std::string> seen;
    for (const std::string& name : gameResources()) {
        if (name.find(".wav") == std::string::npos && name.find(".wwav") == std::string::npos) continue;
        std::vector<uint8_t> b = stream(name);
        // Stops before the header reads below, which do not check the size.
        ASSERT_GE(b.size(), 44u) << name;
        // WAV numbers have the low byte first: 22 56 in hex is 0x5622, or 22050.
        auto u16 = [&](size_t o) { return b[o] | (b[o + 1] << 8); };
        auto u32 = [&](size_t o) { return static_cast<uint32_t>(u16(o) | (u16(o + 2) << 16)); };
        EXPECT_EQ(u16(20), 1) << name;         // PCM
        EXPECT_EQ(u16(22), 1) << name;         // mono
        EXPECT_EQ(u32(24), 22050u) << name;    // sample rate
        EXPECT_EQ(u16(34), 16) << name;        // bits
        uint32_t data = u32(40);
        // The samples have to fill the rest of the file exactly, so neither a cut-off file nor one
        // with further chunks passes.
        ASSERT_EQ(data + 44, b.size()) << name;
        // Two bytes a sample, so data / 2 is the number of samples, and 22050 of them last one
        // second at this rate.
        EXPECT_LE(data / 2, 22050u) << name;  // at most a second
        int peak = 0;
        // The cast to int16_t brings back the sign of the sample. abs then works on int, so even
        // -32768 has a proper absolute value.
        for (size_t o = 44; o + 1 < b.size(); o += 2) peak = std::max(peak, std::abs(static_cast<int16_t>(u16(o))));
        EXPECT_GT(peak, 0) << name;
        // 32767 / 4 is 8191 in whole numbers, so the loudest sample may reach 8190.
        EXPECT_LT(peak, 32767 / 4) << name;  // quiet
        // The header is left out of the hash. emplace keeps the earlier entry when the hash is
        // already there, which is how the message can name the other effect.
        auto [it, fresh] = seen.emplace(hashOf(std::vector<uint8_t>(b.begin() + 44, b.end())), name);
        EXPECT_TRUE(fresh) << name << " sounds like " << it->second;
    }
}

TEST_F(StandinSet, FullScreenCellsOfTheFrontEffectSheetAreFlat) {
    struct Case {
        int x, y;
        uint8_t r, g, b;
    };
    // Two 40 x 40 cells side by side, the first black and the second white, both fully opaque.
    const Case cases[] = {{0, 0, 0, 0, 0}, {40, 0, 255, 255, 255}};
    Rgba img;
    ASSERT_TRUE(decodePng(load("img/fronteffect.png"), &img));
    for (const Case& c : cases)
        for (int y = c.y; y < c.y + 40; ++y)
            for (int x = c.x; x < c.x + 40; ++x) {
                const uint8_t* p = img.at(x, y);
                ASSERT_TRUE(p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == 255)
                    << "cell (" << c.x << ", " << c.y << ") pixel " << x << ", " << y;
            }
}

TEST_F(StandinSet, SpriteCellsHaveTransparentMarginsAndBackgroundsAreOpaque) {
    Rgba sprites, layer;
    ASSERT_TRUE(decodePng(load("img/enemy.png"), &sprites));
    ASSERT_TRUE(decodePng(load("img/BG/BG_01.png"), &layer));
    // With 40 x 40 cells this is the top left pixel of the second cell in the second row; (60, 45)
    // below is 20 across and 5 down in the same cell.
    EXPECT_EQ(sprites.at(40, 40)[3], 0);    // a cell's corner
    EXPECT_EQ(sprites.at(60, 45)[3], 255);  // inside it
    // Samples every seventh pixel of every seventh row, about one in 49.
    for (int y = 0; y < layer.h; y += 7)
        for (int x = 0; x < layer.w; x += 7) ASSERT_EQ(layer.at(x, y)[3], 255) << x << ", " << y;
}

TEST(StandinGenerator, TwoRunsWriteIdenticalFiles) {
    // Font included: each run renders its own.
    fs::path fontA = scratch("font_a"), fontB = scratch("font_b");
    // The font is rendered twice because a shared one would hide a difference between two runs of
    // the font tool.
    ASSERT_EQ(runFontTool(fontA), 0);
    ASSERT_EQ(runFontTool(fontB), 0);
    fs::path a = scratch("run_a"), b = scratch("run_b");
    ASSERT_EQ(runGenerator(a, fontA), 0);
    ASSERT_EQ(runGenerator(b, fontB), 0);
    auto ha = treeHashes(a), hb = treeHashes(b);
    // Two empty folders would also compare equal, so one expected archive is looked for first.
    EXPECT_TRUE(ha.count("data.bin"));
    EXPECT_EQ(ha, hb);
}

// Makes a set, disturbs it as the case says, runs the generator again and sees whether it wrote.
// The cases show that a missing file or the game's log does not hold the second run back, while a
// foreign or altered file does.
TEST(StandinGenerator, RewritesItsOwnSetButLeavesOtherDataAlone) {
    struct Case {
        const char* what;
        const char* file;       // written before the second run ("" for none)
        bool secondRunWrites;   // whether the second run may replace the set
    };
    const Case cases[] = {
        {"its own set, unchanged", "", true},
        {"the game's own log in the map folder", "data/mapdata/log.txt", true},
        {"a player's archive", "data2.bin", false},
        {"a player's loose file", "data/img/extra.png", false},
        {"a file of the set changed by hand", "data/img/mapchip.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path out = scratch("rewrite");
        ASSERT_EQ(runGenerator(out), 0);
        if (*c.file) writeAll(out / c.file, "the player's own bytes");
        // Removed in every case: if the file is back after the second run the set was rewritten,
        // otherwise the generator held off.
        fs::remove(out / "data/SE/menufocus.wav");  // shows whether the second run wrote
        // Taken after the changes and the removal, so it is the state that a run which holds off
        // must leave behind.
        auto before = treeHashes(out);
        // The generator is expected to return 0 even when it declines to write, so the result
        // alone does not tell the two outcomes apart.
        ASSERT_EQ(runGenerator(out), 0);
        EXPECT_EQ(fs::exists(out / "data/SE/menufocus.wav"), c.secondRunWrites);
        // Checked in both outcomes: the game's log has to survive even when the set around it is
        // rewritten.
        if (*c.file) {
            EXPECT_EQ(readAll(out / c.file).size(), std::string("the player's own bytes").size());
        }
        if (!c.secondRunWrites) {
            EXPECT_EQ(treeHashes(out), before);
        }
    }
}

TEST(StandinGenerator, FollowsItsRecordOnlyInsideTheSet) {
    // A record of written files naming something outside the set (edited by hand or
    // left by something else) never makes the generator delete it.
    fs::path out = scratch("record");
    fs::path outside = out.parent_path() / "record_outside.txt";
    writeAll(outside, "keep me");
    standin_test::removeWhenPassed(outside);
    uint64_t h = hashOf(readAll(outside));
    // Sixteen hex digits and the closing zero.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    // Three ways to name the same outside file: climbing out of the set, by its full path, and by
    // a path that starts inside data and then climbs two levels.
    const std::string paths[] = {"../record_outside.txt", outside.string(), "data/../../record_outside.txt"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_EQ(runGenerator(out), 0);
        // The added line carries the file's real hash and 7, the length of "keep me", so the entry
        // matches the file in everything but its place. The stream closes at the end of the
        // statement, before the next run reads the record.
        std::ofstream(out / "standin_manifest.txt", std::ios::app) << hash << " 7 " << path << "\n";
        ASSERT_EQ(runGenerator(out), 0);
        EXPECT_TRUE(fs::exists(outside));
    }
}

// Here the folder starts with an archive and no record of written files. The run still has to
// return 0, leave the archive at its length and create no data folder next to it.
TEST(StandinGenerator, LeavesAFolderWithGameDataButNoRecordUntouched) {
    fs::path out = scratch("foreign");
    writeAll(out / "data.bin", "PACK and the rest of somebody's archive");
    ASSERT_EQ(runGenerator(out), 0);
    EXPECT_EQ(readAll(out / "data.bin").size(), std::string("PACK and the rest of somebody's archive").size());
    EXPECT_FALSE(fs::exists(out / "data"));
}
