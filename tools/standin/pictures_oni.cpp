// The pictures of the extra world's oni.
#include "sheet_extras.h"

namespace standin {

void drawOniPictures(const ImageEntry&, Canvas&) {}

}  // namespace standin
