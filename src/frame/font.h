#pragma once
// The game's bitmap font: "font.lfd" with its TGA glyph sheets, and the text layout that
// queues one quad per glyph into one batch per sheet.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/lfd_format.h"
#include "kit/graphics.h"

class CFontSpriteBase {
public:
    struct Glyph {
        uint8_t sheet = 0;
        uint8_t xOffset = 0;    // added to the pen when drawn; the pen itself does not move by it
        uint8_t cellWidth = 0;  // reported only
        uint8_t metric = 0;     // reported only
        uint16_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    };

    CFontSpriteBase() = default;
    CFontSpriteBase(const CFontSpriteBase&) = delete;
    CFontSpriteBase& operator=(const CFontSpriteBase&) = delete;
    virtual ~CFontSpriteBase();

    // Slot of a Shift_JIS character code in the slot table, or 0xFFFF when it has none.
    static uint16_t CodeToGlyphSlot(uint32_t code);

    // Reads the file through the pack file system; the buffer is freed either way.
    virtual bool LoadFromFile(const char* file, const char* extension, int textureFormat);
    // Parses a font file image of `size` bytes. A file shorter than its header and tables
    // say, without the magic, or with more than 32 sheets is refused and leaves the font
    // empty. Sheet textures (name + extension) are loaded only when the extension begins
    // with a point.
    virtual bool CreateFromMemory(const uint8_t* data, size_t size, const char* extension, int textureFormat);
    // Metrics of the first character of text; false when it has no glyph.
    virtual bool GetGlyphMetrics(const char* text, int* xOffset, int* cellWidth, int* metric) const;
    virtual int GetFontSize() const;

    // The glyph of a character code, nullptr when the code, its table entry, the glyph
    // number or the glyph's sheet number is out of range.
    const Glyph* FindGlyph(uint32_t code) const;
    int SheetCount() const { return sheetCount_; }
    int SheetWidth() const { return sheetWidth_; }
    int SheetHeight() const { return sheetHeight_; }
    int GlyphCount() const { return static_cast<int>(glyphs_.size()); }
    const std::string& SheetName(int sheet) const;
    CTexture* SheetTexture(int sheet) const;

protected:
    void ReleaseBase();

    int fontSize_ = 0;
    int sheetCount_ = 0;
    int sheetWidth_ = 0;
    int sheetHeight_ = 0;
    std::vector<uint16_t> slotTable_;
    std::vector<Glyph> glyphs_;
    std::vector<std::string> sheetNames_;
    std::vector<CTexture*> sheetTextures_;
};

class CFontSprite2D : public CFontSpriteBase {
public:
    // Builds a font from its file with one batch of vertexBudget vertices per sheet; nullptr
    // when the file does not load. The third argument is unused.
    static CFontSprite2D* Create(const char* file, const char* extension, int unused, int vertexBudget, bool sort,
                                 int textureFormat);
    static void Release(CFontSprite2D* font);

    explicit CFontSprite2D(const char* name = "");
    ~CFontSprite2D() override;

    bool CreateFromFile(const char* file, const char* extension, int vertexBudget, bool sort, int textureFormat);

    // Per frame: BeginText empties the sheet batches, PutText queues glyphs, EndText uploads,
    // RenderText draws the batches in sheet order.
    void BeginText(int spacing);
    void EndText();
    void RenderText();
    void PutText(const char* text, int x, int y, float z, uint32_t argb);

    CSprite2D* SheetBatch(int sheet) const;
    bool HalfWidth() const { return halfWidth_; }
    int Spacing() const { return spacing_; }
    const std::string& Name() const { return name_; }

private:
    struct PendingGlyph {
        int sheet;
        RectF dst, src;
        float z;
        uint32_t argb;
    };
    void ReleaseBatches();
    void Queue(int sheet, const RectF& dst, float z, const RectF& src, uint32_t argb);

    std::vector<CSprite2D*> batches_;
    // Glyphs put after EndText wait here for the next upload; BeginText drops them.
    std::vector<PendingGlyph> pending_;
    std::vector<int> pendingPerSheet_;
    bool uploaded_ = false;
    int vertexBudget_ = 0;
    bool halfWidth_ = true;
    bool sort_ = false;
    int spacing_ = 0;
    std::string name_;
};
