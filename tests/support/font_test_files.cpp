#include "support/font_test_files.h"

#include <cstring>

#include "frame/font.h"

namespace {
void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = static_cast<uint8_t>(x & 0xFF);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
}  // namespace

std::vector<uint8_t> FontTestFile::build() const {
    using namespace LfdFormat;
    const size_t sheets = static_cast<size_t>(sheetCount);
    const size_t glyphsAt = kSheetNamesOffset + kSheetNameSize * sheets;
    std::vector<uint8_t> v(glyphsAt + kGlyphRecordSize * glyphs.size(), 0);
    std::memcpy(v.data(), magic.data(), std::min<size_t>(magic.size(), 4));
    v[4] = static_cast<uint8_t>(fontSize);
    v[5] = static_cast<uint8_t>(sheetCount);
    put16(v, 6, static_cast<uint16_t>(sheetWidth));
    put16(v, 8, static_cast<uint16_t>(sheetHeight));
    put16(v, 10, static_cast<uint16_t>(glyphCountOverride >= 0 ? glyphCountOverride : glyphs.size()));
    for (int i = 0; i < kSlotCount; ++i) put16(v, kSlotTableOffset + 2 * i, kNoGlyph);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const uint16_t slot = CFontSpriteBase::CodeToGlyphSlot(glyphs[i].code);
        if (slot != kNoGlyph) put16(v, kSlotTableOffset + 2 * slot, static_cast<uint16_t>(i));
    }
    for (size_t s = 0; s < sheets; ++s) {
        std::string name = s < sheetNames.size() ? sheetNames[s] : "sheet" + std::to_string(s);
        std::memcpy(v.data() + kSheetNamesOffset + kSheetNameSize * s, name.data(),
                    std::min(name.size(), kSheetNameSize));
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const FontTestGlyph& g = glyphs[i];
        const size_t at = glyphsAt + kGlyphRecordSize * i;
        v[at] = g.sheet;
        v[at + 1] = g.xOffset;
        v[at + 2] = g.cellWidth;
        v[at + 3] = g.metric;
        put16(v, at + 4, g.left);
        put16(v, at + 6, g.top);
        put16(v, at + 8, g.right);
        put16(v, at + 10, g.bottom);
    }
    return v;
}

FontTestGlyph fontTestAsciiGlyph(uint8_t c, uint8_t sheet) {
    FontTestGlyph g{c};
    g.sheet = sheet;
    g.left = static_cast<uint16_t>((c % 16) * 16);
    g.top = static_cast<uint16_t>((c / 16) * 16);
    g.right = static_cast<uint16_t>(g.left + 8);
    g.bottom = static_cast<uint16_t>(g.top + 16);
    g.cellWidth = 8;
    return g;
}
