#pragma once
// The records screen (main-loop scene 3): a window grows over the title picture and lists the
// achievements. The main loop counts its frames and reads its keys.
#include <cstdint>

struct cRecordsScreen {
    static int32_t frames;         // counted up to 101 by the main loop
    static int32_t width, height;  // of the growing window

    static void draw();

    // The text of achievement line i (0 to 8), or of the final line (9), as shown now:
    // the dashes while it is not earned.
    static const char* lineText(int line);
};
