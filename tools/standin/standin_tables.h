#pragma once
// What the stand-in data set holds: every picture, sound effect and music track
// the game loads, by the name the game asks for.
#include <cstdint>
#include <vector>

namespace standin {

// What a sheet shows, which decides how its cells are drawn.
enum class Look {
    FarLayer,    // a world's back layer: opaque, dim and calm
    NearLayer,   // a world's front layer: hills in the lower part, open sky above
    Picture,     // an opaque full-screen picture (story pictures)
    MapChips,    // the tiles, each drawn as what it is
    Player,      // the player: 50 x 60 cells, one bright figure facing left or right
    PlayerTools, // the arm and the tools' pieces
    Enemies,     // warm figures with an outline
    Boss,        // one boss: large figures in its own colour
    Bullets,     // small warm glows
    Objects,     // items, pick-ups, doors, signs, save points and the gate
    Glows,       // soft glows (the additive sheets)
    Panels,      // menus and windows
    Portraits,   // talk faces, one speaker a sheet
};

// A cell painted in one flat colour over its whole 40 x 40 area, without margin or
// label, for sheets whose cell the game stretches over the whole screen.
struct FlatCell {
    int x, y;
    uint32_t rgba;  // 0xRRGGBBAA
};

// A rectangle the game takes from a sheet and what it shows there, drawn over the
// sheet's cells.
enum class Shape {
    Panel,      // a window: dark fill, light border, its words centred near the top
    Plate,      // a menu plate: a bright fill with its word
    Words,      // words only, one line per '|' 25 pixels apart, on a clear ground
    Frame,      // a light outline, clear inside (value 0 white, 1 gold; 2 and 3 the same
                //  drawn on a panel; 4 and 5 twice as wide)
    Heart,      // a full heart
    HeartEmpty, // an empty heart
    Bar,        // the energy bar (value 0 normal, 1 warning)
    ToolIcon,   // a tool's symbol and number (value: the tool)
    HudFrame,   // the HUD's frame, open where the energy bar shows
    Landscape,  // an opaque calm landscape (value: colour family)
    Ring,       // a soft ring
    Clear,      // nothing
};

struct Region {
    int x, y, w, h;
    Shape shape;
    int value;
    const char* words;  // upper-case letters, digits, spaces; '|' breaks a line
};

struct ImageEntry {
    const char* name;
    int width, height;
    Look look;
    int family;  // colour family: the world of a layer, the hue of a boss or speaker
    std::vector<FlatCell> flatCells;
    std::vector<Region> regions;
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
