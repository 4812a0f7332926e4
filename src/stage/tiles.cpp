#include "stage/tiles.h"
#include <cstdint>

#include "frame/resources.h"
#include "stage/camera.h"

namespace {

constexpr int kMapChipSlot = 4;
constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr uint32_t kFaint = 0x55FFFFFFu;

// Chips a to b lie at (40 chip + dx, y), or at (x, 40 chip + dy) for the one column run.
struct ChipRun {
    int32_t first, last;
    float dx, y;   // cell x = 40 chip + dx, cell y = y  (used when column is false)
    bool column;   // cell x = dx, cell y = 40 chip + y
};

constexpr ChipRun kRuns[] = {
    {INT32_MIN, 5, -40, 0, false},  // every chip up to 5
    {6, 10, -240, 40, false},
    {11, 13, -440, 80, false},
    {14, 16, -560, 120, false},
    {20, 20, 200 - 800, 0, false},
    {21, 21, 240 - 840, 0, false},
    {26, 26, 360 - 1040, 240, false},
    {27, 27, 360 - 1080, 280, false},
    {31, 34, -1040, 160, false},
    {40, 45, -1400, 80, false},
    {50, 50, 80 - 2000, 160, false},
    {51, 51, 120 - 2040, 160, false},
    {60, 62, -2400, 240, false},
    {63, 65, -2520, 280, false},
    {66, 68, -2640, 320, false},
    {69, 71, -2760, 320, false},
    {72, 74, 120, -2640, true},
    {75, 77, -2840, 240, false},
    {78, 80, -2960, 280, false},
    {81, 89, -3118, 360, false},
    {90, 98, -3600, 440, false},
    {99, 100, -3520, 240, false},
    {101, 103, -3640, 280, false},
    {104, 106, -3760, 320, false},
};

}  // namespace

bool tileChipCell(int32_t chip, float& x, float& y) {
    for (const ChipRun& r : kRuns) {
        if (chip < r.first || chip > r.last) continue;
        const float c = 40.0f * static_cast<float>(chip);
        if (r.column) {
            x = r.dx;
            y = c + r.y;
        } else {
            x = c + r.dx;
            y = r.y;
        }
        return true;
    }
    return false;
}

void cMapHitObjectBase::draw() {
    float sx = 0, sy = 0;
    if (!tileChipCell(chip, sx, sy)) return;
    const RectF src{sx, sy, 40, 40};
    const RectF dst{x - cCameraState::x - 20.0f, y - cCameraState::y - 20.0f, 40, 40};
    if (chip == kTileAppearing || chip == kTileVanishing) {
        // Switchable blocks: opaque while solid, faint while hidden (both when both).
        if (solid) drawSprite(kMapChipSlot, src, dst, kDepth, kOpaque);
        if (hidden) drawSprite(kMapChipSlot, src, dst, kDepth, kFaint);
        return;
    }
    drawSprite(kMapChipSlot, src, dst, kDepth, kOpaque);
}
