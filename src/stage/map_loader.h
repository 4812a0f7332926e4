#pragma once
// The map files under "./data/mapdata/": the object file (size and objects) and the tile file
// (the special tiles cell by cell), read from disk beside the program, never from the archives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One object line of the object file, as read (editor coordinates, before the tile shift).
struct MapObjectLine {
    float x = 0.0f;
    float y = 0.0f;
    int32_t code = 0;
    int32_t state = 0;
    float vx = 0.0f;
    int32_t param = 0;
};

// The map size a header may give, in tiles; other sizes make no tiles and keep the map's size.
constexpr int32_t kMaxMapTiles = 1000;

struct MapObjectFile {
    bool hasHeader = false;  // a header line was found
    int32_t width = 0;       // W and H as the header gives them
    int32_t height = 0;
    std::vector<MapObjectLine> lines;

    // True when the header's size is one the map can take (1 to kMaxMapTiles each way).
    bool sizeUsable() const;
};

// Splits the object file's text into its header and object lines. A comment line (first
// character "#" or a blank) and an empty line are skipped; a line with fewer fields keeps the
// previous object line's values for the missing ones; a line without any field is skipped.
void parseObjectFile(std::string_view text, MapObjectFile& out);

struct MapTileCell {
    int32_t column;
    int32_t row;
    int32_t code;  // 1 to 106
};

// The tile file's cells that make a tile, for a map of w by h tiles. The text is read up to its
// end or its first zero byte.
void parseTileFile(std::string_view text, int32_t w, int32_t h, std::vector<MapTileCell>& out);
// Value of one tile token: its leading decimal number, 0 when it does not begin with one.
int32_t tileTokenValue(std::string_view token);

// The log line of an object line, without its line end.
std::string mapObjectLogLine(const MapObjectLine& line);

// Paths of the map files of a world and map.
std::string mapObjectFilePath(int world, int map);
std::string mapTileFilePath(int world, int map);
inline constexpr const char* kMapLogPath = "./data/mapdata/log.txt";

// Reads a file as raw bytes into buffer and gives its size; when the file cannot be opened the
// buffer is empty, the size 0 and the result false. The name is found whatever its case.
bool readWholeFile(const char* path, std::vector<uint8_t>& buffer, size_t& size);

// Applies the saved switch colours to the colour switch blocks and the switch tiles.
void applySwitchStates();
