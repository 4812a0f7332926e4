#pragma once
// The options screen (main-loop scene 1): music and effect volumes, the key configuration, the
// texture filter and the way back, with the total play time.
#include <cstdint>
#include <string>

struct cOptionsScreen {
    static int32_t row;             // 0 music, 1 effects, 2 key configuration, 3 filter, 4 back
    static uint16_t cursorAngle;    // of the rotating row cursor
    static int32_t ornamentAngle;   // of the ornament behind the panel, kept below 65536

    // The scene step: draws, then reads the pressed mask.
    static void update();
    // The picture; called first by update.
    static void draw();
};

// The play time as the screen shows it, "hhh:mm:ss": a value below 0 shows as 0 and one above
// the play clock's cap as the cap, so it always fills exactly the nine cells.
std::string formatPlayTime(int seconds);
