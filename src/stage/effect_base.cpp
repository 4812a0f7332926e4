/*
 * Moves an effect to integer coordinates read through two non-null pointers.
 */
#include "stage/effect_base.h"

void cEffectObjectBase::setPosition(int* px, int* py) {
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
}
