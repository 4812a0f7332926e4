/*
 * Reads a bitmap font from an LFD image and lays out Shift_JIS text as one textured quad per
 * glyph. A character code leads to a slot, the slot to a glyph number, and the glyph to a sheet
 * and a rectangle on it. The sprite font keeps one batch per sheet, under the same index as the
 * sheet's name and texture. A frame calls BeginText, PutText, EndText and RenderText in that
 * order; text put after EndText waits in a list for the next EndText.
 */
#include "frame/font.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "base/html_log.h"
#include "base/pack_fs.h"

namespace {

// Low byte first, put together bytewise so that neither alignment nor the host's byte order
// matters: 0x80 0x02 gives 640.
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// SheetName returns a reference, so its out-of-range answer needs a string that outlives the call.
const std::string kEmptyName;

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFontSpriteBase

CFontSpriteBase::~CFontSpriteBase() { ReleaseBase(); }

// Leaves the font as if newly constructed: with empty tables and a sheet count of 0, FindGlyph
// finds nothing.
void CFontSpriteBase::ReleaseBase() {
    for (CTexture* t : sheetTextures_) CTexture::Release(t);
    sheetTextures_.clear();
    sheetNames_.clear();
    glyphs_.clear();
    slotTable_.clear();
    fontSize_ = 0;
    sheetCount_ = 0;
    sheetWidth_ = 0;
    sheetHeight_ = 0;
}

uint16_t CFontSpriteBase::CodeToGlyphSlot(uint32_t code) { return LfdFormat::SlotOfCode(code); }

bool CFontSpriteBase::LoadFromFile(const char* file, const char* extension, int textureFormat) {
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    if (!file || !PackFileSystem::LoadFile(file, &buffer, &size)) {
        delete[] buffer;
        return false;
    }
    // The buffer can go right after this, as the parser copies what it keeps.
    const bool ok = CreateFromMemory(buffer, size, extension, textureFormat);
    delete[] buffer;
    return ok;
}

// The old font is released before the first check, and no field is set until the last check has
// passed, so a refused image leaves an empty font and not a mixture.
bool CFontSpriteBase::CreateFromMemory(const uint8_t* data, size_t size, const char* extension,
                                       int textureFormat) {
    using namespace LfdFormat;
    ReleaseBase();
    if (!data || size < kHeaderSize) return false;
    // Comparing four characters includes the terminating zero, so the fourth byte must be 0; the
    // case of the letters does not matter.
    if (strncasecmp(reinterpret_cast<const char*>(data), "LFD", 4) != 0) return false;

    const int fontSize = data[4];
    const int sheetCount = data[5];
    const int sheetWidth = readU16(data + 6);
    const int sheetHeight = readU16(data + 8);
    const size_t glyphCount = readU16(data + 10);
    if (sheetCount > kMaxSheets) return false;
    const size_t glyphsOffset = kSheetNamesOffset + kSheetNameSize * static_cast<size_t>(sheetCount);
    // The names and glyph records must fit completely, as the loops below read them without
    // further checks. The numbers inside them are checked later, by FindGlyph.
    if (size < glyphsOffset + kGlyphRecordSize * glyphCount) return false;

    fontSize_ = fontSize;
    sheetCount_ = sheetCount;
    sheetWidth_ = sheetWidth;
    sheetHeight_ = sheetHeight;

    const bool loadTextures = extension && extension[0] == '.';
    for (int i = 0; i < sheetCount; ++i) {
        const char* field = reinterpret_cast<const char*>(data + kSheetNamesOffset + kSheetNameSize * i);
        // A name that fills its whole field has no terminating zero, so the length is bounded by
        // the field.
        std::string name(field, strnlen(field, kSheetNameSize));
        CTexture* texture = nullptr;
        if (loadTextures) texture = CTexture::CreateFromFile((name + extension).c_str(), textureFormat, 0);
        sheetNames_.push_back(std::move(name));
        // Stored even when null, so that the index stays equal to the sheet number.
        sheetTextures_.push_back(texture);
    }

    slotTable_.resize(kSlotCount);
    for (int i = 0; i < kSlotCount; ++i) slotTable_[i] = readU16(data + kSlotTableOffset + 2 * i);

    glyphs_.resize(glyphCount);
    for (size_t i = 0; i < glyphCount; ++i) {
        const uint8_t* r = data + glyphsOffset + kGlyphRecordSize * i;
        Glyph& g = glyphs_[i];
        g.sheet = r[0];
        g.xOffset = r[1];
        g.cellWidth = r[2];
        g.metric = r[3];
        g.left = readU16(r + 4);
        g.top = readU16(r + 6);
        g.right = readU16(r + 8);
        g.bottom = readU16(r + 10);
    }
    return true;
}

// Both table steps can end in kNoGlyph or in a number past the end; either way the character
// counts as missing.
const CFontSpriteBase::Glyph* CFontSpriteBase::FindGlyph(uint32_t code) const {
    const uint16_t slot = CodeToGlyphSlot(code);
    if (slot == LfdFormat::kNoGlyph || slot >= slotTable_.size()) return nullptr;
    const uint16_t number = slotTable_[slot];
    if (number == LfdFormat::kNoGlyph || number >= glyphs_.size()) return nullptr;
    const Glyph& g = glyphs_[number];
    // Lets callers use the sheet number as an index without checking it again.
    if (g.sheet >= sheetCount_) return nullptr;
    return &g;
}

// The outputs are written only on success, and a caller may pass null for those it does not want.
bool CFontSpriteBase::GetGlyphMetrics(const char* text, int* xOffset, int* cellWidth, int* metric) const {
    if (!text) return false;
    const Glyph* g = FindGlyph(ShiftJis::FirstCharCode(text));
    if (!g) return false;
    if (xOffset) *xOffset = g->xOffset;
    if (cellWidth) *cellWidth = g->cellWidth;
    if (metric) *metric = g->metric;
    return true;
}

int CFontSpriteBase::GetFontSize() const { return fontSize_; }

const std::string& CFontSpriteBase::SheetName(int sheet) const {
    if (sheet < 0 || sheet >= static_cast<int>(sheetNames_.size())) return kEmptyName;
    return sheetNames_[sheet];
}

CTexture* CFontSpriteBase::SheetTexture(int sheet) const {
    if (sheet < 0 || sheet >= static_cast<int>(sheetTextures_.size())) return nullptr;
    return sheetTextures_[sheet];
}

// ---------------------------------------------------------------------------------------------
// CFontSprite2D

CFontSprite2D* CFontSprite2D::Create(const char* file, const char* extension, int, int vertexBudget, bool sort,
                                     int textureFormat) {
    auto* font = new CFontSprite2D(file ? file : "");
    // A font that fails to load is deleted here, so the caller gets a loaded one or nullptr.
    if (!font->CreateFromFile(file, extension, vertexBudget, sort, textureFormat)) {
        delete font;
        return nullptr;
    }
    return font;
}

void CFontSprite2D::Release(CFontSprite2D* font) { delete font; }

CFontSprite2D::CFontSprite2D(const char* name) : name_(name ? name : "") {}

CFontSprite2D::~CFontSprite2D() {
    HtmlLog::WriteHeading("CFontSprite2D Destruct [%s]", name_.c_str());
    HtmlLog::LineBreak();
    // The batches go first; the base destructor releases the sheet textures they were given
    // afterwards.
    ReleaseBatches();
}

void CFontSprite2D::ReleaseBatches() {
    for (CSprite2D* b : batches_) CSprite2D::Release(b);
    batches_.clear();
    pending_.clear();
    pendingPerSheet_.clear();
    // With the flag cleared, Queue writes straight into the batches again.
    uploaded_ = false;
}

bool CFontSprite2D::CreateFromFile(const char* file, const char* extension, int vertexBudget, bool sort,
                                   int textureFormat) {
    // Released before loading, so a failed load leaves no batches that belong to the former
    // sheets.
    ReleaseBatches();
    HtmlLog::Write(" : Texture {");
    HtmlLog::LineBreak();
    if (!LoadFromFile(file, extension, textureFormat)) {
        HtmlLog::WriteHeading("Failed!");
        HtmlLog::LineBreak();
        return false;
    }
    HtmlLog::Write("} Sprite {");
    HtmlLog::LineBreak();
    // One batch for each sheet in sheet order, so a glyph's sheet number picks its batch.
    for (int i = 0; i < sheetCount_; ++i) {
        HtmlLog::Write("　");
        CSprite2D* batch = CSprite2D::Create(vertexBudget, 1, sort);
        CSprite2D::SetTexture(batch, 0, SheetTexture(i));
        batches_.push_back(batch);
    }
    pendingPerSheet_.assign(batches_.size(), 0);
    vertexBudget_ = vertexBudget;
    sort_ = sort;
    HtmlLog::Write("} : SHEET COUNT [ %u ] : ", static_cast<unsigned>(sheetCount_));
    return true;
}

CSprite2D* CFontSprite2D::SheetBatch(int sheet) const {
    if (sheet < 0 || sheet >= static_cast<int>(batches_.size())) return nullptr;
    return batches_[sheet];
}

// The spacing is added to the font size for every pen step until the next BeginText.
void CFontSprite2D::BeginText(int spacing) {
    for (CSprite2D* b : batches_) CSprite2D::ClearBatch(b);
    pending_.clear();
    pendingPerSheet_.assign(batches_.size(), 0);
    uploaded_ = false;
    spacing_ = spacing;
}

void CFontSprite2D::EndText() {
    // What was put since the last upload joins the batches now.
    for (const PendingGlyph& g : pending_) CSprite2D::DrawRect(SheetBatch(g.sheet), g.dst, g.z, g.src, g.argb, 1);
    pending_.clear();
    pendingPerSheet_.assign(batches_.size(), 0);
    // Uploads the whole batch, so a second EndText keeps the earlier glyphs and adds those that
    // were waiting.
    for (CSprite2D* b : batches_) CSprite2D::UploadBatch(b);
    // From here until the next BeginText, Queue holds new glyphs back.
    uploaded_ = true;
}

void CFontSprite2D::Queue(int sheet, const RectF& dst, float z, const RectF& src, uint32_t argb) {
    if (!uploaded_) {
        CSprite2D::DrawRect(SheetBatch(sheet), dst, z, src, argb, 1);
        return;
    }
    // After the upload the batch shows what it had; keep no more than it could still take.
    CSprite2D* batch = SheetBatch(sheet);
    // A quad takes 6 vertices, so a budget of 600 allows 100 quads. With 98 in the batch and 2
    // waiting, the next glyph is dropped.
    if (!batch || CSprite2D::QueuedQuads(batch) + pendingPerSheet_[sheet] >= vertexBudget_ / 6) return;
    ++pendingPerSheet_[sheet];
    pending_.push_back(PendingGlyph{sheet, dst, src, z, argb});
}

void CFontSprite2D::RenderText() {
    for (CSprite2D* b : batches_) CSprite2D::DrawBatch(b);
}

// Moves a pen through the text: control codes and spaces only move it, other characters queue a
// quad if they have a glyph.
void CFontSprite2D::PutText(const char* text, int x, int y, float z, uint32_t argb) {
    if (!text) return;
    // With size 16 and spacing 2 a full step is 18 and a half step 9.
    const int advance = fontSize_ + spacing_;
    const float fullStep = static_cast<float>(advance);
    const float halfStep = static_cast<float>(advance) / 2.0f;
    float penX = static_cast<float>(x);
    int penY = y;
    const float lineStart = penX;
    const char* p = text;
    while (*p) {
        uint32_t code = 0;
        // Moves on by 1 or 2 bytes, so the trail byte of a double-byte character is not read as a
        // character of its own.
        p += ShiftJis::ReadChar(p, &code);
        switch (code) {
            case 10:
            case 13:
                // Each of the two codes starts a new line by itself. The line height is the font
                // size alone, without the spacing.
                penY += fontSize_;
                penX = lineStart;
                continue;
            case 9:
                // Four full steps from where the pen stands, not to a fixed tab column.
                penX += 4.0f * fullStep;
                continue;
            case 8:
                penX -= fullStep;
                continue;
            case 32:
                penX += halfStep;
                continue;
            default:
                break;
        }
        const Glyph* g = FindGlyph(code);
        if (!g) {
            // A missing glyph leaves a gap of one full step, whatever its code.
            penX += fullStep;
            continue;
        }
        // Right and bottom are exclusive, so edges 16 and 32 give a width of 16.
        const float w = static_cast<float>(g->right - g->left);
        const float h = static_cast<float>(g->bottom - g->top);
        // The pen keeps its fraction and only the drawn position is cut to a whole pixel: with an
        // advance of 15, half steps put it at 7.5 and then 15, drawn at 7 and 15.
        const RectF dst{static_cast<float>(g->xOffset) + std::trunc(penX), static_cast<float>(penY), w, h};
        const RectF src{static_cast<float>(g->left), static_cast<float>(g->top), w, h};
        Queue(g->sheet, dst, z, src, argb);
        // Codes below 0x100 are single-byte characters and take half the width of double-byte ones
        // while halfWidth_ is set.
        penX += (code < 0x100 && halfWidth_) ? halfStep : fullStep;
    }
}
