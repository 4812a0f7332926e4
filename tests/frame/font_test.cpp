/*
 * Checks a bitmap font from its file bytes up to the pixels on screen. The parser tests build
 * small font files in memory, damage or vary them, and look at what CFontSpriteBase accepts and
 * finds. The FontText fixture then writes such a file to a scratch folder, loads it through
 * CFontSprite2D and compares the recorded quads with hand-computed positions. Last, FontTool
 * builds fonts that the same parser must read, and one of them is rendered headless and compared
 * pixel by pixel. Text goes through a fixed cycle: BeginText, PutText, EndText, RenderText. The
 * working directory and the quad recorder are process-wide, so tests that change them put them
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fonttool.h"
#include "frame/font.h"
#include "base/pack_fs.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "support/font_test_files.h"
#include "support/pack_test_files.h"

namespace {

// The "no slot" answer. It cannot collide with a real slot, since the highest one in the table
// below is 12843.
constexpr uint16_t kNone = 0xFFFF;

// ---------------------------------------------------------------------------------------------
// Glyph slots

TEST(FontGlyphSlot, CodesMapOntoTheSlotTable) {
    struct Case {
        uint32_t code;
        uint16_t slot;
    };
    const Case cases[] = {
        {0x00, 0},        {0x41, 65},       {0xFF, 255},      {0x100, kNone},   {0x8040, kNone},
        {0x8041, 0},      {0x82A0, 607},    {0x9FFF, 8126},   {0xA000, kNone},  {0xC081, kNone},
        {0xC082, 0},      {0xE040, 8126},   {0xEEFF, 11901},  {0xEF00, 9437},   {0xFC4B, 12840},
        {0xFC4E, 12843},  {0xFC4F, kNone},  {0xFD40, kNone},  {0xFFFF, kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFontSpriteBase::CodeToGlyphSlot(c.code), c.slot) << std::hex << "code 0x" << c.code;
}

// The tool writes the table that the game reads, so one differing slot would show a wrong or
// missing character. The loop covers the whole 16-bit range and stops at the first mismatch.
TEST(FontGlyphSlot, ToolAndGameAgreeOnEverySlot) {
    // The counter is wider than 16 bits on purpose: a uint16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code)
        ASSERT_EQ(FontTool::SlotOfCode(static_cast<uint16_t>(code)), CFontSpriteBase::CodeToGlyphSlot(code))
            << std::hex << code;
}

// ---------------------------------------------------------------------------------------------
// The parser

FontTestFile smallFont() {
    FontTestFile f;
    f.glyphs = {fontTestAsciiGlyph('A'), fontTestAsciiGlyph('B')};
    f.glyphs[1].xOffset = 3;
    f.glyphs[1].metric = 12;
    return f;
}

bool parse(CFontSpriteBase& font, const std::vector<uint8_t>& data, const char* ext = "") {
    return font.CreateFromMemory(data.data(), data.size(), ext, 14);
}

// The magic matches in any letter case, and 32 is the largest sheet count taken. Zero sheets is a
// valid header too, although such a font can show nothing.
TEST(FontParser, AcceptsAndRefusesHeaders) {
    struct Case {
        const char* name;
        std::string magic;
        int sheets;
        bool ok;
    };
    const Case cases[] = {
        {"upper-case magic", "LFD", 1, true},  {"lower-case magic", "lfd", 1, true},
        {"mixed-case magic", "lFd", 1, true},  {"wrong magic", "LFX", 1, false},
        {"magic too short", "LF", 1, false},   {"32 sheets", "LFD", 32, true},
        {"33 sheets", "LFD", 33, false},       {"255 sheets", "LFD", 255, false},
        {"no sheets", "LFD", 0, true},
    };
    for (const Case& c : cases) {
        FontTestFile f = smallFont();
        f.magic = c.magic;
        f.sheetCount = c.sheets;
        CFontSpriteBase font;
        EXPECT_EQ(parse(font, f.build()), c.ok) << c.name;
        // A refused file must leave the font reporting no sheets, not the count read from the bad
        // header.
        EXPECT_EQ(font.SheetCount(), c.ok ? c.sheets : 0) << c.name;
    }
}

// A file cut anywhere before its end must be refused whole, with no glyph left findable, while
// extra bytes after the end do no harm.
TEST(FontParser, RefusesEveryFileShorterThanItsTables) {
    const std::vector<uint8_t> full = smallFont().build();
    // The cuts fall on and beside the borders between tables. The header ends at 12; 12844 slots
    // of two bytes follow, giving 12 + 25688 = 25700; one 32-byte sheet name brings it to 25732,
    // where the glyph records start. The last two cuts remove 12 bytes and a single byte from the
    // records.
    const size_t cuts[] = {0, 3, 4, 11, 12, 13, 25699, 25700, 25731, 25732, full.size() - 12, full.size() - 1};
    for (size_t cut : cuts) {
        std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut));
        CFontSpriteBase font;
        EXPECT_FALSE(parse(font, part)) << "cut at " << cut;
        EXPECT_EQ(font.FindGlyph('A'), nullptr) << "cut at " << cut;
    }
    CFontSpriteBase font;
    EXPECT_TRUE(parse(font, full));
    CFontSpriteBase longer;
    std::vector<uint8_t> padded = full;
    padded.resize(full.size() + 100, 0xAB);
    EXPECT_TRUE(parse(longer, padded));
    // A null pointer is refused even when the size given with it is not zero.
    EXPECT_FALSE(longer.CreateFromMemory(nullptr, 100, "", 14));
}

TEST(FontParser, ReadsHeaderGlyphsAndMetrics) {
    FontTestFile f = smallFont();
    f.fontSize = 20;
    f.sheetWidth = 512;
    f.sheetHeight = 128;
    CFontSpriteBase font;
    ASSERT_TRUE(parse(font, f.build()));
    EXPECT_EQ(font.GetFontSize(), 20);
    EXPECT_EQ(font.SheetWidth(), 512);
    EXPECT_EQ(font.SheetHeight(), 128);
    EXPECT_EQ(font.GlyphCount(), 2);
    const CFontSpriteBase::Glyph* b = font.FindGlyph('B');
    ASSERT_NE(b, nullptr);
    // The test glyphs lie on a grid of 16 by 16 cells, indexed by the code. 'B' is 66, so column 2
    // and row 4 give left 32 and top 64, and the 8 by 16 glyph ends at 40 and 80.
    EXPECT_EQ(b->left, ('B' % 16) * 16);
    EXPECT_EQ(b->top, ('B' / 16) * 16);
    EXPECT_EQ(b->right, b->left + 8);
    EXPECT_EQ(b->bottom, b->top + 16);
    int x = -1, w = -1, m = -1;
    // Only the first character counts: "BA" gives the values of 'B', width 8 being right less
    // left. A character without a glyph, an empty string and a null pointer each return false.
    EXPECT_TRUE(font.GetGlyphMetrics("BA", &x, &w, &m));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(m, 12);
    EXPECT_FALSE(font.GetGlyphMetrics("C", &x, &w, &m));
    EXPECT_FALSE(font.GetGlyphMetrics("", &x, &w, &m));
    EXPECT_FALSE(font.GetGlyphMetrics(nullptr, &x, &w, &m));
}

// Bad references inside a well-formed file do not fail the load. They are caught for each glyph at
// lookup, so 'A' and 'B' stay usable beside the broken entries.
TEST(FontParser, OutOfRangeGlyphsAreNoGlyph) {
    FontTestFile f;
    f.sheetCount = 2;
    // With two sheets, numbers 0 and 1 are valid, so 'C' on sheet 2 is the first one out of range.
    f.glyphs = {fontTestAsciiGlyph('A', 0), fontTestAsciiGlyph('B', 1), fontTestAsciiGlyph('C', 2),
                fontTestAsciiGlyph('D', 0)};
    f.glyphCountOverride = 3;  // 'D' points past the glyph records
    CFontSpriteBase font;
    ASSERT_TRUE(parse(font, f.build()));
    EXPECT_NE(font.FindGlyph('A'), nullptr);
    EXPECT_NE(font.FindGlyph('B'), nullptr);
    EXPECT_EQ(font.FindGlyph('C'), nullptr) << "sheet number not below the sheet count";
    EXPECT_EQ(font.FindGlyph('D'), nullptr) << "glyph number not below the glyph count";
    EXPECT_EQ(font.FindGlyph('E'), nullptr) << "empty table entry";
    EXPECT_EQ(font.FindGlyph(0xFD40), nullptr) << "code without a slot";
}

// The glyph records are intact here, but sheet 0 is not below a count of 0, so the sheet check
// rejects them all.
TEST(FontParser, ZeroSheetsGiveNoGlyphs) {
    FontTestFile f = smallFont();
    f.sheetCount = 0;
    CFontSpriteBase font;
    ASSERT_TRUE(parse(font, f.build()));
    EXPECT_EQ(font.FindGlyph('A'), nullptr);
}

TEST(FontParser, SheetNamesUpTo32BytesWithoutTerminator) {
    FontTestFile f = smallFont();
    f.sheetCount = 3;
    // This name fills its field completely, leaving no room for a zero byte. A reader that looked
    // for a terminator would run on into the next name, "short".
    const std::string full32(32, 'n');
    f.sheetNames = {full32, "short", ""};
    CFontSpriteBase font;
    ASSERT_TRUE(parse(font, f.build(), ".tga"));  // the sheets are missing: the font still loads
    EXPECT_EQ(font.SheetName(0), full32);
    EXPECT_EQ(font.SheetName(1), "short");
    EXPECT_EQ(font.SheetName(2), "");
    // Index 3 is past the last sheet and must give an empty name, the same answer as sheet 2,
    // whose name really is empty.
    EXPECT_EQ(font.SheetName(3), "");
    EXPECT_EQ(font.SheetTexture(0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Text layout, observed through the quads the sheet batches take

class FontText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        KitTest::RecordQuads(true);
        KitTest::ClearQuadRecords();
    }
    void TearDown() override {
        // The font is still null here in a test that never loaded one.
        CFontSprite2D::Release(font);
        KitTest::RecordQuads(false);
        ASSERT_EQ(::chdir(oldDir), 0);
    }
    // The standard test font: 16 pixels, 'A' 'B' 'D' and two double-byte characters on sheet 0,
    // 'C' (x offset 3) on sheet 0 and 'S' on sheet 1.
    static FontTestFile standardFont() {
        FontTestFile f;
        f.sheetCount = 2;
        f.glyphs = {fontTestAsciiGlyph('A'), fontTestAsciiGlyph('B'), fontTestAsciiGlyph('C'),
                    fontTestAsciiGlyph('D'), fontTestAsciiGlyph('S', 1)};
        f.glyphs[2].xOffset = 3;
        // The double-byte glyphs are 16 wide, twice the ASCII ones, which makes their full advance
        // visible. Their row at 128 lies just below the grid cells of the ASCII codes, as 0x7F
        // ends at 7 * 16 + 16 = 128.
        FontTestGlyph a{0x82A0};
        a.left = 0;
        a.top = 128;
        a.right = 16;
        a.bottom = 144;
        FontTestGlyph i = a;
        i.code = 0x82A2;
        i.left = 16;
        i.right = 32;
        f.glyphs.push_back(a);
        f.glyphs.push_back(i);
        return f;
    }
    // The budget is counted in vertices for each sheet, not in glyphs.
    void load(const FontTestFile& f, int budget = 1024) {
        dir.write("font.lfd", f.build());
        font = CFontSprite2D::Create("font.lfd", ".tga", 1, budget, false, 14);
        ASSERT_NE(font, nullptr);
    }
    // Starts a new text and returns the quads it queued. It leaves the text open, so the caller
    // may put more before EndText or go on to draw.
    std::vector<KitTest::QuadRecord> put(const char* text, int x, int y, int spacing = 0) {
        KitTest::ClearQuadRecords();
        font->BeginText(spacing);
        font->PutText(text, x, y, 32767.0f, 0xFFFFFFFFu);
        return KitTest::QueuedQuads();
    }

    PackTestDir dir;
    char oldDir[4096] = {};
    CFontSprite2D* font = nullptr;
};

// Walks the pen from (100, 50) and compares the corner of each quad. Characters that draw nothing
// still move the pen, and the position of the next glyph shows by how much.
TEST_F(FontText, PlacesGlyphsAlongTheLine) {
    load(standardFont());
    struct Pos {
        float x, y;
    };
    struct Case {
        const char* name;
        // Some literals are split, as in "\x9F" "B", because a hex escape takes every hex digit
        // that follows: unsplit, the B would become part of the number.
        const char* text;
        // Spacing is added to the full 16-pixel advance and a half-width character takes half the
        // sum. With 2 that is 9 and 18, so "AB", a double-byte character and 'D' land at 100, 109,
        // 118 and 136. With 1 the half is 8.5: the pen keeps the fraction and only the drawn
        // position drops it, giving 100, 108, 117.
        int spacing;
        std::vector<Pos> at;
    };
    // The expected steps for a 16-pixel font: a space moves 8, a tab 64 (108 to 172), and a
    // backspace goes back 16 (116 to 100). CR and LF each return to the start and go down 16, so
    // the pair goes down 32. A missing glyph moves 16 even when its code is a single byte: 'Z'
    // takes 'B' from 108 to 124.
    const Case cases[] = {
        {"half advance", "AB", 0, {{100, 50}, {108, 50}}},
        {"full advance", "\x82\xA0\x82\xA2", 0, {{100, 50}, {116, 50}}},
        {"space", "A B", 0, {{100, 50}, {116, 50}}},
        {"tab", "A\tB", 0, {{100, 50}, {172, 50}}},
        {"backspace", "AB\bD", 0, {{100, 50}, {108, 50}, {100, 50}}},
        {"line feed", "AB\nD", 0, {{100, 50}, {108, 50}, {100, 66}}},
        {"carriage return", "A\rB", 0, {{100, 50}, {100, 66}}},
        {"CR LF is two lines", "A\r\nB", 0, {{100, 50}, {100, 82}}},
        {"missing glyph advances fully", "AZB", 0, {{100, 50}, {124, 50}}},
        {"missing double-byte glyph", "A\x88\x9F" "B", 0, {{100, 50}, {124, 50}}},
        {"x offset moves the picture only", "CA", 0, {{103, 50}, {108, 50}}},
        {"spacing widens every advance", "AB\x82\xA0" "D", 2, {{100, 50}, {109, 50}, {118, 50}, {136, 50}}},
        {"half steps of an odd advance", "AAA", 1, {{100, 50}, {108, 50}, {117, 50}}},
        {"line feed ignores spacing", "A\nB", 5, {{100, 50}, {100, 66}}},
        {"empty text", "", 0, {}},
        {"lone lead byte at the end", "A\x82", 0, {{100, 50}}},
    };
    for (const Case& c : cases) {
        const std::vector<KitTest::QuadRecord> q = put(c.text, 100, 50, c.spacing);
        // The sizes must agree before the loop, which indexes both lists with one counter.
        ASSERT_EQ(q.size(), c.at.size()) << c.name;
        for (size_t k = 0; k < q.size(); ++k) {
            EXPECT_FLOAT_EQ(q[k].dst.x, c.at[k].x) << c.name << " glyph " << k;
            EXPECT_FLOAT_EQ(q[k].dst.y, c.at[k].y) << c.name << " glyph " << k;
        }
    }
}

// The source rectangle comes straight from the glyph record and the target has the same size, so
// text is drawn unscaled. Depth and colour pass through unchanged from the PutText call.
TEST_F(FontText, GlyphQuadTakesItsRectangleFromTheSheet) {
    load(standardFont());
    const std::vector<KitTest::QuadRecord> q = put("B\x82\xA2", 10, 20);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].src.x, ('B' % 16) * 16);
    EXPECT_FLOAT_EQ(q[0].src.y, ('B' / 16) * 16);
    EXPECT_FLOAT_EQ(q[0].src.w, 8);
    EXPECT_FLOAT_EQ(q[0].src.h, 16);
    EXPECT_FLOAT_EQ(q[0].dst.w, 8);
    EXPECT_FLOAT_EQ(q[0].dst.h, 16);
    EXPECT_FLOAT_EQ(q[1].src.x, 16);
    EXPECT_FLOAT_EQ(q[1].src.y, 128);
    EXPECT_FLOAT_EQ(q[1].dst.w, 16);
    EXPECT_FLOAT_EQ(q[0].z, 32767.0f);
    EXPECT_EQ(q[0].argb, 0xFFFFFFFFu);
    EXPECT_EQ(q[0].batch, font->SheetBatch(0));
}

// Quads queue in the order the text was put but are drawn sheet by sheet. A, S, B therefore comes
// out as A, B, S, so where glyphs of different sheets overlap, the sheet number decides which is
// drawn later.
TEST_F(FontText, EachSheetHasItsOwnBatch) {
    load(standardFont());
    const std::vector<KitTest::QuadRecord> q = put("ASB", 0, 0);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].batch, font->SheetBatch(0));
    EXPECT_EQ(q[1].batch, font->SheetBatch(1));
    EXPECT_EQ(q[2].batch, font->SheetBatch(0));
    EXPECT_NE(font->SheetBatch(0), font->SheetBatch(1));
    font->EndText();
    font->RenderText();
    // Drawn in sheet order: sheet 0's glyphs first.
    const std::vector<KitTest::QuadRecord>& drawn = KitTest::DrawnQuads();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].batch, font->SheetBatch(0));
    EXPECT_EQ(drawn[1].batch, font->SheetBatch(0));
    EXPECT_EQ(drawn[2].batch, font->SheetBatch(1));
}

// A quad takes six vertices, so 1024 / 6 gives 170 whole glyphs and the 171st 'A' is dropped. The
// budget belongs to each sheet: a full sheet 0 leaves sheet 1 able to take the 'S'.
TEST_F(FontText, A1024VertexSheetShows170GlyphsAFrame) {
    load(standardFont());
    const std::string many(171, 'A');
    put(many.c_str(), 0, 0);
    font->PutText("S", 0, 20, 0, 0xFFFFFFFFu);  // the other sheet still has room
    EXPECT_EQ(CSprite2D::QueuedQuads(font->SheetBatch(0)), 170);
    EXPECT_EQ(CSprite2D::QueuedQuads(font->SheetBatch(1)), 1);
    font->EndText();
    font->RenderText();
    // 170 glyphs from sheet 0 and one from sheet 1, not the 171 that were put on sheet 0.
    EXPECT_EQ(KitTest::DrawnQuads().size(), 171u);
}

// EndText fixes what RenderText will draw. Text put later is queued but waits for another EndText,
// and BeginText throws it away.
TEST_F(FontText, TextPutAfterEndTextIsNotShown) {
    load(standardFont());
    put("A", 0, 0);
    font->EndText();
    font->PutText("BB", 0, 20, 0, 0xFFFFFFFFu);
    font->RenderText();
    ASSERT_EQ(KitTest::DrawnQuads().size(), 1u);
    EXPECT_FLOAT_EQ(KitTest::DrawnQuads()[0].src.x, ('A' % 16) * 16);

    // The next frame starts empty.
    KitTest::ClearQuadRecords();
    font->BeginText(0);
    font->EndText();
    font->RenderText();
    EXPECT_TRUE(KitTest::DrawnQuads().empty());

    // A second upload in one frame does take what was put since the first.
    put("A", 0, 0);
    font->EndText();
    font->PutText("B", 0, 20, 0, 0xFFFFFFFFu);
    font->EndText();
    font->RenderText();
    EXPECT_EQ(KitTest::DrawnQuads().size(), 2u);
}

// Unlike a broken file, a font without sheets does give an object, and the whole text cycle must
// run on it without any batch to use.
TEST_F(FontText, ZeroSheetFontLoadsAndDrawsNothing) {
    FontTestFile f = standardFont();
    f.sheetCount = 0;
    load(f);
    EXPECT_EQ(font->SheetBatch(0), nullptr);
    EXPECT_TRUE(put("AB\x82\xA0", 0, 0).empty());
    font->EndText();
    font->RenderText();
    EXPECT_TRUE(KitTest::DrawnQuads().empty());
}

// Create returns null both when the file is absent and when it is a single byte short.
TEST_F(FontText, BrokenOrMissingFileGivesNoFont) {
    EXPECT_EQ(CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14), nullptr);
    std::vector<uint8_t> data = standardFont().build();
    data.resize(data.size() - 1);
    dir.write("font.lfd", data);
    EXPECT_EQ(CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14), nullptr);
}

TEST_F(FontText, DrawTextUsesTheGameFontInWhite) {
    initResourceTables();
    drawText("A", 0, 0, 1.0f);  // no font yet: nothing, no crash
    load(standardFont());
    fontTable[0] = font;
    font->BeginText(0);
    KitTest::ClearQuadRecords();
    drawText("AB", 30, 40, 500.0f);
    ASSERT_EQ(KitTest::QueuedQuads().size(), 2u);
    EXPECT_FLOAT_EQ(KitTest::QueuedQuads()[1].dst.x, 38);
    EXPECT_FLOAT_EQ(KitTest::QueuedQuads()[1].dst.y, 40);
    EXPECT_FLOAT_EQ(KitTest::QueuedQuads()[1].z, 500.0f);
    EXPECT_EQ(KitTest::QueuedQuads()[1].argb, 0xFFFFFFFFu);
    // The table must not keep the pointer, because TearDown releases the font after this.
    fontTable[0] = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Fonts made by the font tool

std::vector<uint16_t> codesOf(const std::vector<const char*>& sjis) {
    std::vector<uint16_t> codes;
    for (const char* s : sjis) {
        const auto* p = reinterpret_cast<const uint8_t*>(s);
        codes.push_back(p[1] ? static_cast<uint16_t>(p[0] * 256 + p[1]) : p[0]);
    }
    return codes;
}

// Builds with default options and reads the result with the game's parser, so the two must agree
// on the file format as well as on the slots.
TEST(FontTool, DefaultSetCoversAsciiKanaAndKanji) {
    FontTool::Output out;
    std::string error;
    ASSERT_TRUE(FontTool::Build(FontTool::Options{}, &out, &error)) << error;
    CFontSpriteBase font;
    ASSERT_TRUE(font.CreateFromMemory(out.lfd.data(), out.lfd.size(), "", 14));
    EXPECT_EQ(font.GetFontSize(), 16);
    EXPECT_EQ(font.SheetCount(), static_cast<int>(out.sheets.size()));
    EXPECT_EQ(font.GlyphCount(), out.glyphCount);
    // Both ends of every range the game's texts use.
    const std::vector<const char*> present = {"!", "~", "A", "z", "0", "\xA1", "\xDF", "ｱ", "、", "あ", "ん",
                                              "ア", "ヶ", "亜", "腕", "弌", "熙", "探", "検", "深", "森", "ー",
                                              "！", "　", "①", "纊"};
    for (uint16_t code : codesOf(present)) EXPECT_NE(font.FindGlyph(code), nullptr) << std::hex << code;
    // Every rectangle lies on its sheet.
    KitImage sheet;
    ASSERT_TRUE(KitImageIo::Decode(out.sheets[0].data(), out.sheets[0].size(), &sheet));
    EXPECT_EQ(sheet.width, font.SheetWidth());
    EXPECT_EQ(sheet.height, font.SheetHeight());
    for (uint16_t code : codesOf(present)) {
        const CFontSpriteBase::Glyph* g = font.FindGlyph(code);
        // A missing glyph was already reported by the loop above; skipping it here keeps the test
        // from reading through a null pointer.
        if (!g) continue;
        // Equal edges are allowed, so a glyph may have no width, but the height must always be the
        // font's 16.
        EXPECT_LE(g->left, g->right);
        EXPECT_LE(g->right, font.SheetWidth());
        EXPECT_EQ(g->bottom - g->top, 16);
        EXPECT_LE(g->bottom, font.SheetHeight());
    }
}

// Each refusal must also fill in an error text. The last part checks the limit from the other
// side, so that 32 sheets are not refused along with 33.
TEST(FontTool, RefusesBadOptions) {
    struct Case {
        const char* name;
        FontTool::Options options;
    };
    FontTool::Options missing;
    missing.fontPath = "/nonexistent/font.ttf";
    FontTool::Options tiny;
    tiny.fontSize = 2;
    FontTool::Options narrow;
    narrow.sheetWidth = 10;
    FontTool::Options nothing;
    nothing.codes = {0x100};  // a code without a slot
    FontTool::Options overfull;  // one glyph a sheet, one character more than 32 sheets hold
    // The sheet is only two pixels larger than the font size each way, so a second glyph does not
    // fit. The 33 codes from 'A' to 'a' then need 33 sheets, one more than the parser takes.
    overfull.sheetWidth = overfull.sheetHeight = overfull.fontSize + 2;
    for (uint16_t c = 'A'; c < 'A' + 33; ++c) overfull.codes.push_back(c);
    const Case cases[] = {{"missing font", missing}, {"tiny size", tiny}, {"narrow sheet", narrow},
                          {"no characters", nothing}, {"more than 32 sheets", overfull}};
    for (const Case& c : cases) {
        FontTool::Output out;
        std::string error;
        EXPECT_FALSE(FontTool::Build(c.options, &out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // 32 sheets of one glyph each still make a font.
    FontTool::Options full = overfull;
    full.codes.pop_back();
    FontTool::Output out;
    std::string error;
    ASSERT_TRUE(FontTool::Build(full, &out, &error)) << error;
    EXPECT_EQ(out.sheets.size(), 32u);
    EXPECT_EQ(out.glyphCount, 32);
}

// A short Japanese string drawn with a tool-made font, read back from the frame: every
// glyph pixel that is opaque on the sheet is white on screen, every clear one keeps the
// background, every one between is the texel blended over the background, and nothing is drawn
// outside the text.
TEST(FontReadBack, JapaneseTextFromAToolMadeFont) {
    PackTestDir dir;
    const char* text = "深森の探検　ｶﾀｶﾅ ABC";
    FontTool::Options options;
    options.sheetWidth = 256;
    options.sheetHeight = 256;
    {
        const auto* p = reinterpret_cast<const uint8_t*>(text);
        while (*p) {
            if (ShiftJis::IsLeadByte(*p) && p[1]) {
                options.codes.push_back(static_cast<uint16_t>(p[0] * 256 + p[1]));
                p += 2;
            } else {
                options.codes.push_back(*p++);
            }
        }
    }
    FontTool::Output out;
    std::string error;
    ASSERT_TRUE(FontTool::Build(options, &out, &error)) << error;
    ASSERT_TRUE(FontTool::WriteFiles(out, dir.path(), "font.lfd", &error)) << error;

    char oldDir[4096];
    ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // The headless device has to be up before the font is created, since loading the font also
    // loads its sheet textures.
    ASSERT_TRUE(KitTest::InitHeadless());
    Luna3D::SetAlphaTest(true);
    Luna3D::SetDepthTest(true);
    Luna3D::SetBlendMode(1);
    // With filtering off, each screen pixel takes exactly one texel, which the comparison below
    // relies on.
    Luna3D::SetTextureFilter(false);
    const uint32_t background = 0xFF203040;
    Luna3D::Clear(3, background, 1.0f, 0);
    ASSERT_TRUE(Luna3D::BeginScene());

    CFontSprite2D* font = CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->SheetTexture(0), nullptr);
    KitTest::RecordQuads(true);
    const int x0 = 40, y0 = 100;
    font->BeginText(0);
    font->PutText(text, x0, y0, 32767.0f, 0xFFFFFFFFu);
    font->EndText();
    font->RenderText();

    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    // The frame is read back after RenderText but while the scene is still open.
    ASSERT_TRUE(KitTest::ReadBackFrame(frame, w, h));
    Luna3D::EndScene();
    KitImage sheet;
    ASSERT_TRUE(KitImageIo::Decode(out.sheets[0].data(), out.sheets[0].size(), &sheet));

    // Marks the pixels that lie inside a glyph quad, so the last loop can require plain background
    // everywhere else.
    std::vector<bool> covered(frame.size(), false);
    int opaque = 0;
    const std::vector<KitTest::QuadRecord>& quads = KitTest::DrawnQuads();
    // Five double-byte characters, the ideographic space, four half-width katakana and three
    // letters make 13. Only the ASCII space queues no quad; the ideographic one has a glyph and
    // draws a quad that shows nothing.
    EXPECT_EQ(quads.size(), 13u);  // 16 characters less the two spaces; the ideographic space is blank
    for (const KitTest::QuadRecord& q : quads) {
        for (int dy = 0; dy < static_cast<int>(q.dst.h); ++dy) {
            for (int dx = 0; dx < static_cast<int>(q.dst.w); ++dx) {
                // Quads are unscaled, so the same dx and dy step through the sheet and the screen
                // together.
                const int sx = static_cast<int>(q.src.x) + dx, sy = static_cast<int>(q.src.y) + dy;
                const int px = static_cast<int>(q.dst.x) + dx, py = static_cast<int>(q.dst.y) + dy;
                ASSERT_TRUE(px >= 0 && px < w && py >= 0 && py < h);
                const uint32_t texel = sheet.argb[static_cast<size_t>(sy) * sheet.width + sx];
                const uint32_t alpha = texel >> 24;
                const uint32_t got = frame[static_cast<size_t>(py) * w + px];
                covered[static_cast<size_t>(py) * w + px] = true;
                if (alpha == 255) {
                    ++opaque;
                    EXPECT_EQ(got, 0xFFFFFFFFu) << "at " << px << "," << py;
                } else if (alpha == 0) {
                    EXPECT_EQ(got, background) << "at " << px << "," << py;
                } else {
                    // The glyph's edge: its texel over the background, each channel rounded.
                    uint32_t want = 0xFF000000u;
                    for (int s = 0; s < 24; s += 8) {
                        // The sum is 255 times the blended value, and (2 * c + 255) / 510 divides
                        // it by 255 rounding to nearest. For a texel channel of 255 with alpha 128
                        // over 64, c is 32640 + 8128 = 40768, or 159.87 after division; the
                        // integer form gives 81791 / 510 = 160.
                        const uint32_t c = ((texel >> s) & 0xFF) * alpha + ((background >> s) & 0xFF) * (255 - alpha);
                        want |= ((2 * c + 255) / 510) << s;
                    }
                    EXPECT_EQ(got, want) << "at " << px << "," << py;
                }
            }
        }
    }
    // Guards against an empty success: a blank sheet would pass the comparisons above, since clear
    // texels only have to match the background.
    EXPECT_GT(opaque, 100);
    for (size_t i = 0; i < frame.size(); ++i)
        if (!covered[i]) {
            // Stops at the first stray pixel, as a misplaced glyph would otherwise report hundreds
            // of them.
            ASSERT_EQ(frame[i], background) << "outside the text at " << i % w << "," << i / w;
        }
    // The text starts where it was put and runs along one line.
    EXPECT_FLOAT_EQ(quads.front().dst.y, y0);
    // Not an exact match, because a glyph's x offset may move its picture to the right of the pen.
    EXPECT_GE(quads.front().dst.x, x0);

    // The font is released while the device that holds its textures still exists. The list of
    // drawn quads is a reference into the recorder, so recording is switched off only after the
    // last use.
    CFontSprite2D::Release(font);
    KitTest::RecordQuads(false);
    KitTest::Shutdown();
    ASSERT_EQ(::chdir(oldDir), 0);
}

}  // namespace
