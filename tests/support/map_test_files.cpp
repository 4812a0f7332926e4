/*
 * Gives a map test a folder of its own to work in and small classes for a map load to create.
 * While a MapDataFolder lives, its folder is the process's current one, so relative paths used in
 * the meantime start there, and its write and read methods go to data/mapdata inside the same
 * root.
 */
#include "map_test_files.h"

#include <fstream>
#include <sstream>

#include "objects/enemy_base.h"
#include "stage/factories.h"
#include "story/event_base.h"

namespace fs = std::filesystem;

MapDataFolder::MapDataFolder(const std::string& name) {
    previous_ = fs::current_path();
    root_ = fs::path(MOSSCART_BINARY_DIR) / "map_test_out" / name;
    // Files left under this name by an earlier run go first, so two live objects must not share a
    // name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "data" / "mapdata");
    fs::current_path(root_);
}

MapDataFolder::~MapDataFolder() {
    // With an error code a failed change of folder does not throw out of the destructor. The files
    // stay on disk.
    std::error_code ec;
    fs::current_path(previous_, ec);
}

namespace {
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

void MapDataFolder::writeObjectFile(int world, int map, const std::string& bytes) const {
    writeBytes(root_ / "data" / "mapdata" / (std::to_string(world) + "_" + std::to_string(map) + "Enemy.dat"), bytes);
}

void MapDataFolder::writeTileFile(int world, int map, const std::string& bytes) const {
    writeBytes(root_ / "data" / "mapdata" / (std::to_string(world) + "_" + std::to_string(map) + "Map.dat"), bytes);
}

// A log that was not written reads as empty text.
std::string MapDataFolder::readLog() const {
    std::ifstream in(root_ / "data" / "mapdata" / "log.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {
struct TestEnemy : cEnemyObjectBase {};
struct TestSwitchBlock : cEnemyObjectBase {
    TestSwitchBlock() { halfWidth = halfHeight = 40.0f; }
};
struct TestDoor : cEventObjectBase {
    TestDoor() {
        halfWidth = 20;
        halfHeight = 40;
    }
};
}  // namespace

void registerMapTestClasses() {
    registerEnemyClass(1, [] { return static_cast<cEnemyObjectBase*>(new TestEnemy()); });
    // The three codes share one class; its half sizes of 40 make a box of 80 by 80.
    for (int code : {10, 12, 14}) {
        registerEnemyClass(code, [] { return static_cast<cEnemyObjectBase*>(new TestSwitchBlock()); });
    }
    registerEventClass(501, [] { return static_cast<cEventObjectBase*>(new TestDoor()); });
}
