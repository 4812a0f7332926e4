#pragma once
// The files of the stand-in set, where each one goes, and writing them beside the
// program without ever replacing game data that the set did not write itself.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace standin {

// Where a file is found by the game, in its search order.
enum class Place {
    Data2Folder,   // loose in "data2"
    Data2Archive,  // inside "data2.bin"
    DataFolder,    // loose in "data"
    DataArchive,   // inside "data.bin"
};

struct OutFile {
    std::string name;  // the game's resource name, e.g. "img/mapchip.png"
    std::vector<uint8_t> bytes;
    Place place = Place::DataArchive;
    bool packed = false;  // LZSS-packed when stored (whole-file loads only, never streamed sounds)
};

class DataSet {
public:
    void add(OutFile file) { files_.push_back(std::move(file)); }
    const std::vector<OutFile>& files() const { return files_; }

private:
    std::vector<OutFile> files_;
};

// Name of the list of written files kept in the output folder.
inline constexpr const char* kManifestName = "standin_manifest.txt";

enum class WriteResult {
    Written,
    LeftGameData,  // the folder holds data the stand-in set did not write: nothing touched
    Failed,
};

// Writes "data.bin", "data2.bin", "data/" and "data2/" into outDir. Files that an
// earlier run wrote (listed in the manifest, unchanged) are replaced; anything else
// found there is treated as the player's own data and left alone.
WriteResult writeDataSet(const DataSet& set, const std::filesystem::path& outDir, std::string* message);

uint64_t fnv1a64(const std::vector<uint8_t>& bytes);

}  // namespace standin
