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

// Adds "mapdata/<world>_<map>Enemy.dat" and "mapdata/<world>_<map>Map.dat" of every room,
// loose in the "data" folder.
void addMapFiles(DataSet& set);

}  // namespace standin
