#pragma once
// The key configuration screen (main-loop scene 2): back, set and reset buttons over the list of
// the eleven bindings. The set button captures every binding in one pass, in button order; the
// first input chooses between the keyboard and pad 0.
#include <cstdint>

struct cKeyConfigScreen {
    struct Anchor {
        int32_t x, y;
    };
    static Anchor rowAnchor[11];    // where binding i is drawn
    static Anchor buttonAnchor[3];  // back, set, reset
    static uint8_t padInputLastFrame;  // pad 0 showed input in the previous frame
    static uint8_t keyDebounce;        // a buffered key was taken in the previous frame
    static int32_t buttonCursor;       // 0 back, 1 set, 2 reset
    static int32_t captureIndex;       // next binding to capture; in the reset question the choice (0 yes, 1 no)
    static uint8_t capturing;
    static int32_t dialog;             // 0 none, 1 the reset question, 2 the reset notice

    static constexpr int32_t kBack = 0, kSet = 1, kReset = 2;
    static constexpr uint8_t kNoPadButton = 16;  // a pad row not yet captured

    // The scene step: draws, then reads the pressed mask, the key buffer and pad 0.
    static void update();
    // The picture; called first by update.
    static void draw();
    // The start state, also taken when the screen is left.
    static void reset();
};
