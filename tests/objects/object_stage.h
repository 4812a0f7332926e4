#pragma once
// Small stages for the stage objects' tests: objects made through the factory, stun shots in the
// shot pool, one object's update and interaction steps as the passes call them, and a maker
// that records what a thrower asked the factory for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/player_test_stage.h"

class cEnemyObjectBase;
class cPlayerBullet;

namespace ObjectStage {

// The fixture of the objects' tests: a player stage of the given size with the view at its
// top-left corner, begun before each test and ended after it.
class StageTest : public ::testing::Test {
protected:
    explicit StageTest(float mapWidth = PlayerStage::kMapWidth, float mapHeight = PlayerStage::kMapHeight)
        : mapWidth_(mapWidth), mapHeight_(mapHeight) {}
    void SetUp() override;
    void TearDown() override;

private:
    float mapWidth_, mapHeight_;
};

// createEnemy with the map values; the object it appended, nullptr when it made none.
cEnemyObjectBase* add(int32_t code, float x, float y, int32_t state = 0, float vx = 0.0f, int32_t param = 0);
// A plain object appended to the stage-object list.
cEnemyObjectBase* addPlain(float x, float y, float hw = 20.0f, float hh = 20.0f);
// The list index of an object (-1 when it is not in the list).
int32_t indexOf(const cEnemyObjectBase* o);

// An active stun shot at (x, y), appended to the shot pool.
cPlayerBullet* addStunShot(float x, float y);

// The object's move and interact, with the pass index set to the object's.
void move(cEnemyObjectBase* o);
void interact(cEnemyObjectBase* o);
void collideSolids(cEnemyObjectBase* o);
void stepObject(cEnemyObjectBase* o);  // move, then interact
// `frames` frames of the object passes as the stage runs them: cull, update, interaction, draw,
// then the deferred deletes.
void runPasses(int frames);

// What the factory was asked to build for one code: each call's position and map values. The
// spy builds a plain object of the given kind, so a thrower that counts its throws sees them.
struct FactoryCall {
    float x, y, vx;
    int32_t state, param;
};
void spyOnCode(int32_t code, int32_t kind = 0);
const std::vector<FactoryCall>& callsFor(int32_t code);

}  // namespace ObjectStage
