#pragma once

struct cWorldSelectScreen {
    static bool transitionActive;
    static void update();
    static void updateTransition();
};
