#include "stage/effect_base.h"

void cEffectObjectBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
}

// The effect kinds come with the effects work; until then an effect only counts its frames.
void cEffectObjectBase::updateAndDraw() { frame += 1; }
