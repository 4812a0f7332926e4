// The text table's reader and its CP932 source writer. (This file is compiled to CP932, so
// UTF-8 input is spelt as bytes.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_table.h"

// The input opens with a byte order mark, mixes CRLF and LF endings and has no newline at its end,
// so one parse covers all three.
TEST(TextTable, ReadsSectionsKeysEscapesAndComments) {
    const std::string file =
        "\xEF\xBB\xBF# comment\r\n"
        "[dialogue]\r\n"
        "  scene.1 =  two\\nrows  \r\n"
        "\n"
        "scene.2=back\\\\slash\n"
        "[sign]\n"
        "scene.1 = same key, other section\n"
        "12 = a # is text here";
    std::vector<TextTable::Entry> e;
    std::string error;
    ASSERT_TRUE(TextTable::Parse(file, &e, &error)) << error;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].section, "dialogue");
    EXPECT_EQ(e[0].key, "scene.1");
    EXPECT_EQ(e[0].text, "two\nrows");
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].text, "back\\slash");
    // The repeated key `scene.1` is accepted because keys need to differ only within a section.
    EXPECT_EQ(e[2].section, "sign");
    EXPECT_EQ(e[3].key, "12");
    EXPECT_EQ(e[3].text, "a # is text here");
}

TEST(TextTable, RefusesBrokenLinesNamingTheLine) {
    struct Case {
        const char* file;
        const char* line;
    };
    // In the third case the error belongs to the second `k`, where the duplicate appears. In the
    // fourth the file holds a backslash and a `t`, an escape the reader refuses.
    const Case cases[] = {
        {"key = before any section\n", "line 1:"},
        {"[a]\nno equals sign\n", "line 2:"},
        {"[a]\nk = 1\nk = 2\n", "line 3:"},
        {"[a]\nk = bad \\t escape\n", "line 2:"},
        {"[a]\nk = ends in \\\n", "line 2:"},
        {"[a b]\n", "line 1:"},
        {"[]\n", "line 1:"},
        {"[a\n", "line 1:"},
        {"[a]\nsp ace = x\n", "line 2:"},
        {"[a]\n = x\n", "line 2:"},
    };
    for (const Case& c : cases) {
        std::vector<TextTable::Entry> e;
        std::string error;
        EXPECT_FALSE(TextTable::Parse(c.file, &e, &error)) << c.file;
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the line number.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
    }
}

TEST(TextTable, ConvertsToCp932AndRefusesWhatCp932Lacks) {
    std::string out;
    // The test sources are compiled to CP932, so the UTF-8 input is spelt in bytes: "あA～".
    ASSERT_TRUE(TextTable::ToCp932("\xE3\x81\x82" "A" "\xEF\xBD\x9E", &out));
    EXPECT_EQ(out, std::string("\x82\xA0" "A" "\x81\x60"));
    EXPECT_FALSE(TextTable::ToCp932("\xF0\x9F\x98\x80", &out));  // an emoji
    EXPECT_FALSE(TextTable::ToCp932("\xE3\x81", &out));          // cut UTF-8
}

TEST(TextTable, SourceHoldsSortedEscapedCp932Literals) {
    std::vector<TextTable::Entry> e = {
        {"s", "b", "\"q\"?", 1},
        {"s", "a", "\xE3\x81\x82" "0", 2},  // "あ0" in UTF-8
    };
    std::string source, error;
    ASSERT_TRUE(TextTable::WriteSource(e, &source, &error)) << error;
    // 0x82 and 0xA0 are octal 202 and 240. An octal escape ends after three digits, so the text's
    // own "0" can follow directly, where a hex escape would swallow it.
    const size_t a = source.find("{\"s\", \"a\", \"\\202\\2400\"}");
    // Writing `?` as octal 077 keeps two of them from starting a trigraph.
    const size_t b = source.find("{\"s\", \"b\", \"\\\"q\\\"\\077\"}");
    ASSERT_NE(a, std::string::npos) << source;
    ASSERT_NE(b, std::string::npos) << source;
    EXPECT_LT(a, b);
    EXPECT_NE(source.find("kGameTextCount = 2;"), std::string::npos);

    e.push_back({"s", "c", "\xF0\x9F\x98\x80", 9});
    EXPECT_FALSE(TextTable::WriteSource(e, &source, &error));
    EXPECT_NE(error.find("line 9"), std::string::npos);
}
