#pragma once
// The talk window of the dialogue scenes.

struct cTalkWindow {
    // Ends a dialogue: the window is taken down and play is no longer held by the talk.
    static void close();
};
