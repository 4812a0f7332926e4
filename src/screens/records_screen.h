#pragma once

struct cRecordsScreen {
    static int frames;
    static void draw();
};
