// The pictures of world 2's rabbit.
#include "sheet_extras.h"

namespace standin {

void drawRabbitPictures(const ImageEntry&, Canvas&) {}

}  // namespace standin
