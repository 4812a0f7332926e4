#include "story/event_base.h"

void cEventObjectBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    boxTop = y - static_cast<float>(halfHeight);
    boxLeft = x - static_cast<float>(halfWidth);
    boxRight = x + static_cast<float>(halfWidth);
    boxBottom = y + static_cast<float>(halfHeight);
}

void cEventObjectBase::update() {}
void cEventObjectBase::draw() {}
