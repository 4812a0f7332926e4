/*
 * Builds the contents of the current map from two text files. The object file is read first,
 * because its header holds the width and height without which the tile file cannot be split into
 * rows. The parsers turn text into plain records, and loadMapData hands those to the factories,
 * then lays the saved switch states over the result. The map object has to exist beforehand to
 * receive its size; restartMap creates it just before loading.
 */
#include "stage/map_loader.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/file_read.h"
#include "base/pack_fs.h"
#include "objects/enemy_base.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/vexa.h"
#include "story/vimmel.h"

namespace {

constexpr float kTile = 40.0f;
// Object codes below this go to createEnemy, the rest to createEvent.
constexpr int32_t kFirstEventCode = 500;
// Codes from 1 to this one make a tile; any other value just fills its cell.
constexpr int32_t kLastTileCode = 106;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Field readers with the rules of the C library's "%f" and "%d": leading white space skipped,
// the longest number taken; false when no number starts there.
bool readFloat(const char*& p, float& out) {
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(p, &end);
    if (end == p) return false;
    out = v;
    p = end;
    return true;
}

bool readInt(const char*& p, int32_t& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return false;
    // Values too large for 32 bits are clamped rather than wrapped: 4000000000 becomes 2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    out = static_cast<int32_t>(v);
    p = end;
    return true;
}

// Reads up to six fields into `line` (missing ones keep their values); the number read.
int readObjectFields(const std::string& text, MapObjectLine& line) {
    const char* p = text.c_str();
    if (!readFloat(p, line.x)) return 0;
    if (!readFloat(p, line.y)) return 1;
    if (!readInt(p, line.code)) return 2;
    if (!readInt(p, line.state)) return 3;
    if (!readFloat(p, line.vx)) return 4;
    if (!readInt(p, line.param)) return 5;
    return 6;
}

// Numbers that cannot be read leave w or h untouched. The parser ignores the count returned, and
// sizeUsable judges the values later.
int readHeader(const std::string& text, int32_t& w, int32_t& h) {
    const char* p = text.c_str();
    if (!readInt(p, w)) return 0;
    if (!readInt(p, h)) return 1;
    return 2;
}

std::string_view upToZero(std::string_view text) {
    const size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

bool MapObjectFile::sizeUsable() const {
    return hasHeader && width >= 1 && width <= kMaxMapTiles && height >= 1 && height <= kMaxMapTiles;
}

void parseObjectFile(std::string_view text, MapObjectFile& out) {
    out = MapObjectFile{};
    // Lives outside the loop on purpose of the format: a short line inherits its missing fields
    // from the line before. After "100 200 5 1 0 3", the line "140 200" makes another object with
    // code 5, state 1 and parameter 3.
    MapObjectLine current;
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Removed before the empty test, so a blank line with a Windows line ending is still
        // skipped.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.empty() || raw.front() == '#' || raw.front() == ' ') continue;

        // The field readers stop at a zero byte, as they would on the C library's line buffer.
        line.assign(upToZero(raw));
        if (!out.hasHeader) {
            // Set even if the numbers turn out unreadable, so a later object line is not mistaken
            // for the header.
            out.hasHeader = true;
            readHeader(line, out.width, out.height);
            continue;
        }
        if (readObjectFields(line, current) == 0) continue;
        out.lines.push_back(current);
    }
}

// Takes the leading digits: "12x" gives 12, while "x" and "-1" give 0, which makes no tile.
int32_t tileTokenValue(std::string_view token) {
    int32_t v = 0;
    for (char c : token) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Stopping here also prevents overflow, as v is at most 100000 before the next
        // multiplication by 10.
        if (v > 100000) return v;  // far past every tile code
    }
    return v;
}

// Tiles are counted row by row across the whole text, and line breaks are mere separators. With w
// = 32, token 70 lands in column 6 of row 2. A short file leaves the remaining cells without
// tiles, and surplus tokens are ignored.
void parseTileFile(std::string_view text, int32_t w, int32_t h, std::vector<MapTileCell>& out) {
    out.clear();
    if (w < 1 || w > kMaxMapTiles || h < 1 || h > kMaxMapTiles) return;
    text = upToZero(text);
    const int64_t cells = static_cast<int64_t>(w) * h;
    int64_t index = 0;
    size_t pos = 0;
    while (pos < text.size() && index < cells) {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        if (pos >= text.size()) break;
        size_t end = pos;
        while (end < text.size() && !isBlank(text[end])) ++end;
        const int32_t code = tileTokenValue(text.substr(pos, end - pos));
        if (code >= 1 && code <= kLastTileCode) {
            out.push_back(MapTileCell{static_cast<int32_t>(index % w), static_cast<int32_t>(index / w), code});
        }
        // Counts tokens that made no tile too; otherwise everything after an empty cell would
        // slide to the left.
        ++index;
        pos = end;
    }
}

std::string mapObjectLogLine(const MapObjectLine& l) {
    const char* kind = l.code < kFirstEventCode ? "Enemy" : "Event";
    // The first call only measures. The string gets one extra character for the terminator, which
    // the final resize cuts off again.
    int n = std::snprintf(nullptr, 0, "%s Create! %f %f %d %d %f %d", kind, l.x, l.y, l.code, l.state, l.vx,
                          l.param);
    if (n < 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%s Create! %f %f %d %d %f %d", kind, l.x, l.y, l.code, l.state, l.vx,
                  l.param);
    s.resize(static_cast<size_t>(n));
    return s;
}

std::string mapObjectFilePath(int world, int map) {
    return "./data/mapdata/" + std::to_string(world) + "_" + std::to_string(map) + "Enemy.dat";
}

std::string mapTileFilePath(int world, int map) {
    return "./data/mapdata/" + std::to_string(world) + "_" + std::to_string(map) + "Map.dat";
}

bool readWholeFile(const char* path, std::vector<uint8_t>& buffer, size_t& size) {
    buffer.clear();
    size = 0;
    if (!path) return false;
    std::string real;
    // If the lookup finds no loose file, the path is tried as given.
    if (!PackPath::FindLooseFile(path, &real)) real = path;
    if (FileRead::ReadWhole(real.c_str(), FileRead::kMapFileLimit, &buffer) != FileRead::Result::kOk) return false;
    size = buffer.size();
    return true;
}

void applySwitchStates() {
    auto& objects = cObjectManager::stageObjects;
    for (cObjectManager::scanIndex = 0; cObjectManager::scanIndex < static_cast<int32_t>(objects.size());
         ++cObjectManager::scanIndex) {
        cEnemyObjectBase* o = objects[static_cast<size_t>(cObjectManager::scanIndex)];
        if (!o || (o->kind != 10 && o->kind != 12 && o->kind != 14)) continue;
        // Kinds 10, 12 and 14 map to switches 0, 1 and 2, as do tile kinds 40, 42 and 44 below. A
        // switch value other than 0 or 1 leaves the object as it was created.
        const int s = cSaveData::switchState[(o->kind - 10) / 2];
        if (s == 0) o->state = 10;
        else if (s == 1) o->state = 11;
    }
    auto& tiles = cObjectManager::mapHitObjects;
    for (cObjectManager::scanIndex = 0; cObjectManager::scanIndex < static_cast<int32_t>(tiles.size());
         ++cObjectManager::scanIndex) {
        cMapHitObjectBase* t = tiles[static_cast<size_t>(cObjectManager::scanIndex)];
        if (!t || (t->kind != 40 && t->kind != 42 && t->kind != 44)) continue;
        const int s = cSaveData::switchState[(t->kind - 40) / 2];
        if (s == 0) {
            // Off shows the cell numbered like the kind, hidden and passable; on takes the next
            // cell, visible and solid. Kind 42 thus uses 42 or 43.
            t->chip = t->kind;
            t->hidden = 1;
            t->solid = 0;
        } else if (s == 1) {
            t->chip = t->kind + 1;
            t->hidden = 0;
            t->solid = 1;
        }
    }
}

void cStageState::loadMapData() {
    // Reset before the factories run, since clearing these afterwards would wipe anything set
    // during creation.
    cGameScene::bossActive = 0;
    cVimmel::shown = 0;
    cVexa::shown = 0;
    cGameScene::bossPhase = 0;

    std::vector<uint8_t> bytes;
    size_t size = 0;
    MapObjectFile objects;
    // If this read fails, the header stays missing, so no objects, size or tiles follow.
    if (readWholeFile(mapObjectFilePath(world, map).c_str(), bytes, size)) {
        parseObjectFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), size), objects);
    }

    // The log is optional: without it loading goes on unlogged. Its lines are gathered and
    // written out in one go once the objects are made.
    std::FILE* log = std::fopen(kMapLogPath, "w");
    std::string logText;
    // Counts the header as 1, so the first object is created with 2. Skipped lines are not
    // counted, and the counter returns to 0 after the loop.
    lineCounter = objects.hasHeader ? 1 : 0;
    for (const MapObjectLine& l : objects.lines) {
        ++lineCounter;
        if (l.code < kFirstEventCode) {
            // File positions lie one tile further right and down than stage positions: 80 in the
            // file becomes 40.
            createEnemy(l.code, l.x - kTile, l.y - kTile, l.state, l.vx, l.param);
        } else {
            createEvent(l.code, l.x - kTile, l.y - kTile, l.state, l.param);
        }
        if (log) {
            logText += mapObjectLogLine(l);
            logText += '\n';
        }
    }
    // With an unusable size the map object keeps the width and height it already had.
    if (objects.sizeUsable() && currentMap) {
        currentMap->width = kTile * static_cast<float>(objects.width);
        currentMap->height = kTile * static_cast<float>(objects.height);
    }
    lineCounter = 0;
    if (log) {
        std::fwrite(logText.data(), 1, logText.size(), log);
        std::fclose(log);
    }

    std::vector<MapTileCell> cells;
    // The byte buffer can be reused, because the parsed objects hold numbers and no views into it.
    if (objects.sizeUsable() && readWholeFile(mapTileFilePath(world, map).c_str(), bytes, size)) {
        parseTileFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), size), objects.width,
                      objects.height, cells);
    }
    for (const MapTileCell& c : cells) {
        // Column 1 gives 20, the centre of the cell from 0 to 40. Column 0 gives -20, just outside
        // the left edge, and rows work the same way.
        createMapHitObject(c.code, kTile * static_cast<float>(c.column) - 20.0f,
                           kTile * static_cast<float>(c.row) - 20.0f);
    }

    // Needs both lists filled, because it changes objects and tiles that already exist.
    applySwitchStates();
}
