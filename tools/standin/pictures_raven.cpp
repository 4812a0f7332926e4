// The pictures of world 4's raven.
#include "sheet_extras.h"

namespace standin {

void drawRavenPictures(const ImageEntry&, Canvas&) {}

}  // namespace standin
