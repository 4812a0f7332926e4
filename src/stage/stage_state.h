#pragma once
// Stage state: current world and map, map change and its fade, start position.
#include <cstdint>

struct cStageState {
    static int world;   // 0 to 5
    static int map;
    static float startX, startY;

    static uint8_t changeRequested;  // a map change is pending
    static int32_t fadeStep;         // 0..28
    static uint8_t titleCard;
    static int32_t titleTimer;

    static void drawBackground();   // queues the background layers; first in the picture
    static void drawMapChange();    // queues the map-change fade and the map-name card
    static void createMapObject();  // replaces currentMap by the current world and map's map
    static void loadMapData();      // reads the map's files and creates its objects
};

// Once per stage step: the map-change fade and the rebuild at its darkest.
void updateMapChange();
