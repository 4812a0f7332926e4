#pragma once
// Drawing the stand-in sheets and writing them as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "standin_tables.h"

namespace standin {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

// A sheet drawn as what it shows (see Look): calm backgrounds, tiles as tiles, figures
// with outlines on clear margins, panels with their words. Every cell carries its pixel
// coordinates in small digits, so no two cells of a sheet are alike.
Image drawSheet(const ImageEntry& entry);

// The player's colour: the figure's body on the player sheet is this colour, and
// nothing else in the set comes near it (see isPlayerColour).
constexpr uint8_t kPlayerR = 70, kPlayerG = 235, kPlayerB = 90;
// The rule that finds the player's body on a picture.
constexpr bool isPlayerColour(uint8_t r, uint8_t g, uint8_t b) { return g >= 200 && r <= 120 && b <= 130; }

// The labels in the game's language (words with characters beyond ASCII) are drawn with the
// stand-in font the build renders: its font file and glyph sheets read from `fontDir`. Call
// before drawing; without a font those labels are left out. False when the font cannot be read.
bool useLabelFont(const std::string& fontDir);

// PNG bytes (8-bit RGBA, no time stamp): the same image always gives the same bytes.
// Empty on failure.
std::vector<uint8_t> encodePng(const Image& image);

}  // namespace standin
