// Font file parser and text layout on arbitrary bytes: the file is refused or parsed, and
// every glyph lookup and the layout of a text made from the file's last bytes stay in bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFontSprite2D font("fuzz");
    if (!font.CreateFromMemory(data, size, "", 14)) return 0;
    for (uint32_t code = 0; code <= 0xFFFF; code += 7) {
        if (const CFontSpriteBase::Glyph* g = font.FindGlyph(code)) {
            if (g->sheet >= font.SheetCount()) __builtin_trap();
        }
    }
    const size_t n = size < 64 ? size : 64;
    std::vector<char> text(n + 1, 0);
    std::memcpy(text.data(), data + size - n, n);
    int x = 0, w = 0, m = 0;
    font.GetGlyphMetrics(text.data(), &x, &w, &m);
    font.BeginText(static_cast<int8_t>(data[size - 1]));
    font.PutText(text.data(), 10, 10, 32767.0f, 0xFFFFFFFFu);
    font.EndText();
    font.RenderText();
    return 0;
}
