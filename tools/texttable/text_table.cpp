/*
 * Reads a UTF-8 table of [section] lines and key = text lines, and writes its texts as a C++
 * source file in CP932. Parse checks the table and yields entries that remember their line number;
 * WriteSource converts, sorts and prints them. The first problem ends either step with false and a
 * message that starts with the line number.
 */
#include "text_table.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>
#include <utility>

namespace TextTable {

namespace {

// Plain ASCII ranges do not depend on the locale, and they let WriteSource print sections and keys
// without converting them.
bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool validName(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), nameChar); }

// Dropping '\r' at the end makes tables with CRLF line ends read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool unescape(std::string_view in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out->push_back(in[i]);
            continue;
        }
        if (i + 1 >= in.size()) return false;
        const char c = in[++i];
        if (c == 'n') {
            out->push_back('\n');
        } else if (c == '\\') {
            out->push_back('\\');
        } else {
            return false;
        }
    }
    return true;
}

// Returns false so that callers can report and leave in one statement; error may be null.
bool fail(std::string* error, int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

void appendLiteral(std::string& out, const std::string& bytes) {
    out += '"';
    // The bytes must be unsigned: a negative char would print as far more than three octal digits.
    // A CP932 character may have 0x5C, the backslash, as its second byte, and that is escaped like
    // any other.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);  // three digits: nothing after it joins in
            out += buf;
        }
    }
    out += '"';
}

}  // namespace

bool Parse(std::string_view file, std::vector<Entry>* out, std::string* error) {
    out->clear();
    std::string section;
    std::set<std::pair<std::string, std::string>> seen;
    int lineNo = 0;
    size_t pos = 0;
    // With <=, a last line without '\n' is still read, and an empty file passes once and succeeds
    // with no entries.
    while (pos <= file.size()) {
        size_t end = file.find('\n', pos);
        if (end == std::string_view::npos) end = file.size();
        std::string_view raw = file.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (lineNo == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);  // a byte-order mark
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // For a lone "[" the back() test fails first, so size() - 2 is never computed below
            // zero.
            if (line.back() != ']' || !validName(line.substr(1, line.size() - 2)))
                return fail(error, lineNo, "a section is [name]");
            section = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        // Only the first '=' splits: "a = b = c" gives key a and text "b = c".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(error, lineNo, "neither a section nor key = text");
        const std::string_view key = trim(line.substr(0, eq));
        if (!validName(key)) return fail(error, lineNo, "a key is letters, digits, '_' and '.'");
        if (section.empty()) return fail(error, lineNo, "an entry before the first section");
        Entry e;
        e.section = section;
        e.key = std::string(key);
        e.line = lineNo;
        // Trimming comes before unescaping, so an escaped line break at either end of a text
        // survives.
        if (!unescape(trim(line.substr(eq + 1)), &e.text)) return fail(error, lineNo, "only \\n and \\\\ are escapes");
        // Pairs are remembered for the whole file, so reopening a section does not allow a
        // repeated key.
        if (!seen.insert({e.section, e.key}).second) return fail(error, lineNo, "key given twice: " + e.key);
        out->push_back(std::move(e));
    }
    return true;
}

bool ToCp932(const std::string& utf8, std::string* out) {
    out->clear();
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // A character takes at least one byte in UTF-8 and at most two in CP932, so this always
    // suffices. A three-byte kana gets 14 bytes, leaves 12 and is cut to 2.
    std::string buffer(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = buffer.data();
    size_t outLeft = buffer.size();
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    if (!ok) return false;
    buffer.resize(buffer.size() - outLeft);
    *out = std::move(buffer);
    return true;
}

bool WriteSource(const std::vector<Entry>& entries, std::string* source, std::string* error) {
    struct Converted {
        const Entry* entry;
        std::string cp932;
    };
    std::vector<Converted> rows;
    rows.reserve(entries.size());
    for (const Entry& e : entries) {
        Converted c{&e, {}};
        if (!ToCp932(e.text, &c.cp932)) return fail(error, e.line, "no CP932 code for a character of " + e.key);
        rows.push_back(std::move(c));
    }
    // Output order depends on section and key alone, so reordering the table leaves the source
    // unchanged.
    std::sort(rows.begin(), rows.end(), [](const Converted& a, const Converted& b) {
        return std::tie(a.entry->section, a.entry->key) < std::tie(b.entry->section, b.entry->key);
    });
    std::string& s = *source;
    s = "// Made by the build from the game's text table; edit the table, not this file.\n";
    s += "#include \"base/game_texts.h\"\n\n";
    s += "const GameTextEntry kGameTexts[] = {\n";
    for (const Converted& c : rows) {
        s += "    {";
        appendLiteral(s, c.entry->section);
        s += ", ";
        appendLiteral(s, c.entry->key);
        s += ", ";
        appendLiteral(s, c.cp932);
        s += "},\n";
    }
    // C++ does not allow an array with no elements, so an empty table gets a filler row while the
    // count stays 0.
    if (rows.empty()) s += "    {\"\", \"\", \"\"},\n";
    s += "};\n";
    s += "const size_t kGameTextCount = " + std::to_string(rows.size()) + ";\n";
    return true;
}

}  // namespace TextTable
