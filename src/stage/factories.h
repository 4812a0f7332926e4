#pragma once
// The object factories: map codes to objects, placed and appended to the object manager.
#include <cstdint>

class cEnemyObjectBase;
class cEventObjectBase;
class cBossBase;

// Stage objects (codes 1 to 109) and bosses (450 to 455). x and y are map pixels.
void createEnemy(int32_t code, float x, float y, int32_t state, float vx, int32_t param);
// Events (501 to 761), the two trading characters (800, 801) and the player's start (999).
void createEvent(int32_t code, float x, float y, int32_t param, int32_t param2);
// Special tiles (1 to 106).
void createMapHitObject(int32_t code, float x, float y);

// The code tables. Each entry names the maker of its class; a code without a maker creates
// nothing. Replacing a maker (a test double, a class that lands later) changes what the code
// builds without touching the factories.
using EnemyMaker = cEnemyObjectBase* (*)();
using EventMaker = cEventObjectBase* (*)();
using BossMaker = cBossBase* (*)();
void registerEnemyClass(int32_t code, EnemyMaker maker);
void registerEventClass(int32_t code, EventMaker maker);
void registerBossClass(int32_t code, BossMaker maker);
EnemyMaker enemyMakerFor(int32_t code);
EventMaker eventMakerFor(int32_t code);
BossMaker bossMakerFor(int32_t code);

// Truncation toward zero of a map coordinate, kept inside the integer range (a broken map file
// may hold any number).
int32_t truncCoord(float v);
