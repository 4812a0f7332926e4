#pragma once
// What the stand-in data set holds: every picture, sound effect and music track
// the game loads, by the name the game asks for.
#include <cstdint>
#include <vector>

namespace standin {

// How a sheet is drawn.
enum class SheetStyle {
    Sprites,     // 40-pixel cells with transparent margins
    Background,  // opaque 40-pixel cells, no margins (layers and full-screen pictures)
};

// A cell painted in one flat colour over its whole 40 x 40 area, without margin or
// label, for sheets whose cell the game stretches over the whole screen.
struct FlatCell {
    int x, y;
    uint32_t rgba;  // 0xRRGGBBAA
};

struct ImageEntry {
    const char* name;
    int width, height;
    SheetStyle style;
    std::vector<FlatCell> flatCells;
};

struct SoundEntry {
    const char* name;
    bool ogg;  // Ogg Vorbis (music and the game-over jingle) or WAV
};

const std::vector<ImageEntry>& imageTable();
// Sound effects in the game's handle order, then the music tracks.
const std::vector<SoundEntry>& soundEffectTable();
const std::vector<SoundEntry>& musicTable();

}  // namespace standin
