/*
 * Builds small stages straight in the game's global state, without map files or a main loop.
 * begin() sets up the map, the pools and the player, tests then add tiles and shots and set
 * buttons, and step() or stageFrame() advances the player; end() takes the stage down. All of it
 * lives in statics shared by the tests of a program, so each test needs its own begin() and end().
 */
#include "support/player_test_stage.h"

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "stage/effect_base.h"
#include "stage/game_scene.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"

namespace PlayerStage {

namespace {
// The buttons of the last hold() call, which the next call takes as the frame before. Only hold()
// and begin() write it.
uint16_t lastHeld = 0;
}

void begin(float mapWidth, float mapHeight) {
    delete currentMap;
    currentMap = new cMapBase();
    currentMap->width = mapWidth;
    currentMap->height = mapHeight;
    fillEffectPool();
    // Tests of one program may share the record: bring back what a test changes most.
    cKobbel::stop();
    cKobbel::maxLife = cKobbel::life = 5;
    cKobbel::maxEnergy = cKobbel::energy = 100.0f;
    cKobbel::pose = cKobbel::prevPose = cKobbel::poseFrames = 0;
    cKobbel::invincibleTimer = 0;
    cKobbel::currentTool = 20;
    cKobbel::friction = cKobbel::baseFriction;
    cKobbel::walkAccel = cKobbel::baseWalkAccel;
    cKobbel::dashAccel = cKobbel::baseDashAccel;
    for (uint8_t& owned : cSaveData::toolOwned) owned = 0;
    cGameScene::gameOver = 0;
    cStageState::changeRequested = 0;
    lastHeld = 0;
    setButtons(0, 0);
}

void end() {
    cObjectManager::deleteAllAtExit();
    delete currentMap;
    currentMap = nullptr;
}

// Each kind sets just the flags its behaviour needs on a new object. The pool holds the tile from
// then on, so the caller must not delete the returned pointer.
cMapHitObjectBase* addTile(Tile kind, int column, int row) {
    auto* t = new cMapHitObjectBase();
    switch (kind) {
    case Tile::Block: t->kind = 1; t->solid = 1; break;
    case Tile::Platform: t->kind = 1; t->platform = 1; break;
    case Tile::Ice: t->kind = 20; t->solid = 1; t->icy = 1; break;
    case Tile::Spring: t->kind = 21; t->solid = 1; t->spring = 1; break;
    case Tile::Spikes: t->kind = 5; t->solid = 1; t->harmful = 1; t->halfSize = 18; break;
    case Tile::Ladder: t->kind = 50; t->climbable = 1; break;
    }
    // Positions are centres: column 3, row 2 gives (140, 100), the middle of the cell from (120,
    // 80) to (160, 120).
    int cx = 40 * column + 20;
    int cy = 40 * row + 20;
    t->setPosition(&cx, &cy);
    t->onScreen = 1;
    cObjectManager::mapHitObjects.push_back(t);
    return t;
}

void addRow(Tile kind, int first, int last, int row) {
    for (int c = first; c <= last; ++c) addTile(kind, c, row);
}

// With bits 0 and 1 down before and bits 1 and 2 down now, bit 2 is pressed, bit 1 held, bit 0
// released and the rest idle. A direct call does not change what hold() remembers.
void setButtons(uint16_t now, uint16_t before) {
    cInputState::now = now;
    cInputState::prev = before;
    cInputState::pressed = now & ~before;
    cInputState::held = now & before;
    cInputState::released = before & ~now;
    cInputState::idle = static_cast<uint16_t>(~now & ~before);
}

void hold(uint16_t buttons) {
    setButtons(buttons, lastHeld);
    lastHeld = buttons;
}

// Row 10 puts the feet at y 400 and the centre halfHeight above it. Speed and jump state are
// cleared too, so no earlier fall or jump carries on.
void standOn(float x, int row) {
    cKobbel::setPosition(x, 40.0f * row - cKobbel::halfHeight);
    cKobbel::vx = 0.0f;
    cKobbel::vy = 0.0f;
    cKobbel::inAir = 0;
    cKobbel::jumpCount = 0;
    cKobbel::jumpLimit = 0;
}

void step() {
    cKobbel::updateControl();
    cKobbel::collide();
    cKobbel::commitPosition();
}

// The player's new position is committed last, after the collision and interaction passes have
// run.
void stageFrame(uint16_t buttons) {
    hold(buttons);
    cullObjects();
    cKobbel::updateControl();
    updateObjects();
    cKobbel::collide();
    interactObjects();
    cKobbel::commitPosition();
}

int countEffects(int kind) {
    int n = 0;
    for (const cEffectObjectBase* fx : cObjectManager::effects)
        if (fx->kind == kind && fx->active == 1) ++n;
    return n;
}

cPlayerBullet* addShot(int32_t kind, float x, float y) {
    auto* s = new cPlayerBullet();
    s->active = 1;
    s->kind = kind;
    s->drawKind = kind;
    s->x = x;
    s->y = y;
    cObjectManager::playerShots.push_back(s);
    return s;
}

// Put in no pool here; whoever asked for the object has to take it over.
cEnemyObjectBase* makePlainOfKind(int32_t kind) {
    auto* o = new cEnemyObjectBase();
    o->kind = kind;
    return o;
}

}  // namespace PlayerStage
