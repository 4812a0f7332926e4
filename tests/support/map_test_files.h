#pragma once
// Map-file fixtures: a scratch folder with "./data/mapdata/" that a test works in, and test
// doubles for the classes a map line creates.
#include <filesystem>
#include <string>

// Makes a fresh folder named `name` under the build folder, with data/mapdata inside, and makes
// it the current folder; restores the previous current folder on destruction.
class MapDataFolder {
public:
    explicit MapDataFolder(const std::string& name);
    ~MapDataFolder();
    MapDataFolder(const MapDataFolder&) = delete;
    MapDataFolder& operator=(const MapDataFolder&) = delete;

    // Writes ./data/mapdata/<world>_<map>Enemy.dat or ...Map.dat with exactly these bytes.
    void writeObjectFile(int world, int map, const std::string& bytes) const;
    void writeTileFile(int world, int map, const std::string& bytes) const;
    std::string readLog() const;

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

// Registers simple stand-in classes for Enemy01, SwitchBlock01 and Event01 with the sizes their
// classes give them, so that a map load creates real objects.
void registerMapTestClasses();
