/*
 * Gives each test a small player stage and drives stage objects by hand, one step or one full pass
 * at a time. Objects enter cObjectManager::stageObjects through the factory or straight from
 * addPlain, and the tests work on the pointers in that list. The single-object helpers look up the
 * object's place there and store it in currentIndex before calling it, so an object outside the
 * list would run with index -1. Spying ties a code to a maker of recording objects, whose fields
 * are later read back as the factory's calls.
 */
#include "objects/object_stage.h"

#include <cstddef>
#include <map>

#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/object_manager.h"
#include "stage/player_bullet.h"

namespace ObjectStage {

void StageTest::SetUp() {
    PlayerStage::begin(mapWidth_, mapHeight_);
    cCameraState::x = 0.0f;
    cCameraState::y = 0.0f;
}

void StageTest::TearDown() { PlayerStage::end(); }

namespace {

// The spied codes: the kind each spy object gets; the calls are read back from the spy objects
// in the list, which hold the values the factory gave them.
struct Spy {
    int32_t kind = 0;
    std::vector<FactoryCall> calls;
};
// The map lives as long as the process, so a code's kind carries over between tests until
// spyOnCode sets it again.
std::map<int32_t, Spy>& spies() {
    static std::map<int32_t, Spy> s;
    return s;
}

class SpyObject final : public cEnemyObjectBase {
public:
    explicit SpyObject(int32_t code) : code_(code) { kind = spies()[code].kind; }
    int32_t code_;
};

template <int32_t Code>
cEnemyObjectBase* makeSpy() {
    return new SpyObject(Code);
}

using Maker = cEnemyObjectBase* (*)();
// A maker takes no arguments, so the code has to be fixed in the function's type. Spying on a
// further code needs its own case here; without one the maker is nullptr.
Maker spyMaker(int32_t code) {
    switch (code) {
    case 36: return makeSpy<36>;
    case 48: return makeSpy<48>;
    case 49: return makeSpy<49>;
    case 53: return makeSpy<53>;
    case 73: return makeSpy<73>;
    default: return nullptr;
    }
}

}  // namespace

cEnemyObjectBase* add(int32_t code, float x, float y, int32_t state, float vx, int32_t param) {
    const size_t before = cObjectManager::stageObjects.size();
    createEnemy(code, x, y, state, vx, param);
    if (cObjectManager::stageObjects.size() == before) return nullptr;
    return cObjectManager::stageObjects.back();
}

cEnemyObjectBase* addPlain(float x, float y, float hw, float hh) {
    auto* o = new cEnemyObjectBase();
    o->halfWidth = hw;
    o->halfHeight = hh;
    o->x = x;
    o->y = y;
    o->rebuildBox();
    cObjectManager::stageObjects.push_back(o);
    return o;
}

int32_t indexOf(const cEnemyObjectBase* o) {
    auto& list = cObjectManager::stageObjects;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == o) return static_cast<int32_t>(i);
    return -1;
}

cPlayerBullet* addStunShot(float x, float y) { return PlayerStage::addShot(1, x, y); }

void move(cEnemyObjectBase* o) {
    cObjectManager::currentIndex = indexOf(o);
    o->move();
}
void interact(cEnemyObjectBase* o) {
    cObjectManager::currentIndex = indexOf(o);
    o->interact();
}
void collideSolids(cEnemyObjectBase* o) {
    cObjectManager::currentIndex = indexOf(o);
    o->collideSolids();
}
void stepObject(cEnemyObjectBase* o) {
    move(o);
    interact(o);
}

void spyOnCode(int32_t code, int32_t kind) {
    spies()[code].kind = kind;
    registerEnemyClass(code, spyMaker(code));
}

const std::vector<FactoryCall>& callsFor(int32_t code) {
    // The spy objects in the list are the calls, in order.
    Spy& spy = spies()[code];
    // Rebuilt on every call from the objects still listed, with their present values: read it
    // before they move or are culled. The reference stays tied to this vector.
    spy.calls.clear();
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
        const auto* s = dynamic_cast<const SpyObject*>(o);
        if (s && s->code_ == code) spy.calls.push_back(FactoryCall{o->x, o->y, o->vx, o->state, o->param});
    }
    return spy.calls;
}

void runPasses(int frames) {
    for (int f = 0; f < frames; ++f) {
        cullObjects();
        updateObjects();
        interactObjects();
        drawObjects();
        cObjectManager::flushDeferredDeletes();
    }
}

}  // namespace ObjectStage
