#pragma once
// The bosses' own pictures. Each is called for every sheet once its cells and regions are
// drawn, and draws over the sheets it knows by name (the boss's sheet, its bullets, its
// effects and story pictures); every other sheet it leaves as it is.
#include "canvas.h"
#include "standin_tables.h"

namespace standin {

void drawRabbitPictures(const ImageEntry& entry, Canvas& c);
void drawTenguPictures(const ImageEntry& entry, Canvas& c);
void drawRavenPictures(const ImageEntry& entry, Canvas& c);
void drawShooterStagePictures(const ImageEntry& entry, Canvas& c);
void drawOniPictures(const ImageEntry& entry, Canvas& c);

}  // namespace standin
