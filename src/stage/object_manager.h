#pragma once
// The object manager: every object of the current map that is not the player, the boss or the
// map itself, in six lists (three of them preallocated pools), and the four per-frame passes.
#include <cstdint>
#include <vector>

class cEnemyObjectBase;
class cMapHitObjectBase;
class cEffectObjectBase;
class cEnemyBulletBase;
class cEventObjectBase;
class cPlayerBullet;
class cBossBase;
class cMapBase;

struct cObjectManager {
    static std::vector<cEnemyObjectBase*> stageObjects;    // creation order; never a boss
    static std::vector<cMapHitObjectBase*> mapHitObjects;  // special tiles, creation order
    static std::vector<cEffectObjectBase*> effects;        // pool, 501 entries once filled
    static std::vector<cEnemyBulletBase*> enemyBullets;    // pool, 701 entries once filled
    static std::vector<cEventObjectBase*> events;          // creation order
    static std::vector<cPlayerBullet*> playerShots;        // pool, 401 entries once filled

    static int32_t enemyBulletPoolSize;  // 700
    static int32_t effectPoolSize;       // 500
    static int32_t playerShotPoolSize;   // 400
    static int32_t playerShotCursor;
    static int32_t effectCursor;
    static int32_t enemyBulletCursor;
    // Index of the object a pass is running, in the list the pass walks.
    static int32_t currentIndex;
    // Shared loop index for code that scans a list while a pass runs.
    static int32_t scanIndex;

    // True while one of the four passes is walking a list.
    static bool passRunning();
    // Deletes every tile, stage object and event and empties the three lists. While a pass runs
    // the objects are only taken out of the lists; they are deleted at the end of the frame
    // (flushDeferredDeletes), so an object whose operation tore the stage down can finish safely.
    static void deleteStageLists();
    // Deletes the objects that a teardown during a pass set aside; the in-game frame calls it last.
    static void flushDeferredDeletes();
    // Counts stage teardowns; a pass stops walking a list whose stage was torn down under it.
    static uint32_t stageGeneration;

    // The release at exit: enemy bullets, player shots, stage objects, map-hit objects, events,
    // effects, each list's elements deleted and the list emptied.
    static void deleteAllAtExit();
};

// The passes of the in-game frame.
void cullObjects();
void updateObjects();
void interactObjects();
void drawObjects();
// Empties the stage: tiles, stage objects and events deleted; pooled bullets, shots and effects
// switched off; the shop character hidden; the timed-switch countdown sounds stopped.
void clearStageObjects();

extern cBossBase* currentBoss;
extern cMapBase* currentMap;
