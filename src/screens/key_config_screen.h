#pragma once

struct cKeyConfigScreen {
    static void update();
};
