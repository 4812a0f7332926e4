#pragma once
// Builds the game's bitmap font ("font.lfd" and its TGA glyph sheets) from an outline font.
// Characters are Shift_JIS (CP932) codes: ASCII, the half-width katakana and the double-byte
// characters, each converted to Unicode with iconv and rendered with FreeType.
#include <cstdint>
#include <string>
#include <vector>

namespace FontTool {

struct Options {
    std::string fontPath;          // empty: DefaultFontPath()
    int fontSize = 16;             // pixels: line height and full advance
    int sheetWidth = 1024;
    int sheetHeight = 1024;
    std::string sheetPrefix = "font";  // sheets are named prefix + two digits, without extension
    std::vector<uint16_t> codes;   // Shift_JIS codes to include; empty: DefaultCodes()
};

struct Output {
    std::vector<uint8_t> lfd;                 // the font file
    std::vector<std::string> sheetNames;      // as written into the font file
    std::vector<std::vector<uint8_t>> sheets; // TGA images, one per sheet
    int glyphCount = 0;
};

std::string DefaultFontPath();
// ASCII 0x20-0x7E, half-width katakana 0xA1-0xDF and every double-byte CP932 code outside
// the user-defined area.
std::vector<uint16_t> DefaultCodes();
// The slot a code takes in the font file's slot table, 0xFFFF for none.
uint16_t SlotOfCode(uint16_t code);

// One glyph record of the font file.
struct LfdGlyph {
    uint8_t sheet = 0, xOffset = 0, cellWidth = 0, metric = 0;
    uint16_t left = 0, top = 0, right = 0, bottom = 0;
};

// What a font file holds, field by field. Encode writes the fields as given (no checks), so
// the tests can make broken files with it too.
struct LfdImage {
    std::string magic = "LFD";     // the first four bytes (zero-padded, cut at four)
    int fontSize = 16;
    int sheetWidth = 256, sheetHeight = 256;
    int glyphCount = 0;            // the header's count
    std::vector<uint16_t> slotTable;        // up to the table's 12844 slots; the rest are empty
    std::vector<std::string> sheetNames;    // one per sheet (their count is the header's); cut at 32 bytes
    std::vector<LfdGlyph> glyphs;           // the records written
};
std::vector<uint8_t> EncodeLfd(const LfdImage& image);

bool Build(const Options& options, Output* out, std::string* error);
// Writes lfdName and every sheet (name + ".tga") into outDir (created when missing).
bool WriteFiles(const Output& out, const std::string& outDir, const std::string& lfdName, std::string* error);

}  // namespace FontTool
