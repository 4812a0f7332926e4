#pragma once
// Font file layout (little-endian): magic "LFD\0" (any case), font size, sheet count,
// sheet width and height, glyph count, the slot table, 32-byte sheet names, glyph records.
// Header-only and without text literals, so the font tool reads the same layout.
#include <cstddef>
#include <cstdint>

namespace LfdFormat {
constexpr size_t kHeaderSize = 12;
constexpr int kSlotCount = 12844;
constexpr size_t kSlotTableOffset = 12;
constexpr size_t kSheetNamesOffset = kSlotTableOffset + 2 * kSlotCount;  // 25700
constexpr size_t kSheetNameSize = 32;
constexpr size_t kGlyphRecordSize = 12;
constexpr int kMaxSheets = 32;
constexpr uint16_t kNoGlyph = 0xFFFF;

// Slot of a Shift_JIS character code (low 16 bits) in the slot table, or kNoGlyph when it has none.
inline uint16_t SlotOfCode(uint32_t code) {
    code &= 0xFFFF;
    if (code < 0x100) return static_cast<uint16_t>(code);
    if (code >= 0x8041 && code <= 0x9FFF) return static_cast<uint16_t>(code - 0x8041);
    if (code >= 0xC082 && code <= 0xEEFF) return static_cast<uint16_t>(code - 0xC082);
    if (code >= 0xEF00 && code <= 0xFC4E) return static_cast<uint16_t>(code - 0xCA23);
    return kNoGlyph;
}
}  // namespace LfdFormat
