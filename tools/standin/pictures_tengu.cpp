// The pictures of world 3's two tengu.
#include "sheet_extras.h"

namespace standin {

void drawTenguPictures(const ImageEntry&, Canvas&) {}

}  // namespace standin
