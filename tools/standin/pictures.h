#pragma once
// Drawing the stand-in sheets and writing them as PNG.
#include <cstdint>
#include <vector>

#include "standin_tables.h"

namespace standin {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

// A sheet of 40-pixel cells, each in its own colour with its pixel coordinates
// written on it.
Image drawSheet(const ImageEntry& entry);

// PNG bytes (8-bit RGBA, no time stamp): the same image always gives the same bytes.
// Empty on failure.
std::vector<uint8_t> encodePng(const Image& image);

}  // namespace standin
