// The pictures of the shooting stage and its staff roll.
#include "sheet_extras.h"

namespace standin {

void drawShooterStagePictures(const ImageEntry&, Canvas&) {}

}  // namespace standin
