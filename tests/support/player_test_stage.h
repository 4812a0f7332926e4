#pragma once
// Small stages for the player's tests: tiles placed by grid cell with the flags their kind
// gives, a map of a given size, the button masks of a frame, and one stage step of the player.
#include <cstdint>

class cEnemyObjectBase;
class cMapHitObjectBase;
class cPlayerBullet;

namespace PlayerStage {

// What a test tile is made of.
enum class Tile { Block, Platform, Ice, Spring, Spikes, Ladder };

// The size of a test map unless a test asks for another.
constexpr float kMapWidth = 1280.0f, kMapHeight = 960.0f;

// A fresh map object of w by h pixels as currentMap; the effect pool filled; the player at rest.
void begin(float mapWidth = kMapWidth, float mapHeight = kMapHeight);
// Deletes the tiles, the map and the effect pool.
void end();

// A tile whose 40 by 40 cell has its top-left corner at (40 * column, 40 * row); on screen.
cMapHitObjectBase* addTile(Tile kind, int column, int row);
// A row of tiles from column first to column last.
void addRow(Tile kind, int first, int last, int row);

// The button masks for a frame in which `now` is down and `before` was down the frame before.
void setButtons(uint16_t now, uint16_t before);
// Holds `buttons` for this frame: pressed on the first call with a new set, held afterwards.
void hold(uint16_t buttons);

// The player standing with its feet on the top of grid row `row` at centre x.
void standOn(float x, int row);

// One stage step of the player: control, collisions, commit.
void step();
// One stage frame as the in-game scene runs it with `buttons` held: the cull pass, the player's
// control step, the update pass, the player's collisions, the interaction pass, the commit.
void stageFrame(uint16_t buttons);

// The effects alive in the pool of a kind.
int countEffects(int kind);

// An active player shot of `kind` at (x, y), appended to the shot pool.
cPlayerBullet* addShot(int32_t kind, float x, float y);
// A plain stage object of kind `Code`, for registering in place of what a boss throws, so that a
// round's throws can be counted by kind.
cEnemyObjectBase* makePlainOfKind(int32_t kind);
template <int32_t Code>
cEnemyObjectBase* plainOfKind() {
    return makePlainOfKind(Code);
}

}  // namespace PlayerStage
