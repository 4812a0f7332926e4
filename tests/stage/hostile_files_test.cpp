// Hostile layouts in the places the game reads its files from: a folder, a named pipe, a file
// past its kind's size limit and files that cannot be opened. Each reader takes them as a missing
// file (a pipe never blocks it), and a refused size is written to the log.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/file_read.h"
#include "base/html_log.h"
#include "base/pack_fs.h"
#include "frame/key_config.h"
#include "stage/map_loader.h"
#include "stage/save_data.h"
#include "support/map_test_files.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Guards a test against a reader (or a writer) that waits for ever in open() on a pipe: after a
// long grace (never reached by one that does not block) it opens the pipe's other end, which lets
// it go on, and remembers that it had to. A writer's pipe is kept open for reading to the end, so
// the writer is not stopped by a broken pipe either.
class PipeRescue {
public:
    explicit PipeRescue(std::string path, bool writer = false) : path_(std::move(path)) {
        thread_ = std::thread([this, writer] {
            for (int i = 0; i < 200 && !done_; ++i) usleep(50000);
            while (!done_) {
                int fd = ::open(path_.c_str(), (writer ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
                if (fd >= 0) {
                    rescued_ = true;
                    while (writer && !done_) usleep(20000);
                    ::close(fd);
                }
                usleep(20000);
            }
        });
    }
    ~PipeRescue() {
        done_ = true;
        thread_.join();
    }
    bool rescued() const { return rescued_; }

private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

struct Reader {
    const char* what;
    const char* path;  // relative to the scratch folder
    uint64_t limit;  // of the file's kind (a stream is held to the resource limit too)
    std::function<bool()> readsAsMissing;  // runs the reader; true when it behaved as for no file
};

struct Layout {
    const char* what;
    // Puts the hostile thing at path; false when this layout cannot be made here (with why).
    std::function<bool(const fs::path& path, uint64_t limit, std::string* why)> make;
    bool logsRefusal;
};

}  // namespace

TEST(HostileFiles, EveryReaderTakesThemAsMissing) {
    MapDataFolder folder("hostile_files");
    const fs::path root = fs::current_path();
    fs::create_directories(root / "save");
    fs::create_directories(root / "data" / "img");
    fs::create_directories(root / "data" / "BGM");
    ASSERT_TRUE(PackFileSystem::Initialize());
    PackFileSystem::RegisterPack(1, "data", "data.bin");

    const std::vector<Reader> readers = {
        {"map object file", "data/mapdata/1_1Enemy.dat", FileRead::kMapFileLimit,
         [] {
             std::vector<uint8_t> bytes;
             size_t size = 7;
             return !readWholeFile(mapObjectFilePath(1, 1).c_str(), bytes, size) && bytes.empty() && size == 0;
         }},
        {"map tile file", "data/mapdata/1_1Map.dat", FileRead::kMapFileLimit,
         [] {
             std::vector<uint8_t> bytes;
             size_t size = 7;
             return !readWholeFile(mapTileFilePath(1, 1).c_str(), bytes, size) && size == 0;
         }},
        {"key map", "KeyMap.ini", FileRead::kKeyMapLimit,
         [] {
             ProfileIni ini;
             const bool read = ini.loadFile("KeyMap.ini");
             cKeyConfig::keyCode[4] = 1;
             loadKeyMap();
             return !read && cKeyConfig::keyCode[4] == 44;  // the default binding of ITEM
         }},
        {"save slot", "save/save00.dat", FileRead::kSaveFileLimit,
         [] {
             cSaveData::slotWorld[0] = 77;
             cSaveData::readSlotHeaders();
             return cSaveData::slotWorld[0] == 77;  // no header was read
         }},
        {"global save", "save/globalsave.dat", FileRead::kSaveFileLimit,
         [] {
             cSaveData::playSeconds = 5;
             cSaveData::achievements[0] = 9;
             cSaveData::loadGlobal();
             return cSaveData::playSeconds == 0 && cSaveData::achievements[0] == 9;
         }},
        {"loose resource", "data/img/sheet.png", FileRead::kResourceLimit,
         [] {
             uint8_t* buffer = nullptr;
             uint32_t size = 0;
             const bool loaded = PackFileSystem::LoadFile("img/sheet.png", &buffer, &size);
             delete[] buffer;
             return !loaded;
         }},
        {"streamed resource", "data/BGM/track.ogg", FileRead::kResourceLimit,
         [] {
             cFileHandle* h = PackFileSystem::Open("BGM/track.ogg", true);
             PackFileSystem::Close(h);
             return !h;
         }},
    };

    const std::vector<Layout> layouts = {
        {"a folder", [](const fs::path& p, uint64_t, std::string*) { return fs::create_directory(p); }, false},
        {"a named pipe", [](const fs::path& p, uint64_t, std::string*) { return ::mkfifo(p.c_str(), 0600) == 0; },
         false},
        {"a file one byte over the limit",
         [](const fs::path& p, uint64_t limit, std::string*) {
             // Sparse: no disk space is used, and a reader that refuses by size reads nothing.
             std::ofstream(p, std::ios::binary).put('1');
             return ::truncate(p.c_str(), off_t(limit + 1)) == 0;
         },
         true},
        {"a link that leads to itself",
         [](const fs::path& p, uint64_t, std::string*) { return ::symlink(p.filename().c_str(), p.c_str()) == 0; },
         false},
        {"a file without read permission",
         [](const fs::path& p, uint64_t, std::string* why) {
             if (::geteuid() == 0) {
                 *why = "running as root, whom file permissions do not stop";
                 return false;
             }
             std::ofstream(p, std::ios::binary) << "1\n";
             return ::chmod(p.c_str(), 0) == 0;
         },
         false},
    };

    std::string lastSkip;
    for (const Layout& layout : layouts) {
        for (const Reader& reader : readers) {
            const fs::path path = root / reader.path;
            std::string why;
            if (!layout.make(path, reader.limit, &why)) {
                ASSERT_FALSE(why.empty()) << layout.what << " at " << reader.what;
                if (why != lastSkip) std::printf("[   SKIP   ] %s at %s: %s\n", layout.what, reader.what, why.c_str());
                lastSkip = why;
                continue;
            }
            ASSERT_TRUE(HtmlLog::Open((root / "log.html").c_str(), "hostile"));
            bool missing = false;
            bool rescued = false;
            {
                PipeRescue rescue(path.string());
                missing = reader.readsAsMissing();
                rescued = rescue.rescued();
            }
            HtmlLog::Close();
            EXPECT_FALSE(rescued) << reader.what << " waited in open() on " << layout.what;
            EXPECT_TRUE(missing) << reader.what << " on " << layout.what;
            const bool logged = slurp(root / "log.html").find("ファイルが大きすぎる") != std::string::npos;
            EXPECT_EQ(logged, layout.logsRefusal) << reader.what << " on " << layout.what;
            std::error_code ec;
            ::chmod(path.c_str(), 0600);
            fs::remove_all(path, ec);
        }
    }
    PackFileSystem::Shutdown();
}

// The same hostile things where a writer puts its temporary file: a pipe or a folder there is
// refused at once (the open never waits) and said in the log, the old file staying as it was; a
// stale file or a link there is taken away first, and the save goes through without writing
// through the link.
TEST(HostileFiles, EveryWriterRefusesThemAtItsTemporaryName) {
    MapDataFolder folder("hostile_writes");
    const fs::path root = fs::current_path();
    fs::create_directories(root / "save");
    ASSERT_TRUE(PackFileSystem::Initialize());

    struct Writer {
        const char* what;
        const char* path;
        std::function<bool()> write;
    };
    const std::vector<Writer> writers = {
        {"save slot", "save/save00.dat", [] { cSaveData::slot = 0; return cSaveData::saveSlot(); }},
        {"global save", "save/globalsave.dat", [] { return cSaveData::saveGlobal(); }},
        {"key map", "KeyMap.ini", [] { return saveKeyMap(); }},
    };
    struct Layout {
        const char* what;
        std::function<bool(const fs::path& temp)> make;
        bool saves;
    };
    const fs::path victim = root / "victim.txt";
    const std::vector<Layout> layouts = {
        {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, false},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, false},
        {"a stale file", [](const fs::path& p) { return bool(std::ofstream(p, std::ios::binary) << "stale"); }, true},
        {"a link to another file",
         [&victim](const fs::path& p) { return ::symlink(victim.c_str(), p.c_str()) == 0; }, true},
    };
    for (const Layout& layout : layouts) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(testing::Message() << writer.what << " with " << layout.what << " at its temporary name");
            const fs::path target = root / writer.path;
            const fs::path temp = target.string() + ".tmp";
            std::ofstream(target, std::ios::binary | std::ios::trunc) << "old\n";
            std::ofstream(victim, std::ios::binary | std::ios::trunc) << "victim\n";
            ASSERT_TRUE(layout.make(temp));
            ASSERT_TRUE(HtmlLog::Open((root / "log.html").c_str(), "hostile"));
            testing::internal::CaptureStderr();
            bool saved = false, rescued = false;
            {
                PipeRescue rescue(temp.string(), true);
                saved = writer.write();
                rescued = rescue.rescued();
            }
            const std::string errors = testing::internal::GetCapturedStderr();
            HtmlLog::Close();
            EXPECT_FALSE(rescued) << "waited in open()";
            EXPECT_EQ(saved, layout.saves);
            const std::string log = slurp(root / "log.html");
            const bool said = log.find("セーブできませんでした") != std::string::npos;
            EXPECT_EQ(said, !layout.saves) << log;
            EXPECT_EQ(errors.find(reinterpret_cast<const char*>(u8"セーブできませんでした")) != std::string::npos,
                      !layout.saves)
                << errors;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
            if (layout.saves) {
                EXPECT_NE(slurp(target), "old\n");
                EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "the temporary name is left clear";
            } else {
                EXPECT_EQ(slurp(target), "old\n");
            }
            EXPECT_EQ(slurp(victim), "victim\n");
            std::error_code ec;
            fs::remove_all(temp, ec);
        }
    }
    PackFileSystem::Shutdown();
}
