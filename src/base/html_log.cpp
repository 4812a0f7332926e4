/*
 * Writes an HTML page piece by piece to one FILE shared by the whole process. Each formatted item
 * is built outside the lock; Item then takes the lock, puts the text between its tags and flushes.
 * Open has to come first, because items that arrive with no open file are dropped. The mutex is
 * recursive since Open calls Close while holding it.
 */
#include "base/html_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {
std::FILE* file = nullptr;
std::recursive_mutex lock;

std::string FormatV(const char* format, va_list args) {
    if (!format) return {};
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // the second pass.
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the terminator: 511 characters still fit in small, while 512 go to the second
    // pass with a 513-byte buffer.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

// The log is a text file as the game has always written it: every line feed becomes CR LF.
void Put(const std::string& text) {
    for (char c : text) {
        // Testing single bytes is enough: the second byte of a Shift_JIS character is 0x40 or
        // higher and cannot look like a line feed.
        if (c == '\n') std::fputc('\r', file);
        std::fputc(c, file);
    }
}

void Item(const char* before, const std::string& text, const char* after) {
    std::lock_guard<std::recursive_mutex> g(lock);
    if (!file) return;
    Put(before);
    Put(text);
    Put(after);
    std::fflush(file);
}

const char* const kSectionPrefix =
    "<TABLE width=\"100%\" bgcolor=\"#000000\">\n  <TBODY>\n    <TR>\n      <TD align=\"center\">\n"
    "        <B>\n          <FONT color=\"WHITE\">";
const char* const kSectionSuffix = "</FONT>\n        </B>\n      </TD>\n    </TR>\n  </TBODY>\n</TABLE>\n";
}  // namespace

// A macro, because va_start has to run in the variadic function itself; it expects that function's
// last named parameter to be called format.
#define HTMLLOG_ITEM(before, after)                 \
    do {                                            \
        va_list args;                               \
        va_start(args, format);                     \
        std::string text = FormatV(format, args);   \
        va_end(args);                               \
        Item(before, text, after);                  \
    } while (0)

bool HtmlLog::Open(const char* fileName, const char* title) {
    std::lock_guard<std::recursive_mutex> g(lock);
    // The old log is closed before the new name is looked at, so a failed Open leaves no log open.
    Close();
    if (!fileName || !*fileName) return false;
    file = std::fopen(fileName, "wb");
    if (!file) return false;
    std::string head =
        "<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n<TITLE>";
    head += title ? title : "";
    head +=
        "</TITLE>\n<STYLE type=\"text/css\">\n<!--\nBODY{\n  font-size : 12px;\n  font-family : \"ＭＳ ゴシック\";\n}\n"
        "-->\n</STYLE>\n</HEAD>\n<BODY bgcolor=\"#ffffff\" text=\"#000000\" link=\"#444444\" vlink=\"#444444\" "
        "alink=\"#444444\">\n";
    Put(head);
    std::fflush(file);
    return true;
}

void HtmlLog::Close() {
    std::lock_guard<std::recursive_mutex> g(lock);
    if (!file) return;
    Put("</BODY>\n</HTML>\n");
    std::fclose(file);
    file = nullptr;
}

bool HtmlLog::IsOpen() {
    std::lock_guard<std::recursive_mutex> g(lock);
    return file != nullptr;
}

void HtmlLog::WriteSection(const char* format, ...) { HTMLLOG_ITEM(kSectionPrefix, kSectionSuffix); }
void HtmlLog::WriteHeading(const char* format, ...) { HTMLLOG_ITEM("<B><FONT color=\"BLUE\">", "</FONT></B>"); }
void HtmlLog::WriteError(const char* format, ...) { HTMLLOG_ITEM("<B><FONT color=\"RED\">", "</FONT></B>"); }
void HtmlLog::WriteSuccess(const char* format, ...) { HTMLLOG_ITEM("<B><FONT color=\"GREEN\">", "</FONT></B>"); }
void HtmlLog::WriteBold(const char* format, ...) { HTMLLOG_ITEM("<B>", "</B>"); }
void HtmlLog::Write(const char* format, ...) { HTMLLOG_ITEM("", ""); }
void HtmlLog::LineBreak() { Item("", "<BR>\n", ""); }
