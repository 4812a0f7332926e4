/*
 * Places a tile and refreshes its stored box edges, which don't follow x or y.
 */
#include "stage/map_hit_object.h"

void cMapHitObjectBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    const float h = static_cast<float>(halfSize);
    top = y - h;
    left = x - h;
    right = x + h;
    bottom = y + h;
}
