#pragma once
// The bosses' own pictures. Each is called for every sheet once its cells and regions are
// drawn, and draws over the sheets it knows by name (the boss's sheet, its bullets, its
// effects and story pictures); every other sheet it leaves as it is.
#include "canvas.h"
#include "standin_tables.h"

namespace standin {

// Clears the cells of a `cell`-pixel grid that a rectangle touches, so that no piece of a figure
// stays beside a picture drawn whole over it.
inline void clearCellsAround(Canvas& c, int x0, int y0, int w, int h, int cell) {
    const int left = x0 / cell * cell, top = y0 / cell * cell;
    const int right = (x0 + w + cell - 1) / cell * cell, bottom = (y0 + h + cell - 1) / cell * cell;
    c.clear(left, top, right - left, bottom - top);
}
// The same for every region of a sheet's entry (the pictures its boss draws whole).
inline void clearAroundRegions(const ImageEntry& entry, Canvas& c, int cell) {
    for (const Region& r : entry.regions) clearCellsAround(c, r.x, r.y, r.w, r.h, cell);
}

void drawRabbitPictures(const ImageEntry& entry, Canvas& c);
void drawTenguPictures(const ImageEntry& entry, Canvas& c);
void drawRavenPictures(const ImageEntry& entry, Canvas& c);
void drawShooterStagePictures(const ImageEntry& entry, Canvas& c);
void drawOniPictures(const ImageEntry& entry, Canvas& c);

}  // namespace standin
