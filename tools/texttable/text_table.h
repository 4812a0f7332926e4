#pragma once
// The game's own text table: one UTF-8 file of sections and keyed entries, read by the build
// step that converts it to CP932 and by the tests that check every entry.
//
//     # a comment
//     [dialogue]
//     playBoss01IntroTalk.1 = first row\nsecond row
//
// A section name and a key are letters, digits, '_' and '.'; the text is everything after the
// first '=' with the blanks around it dropped; "\n" is a line break and "\\" a backslash.
#include <string>
#include <string_view>
#include <vector>

namespace TextTable {

struct Entry {
    std::string section;
    std::string key;
    std::string text;  // UTF-8, escapes resolved
    int line = 0;      // line of the file it came from
};

// Reads the whole table. False, with the line and the reason in *error, on a line that is not
// a comment, a section or an entry, an entry outside a section, a bad escape, or a key given
// twice in one section.
bool Parse(std::string_view file, std::vector<Entry>* out, std::string* error);

// UTF-8 to CP932; false when a character has no CP932 code (or the text is not UTF-8).
bool ToCp932(const std::string& utf8, std::string* out);

// The C++ source that holds the table converted to CP932, sorted by section and key.
// False when an entry does not convert; *error names it.
bool WriteSource(const std::vector<Entry>& entries, std::string* source, std::string* error);

}  // namespace TextTable
