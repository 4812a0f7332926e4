/*
 * Checks the HTML log by reading its file back and comparing raw bytes. Each test writes to its
 * own path through the static HtmlLog calls, reads the file with Slurp and compares it with
 * kHeader plus the expected items. The log is shared state, so a test that opens it must close it
 * again, or the test that expects no open log would fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/html_log.h"

namespace {
// The running test's name is part of the file name, so tests can't overwrite each other's logs.
std::string Path(const char* leaf) {
    return std::string(MOSSCART_BINARY_DIR) + "/html_log_test_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + leaf;
}

// Binary mode keeps line ends as they are on disk; text mode could hide a wrong \r\n. A file that
// can't be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The title is fixed here, so a test comparing against this must open the log with "Log title".
const char* const kHeader =
    "<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    "<TITLE>Log title</TITLE>\r\n<STYLE type=\"text/css\">\r\n<!--\r\nBODY{\r\n  font-size : 12px;\r\n"
    "  font-family : \"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\";\r\n}\r\n-->\r\n</STYLE>\r\n</HEAD>\r\n"
    "<BODY bgcolor=\"#ffffff\" text=\"#000000\" link=\"#444444\" vlink=\"#444444\" alink=\"#444444\">\r\n";
}  // namespace

TEST(HtmlLog, EveryItemIsWrittenByteForByte) {
    const std::string path = Path("items.html");
    ASSERT_TRUE(HtmlLog::Open(path.c_str(), "Log title"));
    struct Case {
        void (*write)();
        const char* bytes;
    };
    // The lambdas capture nothing, which lets them convert to plain function pointers. The cases
    // cover formatting ("100%% %s %d" gives "100% done 7"), \n written as \r\n, and a two-byte
    // character passed through unchanged.
    const Case cases[] = {
        {[] { HtmlLog::WriteSection("100%% %s %d", "done", 7); },
         "<TABLE width=\"100%\" bgcolor=\"#000000\">\r\n  <TBODY>\r\n    <TR>\r\n      <TD align=\"center\">\r\n"
         "        <B>\r\n          <FONT color=\"WHITE\">100% done 7</FONT>\r\n        </B>\r\n      </TD>\r\n"
         "    </TR>\r\n  </TBODY>\r\n</TABLE>\r\n"},
        {[] { HtmlLog::WriteHeading("H%d", 1); }, "<B><FONT color=\"BLUE\">H1</FONT></B>"},
        {[] { HtmlLog::WriteError("E%s", "!"); }, "<B><FONT color=\"RED\">E!</FONT></B>"},
        {[] { HtmlLog::WriteSuccess("S"); }, "<B><FONT color=\"GREEN\">S</FONT></B>"},
        {[] { HtmlLog::WriteBold("B"); }, "<B>B</B>"},
        {[] { HtmlLog::Write("plain\nnext"); }, "plain\r\nnext"},
        {[] { HtmlLog::Write("\x83\x41"); }, "\x83\x41"},
        {[] { HtmlLog::LineBreak(); }, "<BR>\r\n"},
    };
    std::string expected = kHeader;
    EXPECT_EQ(Slurp(path), expected);
    for (const Case& c : cases) {
        c.write();
        // Items pile up in order, so each comparison also proves that earlier output was left
        // untouched.
        expected += c.bytes;
        // Flushed at once: the file holds the item before the log is closed.
        EXPECT_EQ(Slurp(path), expected) << c.bytes;
    }
    HtmlLog::Close();
    expected += "</BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(Slurp(path), expected);
    std::remove(path.c_str());
}

TEST(HtmlLog, WithoutALogNothingIsWritten) {
    // Depends on no log being open when the test starts.
    EXPECT_FALSE(HtmlLog::IsOpen());
    HtmlLog::WriteSection("x");
    HtmlLog::Write("x");
    HtmlLog::LineBreak();
    // Closing without a log must be harmless, like the writes above it.
    HtmlLog::Close();
    EXPECT_FALSE(HtmlLog::Open("", "t"));
    EXPECT_FALSE(HtmlLog::Open(nullptr, "t"));
    EXPECT_FALSE(HtmlLog::IsOpen());
}

TEST(HtmlLog, OpeningReplacesAnOldFile) {
    const std::string path = Path("old.html");
    {
        // The inner scope closes this stream, so the old text is on disk before the log opens the
        // same path.
        std::ofstream f(path, std::ios::binary);
        f << "an old log that is much longer than the new header could ever be..........................."
             "..............................................................................................."
             "..............................................................................................."
             "..............................................................................................."
             "...............................................................................................";
    }
    ASSERT_TRUE(HtmlLog::Open(path.c_str(), "Log title"));
    // The old text is longer than the header, so a file overwritten without being truncated would
    // show a leftover tail here.
    EXPECT_EQ(Slurp(path), kHeader);
    HtmlLog::Close();
    std::remove(path.c_str());
}
