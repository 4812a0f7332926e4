#pragma once
// The in-game scene.

struct cGameScene {
    static void update();
};
