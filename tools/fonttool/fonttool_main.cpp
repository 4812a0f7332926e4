// mosscart_fonttool: writes "font.lfd" and its TGA sheets.
//   mosscart_fonttool --out DIR [--font FILE] [--size PIXELS] [--sheet WIDTHxHEIGHT]
//                     [--prefix NAME] [--lfd NAME]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fonttool.h"

namespace {
// Returns the exit status so that `main` can end with `return usage()`. Status 2 marks a bad
// command line, 1 a failed build or write.
int usage() {
    std::fprintf(stderr,
                 "usage: mosscart_fonttool --out DIR [--font FILE] [--size PIXELS] [--sheet WxH] "
                 "[--prefix NAME] [--lfd NAME]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // Options not given keep the defaults set in the struct; when one is repeated, the last value
    // wins.
    FontTool::Options options;
    std::string outDir;
    std::string lfdName = "font.lfd";
    bool haveOut = false;
    // Every option takes a value: they come in pairs.
    for (int i = 1; i < argc; i += 2) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // An option at the end without a value lands here.
        if (!v) return usage();
        if (!std::strcmp(a, "--out")) {
            outDir = v;
            haveOut = true;
        } else if (!std::strcmp(a, "--font")) {
            options.fontPath = v;
        } else if (!std::strcmp(a, "--size")) {
            // Text that is not a number becomes 0, which `Build` refuses as below 4.
            options.fontSize = std::atoi(v);
        } else if (!std::strcmp(a, "--sheet")) {
            // Both numbers are required: "512x256" passes, "512" alone shows the usage. `Build`
            // checks their range.
            if (std::sscanf(v, "%dx%d", &options.sheetWidth, &options.sheetHeight) != 2) return usage();
        } else if (!std::strcmp(a, "--prefix")) {
            options.sheetPrefix = v;
        } else if (!std::strcmp(a, "--lfd")) {
            lfdName = v;
        } else {
            return usage();
        }
    }
    // A flag is tested instead of the string, so an explicitly empty directory is accepted.
    if (!haveOut) return usage();
    FontTool::Output out;
    std::string error;
    // Writing starts only after a successful build, and whichever step fails fills `error`.
    if (!FontTool::Build(options, &out, &error) || !FontTool::WriteFiles(out, outDir, lfdName, &error)) {
        std::fprintf(stderr, "mosscart_fonttool: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d glyphs on %zu sheets\n", lfdName.c_str(), out.glyphCount, out.sheets.size());
    return 0;
}
