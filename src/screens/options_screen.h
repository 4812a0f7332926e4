#pragma once

struct cOptionsScreen {
    static void update();
};
