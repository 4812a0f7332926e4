#pragma once
// Stage state: current world and map, map change and its fade, start position, the map-name
// card and the scroll state of the two background layers.
#include <cstdint>

#include "kit/graphics.h"

struct cStageState {
    static int32_t lineCounter;  // object-file line counter of the loader; 0 between loads
    static int world;   // 0 to 5
    static int map;     // from 1
    static float startX, startY;  // player start on the next map

    static uint8_t changeRequested;  // a map change is pending
    static int32_t fadeStep;         // 0..28
    static uint8_t titleCard;
    static int32_t titleTimer;

    // Background layer sizes in whole pixels, copied from the map when larger than the map.
    static int32_t frontLayerWidth, backLayerWidth, frontLayerHeight, backLayerHeight;
    // Source offsets of the background layers.
    static int32_t frontScrollX, backScrollX, frontScrollY, backScrollY;
    // Free-running horizontal offsets of the extra world's layers.
    static float frontDrift, backDrift;
    // Pulsing alpha of the world-4 front layer and its direction.
    static int32_t glowAlpha;
    static uint8_t glowRising;

    static void drawBackground();   // queues the background layers; first in the picture
    static void drawMapChange();    // queues the map-change fade and the map-name card
    static void createMapObject();  // replaces currentMap by the current world and map's map
    static void loadMapData();      // reads the map's files and creates its objects
};

// Once per stage step: the map-change fade and the rebuild at its darkest.
void updateMapChange();

// The fade frame at which the stage is rebuilt.
constexpr int32_t kMapChangeDarkest = 28;
// The timer a map-name card starts with when a map is entered.
constexpr int32_t kTitleCardFrames = 200;

// Alpha of the map-name card for the timer value at the start of a frame.
int mapCardAlpha(int32_t timer);
// Source cell of the map's name on the world's map-name sheet.
RectF mapNameCell(int world, int map);

// What the background offsets depend on in one frame.
struct BackgroundView {
    int world = 0;
    int map = 0;
    float mapWidth = 0, mapHeight = 0;  // W, H
    float backWidth = 0, backHeight = 0, frontWidth = 0, frontHeight = 0;
    float cameraX = 0, cameraY = 0;
    float playerX = 0, playerY = 0, playerVx = 0;  // the player's centre and horizontal speed
    bool panRequested = false;  // a camera pan request has ever been stored
    bool shooterMode = false;
};
// One frame's step of the layer copies, the scroll offsets and the drift in cStageState.
void updateBackgroundOffsets(const BackgroundView& v);
