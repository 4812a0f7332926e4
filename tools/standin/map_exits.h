#pragma once
// How the stand-in rooms are joined into worlds: every row of the game's three warp tables (a
// door, a touch band or a map-edge strip, by its table) is held by one room of the world it leads
// into, chosen so that from each world's first room a player can walk to every room that a row
// leads to, and back to the first room wherever a row leads there.
#include <vector>

namespace standin {

enum class ExitKind {
    Door,  // a door warp: UP on its floor line
    Band,  // a touch warp: a band on the floor the player walks into
    Pit,   // a map-edge change: a strip at the room's bottom edge, under a gap in the floor
};

struct ExitRow {
    ExitKind kind;
    int id;          // the row's id in its table
    int world, map;  // where the row leads
};

// The rows one room holds, in the order they are laid along its floor from the left.
const std::vector<ExitRow>& exitsOfRoom(int world, int map);

}  // namespace standin
