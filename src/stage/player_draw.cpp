// The player's picture: one cell of the player sheet by pose, the wall-clinging quarter turn,
// the invincibility blink and the fall after death.
#include "stage/player_draw.h"

#include "frame/resources.h"
#include "stage/camera.h"
#include "stage/player.h"

namespace {

// Each draw steps the pose counter once, turns pose and counter into a source cell of the sheet,
// and places that cell relative to the camera. Clinging to a wall has its own cell table and a
// rotated, fully opaque draw; other states share the general table and the blink alpha. The cell
// lookups write the counter back, so the increment has to come before them and one lookup per
// frame is enough.
constexpr int kPlayerSheet = 7;
constexpr float kDepth = 32767.0f;
constexpr float kCellW = 50.0f;
constexpr float kCellH = 60.0f;

// Repeats an animation: past its last frame the counter starts again from 0.
int wrap(int& pf, int last) {
    // The reset lands in the caller's counter, so a loop has last + 1 steps: with last 35,
    // dividing by 18 gives 0 for 0 to 17 and 1 for 18 to 35.
    if (pf > last) pf = 0;
    return pf;
}

// The column is an index but the row is already in pixels: cellAt(2, 60) starts at x 100, y 60.
RectF cellAt(int column, float row) { return RectF{column * kCellW, row, kCellW, kCellH}; }

}  // namespace

bool kobbelWallCell(int pose, int& pf, RectF& cell) {
    switch (pose) {
    case 1: case 5: case 9:
        cell = cellAt(wrap(pf, 35) / 18 + 2, 0);
        return true;
    case 0: case 4: case 8:
        cell = cellAt(wrap(pf, 35) / 18 + 2, 60);
        return true;
    case 3:
        cell = cellAt(wrap(pf, 47) / 12, 0);
        return true;
    case 2:
        cell = cellAt(wrap(pf, 47) / 12, 60);
        return true;
    default:
        return false;
    }
}

bool kobbelCell(int pose, int& pf, bool riding, RectF& cell) {
    if (pose >= 0 && pose <= 9) {
        // Left-facing rows first; the carrying rows lie 360 further down.
        const float left = riding ? 360.0f : 0.0f;
        const float right = riding ? 420.0f : 60.0f;
        // Odd poses face left, so the low bit alone picks the row.
        const float row = (pose & 1) ? left : right;
        switch (pose) {
        case 0: case 1: cell = cellAt(wrap(pf, 35) / 18, row); break;
        case 2: case 3: cell = cellAt(wrap(pf, 47) / 12 + 2, row); break;
        case 6: case 7: cell = cellAt(wrap(pf, 17) / 9 + 8, row); break;
        case 8: case 9: cell = cellAt(wrap(pf, 17) / 9 + 6, row); break;
        // Six columns of 8 frames, 120 below the base row: 120 or 180 on foot, 480 or 540 when
        // riding.
        case 4: case 5: cell = cellAt(wrap(pf, 47) / 8, row + 120.0f); break;
        }
        return true;
    }
    switch (pose) {
    // Runs backwards through columns 5, 4, 3, 2, 24 frames each.
    case 31: cell = cellAt(5 - wrap(pf, 95) / 24, 60); break;
    case 19: pf = 0; cell = cellAt(0, 240); break;
    case 18: pf = 0; cell = cellAt(0, 300); break;
    case 11: cell = cellAt(wrap(pf, 15) / 8 + 6, 120); break;
    case 10: cell = cellAt(wrap(pf, 15) / 8 + 6, 180); break;
    case 12: case 13: cell = cellAt(1, 300); break;
    case 15: cell = cellAt(wrap(pf, 7) / 4 + 3, 240); break;
    case 14: cell = cellAt(wrap(pf, 7) / 4 + 3, 300); break;
    case 24: cell = cellAt(9, 180); break;
    case 26: pf = 0; cell = cellAt(1, 240); break;
    case 27: cell = cellAt(wrap(pf, 23) / 12 + 1, 240); break;
    // The reverse of pose 27: column 2 first, then column 1.
    case 28: cell = cellAt(2 - wrap(pf, 23) / 12, 240); break;
    case 29: cell = cellAt(9, 120); break;
    case 17: cell = cellAt(8, 120); break;
    case 16: cell = cellAt(8, 180); break;
    case 21: cell = cellAt(wrap(pf, 23) / 4, 120); break;
    case 20: cell = cellAt(wrap(pf, 23) / 4, 180); break;
    case 23: cell = cellAt(5, 240); break;
    case 22: cell = cellAt(6, 240); break;
    case 30: cell = cellAt(wrap(pf, 7) / 4 + 7, 300); break;
    default: return false;
    }
    return true;
}

int kobbelAlpha(bool invincible, int invincibleTimer) {
    if (!invincible) return 255;
    // Timers 90, 89, 88 give 10, 150, 150: one faint frame in three.
    return invincibleTimer % 3 == 0 ? 10 : 150;
}

void cKobbel::draw() {
    poseFrames += 1;
    RectF cell;

    if (wallMode == 1) {
        const float sx = x - cCameraState::x;
        const float sy = y - cCameraState::y;
        if (!kobbelWallCell(pose, poseFrames, cell)) return;
        const bool wallOnLeft = wallSide == 0;
        // The two offsets mirror each other about x: the box spans -10 to 40 for a left wall and
        // -40 to 10 for a right one.
        const RectF dst{sx + (wallOnLeft ? -10.0f : -40.0f), sy - 30.0f, kCellW, kCellH};
        drawSpriteRotated(kPlayerSheet, cell, dst, kDepth, wallOnLeft ? 16384 : -16384, 0, 0, 0xFFFFFFFFu);
        return;
    }

    if (!kobbelCell(pose, poseFrames, riding == 1, cell)) return;
    if (pose == 24) {
        // Dead: the picture carries the fall, since only the game-over screen runs now.
        vy += 0.1f;
        // Speed grows before the move, so a fall from vy 0 covers 0.1, 0.2, then 0.3.
        y += vy;
    }
    // Drawn where the fall has just taken it.
    const float sx = x - cCameraState::x;
    const float sy = y - cCameraState::y;
    // Alpha fills the top byte over white, so 150 gives 0x96FFFFFF.
    const uint32_t argb = (static_cast<uint32_t>(kobbelAlpha(invincible == 1, invincibleTimer)) << 24) | 0xFFFFFFu;
    drawSprite(kPlayerSheet, cell, RectF{sx - 25.0f, sy - 30.0f, kCellW, kCellH}, kDepth, argb);
}
