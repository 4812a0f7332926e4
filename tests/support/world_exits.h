#pragma once
// The exits that join a world's maps (doors, touch bands and edge strips), read from the maps'
// object files as the game wrote them, each with the warp row it takes; and the shortest way
// through them from one map to another.
#include <map>
#include <utility>
#include <vector>

struct WarpRow;
class cEventObjectBase;

struct Hop {
    int code, id;  // the trigger's class code and row
    int from;      // the map that holds it
    const WarpRow* row;
};

// Every exit of the world's maps whose row the warp tables hold; with `sizes`, each map's width
// and height in pixels too.
std::vector<Hop> exitsOfWorld(int world, std::map<int, std::pair<float, float>>* sizes = nullptr);
// The exit's trigger among the loaded map's events, nullptr when the map holds none.
cEventObjectBase* findExit(const Hop& hop);
// The shortest way through `exits` from map `from` to map `goal`: the exits to take, in order;
// empty when there is none (or when from is goal).
std::vector<Hop> pathThroughExits(const std::vector<Hop>& exits, int from, int goal);
