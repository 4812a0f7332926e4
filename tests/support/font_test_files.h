#pragma once
// Small font files built in memory for the font tests: a few glyphs on a few sheets.
#include <cstdint>
#include <string>
#include <vector>

struct FontTestGlyph {
    uint16_t code;  // Shift_JIS code whose slot points at this glyph
    uint8_t sheet = 0;
    uint8_t xOffset = 0;
    uint16_t left = 0, top = 0, right = 16, bottom = 16;
    uint8_t cellWidth = 16;
    uint8_t metric = 0;
};

struct FontTestFile {
    std::string magic = "LFD";
    int fontSize = 16;
    int sheetCount = 1;
    int sheetWidth = 256, sheetHeight = 256;
    std::vector<std::string> sheetNames;  // missing entries are written as "sheetN"; up to 32 bytes
    std::vector<FontTestGlyph> glyphs;
    int glyphCountOverride = -1;  // written into the header instead of glyphs.size() when >= 0
    std::vector<uint8_t> build() const;
};

// An 8 by 16 glyph for the single-byte character c, in cell (c % 16, c / 16) of a 16-pixel grid.
FontTestGlyph fontTestAsciiGlyph(uint8_t c, uint8_t sheet = 0);
