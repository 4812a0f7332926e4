#include "map_exits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "story/warp_table.h"

namespace standin {

namespace {

struct Assigned {
    ExitRow row;
    int host = 0;  // the room of the world that holds the row; 0 while none is chosen
};

using Graph = std::map<int, std::set<int>>;

Graph graphOf(const std::vector<Assigned>& rows) {
    Graph g;
    for (const Assigned& a : rows)
        if (a.host) g[a.host].insert(a.row.map);
    return g;
}

std::set<int> reachableFrom(const Graph& g, int start) {
    std::set<int> seen{start};
    std::vector<int> todo{start};
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        auto it = g.find(at);
        if (it == g.end()) continue;
        for (int next : it->second)
            if (seen.insert(next).second) todo.push_back(next);
    }
    return seen;
}

// The rooms from which `goal` can be reached.
std::set<int> reaching(const Graph& g, const std::set<int>& rooms, int goal) {
    std::set<int> out;
    for (int room : rooms)
        if (reachableFrom(g, room).count(goal)) out.insert(room);
    return out;
}

// Of the reachable rooms other than `avoid`, the one holding the fewest rows (the lowest number
// on a tie).
int lightestHost(const std::vector<Assigned>& rows, const std::set<int>& reached, int avoid) {
    int best = 0, bestCount = 0;
    for (int room : reached) {
        if (room == avoid) continue;
        int count = 0;
        for (const Assigned& a : rows) count += a.host == room ? 1 : 0;
        if (!best || count < bestCount) {
            best = room;
            bestCount = count;
        }
    }
    return best;
}

[[noreturn]] void cannotJoin(int world, const char* why) {
    std::fprintf(stderr, "mosscart_standin: cannot join world %d: %s\n", world, why);
    std::abort();
}

// Chooses the room of every row of one world.
//  1. Rows of one table that follow each other and lead to different rooms are a pair: each is
//     held by the room the other leads to (a way there and a way back).
//  2. A room that no held row reaches from the first room gets one of its rows held by a reached
//     room; a reached room with no way back gets a free row that leads back.
//  3. The rows left over go to the reached rooms that hold the fewest.
void assignWorld(int world, std::vector<Assigned>& rows) {
    for (ExitKind kind : {ExitKind::Door, ExitKind::Band, ExitKind::Pit}) {
        std::vector<Assigned*> seq;
        for (Assigned& a : rows)
            if (a.row.kind == kind) seq.push_back(&a);
        for (size_t i = 0; i + 1 < seq.size();) {
            if (seq[i]->row.map != seq[i + 1]->row.map) {
                seq[i]->host = seq[i + 1]->row.map;
                seq[i + 1]->host = seq[i]->row.map;
                i += 2;
            } else {
                ++i;
            }
        }
    }

    std::set<int> targets{1};
    bool ledBackToFirst = false;
    for (const Assigned& a : rows) {
        targets.insert(a.row.map);
        ledBackToFirst = ledBackToFirst || a.row.map == 1;
    }

    for (size_t guard = 0; guard <= 4 * rows.size() + 4; ++guard) {
        const Graph g = graphOf(rows);
        const std::set<int> reached = reachableFrom(g, 1);
        bool changed = false;
        for (int room : targets) {
            if (reached.count(room)) continue;
            Assigned* pick = nullptr;
            for (Assigned& a : rows)
                if (a.row.map == room && !a.host) pick = pick ? pick : &a;
            for (Assigned& a : rows)
                if (!pick && a.row.map == room) pick = &a;
            pick->host = lightestHost(rows, reached, room);
            changed = true;
            break;
        }
        if (changed) continue;
        if (!ledBackToFirst) return;
        const std::set<int> back = reaching(g, reached, 1);
        for (int room : reached) {
            if (back.count(room)) continue;
            Assigned* pick = nullptr;
            for (Assigned& a : rows)
                if (!pick && !a.host && a.row.map != room && back.count(a.row.map)) pick = &a;
            if (!pick) cannotJoin(world, "no free row leads back");
            pick->host = room;
            changed = true;
            break;
        }
        if (changed) continue;
        for (Assigned& a : rows)
            if (!a.host) a.host = lightestHost(rows, reached, a.row.map);
        return;
    }
    cannotJoin(world, "the rooms do not settle");
}

std::map<std::pair<int, int>, std::vector<ExitRow>> buildPlan() {
    std::map<int, std::vector<Assigned>> byWorld;
    const std::pair<ExitKind, const WarpTable*> tables[] = {
        {ExitKind::Door, &kDoorWarps}, {ExitKind::Band, &kTouchWarps}, {ExitKind::Pit, &kEdgeWarps}};
    for (const auto& [kind, table] : tables) {
        std::vector<const WarpRow*> sorted;
        for (const WarpRow& row : *table) sorted.push_back(&row);
        std::sort(sorted.begin(), sorted.end(), [](const WarpRow* a, const WarpRow* b) { return a->id < b->id; });
        for (const WarpRow* row : sorted) byWorld[row->world].push_back({{kind, row->id, row->world, row->map}, 0});
    }
    std::map<std::pair<int, int>, std::vector<ExitRow>> plan;
    for (auto& [world, rows] : byWorld) {
        assignWorld(world, rows);
        for (const Assigned& a : rows) plan[{world, a.host}].push_back(a.row);
    }
    return plan;
}

}  // namespace

const std::vector<ExitRow>& exitsOfRoom(int world, int map) {
    static const std::map<std::pair<int, int>, std::vector<ExitRow>> plan = buildPlan();
    static const std::vector<ExitRow> none;
    auto it = plan.find({world, map});
    return it == plan.end() ? none : it->second;
}

}  // namespace standin
