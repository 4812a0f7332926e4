#pragma once

#include <cstdint>

struct cOptionsScreen {
    static int32_t row;  // 0 to 4
    static void update();
};
