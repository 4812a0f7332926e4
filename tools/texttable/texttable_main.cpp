// Converts the game's text table (UTF-8) into a C++ source of CP932 strings:
//     mosscart_texttable TABLE.txt OUT.cpp
// The output goes to a temporary file renamed over OUT.cpp; any error fails the build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "text_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mosscart_texttable TABLE.txt OUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<TextTable::Entry> entries;
    std::string error, source;
    if (!TextTable::Parse(buffer.str(), &entries, &error) || !TextTable::WriteSource(entries, &source, &error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    const std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << source;
        if (!out) {
            std::cerr << temp << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
