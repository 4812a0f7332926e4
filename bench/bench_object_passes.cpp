// The four object passes of one in-game frame over a full stage: 300 stage objects, 800 tiles,
// 60 events and full pools (500 effects, 700 enemy bullets, 400 player shots). The reference is
// one virtual call per object of the same lists, measured in the same run.
#include <benchmark/benchmark.h>

#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/enemy_bullet_base.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player_bullet.h"
#include "story/event_base.h"

namespace {

// Times one frame's cull, update, interact and draw passes against a plain walk of the same lists.
// Both benchmarks fill the global object lists through buildStage, loop over them without
// rebuilding, then empty them, so neither inherits the other's objects. Within a benchmark, object
// state carries over from one iteration to the next. The walker overrides do one addition each, so
// their own bodies add little to the time.
struct Walker : cEnemyObjectBase {
    void move() override { x += vx; }
    void interact() override { timer += 1; }
    void draw() override { animCounter += 1; }
};

// Clears the lists first, so a second call refills them instead of adding to them. Positions come
// from the loop index alone, which gives every run the same layout.
void buildStage() {
    cObjectManager::deleteAllAtExit();
    cCameraState::x = 1200.0f;
    cCameraState::y = 400.0f;
    cGameScene::shooterMode = 1;  // the enemy bullets take part too
    for (int i = 0; i < 300; ++i) {
        auto* o = new Walker();
        o->x = static_cast<float>((i * 37) % 4000);
        o->y = static_cast<float>((i * 53) % 1600);
        o->vx = (i % 2) ? 0.5f : -0.5f;
        cObjectManager::stageObjects.push_back(o);
    }
    // Lays 8 rows of 100 tiles, 40 apart: i = 250 gives x = 50 * 40 = 2000 and y = 2 * 40 + 400 =
    // 480.
    for (int i = 0; i < 800; ++i) {
        auto* t = new cMapHitObjectBase();
        int x = (i % 100) * 40;
        int y = (i / 100) * 40 + 400;
        t->setPosition(&x, &y);
        cObjectManager::mapHitObjects.push_back(t);
    }
    for (int i = 0; i < 60; ++i) {
        auto* e = new cEventObjectBase();
        e->x = static_cast<float>(i * 60);
        e->y = 600.0f;
        cObjectManager::events.push_back(e);
    }
    for (int i = 0; i <= 500; ++i) {
        auto* fx = new cEffectObjectBase();
        fx->kind = (i == 0 || i == 500) ? 0 : 7;
        cObjectManager::effects.push_back(fx);
    }
    for (int i = 0; i <= 700; ++i) {
        auto* b = new cEnemyBulletBase();
        b->active = (i == 0 || i == 700) ? 0 : 1;
        // Spreads the bullets over 640 by 480 from the camera's position: i = 650 gives x = 1210
        // and y = 570.
        b->x = 1200.0f + static_cast<float>(i % 640);
        b->y = 400.0f + static_cast<float>(i % 480);
        cObjectManager::enemyBullets.push_back(b);
    }
    for (int i = 0; i <= 400; ++i) {
        auto* s = new cPlayerBullet();
        s->active = (i == 0 || i == 400) ? 0 : 1;
        cObjectManager::playerShots.push_back(s);
    }
}

void BM_FourPasses(benchmark::State& state) {
    buildStage();
    for (auto _ : state) {
        cullObjects();
        updateObjects();
        interactObjects();
        drawObjects();
        // Forces pending writes out to memory, so the compiler can't drop work whose results are
        // never read.
        benchmark::ClobberMemory();
    }
    cObjectManager::deleteAllAtExit();
}
BENCHMARK(BM_FourPasses)->Unit(benchmark::kMicrosecond);

// Reference: one virtual call on every object of the same lists.
void BM_ReferenceOneCallPerObject(benchmark::State& state) {
    buildStage();
    for (auto _ : state) {
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) o->draw();
        for (cMapHitObjectBase* t : cObjectManager::mapHitObjects) t->draw();
        for (cEventObjectBase* e : cObjectManager::events) e->draw();
        for (cEffectObjectBase* fx : cObjectManager::effects) fx->updateAndDraw();
        // Entries with active 0 are called too, so an iteration makes 300 + 800 + 60 + 501 + 701 +
        // 401 = 2763 calls.
        for (cEnemyBulletBase* b : cObjectManager::enemyBullets) {
            int x = 0, y = 0;
            b->setPosition(&x, &y);
        }
        for (cPlayerBullet* s : cObjectManager::playerShots) {
            int x = 0, y = 0;
            s->setPosition(&x, &y);
        }
        benchmark::ClobberMemory();
    }
    cObjectManager::deleteAllAtExit();
}
BENCHMARK(BM_ReferenceOneCallPerObject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
