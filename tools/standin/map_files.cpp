#include "map_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "map_exits.h"

namespace standin {

namespace {

constexpr int kTile = 40;
constexpr int kMinWidth = 32;
constexpr int kMinHeight = 24;
constexpr int kSolid = 1;
constexpr int kStep = 2;
constexpr int kOneWay = 6;
constexpr int kPlayerHalfHeight = 30;
constexpr int kPlayerStartCode = 999;
constexpr int kDoorCode = 501;
constexpr int kBandCode = 502;
constexpr int kStripCode = 503;
constexpr int kArrowCode = 510;
// How far above its centre (40 px above the floor) a band reaches for the player's feet: not at
// all, so a walk into it takes the player on while a jump over it clears it.
constexpr int kBandReach = 0;
// Exits lie along the floor in slots of four columns, one free column between two slots; the
// trigger is centred on the slot (between its second and third column).
constexpr int kSlotColumns = 4;
constexpr int kSlotPitch = 5;

// A static inside the function is built on first use, so the table exists whenever it is first
// asked for. loadPlacements empties it, which ends every reference to an entry that placementsFor
// gave out before.
std::map<std::pair<int, int>, RoomPlacements>& placementTable() {
    static std::map<std::pair<int, int>, RoomPlacements> table;
    return table;
}

// Every point the room must hold: its start points and the placed points.
std::vector<StartPoint> roomPoints(const MapRoom& room) {
    std::vector<StartPoint> points = room.starts;
    const RoomPlacements& placed = placementsFor(room.world, room.map);
    points.insert(points.end(), placed.points.begin(), placed.points.end());
    return points;
}

// The room's size before its exits are laid out.
void bareRoomSize(const MapRoom& room, int& w, int& h) {
    int maxX = 0, maxY = 0;
    for (const StartPoint& p : roomPoints(room)) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const RoomPlacements& placed = placementsFor(room.world, room.map);
    // The furthest point plus 160 pixels, rounded up to whole tiles, plus one. For a point at
    // (520, 1000) that is 719 / 40 = 17, so 18 columns, raised to the minimum of 32, and 1199 / 40
    // = 29, so 30 rows. The 160 pixels also keep the ledge of the lowest point above the row of
    // the steps.
    w = std::max({kMinWidth, placed.minWidth, (maxX + 160 + kTile - 1) / kTile + 1});
    h = std::max({kMinHeight, placed.minHeight, (maxY + 160 + kTile - 1) / kTile + 1});
}

// How many columns beyond either end of a ledge whose top lies `drop` px above the floor a
// player lands who leaves it at full walking speed: with a jump (up to 123 px of rise in 25
// frames) or by the first step off its end, then the fall at gravity 0.5 up to 8 px a frame,
// 2.9 px a frame sideways.
int landingColumns(int drop, bool jumping) {
    const float fall = static_cast<float>(std::max(0, drop) + (jumping ? 123 : 0));
    const float fallFrames = fall < 64.0f ? std::sqrt(4.0f * fall) : 16.0f + (fall - 64.0f) / 8.0f;
    return static_cast<int>(std::ceil(((jumping ? 25.0f : 0.0f) + fallFrames) * 2.9f / kTile));
}

// A placed object line with an x counted from the right edge ("R-N") written for a room w tiles
// wide; its file x through fileX.
bool fromRight(const std::string& field) { return !field.empty() && field[0] == 'R'; }
int fileX(const std::string& line, int w) {
    return fromRight(line) ? kTile * w + std::atoi(line.c_str() + 1) : std::atoi(line.c_str());
}
std::string resolvedLine(const std::string& line, int w) {
    if (!fromRight(line)) return line;
    return std::to_string(fileX(line, w)) + line.substr(line.find(' '));
}

// The tile column whose cell holds map x (column i spans 40 i - 40 to 40 i).
int columnOf(int x) { return x >= -kTile ? (x + kTile) / kTile : 0; }

struct PlacedExit {
    ExitRow row;
    int column;  // the slot's first column
    // The border between the slot's second and third column: for column 6 this is 280, where
    // column 7 ends (240 to 280) and column 8 begins.
    int centreX() const { return kTile * column + kTile; }
};

// An exit that a placement file lays itself (such as a strip along the room's top edge) takes the
// place of the one the generator would lay along the floor for the same row.
bool laidByPlacement(const RoomPlacements& placed, const ExitRow& row) {
    const int code = row.kind == ExitKind::Door ? kDoorCode : row.kind == ExitKind::Band ? kBandCode : kStripCode;
    for (const std::string& line : placed.objectLines) {
        std::istringstream fields(line);
        std::string x, y;
        int c = 0, id = 0;
        if ((fields >> x >> y >> c >> id) && c == code && id == row.id) return true;
    }
    return false;
}

// An exit's name in an `exits` line.
std::string exitName(const ExitRow& row) {
    const char* kind = row.kind == ExitKind::Door ? "door" : row.kind == ExitKind::Band ? "band" : "pit";
    return std::string(kind) + ":" + std::to_string(row.id);
}

// The room's exits with the named ones first, in the order named.
std::vector<ExitRow> orderedExits(const std::vector<ExitRow>& rows, const std::vector<std::string>& first) {
    std::vector<ExitRow> out;
    for (const std::string& name : first)
        for (const ExitRow& row : rows)
            if (exitName(row) == name) out.push_back(row);
    for (const ExitRow& row : rows)
        if (std::find(first.begin(), first.end(), exitName(row)) == first.end()) out.push_back(row);
    return out;
}

struct RoomLayout {
    int w = 0, h = 0;
    std::vector<PlacedExit> exits;
};

// The room's size and where its exits lie. A slot keeps clear of the walls and steps, of the
// ledge under every point the room holds and of the floor where a walk or a jump off that ledge
// lands (so nobody arrives above an exit or falls into one on the first step), of the tiles and
// objects the placement files put near the floor, and of the columns left of the room's
// `exits` column. A room with too few free slots grows to the right.
RoomLayout layoutRoom(const MapRoom& room) {
    RoomLayout out;
    bareRoomSize(room, out.w, out.h);
    const RoomPlacements& placed = placementsFor(room.world, room.map);
    std::vector<ExitRow> unlaid;
    for (const ExitRow& row : exitsOfRoom(room.world, room.map))
        if (!laidByPlacement(placed, row)) unlaid.push_back(row);
    const std::vector<ExitRow> rows = orderedExits(unlaid, placed.exitsFirst);
    if (rows.empty()) return out;
    for (;;) {
        const int w = out.w, h = out.h;
        std::vector<bool> blocked(static_cast<size_t>(w), false);
        const auto block = [&](int first, int last) {
            for (int c = std::max(0, first); c <= std::min(w - 1, last); ++c) blocked[static_cast<size_t>(c)] = true;
        };
        block(0, 5);          // the left wall and steps
        block(w - 9, w - 1);  // the right steps and wall
        block(0, placed.exitsFrom - 1);
        const int floorTop = kTile * h - 2 * kTile;
        for (const StartPoint& p : roomPoints(room)) {
            const int c = p.x / kTile;  // the ledge spans columns c - 1 to c + 3
            const int land = landingColumns(floorTop - (p.y + kPlayerHalfHeight), room.world == 1);
            block(c - 1 - land, c + 3 + land);
        }
        for (const PlacedTile& t : placed.tiles)
            if (t.row >= h - 3) block(t.columnIn(w) - 1, t.columnIn(w) + 1);
        for (const std::string& line : placed.objectLines) {
            const int c = columnOf(fileX(line, w) - kTile);
            block(c - 2, c + 2);
        }
        out.exits.clear();
        size_t next = 0;
        for (int c = 0; c + kSlotColumns <= w && next < rows.size();) {
            bool free = true;
            for (int i = c; i < c + kSlotColumns; ++i) free = free && !blocked[static_cast<size_t>(i)];
            if (!free) {
                ++c;
                continue;
            }
            out.exits.push_back({rows[next++], c});
            c += kSlotPitch;
        }
        if (out.exits.size() == rows.size()) return out;
        out.w += kSlotPitch * static_cast<int>(rows.size() - out.exits.size()) + 2;
    }
}

// The grid of tile codes, row by row; row j is centred at 40 j - 20.
std::vector<std::vector<int>> roomGrid(const MapRoom& room) {
    const RoomLayout layout = layoutRoom(room);
    const int w = layout.w, h = layout.h;
    std::vector<std::vector<int>> g(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), 0));
    for (int i = 0; i < w; ++i) g[h - 1][i] = kSolid;
    for (int j = 0; j < h; ++j) {
        g[j][0] = kSolid;
        g[j][w - 1] = kSolid;
    }
    // A few solid steps on the floor, below every start point.
    for (int i = w - 7; i <= w - 5; ++i) g[h - 2][i] = kStep;
    for (int i = 3; i <= 4; ++i) g[h - 2][i] = kStep;
    // A one-way platform under each start point, its top at or below the player's feet.
    for (const StartPoint& p : roomPoints(room)) {
        const int row = (p.y + kPlayerHalfHeight + kTile + kTile - 1) / kTile;
        if (row >= h - 1) continue;
        const int column = p.x / kTile;
        for (int i = std::max(1, column - 1); i <= std::min(w - 2, column + 3); ++i) {
            if (g[row][i] == 0) g[row][i] = kOneWay;
        }
    }
    // A map-edge exit is a gap of two cells in the floor with its strip below.
    for (const PlacedExit& e : layout.exits) {
        if (e.row.kind != ExitKind::Pit) continue;
        g[h - 1][e.column + 1] = 0;
        g[h - 1][e.column + 2] = 0;
    }
    for (const PlacedTile& t : placementsFor(room.world, room.map).tiles) {
        const int column = t.columnIn(w);
        if (t.row >= 0 && t.row < h && column >= 0 && column < w) g[t.row][column] = t.code;
    }
    return g;
}

std::string fileName(const MapRoom& room, const char* suffix) {
    return "mapdata/" + std::to_string(room.world) + "_" + std::to_string(room.map) + suffix;
}

}  // namespace

const std::vector<MapRoom>& mapRooms() {
    // The first point of a row is the one roomObjectFile writes as the player start, so a row
    // needs at least one point and its first place matters. All points alike count for the room's
    // size, the ledges and the columns closed to exits, where their order changes nothing.
    static const std::vector<MapRoom> rooms = {
    {0, 1, {{520, 1000}}},
    {0, 2, {{240, 1040}}},
    {1, 1, {{240, 920}, {300, 1140}, {340, 1040}, {420, 1100}, {420, 1200}, {1880, 1160}, {3000, 320}}},
    {1, 2, {{140, 320}, {3040, 1080}}},
    {1, 3, {{100, 1080}, {3400, 540}, {3480, 400}, {3480, 900}}},
    {1, 4, {{2520, 1080}}},
    {1, 5, {{120, 400}, {120, 900}, {1400, 600}, {2840, 400}}},
    {1, 6, {{120, 400}}},
    {2, 1, {{120, 1320}, {200, 1040}, {1400, 200}, {1400, 1160}, {1440, 1120}, {1600, 920}, {2680, 1040}}},
    {2, 2, {{120, 1040}, {1520, 120}, {2280, 320}, {3020, 1640}}},
    {2, 3, {{120, 320}, {150, 440}}},
    {2, 4, {{120, 1000}, {1200, 80}, {1240, 1320}}},
    {2, 5, {{40, 120}, {1280, 1000}, {3850, 640}}},
    {2, 6, {{120, 1640}, {1520, 40}}},
    {2, 7, {{760, 1800}, {1440, 1480}}},
    {2, 8, {{4200, 320}}},
    {2, 9, {{80, 40}, {120, 1800}, {2720, 1720}}},
    {2, 10, {{1600, 1440}}},
    {2, 11, {{80, 1440}}},
    {2, 12, {{40, 800}, {80, 1440}, {120, 1240}, {120, 1440}, {520, 1080}, {920, 480}, {1160, 400}, {1320, 1440}, {1440, 560}, {3640, 1200}, {3640, 1440}}},
    {3, 1, {{80, 1520}, {800, 3720}, {1000, 3840}, {1920, 1880}}},
    {3, 2, {{440, 80}}},
    {3, 3, {{1000, 120}}},
    {3, 4, {{80, 1400}, {1080, 40}, {1160, 1440}, {1880, 1440}}},
    {3, 5, {{80, 2000}, {120, 4240}, {1000, 80}, {1280, 4240}, {1880, 2000}, {1880, 3760}, {1880, 4240}}},
    {3, 6, {{80, 480}, {80, 1520}, {80, 4240}, {120, 1920}, {560, 80}}},
    {3, 7, {{640, 80}, {1680, 320}, {1680, 1880}, {1720, 4240}}},
    {3, 8, {{480, 1440}}},
    {3, 9, {{640, 1360}, {720, 1360}}},
    {3, 10, {{1040, 120}, {2480, 120}, {2800, 1440}, {3680, 120}}},
    {3, 11, {{1280, 5840}, {1480, 2920}, {1480, 4240}, {1480, 4600}}},
    {3, 12, {{80, 2920}, {80, 4240}, {80, 4600}, {1080, 5840}, {1880, 2920}, {1880, 3760}, {1880, 4320}, {1880, 5120}}},
    {3, 13, {{80, 2920}, {80, 3760}, {80, 4320}, {80, 5120}, {200, 5840}}},
    {3, 14, {{320, 4640}}},
    {3, 15, {{280, 480}}},
    {4, 1, {{80, 1800}, {1000, 1720}, {1160, 1800}}},
    {4, 2, {{40, 1640}, {1880, 1800}}},
    {4, 3, {{80, 1560}, {1880, 1800}}},
    {4, 4, {{1280, 1560}, {1880, 1560}}},
    {4, 5, {{200, 1770}, {600, 1120}, {720, 80}, {1880, 1640}}},
    {4, 6, {{80, 1640}, {1360, 1770}}},
    {4, 7, {{80, 1770}, {1880, 890}}},
    {4, 8, {{80, 890}, {1480, 1850}}},
    {4, 9, {{240, 80}, {1880, 1480}}},
    {4, 10, {{80, 1480}, {880, 1850}, {1880, 1730}}},
    {4, 11, {{1120, 1850}, {1360, 90}, {1880, 1730}}},
    {4, 12, {{80, 1730}, {160, 1720}, {1520, 90}}},
    {4, 13, {{1080, 730}}},
    {4, 14, {{1080, 610}}},
    {4, 15, {{80, 610}}},
    {4, 16, {{80, 530}}},
    {4, 17, {{1985, 3970}, {80, 890}, {80, 2370}, {680, 80}, {760, 90}, {3520, 80}, {3520, 90}, {4280, 890}, {4280, 2370}}},
    {4, 18, {{800, 290}}},
    {4, 19, {{120, 240}}},
    {4, 20, {{50, 980}}},
    {5, 1, {{80, 1490}, {80, 1850}, {2440, 1840}, {3560, 1840}, {4680, 1410}}},
    {5, 2, {{80, 1850}, {1880, 1490}, {1880, 1850}}},
    {5, 3, {{280, 130}, {3040, 3840}, {3080, 3850}}},
    {5, 4, {{80, 1370}, {280, 520}, {440, 1400}}},
    {5, 5, {{200, 3850}, {360, 800}, {920, 410}}},
    {5, 6, {{800, 2250}, {4680, 170}}},
    {5, 7, {{80, 210}, {2400, 2050}, {2960, 2210}, {5080, 970}}},
    {5, 8, {{80, 970}}},
    {5, 9, {{320, 10}, {320, 40}}},
    {5, 10, {{80, 1930}}},
    {5, 11, {{2080, 1810}, {3920, 90}, {4280, 250}}},
    {5, 12, {{80, 250}, {120, 90}}},
    {5, 13, {{1840, 80}, {1840, 90}, {2320, 3490}}},
    {5, 14, {{980, 90}, {120, 1890}, {1880, 1850}}},
    {5, 15, {{320, 3450}, {520, 440}, {2160, 800}, {2280, 1960}, {2280, 3170}}},
    {5, 16, {{1400, 1410}}},
    {5, 17, {{1400, 1410}}},
    {5, 18, {{1400, 1410}}},
    {5, 19, {{1640, 3450}}},
    {5, 20, {{420, 1200}}},
    };
    return rooms;
}

void roomSize(const MapRoom& room, int& w, int& h) {
    // Runs the whole layout rather than bareRoomSize, since exits that do not fit widen the room.
    const RoomLayout layout = layoutRoom(room);
    w = layout.w;
    h = layout.h;
}

std::string roomObjectFile(const MapRoom& room) {
    const RoomLayout layout = layoutRoom(room);
    const int w = layout.w, h = layout.h;
    std::string text = "# stand-in room " + std::to_string(room.world) + "_" + std::to_string(room.map) + "\n";
    text += std::to_string(w) + " " + std::to_string(h) + "\n";
    // File positions lie one tile left of and above the map position.
    const StartPoint& start = room.starts.front();
    text += std::to_string(start.x + kTile) + " " + std::to_string(start.y + kTile) + " " +
            std::to_string(kPlayerStartCode) + " 0 0 0\n";
    // The exits, as file lines: a door or band stands on the floor (its floor line is the
    // floor's top), a strip lies along the room's bottom edge under its gap; an arrow marks
    // each band and gap.
    const int floorTop = kTile * h - 2 * kTile;
    const auto line = [&](int x, int y, int code, int param, int param2) {
        text += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code) + " " +
                std::to_string(param) + " 0 " + std::to_string(param2) + "\n";
    };
    for (const PlacedExit& e : layout.exits) {
        const int cx = e.centreX();
        switch (e.row.kind) {
        case ExitKind::Door:
            line(cx + kTile, floorTop - 20, kDoorCode, e.row.id, 0);
            break;
        case ExitKind::Band:
            line(cx + kTile, floorTop - 20, kBandCode, e.row.id, kBandReach);
            line(cx + 20, floorTop - 100, kArrowCode, 0, 0);
            break;
        case ExitKind::Pit:
            line(cx + 20, kTile * h + 20, kStripCode, e.row.id, kTile);
            line(cx + 20, floorTop - 100, kArrowCode, 2, 0);
            break;
        }
    }
    for (const std::string& line : placementsFor(room.world, room.map).objectLines) text += resolvedLine(line, w) + "\n";
    return text;
}

std::string roomTileFile(const MapRoom& room) {
    std::string text;
    for (const std::vector<int>& row : roomGrid(room)) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) text += ' ';
            text += std::to_string(row[i]);
        }
        text += '\n';
    }
    return text;
}

const RoomPlacements& placementsFor(int world, int map) {
    // One shared empty entry answers for rooms without placements; find is used because operator[]
    // would add an entry for each such lookup.
    static const RoomPlacements none;
    const auto& table = placementTable();
    auto it = table.find({world, map});
    return it == table.end() ? none : it->second;
}

bool loadPlacements(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    placementTable().clear();
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    if (ec) {
        *error = "cannot read the placement folder " + folder;
        return false;
    }
    std::sort(files.begin(), files.end());
    std::map<std::pair<int, int>, bool> known;
    for (const MapRoom& room : mapRooms()) known[{room.world, room.map}] = true;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            std::istringstream fields(line);
            std::string room, kind;
            int world = -1, map = -1;
            fields >> room >> kind;
            const auto fail = [&](const std::string& why) {
                *error = file.filename().string() + ":" + std::to_string(number) + ": " + why;
                return false;
            };
            if (std::sscanf(room.c_str(), "%d_%d", &world, &map) != 2 || !known.count({world, map}))
                return fail("unknown map " + room);
            RoomPlacements& placed = placementTable()[{world, map}];
            if (kind == "obj") {
                std::string x, y, code, state, vx, param, extra;
                if (!(fields >> x >> y >> code >> state >> vx >> param) || (fields >> extra))
                    return fail("an object line has six fields: x y code state vx param");
                if (fromRight(x) && (x.size() < 3 || x[1] != '-' || x.find_first_not_of("0123456789", 2) != std::string::npos))
                    return fail("an x counted from the right edge is R-N");
                placed.objectLines.push_back(x + " " + y + " " + code + " " + state + " " + vx + " " + param);
            } else if (kind == "tile") {
                PlacedTile t{};
                std::string column;
                if (!(fields >> column >> t.row >> t.code)) return fail("a tile line is: column row code");
                t.fromRight = column[0] == 'R';
                char* end = nullptr;
                t.column = static_cast<int>(std::strtol(column.c_str() + (t.fromRight ? 1 : 0), &end, 10));
                if (*end || end == column.c_str() + (t.fromRight ? 1 : 0) || (t.fromRight && t.column >= 0))
                    return fail("a tile's column is a number, or R-N from the right edge");
                placed.tiles.push_back(t);
            } else if (kind == "point") {
                StartPoint p{};
                if (!(fields >> p.x >> p.y)) return fail("a point line is: x y");
                placed.points.push_back(p);
            } else if (kind == "exits") {
                int column = 0;
                if (!(fields >> column) || column < 0 || column > 1000)
                    return fail("an exits line is: COLUMN (0 to 1000), then the exits laid first");
                placed.exitsFrom = std::max(placed.exitsFrom, column);
                for (std::string name; fields >> name;) {
                    int id = 0;
                    char more = 0;
                    const bool named = (name.rfind("door:", 0) == 0 || name.rfind("band:", 0) == 0 ||
                                        name.rfind("pit:", 0) == 0) &&
                                       std::sscanf(name.c_str() + name.find(':') + 1, "%d%c", &id, &more) == 1;
                    if (!named) return fail("an exit in an exits line is door:ID, band:ID or pit:ID");
                    placed.exitsFirst.push_back(name);
                }
            } else if (kind == "size") {
                int w = 0, h = 0;
                if (!(fields >> w >> h) || w < 1 || h < 1 || w > 1000 || h > 1000)
                    return fail("a size line is: columns rows (1 to 1000)");
                placed.minWidth = std::max(placed.minWidth, w);
                placed.minHeight = std::max(placed.minHeight, h);
            } else {
                return fail("unknown kind " + kind);
            }
        }
    }
    return true;
}

void addMapFiles(DataSet& set) {
    for (const MapRoom& room : mapRooms()) {
        const std::string objects = roomObjectFile(room);
        const std::string tiles = roomTileFile(room);
        set.add(OutFile{fileName(room, "Enemy.dat"), std::vector<uint8_t>(objects.begin(), objects.end()),
                        Place::DataFolder, false});
        set.add(OutFile{fileName(room, "Map.dat"), std::vector<uint8_t>(tiles.begin(), tiles.end()),
                        Place::DataFolder, false});
    }
}

}  // namespace standin
