#pragma once
// Scratch folders and a freshly written stand-in set, for the tests of the stand-in generator.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

namespace standin_test {

// The font the build rendered for the set.
std::filesystem::path builtFont();

// A fresh, empty folder under the build folder for one test; removed at the end of the
// program when every test passed (a failed test leaves it to look at).
std::filesystem::path scratch(const std::string& name);
// Also remove `path` (a file or folder) at the end when every test passed.
void removeWhenPassed(const std::filesystem::path& path);

// Runs the generator into `out`; the exit status.
int runGenerator(const std::filesystem::path& out, const std::filesystem::path& fontDir = builtFont());

// A resource as the game loads it whole (LZSS-packed files decoded); empty when missing.
std::vector<uint8_t> load(const std::string& name);

// Each test writes its own copy of the set and reads it through the game's file system
// with the game's two search slots.
class FreshSet : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path root;
};

}  // namespace standin_test
