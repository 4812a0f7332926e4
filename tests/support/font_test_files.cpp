/*
 * Turns a FontTestFile description into font file bytes: build fills an image structure, points
 * character slots at glyph indexes and hands it to FontTool's encoder, while fontTestAsciiGlyph
 * makes single-byte glyphs for its list.
 */
#include "support/font_test_files.h"

#include "fonttool.h"
#include "frame/font.h"

std::vector<uint8_t> FontTestFile::build() const {
    FontTool::LfdImage image;
    image.magic = magic;
    image.fontSize = fontSize;
    image.sheetWidth = sheetWidth;
    image.sheetHeight = sheetHeight;
    image.glyphCount = glyphCountOverride >= 0 ? glyphCountOverride : static_cast<int>(glyphs.size());
    image.slotTable.assign(LfdFormat::kSlotCount, LfdFormat::kNoGlyph);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const FontTestGlyph& g = glyphs[i];
        const uint16_t slot = CFontSpriteBase::CodeToGlyphSlot(g.code);
        // A code without a slot still has its glyph stored; of two glyphs sharing a slot, the
        // later one takes it.
        if (slot != LfdFormat::kNoGlyph) image.slotTable[slot] = static_cast<uint16_t>(i);
        image.glyphs.push_back({g.sheet, g.xOffset, g.cellWidth, g.metric, g.left, g.top, g.right, g.bottom});
    }
    for (size_t s = 0; s < static_cast<size_t>(sheetCount); ++s)
        image.sheetNames.push_back(s < sheetNames.size() ? sheetNames[s] : "sheet" + std::to_string(s));
    return FontTool::EncodeLfd(image);
}

FontTestGlyph fontTestAsciiGlyph(uint8_t c, uint8_t sheet) {
    FontTestGlyph g{c};
    g.sheet = sheet;
    // For 'A' (65) this is column 1, row 4: left 16, top 64, right 24, bottom 80.
    g.left = static_cast<uint16_t>((c % 16) * 16);
    g.top = static_cast<uint16_t>((c / 16) * 16);
    g.right = static_cast<uint16_t>(g.left + 8);
    g.bottom = static_cast<uint16_t>(g.top + 16);
    g.cellWidth = 8;
    return g;
}
