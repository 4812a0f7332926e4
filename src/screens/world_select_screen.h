#pragma once

struct cWorldSelectScreen {
    static bool transitionActive;
    static void update();
    static void updateTransition();
    // The transition's fade; queued last in the in-game picture.
    static void drawTransitionFade();
};
