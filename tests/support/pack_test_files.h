#pragma once
// Small helpers for tests that put files, folders and archives on disk.
#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class PackTestDir {
public:
    PackTestDir();
    ~PackTestDir();
    PackTestDir(const PackTestDir&) = delete;
    PackTestDir& operator=(const PackTestDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative
    std::string at(const std::string& relative) const;
    // Writes a file (creating its folders) and returns its full path.
    std::string write(const std::string& relative, const std::vector<uint8_t>& data) const;
    std::string write(const std::string& relative, const std::string& text) const;

private:
    std::string path_;
};

std::vector<uint8_t> packTestBytes(const std::string& text);
std::string packTestText(const uint8_t* data, uint32_t size);
// Image-like bytes: rows of flat colour runs with a little noise, as sprite sheets have.
std::vector<uint8_t> packTestImageLike(size_t size, uint32_t seed);
std::vector<uint8_t> packTestRandom(size_t size, uint32_t seed);
