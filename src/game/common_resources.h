#pragma once
// What the game loads once at start and releases at exit: the global save file, the object
// pools, the title's sheets, the game font and the common sound effects.

void loadCommonResources();
void releaseCommonResources();  // the release at exit
