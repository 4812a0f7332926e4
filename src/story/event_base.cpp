/*
 * Gives map events their common start: a class's constructor copies its sizes and code from the
 * shape table, and setPosition then builds the trigger box from them, so the shape must be taken
 * first.
 */
#include "story/event_base.h"

void cEventObjectBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    boxTop = y - static_cast<float>(halfHeight);
    boxLeft = x - static_cast<float>(halfWidth);
    boxRight = x + static_cast<float>(halfWidth);
    boxBottom = y + static_cast<float>(halfHeight);
}

// The shared empty body of the classes that have no trigger or no picture.
void cEventObjectBase::update() {}
void cEventObjectBase::draw() {}

void cEventObjectBase::takeShape(int32_t mapCode) {
    const EventShape* shape = eventShapeFor(mapCode);
    // A code without a table entry leaves the members as they were.
    if (!shape) return;
    halfWidth = shape->halfWidth;
    halfHeight = shape->halfHeight;
    standHeight = shape->standHeight;
    code = shape->code;
    solid = shape->solid;
}

const EventShape* eventShapeFor(int32_t mapCode) {
    for (const EventShape& shape : kEventShapes)
        if (shape.mapCode == mapCode) return &shape;
    return nullptr;
}
