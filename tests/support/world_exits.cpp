/*
 * Turns the maps of a world into a graph of exits and searches it. exitsOfWorld() reads the object
 * files and gives the edges, pathThroughExits() finds a way over them, and findExit() matches a
 * step of that way to an event of the loaded map.
 */
#include "support/world_exits.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string_view>

#include "stage/map_loader.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "story/event_base.h"
#include "story/warp_table.h"

namespace {
// Codes other than 501 and 502 get the edge table, so callers filter to 501 to 503 first.
const WarpTable& tableOf(int code) { return code == 501 ? kDoorWarps : code == 502 ? kTouchWarps : kEdgeWarps; }
}  // namespace

std::vector<Hop> exitsOfWorld(int world, std::map<int, std::pair<float, float>>* sizes) {
    std::vector<Hop> out;
    for (int map = 1; map <= mapsInWorld(world); ++map) {
        std::vector<uint8_t> bytes;
        size_t size = 0;
        // A map whose file can't be read adds no exits and gets no entry in sizes.
        if (!readWholeFile(mapObjectFilePath(world, map).c_str(), bytes, size)) continue;
        MapObjectFile file;
        parseObjectFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), size), file);
        if (sizes)
            (*sizes)[map] = {40.0f * static_cast<float>(file.width), 40.0f * static_cast<float>(file.height)};
        for (const MapObjectLine& l : file.lines) {
            if (l.code < 501 || l.code > 503) continue;
            const WarpRow* row = findWarpRow(tableOf(l.code), l.state);
            if (row) out.push_back({l.code, l.state, map, row});
        }
    }
    return out;
}

cEventObjectBase* findExit(const Hop& hop) {
    for (cEventObjectBase* e : cObjectManager::events)
        if (e->code == hop.code && e->param == hop.id) return e;
    return nullptr;
}

std::vector<Hop> pathThroughExits(const std::vector<Hop>& exits, int from, int goal) {
    std::map<int, Hop> via;
    std::deque<int> todo{from};
    std::set<int> seen{from};
    while (!todo.empty()) {
        const int at = todo.front();
        todo.pop_front();
        for (const Hop& h : exits)
            if (h.from == at && seen.insert(h.row->map).second) {
                via.emplace(h.row->map, h);
                todo.push_back(h.row->map);
            }
    }
    std::vector<Hop> path;
    // Walks back from the goal, putting each exit in front; a map never reached has no entry and
    // ends the search empty.
    for (int at = goal; at != from;) {
        auto it = via.find(at);
        if (it == via.end()) return {};
        path.insert(path.begin(), it->second);
        at = it->second.from;
    }
    return path;
}
