/*
 * Lays a data set out as loose files and archives and writes it into a folder, guarding files it
 * can't recognise as its own. writeDataSet first gathers the outputs in memory by relative path,
 * then compares the game data already in the folder with the manifest of an earlier run. Only when
 * that check passes does it delete stale files, write the new ones and finally replace the
 * manifest. The manifest holds a hash, a size and a path for each output, and readManifest has to
 * accept exactly the lines that writeDataSet produces.
 */
#include "data_set.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "packer.h"

namespace fs = std::filesystem;

namespace standin {

namespace {

// What the manifest recorded about a file; both values must still match for the file to count as
// unchanged.
struct Known {
    uint64_t hash;
    uint64_t size;
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only the set's own places: the two archives and files under the two folders, as
// plain relative paths. A manifest naming anything else is not followed.
bool isSetPath(const std::string& rel) {
    // The paths accepted here may later be deleted, so the test is on whole parts: "data/a.png"
    // passes, while "data/../a.png" and "database/a.png" don't.
    fs::path p(rel);
    if (rel.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    if (rel == "data.bin" || rel == "data2.bin") return true;
    return rel.rfind("data/", 0) == 0 || rel.rfind("data2/", 0) == 0;
}

// Files the game itself writes into its data folder.
bool writtenByGame(const std::string& rel) { return lower(rel) == "data/mapdata/log.txt"; }

bool readFile(const fs::path& p, std::vector<uint8_t>* out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target and renames over it, so a failed write leaves the old file as it was.
// An error in making the folders isn't tested on its own, as opening the temporary file then
// fails.
bool writeFileAtomically(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(tmp, p, ec);
    return !ec;
}

// A missing manifest gives an empty map, so any game data found then counts as foreign. Malformed
// lines are skipped, and the last of two lines for one path wins.
std::map<std::string, Known> readManifest(const fs::path& p) {
    std::map<std::string, Known> known;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string hash, path;
        uint64_t size = 0;
        if (!(ls >> hash >> size)) continue;
        // Drops the blank before the path; the rest of the line is then taken whole, so names may
        // contain spaces.
        ls >> std::ws;
        std::getline(ls, path);
        if (hash.size() != 16 || !isSetPath(path)) continue;
        known[path] = Known{std::strtoull(hash.c_str(), nullptr, 16), size};
    }
    return known;
}

// Every file of game data now in outDir, as paths relative to it.
std::vector<std::string> existingGameData(const fs::path& outDir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const char* archive : {"data.bin", "data2.bin"})
        if (fs::exists(outDir / archive, ec)) found.push_back(archive);
    for (const char* folder : {"data", "data2"}) {
        fs::path root = outDir / folder;
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            // Forward slashes on every platform, to match the manifest's keys.
            found.push_back(fs::relative(it->path(), outDir, ec).generic_string());
        }
    }
    return found;
}

}  // namespace

// 64-bit FNV-1a: each byte is XORed in before the multiply, which wraps modulo 2^64. Empty input
// returns the starting value. Changing this makes files listed in existing manifests look altered.
uint64_t fnv1a64(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

WriteResult writeDataSet(const DataSet& set, const fs::path& outDir, std::string* message) {
    // What goes where on disk.
    std::map<std::string, std::vector<uint8_t>> outputs;
    std::vector<ArchiveEntry> data2Bin, dataBin;
    // Without archive support, archive entries fall through to the matching loose folder and are
    // stored unpacked, so "img/a.png" for data.bin becomes "data/img/a.png".
    const bool archives = archivesAvailable();
    for (const OutFile& f : set.files()) {
        std::vector<uint8_t> stored = (f.packed && archives) ? lzssPack(f.bytes) : f.bytes;
        switch (f.place) {
            case Place::Data2Archive:
                if (archives) {
                    data2Bin.push_back({f.name, std::move(stored)});
                    break;
                }
                [[fallthrough]];
            case Place::Data2Folder:
                outputs["data2/" + f.name] = std::move(stored);
                break;
            case Place::DataArchive:
                if (archives) {
                    dataBin.push_back({f.name, std::move(stored)});
                    break;
                }
                [[fallthrough]];
            case Place::DataFolder:
                outputs["data/" + f.name] = std::move(stored);
                break;
        }
    }
    for (auto [entries, file] : {std::pair{&data2Bin, "data2.bin"}, std::pair{&dataBin, "data.bin"}}) {
        // An archive with no entries isn't written, so an older one listed in the manifest is
        // removed below.
        if (entries->empty()) continue;
        std::vector<uint8_t> archive = buildArchive(*entries);
        // An empty result is how a failed build shows itself.
        if (archive.empty()) {
            *message = std::string("could not build ") + file;
            return WriteResult::Failed;
        }
        outputs[file] = std::move(archive);
    }

    // Only ever replace what an earlier run wrote and nobody changed since.
    const fs::path manifestPath = outDir / kManifestName;
    std::map<std::string, Known> known = readManifest(manifestPath);
    // The whole folder is checked before anything is changed, so one foreign or altered file stops
    // the run with nothing touched. A listed file that has since been deleted isn't found here and
    // doesn't block the run.
    for (const std::string& rel : existingGameData(outDir)) {
        if (writtenByGame(rel)) continue;
        auto it = known.find(rel);
        std::vector<uint8_t> bytes;
        // The size is compared first, which spares hashing a file whose length already differs.
        if (it == known.end() || !readFile(outDir / rel, &bytes) || bytes.size() != it->second.size ||
            fnv1a64(bytes) != it->second.hash) {
            *message = "game data found beside the program (" + rel + "); the stand-in set was not written";
            return WriteResult::LeftGameData;
        }
    }

    std::error_code ec;
    // Clears what an earlier set wrote and this one no longer has. It must stay after the check
    // above, which can still refuse the run.
    for (const auto& [rel, k] : known)
        if (!outputs.count(rel)) fs::remove(outDir / rel, ec);

    std::string manifest;
    // Sixteen hex digits and the terminator.
    char hash[17];
    for (const auto& [rel, bytes] : outputs) {
        if (!writeFileAtomically(outDir / rel, bytes)) {
            *message = "could not write " + (outDir / rel).string();
            return WriteResult::Failed;
        }
        // Padded with zeros because readManifest rejects a hash that isn't 16 characters long: 255
        // is written as 00000000000000ff.
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a64(bytes)));
        manifest += std::string(hash) + " " + std::to_string(bytes.size()) + " " + rel + "\n";
    }
    // Written last, so the new manifest lists only files already in place.
    if (!writeFileAtomically(manifestPath, std::vector<uint8_t>(manifest.begin(), manifest.end()))) {
        *message = "could not write " + manifestPath.string();
        return WriteResult::Failed;
    }
    *message = std::to_string(outputs.size()) + " files written to " + outDir.string();
    return WriteResult::Written;
}

}  // namespace standin
