// The game's text table: every entry of the UTF-8 file is in the built table, converted to
// CP932 byte for byte, and fits the window of its section when laid out with the game font.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_texts.h"
#include "base/pack_fs.h"
#include "frame/font.h"
#include "story/dialogue_scenes.h"
#include "text_table.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<TextTable::Entry> sourceEntries() {
    std::vector<TextTable::Entry> entries;
    std::string error;
    const std::string file = readFile(std::string(MOSSCART_SOURCE_DIR) + "/src/base/game_texts.txt");
    EXPECT_FALSE(file.empty());
    EXPECT_TRUE(TextTable::Parse(file, &entries, &error)) << error;
    return entries;
}

// The room a section's texts have in pixels: the widest row and the height of all rows.
struct Window {
    int width;
    int height;
};
// The talk window: text from x 120 to the message frame's right edge at 600, from y 375 to
// its bottom at 464.
// The tool pick-up window: text from (150, 180), or (150, 140) for the extra world's
// statue, to the panel's right edge at 560 and bottom at 360.
const std::map<std::string, Window> kWindows = {
    {"dialogue", {480, 89}},
    {"tool", {410, 180}},
    {"extratool", {410, 180}},
    // The collector's message frame: text from (100, 385) to 576 and 474.
    {"collector", {476, 89}},
    // The sign panel: from x 125 to its right edge at 537, four rows of the 16-pixel font.
    {"sign", {412, 64}},
    // The save point's panel at its full size: text from (250, 80) to its right edge at 500 and
    // its bottom at 160.
    {"savepoint", {250, 80}},
};

class GameFont {
public:
    GameFont() {
        const std::string lfd = readFile(std::string(MOSSCART_BINARY_DIR) + "/standin_font/font.lfd");
        ok_ = font_.CreateFromMemory(reinterpret_cast<const uint8_t*>(lfd.data()), lfd.size(), "", 14);
    }
    bool ok() const { return ok_; }
    int size() const { return font_.GetFontSize(); }

    // The widest row and the row count of a CP932 text as the font lays it out; the first
    // character without a glyph in *missing.
    void measure(const std::string& text, int* widest, int* rows, uint32_t* missing) const {
        const float full = static_cast<float>(font_.GetFontSize());
        float pen = 0.0f, best = 0.0f;
        *rows = 1;
        *missing = 0;
        const char* p = text.c_str();
        while (*p) {
            uint32_t code = 0;
            p += ShiftJis::ReadChar(p, &code);
            if (code == '\n') {
                ++*rows;
                pen = 0.0f;
                continue;
            }
            if (code == ' ') {
                pen += full / 2;
            } else if (!font_.FindGlyph(code)) {
                if (*missing == 0) *missing = code;
                pen += full;
            } else {
                pen += code < 0x100 ? full / 2 : full;
            }
            if (pen > best) best = pen;
        }
        *widest = static_cast<int>(best);
    }

private:
    CFontSpriteBase font_;
    bool ok_ = false;
};

void expectFits(const GameFont& font, const Window& w, const std::string& cp932, const std::string& name) {
    int widest = 0, rows = 0;
    uint32_t missing = 0;
    font.measure(cp932, &widest, &rows, &missing);
    EXPECT_LE(widest, w.width) << name << " is too wide";
    EXPECT_LE(rows * font.size(), w.height) << name << " has too many rows";
    EXPECT_EQ(missing, 0u) << name << " has a character the font lacks";
}

}  // namespace

TEST(GameTexts, EveryEntryIsInTheBuiltTableConvertedToCp932) {
    const std::vector<TextTable::Entry> entries = sourceEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(kGameTextCount, entries.size());
    for (const TextTable::Entry& e : entries) {
        SCOPED_TRACE(e.section + "/" + e.key);
        std::string cp932;
        ASSERT_TRUE(TextTable::ToCp932(e.text, &cp932));
        const char* built = gameText(e.section, e.key);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(std::string(built), cp932);
    }
    EXPECT_EQ(gameText("dialogue", "noSuchScene.1"), nullptr);
    EXPECT_EQ(gameText("nosection", "playOpeningTalk1.1"), nullptr);
}

TEST(GameTexts, EveryEntryFitsTheWindowOfItsSection) {
    GameFont font;
    ASSERT_TRUE(font.ok());
    for (const TextTable::Entry& e : sourceEntries()) {
        auto w = kWindows.find(e.section);
        ASSERT_NE(w, kWindows.end()) << "section [" << e.section << "] needs its window in this test";
        std::string cp932;
        ASSERT_TRUE(TextTable::ToCp932(e.text, &cp932));
        expectFits(font, w->second, cp932, e.section + "/" + e.key);
    }
}

TEST(GameTexts, EverySceneLineHasItsTextAndFitsTheTalkWindow) {
    GameFont font;
    ASSERT_TRUE(font.ok());
    int lines = 0;
    for (const DialogueSceneInfo& s : dialogueScenes()) {
        for (int n = 0; n < s.lineCount; ++n) {
            const char* text = dialogueLineText(s.name, n);
            ASSERT_NE(text, nullptr) << s.name << " line " << n;
            ASSERT_NE(text[0], '\0') << s.name << " line " << n;
            expectFits(font, kWindows.at("dialogue"), text, std::string(s.name) + " line " + std::to_string(n));
            ++lines;
        }
        EXPECT_EQ(dialogueLineText(s.name, s.lineCount), nullptr);
    }
    // Every dialogue entry of the table belongs to a scene's line (none is left over).
    int entries = 0;
    for (const TextTable::Entry& e : sourceEntries()) entries += e.section == "dialogue" ? 1 : 0;
    EXPECT_EQ(entries, lines - static_cast<int>(dialogueScenes().size()));
}
