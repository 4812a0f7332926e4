/*
 * Passes the scene's text calls to the font in entry 0 of fontTable, and does nothing while that
 * table is empty.
 */
#include "stage/scene_text.h"

#include "frame/font.h"
#include "frame/resources.h"

namespace {

CFontSprite2D* gameFont() { return fontTable.empty() ? nullptr : fontTable[0]; }

}  // namespace

void beginSceneText() {
    if (CFontSprite2D* font = gameFont()) font->BeginText(0);
}

void endSceneText() {
    if (CFontSprite2D* font = gameFont()) font->EndText();
}

void renderSceneText() {
    if (CFontSprite2D* font = gameFont()) font->RenderText();
}
