// mosscart_standin: writes the stand-in data set (pictures, sounds, music, the map
// files and the font) into a folder, in the game's own formats, with the same bytes on every run.
//
//   mosscart_standin [--font-dir DIR] [--placements DIR] OUTDIR
//                                              write the set beside the program in OUTDIR
//                                              (the placement files default to the source tree's)
//   mosscart_standin --list                    print every resource name of the set
#include <cstdio>
#include <cstring>
#include <string>

#include "data_set.h"
#include "map_files.h"
#include "pictures.h"
#include "set_builder.h"
#include "standin_tables.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: mosscart_standin [--font-dir DIR] [--placements DIR] OUTDIR\n       mosscart_standin --list\n");
    return 2;
}

void listNames() {
    for (const auto& e : standin::imageTable()) std::printf("%s\n", e.name);
    for (const auto& e : standin::soundEffectTable()) std::printf("%s\n", e.name);
    for (const auto& e : standin::musicTable()) std::printf("%s\n", e.name);
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, fontDir, placementDir = MOSSCART_STANDIN_PLACEMENTS;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            listNames();
            return 0;
        }
        if (std::strcmp(argv[i], "--font-dir") == 0 && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (std::strcmp(argv[i], "--placements") == 0 && i + 1 < argc) {
            placementDir = argv[++i];
        } else if (argv[i][0] == '-' || !outDir.empty()) {
            return usage();
        } else {
            outDir = argv[i];
        }
    }
    if (outDir.empty()) return usage();

    standin::DataSet set;
    std::string error;
    // The labels in the game's language are drawn with the font the set carries.
    if (!fontDir.empty()) standin::useLabelFont(fontDir);
    if (!standin::addPictures(set, &error) || !standin::addSounds(set, &error) ||
        (!fontDir.empty() && !standin::addFontFiles(set, fontDir, &error))) {
        std::fprintf(stderr, "mosscart_standin: %s\n", error.c_str());
        return 1;
    }
    if (!standin::loadPlacements(placementDir, &error)) {
        std::fprintf(stderr, "mosscart_standin: %s\n", error.c_str());
        return 1;
    }
    standin::addMapFiles(set);
    std::string message;
    standin::WriteResult r = standin::writeDataSet(set, outDir, &message);
    std::printf("mosscart_standin: %s\n", message.c_str());
    return r == standin::WriteResult::Failed ? 1 : 0;
}
