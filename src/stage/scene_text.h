#pragma once
// The game font's text batch of the in-game picture.

void beginSceneText();   // empties the font's batches, spacing 0
void endSceneText();     // uploads them
void renderSceneText();  // draws them with the blend mode in force
