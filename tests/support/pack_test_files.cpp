/*
 * Puts a test's files in a uniquely named temporary folder and makes the bytes to fill them with.
 * Paths given to PackTestDir are relative to that folder, and its destructor removes the whole
 * tree. The generated bytes depend only on size and seed, so a failing case can be repeated.
 */
#include "support/pack_test_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

PackTestDir::PackTestDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; afterwards tmpl holds
    // the real name.
    std::string tmpl = (fs::temp_directory_path() / "mosscart_pack_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

PackTestDir::~PackTestDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string PackTestDir::at(const std::string& relative) const { return path_ + "/" + relative; }

std::string PackTestDir::write(const std::string& relative, const std::vector<uint8_t>& data) const {
    const fs::path p = at(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return p.string();
}

std::string PackTestDir::write(const std::string& relative, const std::string& text) const {
    return write(relative, packTestBytes(text));
}

std::vector<uint8_t> packTestBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Null data gives empty text; passing the size keeps zero bytes inside the text.
std::string packTestText(const uint8_t* data, uint32_t size) {
    return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

std::vector<uint8_t> packTestImageLike(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    out.reserve(size);
    const size_t row = 640 * 4;
    while (out.size() < size) {
        // A row of runs of one RGBA colour, sometimes repeating the row above.
        if (out.size() >= row && rng() % 3 != 0) {
            // About two rows in three copy the 2560 bytes just before them, which gives an encoder
            // long matches one row back.
            const size_t from = out.size() - row;
            for (size_t i = 0; i < row && out.size() < size; ++i) out.push_back(out[from + i]);
            continue;
        }
        size_t filled = 0;
        while (filled < row && out.size() < size) {
            // Braces evaluate the four calls from left to right, which keeps the bytes the same
            // for a seed.
            const uint8_t px[4] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng() % 2 ? 255 : 0)};
            // A run is 1 to 40 pixels long and is cut at the end of the row or at `size`, even in
            // the middle of a pixel.
            const size_t run = 1 + rng() % 40;
            for (size_t k = 0; k < run && filled < row && out.size() < size; ++k, filled += 4)
                for (int c = 0; c < 4 && out.size() < size; ++c) out.push_back(px[c]);
        }
    }
    return out;
}

std::vector<uint8_t> packTestRandom(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size);
    for (auto& b : out) b = uint8_t(rng());
    return out;
}
