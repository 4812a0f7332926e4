/*
 * Gives the generator's tests fresh folders, runs the generator as a separate program and reads
 * its output through the game's file system. Each folder is noted in one list, and a global test
 * environment removes them after the last test. FreshSet joins these steps: a new folder, a
 * generated set, then the two packs registered from inside it.
 */
#include "support/standin_scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "base/pack_fs.h"

namespace fs = std::filesystem;

namespace standin_test {
namespace {

std::vector<fs::path>& scratchFolders() {
    static std::vector<fs::path> folders;
    return folders;
}

class RemoveScratchFolders : public ::testing::Environment {
public:
    void TearDown() override {
        // One failed test anywhere in the program keeps the folders of all tests.
        if (!::testing::UnitTest::GetInstance()->Passed()) return;
        std::error_code ec;
        for (const fs::path& p : scratchFolders()) fs::remove_all(p, ec);
    }
};

void registerCleanup() {
    // Registered once, however many folders are noted; GoogleTest then owns the object and deletes
    // it.
    static bool registered = false;
    if (registered) return;
    registered = true;
    ::testing::AddGlobalTestEnvironment(new RemoveScratchFolders);
}

}  // namespace

fs::path builtFont() { return fs::path(MOSSCART_BINARY_DIR) / "standin_font"; }

void removeWhenPassed(const fs::path& path) {
    registerCleanup();
    scratchFolders().push_back(path);
}

fs::path scratch(const std::string& name) {
    fs::path p = fs::path(MOSSCART_BINARY_DIR) / "standin_test_out" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    removeWhenPassed(p);
    return p;
}

int runGenerator(const fs::path& out, const fs::path& fontDir) {
    const fs::path generator = fs::path(MOSSCART_BINARY_DIR) / "tools" / "standin" / "mosscart_standin";
    // The quotes let paths contain spaces; only standard output is dropped, so error messages
    // still show.
    std::string cmd = "\"" + generator.string() + "\" --font-dir \"" + fontDir.string() + "\" \"" + out.string() +
                      "\" > /dev/null";
    // This is the status as std::system gives it, so callers should compare it only with 0.
    return std::system(cmd.c_str());
}

std::vector<uint8_t> load(const std::string& name) {
    uint8_t* buf = nullptr;
    uint32_t size = 0;
    // A failed load and an empty file both come back as an empty vector.
    if (!PackFileSystem::LoadFile(name.c_str(), &buf, &size)) return {};
    std::vector<uint8_t> bytes(buf, buf + size);
    delete[] buf;
    return bytes;
}

void FreshSet::SetUp() {
    root = scratch(std::string("set_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(runGenerator(root), 0);
    // The pack names below are relative, so the set's folder has to be the current one first.
    ASSERT_EQ(chdir(root.c_str()), 0);
    ASSERT_TRUE(PackFileSystem::Initialize());
    PackFileSystem::RegisterPack(0, "data2", "data2.bin");
    PackFileSystem::RegisterPack(1, "data", "data.bin");
}

void FreshSet::TearDown() {
    PackFileSystem::Shutdown();
    EXPECT_EQ(chdir(MOSSCART_BINARY_DIR), 0);
}

}  // namespace standin_test
