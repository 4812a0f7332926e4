#include "stage/map_base.h"

cMapBase* currentMap = nullptr;

// The base map loads and releases nothing; each map class brings its own sheets.
void cMapBase::load() {}
void cMapBase::release() {}
void cMapBase::reserve() {}
