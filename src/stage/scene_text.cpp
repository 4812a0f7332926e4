#include "stage/scene_text.h"

// The font's batches join the picture once the game font is built.
void beginSceneText() {}
void endSceneText() {}
void renderSceneText() {}
