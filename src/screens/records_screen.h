#pragma once

struct cRecordsScreen {
    static int frames;
    static int width, height;  // of the growing window
    static void draw();
};
