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
    Words,      // words only, one line per '|' 25 pixels apart, on a clear ground (value 1:
                //  over what is drawn there already, a label on a panel)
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
    Digits,     // one character a cell of `value` pixels, centred in it, on a clear ground
    Thing,      // an object of the stage as one picture (value: a Thing); a strip of cells
                //  wider than high shows one frame a cell
    Creatures,  // a block of animation cells of one enemy, a figure in each, facing left on
                //  the even rows and right on the odd (a single row: its first half left, its
                //  second right; value: hue + 1000 x cell width + 100000 x cell height)
};

// What a Thing region shows.
enum Thing {
    kWarpDoor,      // a wooden door
    kWitch,         // the witch standing
    kSignPost,      // a sign on its post
    kLockedDoor,    // a heavy door with a lock
    kSavePoint,     // a glowing save stone
    kCucumber,      // a cucumber
    kLifeItem,      // a heart in a bubble
    kItemBlock,     // a block with a question mark
    kItemBlockUsed, // the same block, spent
    kEnergyUp,      // a flask of energy
    kWorldGate,     // a round gate of light
    kArrowRight,    // the exits' arrows
    kArrowDown,
    kArrowLeft,
    kArrowUp,
    kCollector,     // the UFO collector standing
    kBigLifeItem,   // a large heart
    kEndingFriend,  // a small round friend of the ending, two frames
    kLift,          // a lift: a platform with rails
    kLiftTurning,   // the jumping lift turned over
    kLiftFalling,   // a lift about to fall, cracked
    kGateLeafV,     // a gate's upright leaves, three frames a row
    kGateLeafH,     // a gate's lying leaves, three frames a column
    kWind,          // a current of air blowing up
    kFanOn,         // the current's switch, on
    kFanOff,        // and off
    kFireSpout,     // a spout that throws fire
    kCarryBlock,    // a block with handles to carry
    kWarpBlock,     // a carried warp block, three frames of its shimmer
    kCrusher,       // a heavy iron block with a face
    kCrate,         // a heavy wooden crate to push
    kSpikeStrip,    // an extending row of spikes, the base on the right
    kStoneStrip,    // an extending row of stones, the base on the right
    kCrumbleBlock,  // a floor block that crumbles, one frame a cell
    kRockBlock,     // a rock block for the drill and the bomb
    kHiddenBlock,   // a hidden block, found
    kDashBlock,     // a cracked block the hyper dash breaks
    kBeltLeft,      // a belt block running left
    kBeltRight,     // and right
    kOneTimeOn,     // a one-time switch that turns things on: up, then pressed
    kOneTimeOff,    // a one-time switch that turns things off: up, then pressed
    kOneTimeBlock,  // the block a one-time switch works
    kHoldSwitch,    // a switch held down by weight: up, then held
    kHoldBlockOff,  // the hold switch's block, gone while the switch is held
    kHoldBlockOn,   // the hold switch's block, there while the switch is held
    kTimedAppear,   // timed switches by what they start, off then on: blocks appear
    kTimedHidden,   //  hidden blocks show
    kTimedMove,     //  a block moves
    kMoveBlock,     // the block a timed switch moves
    kColourSwitchRed,    // the colour switches, off then on
    kColourSwitchBlue,
    kColourSwitchYellow,
    kNearBlock,     // a block that shows as the player comes near
};

// A tile of the map-chip sheet and what it is (the game's chip table): the chip number for
// most, the colour for the switch tiles.
enum class Chip { None, Ground, Ledge, Ice, Spring, Spikes, Ladder, Hook, SwitchOpen, SwitchShut, Appearing,
                  Vanishing, Lock };
struct ChipCell {
    int x, y;
    Chip kind;
    int code;
};
const std::vector<ChipCell>& mapChipCells();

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
