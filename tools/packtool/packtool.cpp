// packtool: packs a folder into a pack archive.
//   packtool [--lzss EXT,EXT,...] FOLDER ARCHIVE
// Every regular file under FOLDER becomes an entry named by its path relative to FOLDER with "/"
// between folders (e.g. "img/system/title.png"). Files whose extension is listed after --lzss
// (case-insensitive, e.g. "png,tga,lfd") are stored LZSS-packed; only resources the game loads
// whole may be packed, never streamed sounds or music.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "packtools.h"

namespace fs = std::filesystem;

namespace {
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::set<std::string> splitList(const std::string& list) {
    std::set<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string ext = lower(list.substr(start, comma - start));
        if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
        if (!ext.empty()) out.insert(ext);
        start = comma + 1;
    }
    return out;
}

int usage() {
    std::fprintf(stderr, "usage: packtool [--lzss EXT,EXT,...] FOLDER ARCHIVE\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::set<std::string> packedExts;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--lzss") {
            if (i + 1 >= argc) return usage();
            packedExts = splitList(argv[++i]);
        } else if (a.rfind("--lzss=", 0) == 0) {
            packedExts = splitList(a.substr(7));
        } else if (a == "-h" || a == "--help") {
            return usage();
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) return usage();
    const fs::path root = args[0];
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "packtool: %s is not a folder\n", args[0].c_str());
        return 1;
    }

    std::vector<packtools::PackEntryInput> entries;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        packtools::PackEntryInput e;
        e.name = fs::relative(it->path(), root, ec).generic_string();
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "packtool: cannot read %s\n", it->path().c_str());
            return 1;
        }
        e.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::string ext = lower(it->path().extension().string());
        if (!ext.empty()) ext.erase(0, 1);
        e.lzss = packedExts.count(ext) > 0;
        entries.push_back(std::move(e));
    }
    if (ec) {
        std::fprintf(stderr, "packtool: cannot list %s: %s\n", args[0].c_str(), ec.message().c_str());
        return 1;
    }
    // A stable order in, so the archive comes out the same on every run.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    std::string err;
    if (!packtools::writePack(entries, args[1], &err)) {
        std::fprintf(stderr, "packtool: %s\n", err.c_str());
        return 1;
    }
    std::printf("packtool: %zu entries written to %s\n", entries.size(), args[1].c_str());
    return 0;
}
