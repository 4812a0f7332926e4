#pragma once
// The stand-in map files: for every world and map of the game a walkable room (floor, walls,
// solid and one-way platforms, the player start) that holds every point where play puts the
// player on that map.
#include <string>
#include <vector>

#include "data_set.h"

namespace standin {

struct StartPoint {
    int x, y;  // map pixels
};

struct MapRoom {
    int world, map;
    std::vector<StartPoint> starts;
};

// Every map of the game with the points the player can be put at on it.
const std::vector<MapRoom>& mapRooms();

// The two files of one room: the object file and the tile file texts.
std::string roomObjectFile(const MapRoom& room);
std::string roomTileFile(const MapRoom& room);
// W and H of a room in tiles.
void roomSize(const MapRoom& room, int& w, int& h);

// What the placement files add to one room: object lines, tiles and points the room must hold.
// A column or an x written "R-N" counts from the room's right edge (the room's width in tiles,
// or in pixels for an x), so that what stands against the right wall follows it when the room
// grows.
struct PlacedTile {
    int column, row, code;
    bool fromRight = false;  // column is an offset from the room's width
    int columnIn(int roomWidth) const { return fromRight ? roomWidth + column : column; }
};
struct RoomPlacements {
    std::vector<std::string> objectLines;  // "x y code state vx param", in file order (x may be "R-N")
    std::vector<PlacedTile> tiles;
    std::vector<StartPoint> points;  // map pixels the room must hold (with a ledge under them)
    int minWidth = 0, minHeight = 0;  // in tiles
    int exitsFrom = 0;  // the first tile column the room's exits may use (0: from the left)
    // The exits laid first, in this order, as "door:ID", "band:ID" or "pit:ID"; the others
    // follow in the warp tables' order.
    std::vector<std::string> exitsFirst;
};

// Reads every "*.txt" placement file of a folder, in name order (see placements/README.md).
// On a malformed line, gives false with the file, line and reason in error.
bool loadPlacements(const std::string& folder, std::string* error);
// The placements read for one room (empty when none).
const RoomPlacements& placementsFor(int world, int map);

// Adds "mapdata/<world>_<map>Enemy.dat" and "mapdata/<world>_<map>Map.dat" of every room,
// loose in the "data" folder.
void addMapFiles(DataSet& set);

}  // namespace standin
