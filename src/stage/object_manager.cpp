/*
 * Keeps the stage's object lists and runs the passes over them: culling, updating, interacting and
 * drawing. Single tiles, stage objects and events are flagged and then deleted by cullObjects,
 * while deleteStageLists takes out all three lists at once. A teardown may come from inside a
 * running pass, so it raises stageGeneration to make that pass stop, and parks the objects until
 * flushDeferredDeletes finds no pass running. Player shots, enemy bullets and effects are only
 * switched off between stages and stay allocated until deleteAllAtExit.
 */
#include "stage/object_manager.h"

#include "frame/resources.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/enemy_bullet_base.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "story/boss_base.h"
#include "story/event_base.h"
#include "story/vimmel.h"

std::vector<cEnemyObjectBase*> cObjectManager::stageObjects;
std::vector<cMapHitObjectBase*> cObjectManager::mapHitObjects;
std::vector<cEffectObjectBase*> cObjectManager::effects;
std::vector<cEnemyBulletBase*> cObjectManager::enemyBullets;
std::vector<cEventObjectBase*> cObjectManager::events;
std::vector<cPlayerBullet*> cObjectManager::playerShots;
int32_t cObjectManager::enemyBulletPoolSize = 700;
int32_t cObjectManager::effectPoolSize = 500;
int32_t cObjectManager::playerShotPoolSize = 400;
int32_t cObjectManager::playerShotCursor = 0;
int32_t cObjectManager::effectCursor = 0;
int32_t cObjectManager::enemyBulletCursor = 0;
int32_t cObjectManager::currentIndex = 0;
int32_t cObjectManager::scanIndex = 0;
// Compared only for being different; as an unsigned value it wraps to 0 instead of overflowing.
uint32_t cObjectManager::stageGeneration = 0;

namespace {

// Sound-effect entries of the two looping countdowns of the timed switches.
constexpr int kSeSwitchCount = 29;
constexpr int kSeSwitchCount2 = 30;

// Number of passes now running. It is a count and not a flag, so the end of a nested pass does not
// make the outer one look finished.
int passDepth = 0;

// Objects taken out of the lists by a teardown while a pass ran; deleted at the end of the frame.
std::vector<cMapHitObjectBase*> deferredTiles;
std::vector<cEnemyObjectBase*> deferredStageObjects;
std::vector<cEventObjectBase*> deferredEvents;

// Marks a pass as running for as long as it is in scope; the destructor lowers the count on early
// returns too. Example: a pass starts at generation 4, an object's move calls deleteStageLists,
// the generation becomes 5 and torn() turns true.
struct PassScope {
    PassScope() : generation(cObjectManager::stageGeneration) { ++passDepth; }
    ~PassScope() { --passDepth; }
    // The stage was torn down by an operation this pass called: stop walking.
    bool torn() const { return cObjectManager::stageGeneration != generation; }
    uint32_t generation;
};

template <typename T>
void deleteAll(std::vector<T*>& list) {
    for (T* object : list) delete object;
    list.clear();
}

// Appends instead of swapping, so objects parked by an earlier teardown are not lost. Emptying the
// source leaves each pointer with one owner.
template <typename T>
void moveAll(std::vector<T*>& from, std::vector<T*>& to) {
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}

// Deletes the entries whose flag says so; the remaining entries keep their order.
template <typename T, typename Pred>
void deleteMarked(std::vector<T*>& list, Pred marked) {
    // keep counts the survivors and never passes i, so no unread entry is overwritten. With A, B,
    // C and B marked, A goes to 0, C to 1, and the list is cut to 2.
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        T* object = list[i];
        if (marked(object)) {
            delete object;
        } else {
            list[keep++] = object;
        }
    }
    list.resize(keep);
}

// The low edge is inside and the high edge outside: for 0 to 640, 0 passes and 640 does not.
bool inWindow(float v, float low, float high) { return v >= low && v < high; }

}  // namespace

bool cObjectManager::passRunning() { return passDepth > 0; }

void cObjectManager::deleteStageLists() {
    // Raised in both cases and before the lists change, so a pass that called this sees the
    // teardown at its next torn() check.
    ++stageGeneration;
    // The object whose method led here may be in these lists, and deleting it now would free it in
    // the middle of its own call.
    if (passDepth > 0) {
        moveAll(mapHitObjects, deferredTiles);
        moveAll(stageObjects, deferredStageObjects);
        moveAll(events, deferredEvents);
        return;
    }
    deleteAll(mapHitObjects);
    deleteAll(stageObjects);
    deleteAll(events);
}

void cObjectManager::flushDeferredDeletes() {
    // Inside a pass this does nothing; the parked objects wait for a later call.
    if (passDepth > 0) return;
    deleteAll(deferredTiles);
    deleteAll(deferredStageObjects);
    deleteAll(deferredEvents);
    freeRetiredBosses();
}

void cObjectManager::deleteAllAtExit() {
    flushDeferredDeletes();
    deleteAll(enemyBullets);
    deleteAll(playerShots);
    deleteAll(stageObjects);
    deleteAll(mapHitObjects);
    deleteAll(events);
    deleteAll(effects);
    // The flush above ran before the current boss was retired, so the retired bosses are freed
    // once more after it.
    retireCurrentBoss();
    freeRetiredBosses();
}

void cullObjects() {
    // No PassScope is opened in this function, so culling does not block its own flush.
    cObjectManager::flushDeferredDeletes();
    const float cx = cCameraState::x;
    const float cy = cCameraState::y;

    auto& tiles = cObjectManager::mapHitObjects;
    for (size_t i = 0; i < tiles.size(); ++i) {
        cObjectManager::currentIndex = static_cast<int32_t>(i);
        cMapHitObjectBase* t = tiles[i];
        // This mark reaches far beyond the view: with the camera at 0, x from -1100 up to 1660.
        // drawObjects does not use it for tiles but tests a narrower window of its own.
        t->onScreen = (inWindow(t->x, cx - 1100.0f, cx + 1660.0f) && inWindow(t->y, cy - 920.0f, cy + 1300.0f)) ? 1 : 0;
    }

    auto& objects = cObjectManager::stageObjects;
    for (size_t i = 0; i < objects.size(); ++i) {
        cObjectManager::currentIndex = static_cast<int32_t>(i);
        cEnemyObjectBase* o = objects[i];
        // Wide objects count as on screen for longer: with cx 0 and halfWidth 20, x runs from -100
        // up to 740. The vertical test takes no size into account. drawObjects relies on this
        // mark.
        const bool inX = inWindow(o->x, cx - 80.0f - o->halfWidth, cx + 720.0f + o->halfWidth);
        const bool inY = inWindow(o->y, cy - 80.0f, cy + 560.0f);
        o->onScreen = (inX && inY) ? 1 : 0;
    }

    if (cGameScene::shooterMode == 1) {
        auto& bullets = cObjectManager::enemyBullets;
        for (size_t i = 0; i < bullets.size(); ++i) {
            cObjectManager::currentIndex = static_cast<int32_t>(i);
            cEnemyBulletBase* b = bullets[i];
            const float h = static_cast<float>(b->radius);
            const bool inX = inWindow(b->x, cx - h - 40.0f, cx + 640.0f + h);
            const bool inY = inWindow(b->y, cy - h - 40.0f, cy + 480.0f + h);
            // The bullet is only switched off and keeps its place in the list. With cx 0 and
            // radius 10, x must lie from -50 up to 650.
            if (!inX || !inY) b->active = 0;
        }
        // Shooter shots fly on until something ends them: those whose centre has left the view
        // end here, so they are neither run nor drawn off screen and hit nothing there.
        for (cPlayerBullet* shot : cObjectManager::playerShots) {
            if (shot->active != 1) continue;
            if (!inWindow(shot->x, cx, cx + 640.0f) || !inWindow(shot->y, cy, cy + 480.0f)) shot->active = 0;
        }
    }

    // Deleting comes after the marking loops and outside the passes, so an object flagged during a
    // pass remains a valid pointer until this point.
    deleteMarked(tiles, [](cMapHitObjectBase* t) { return t->removed == 1; });
    deleteMarked(objects, [](cEnemyObjectBase* o) { return o->removed == 1; });
    deleteMarked(cObjectManager::events, [](cEventObjectBase* e) { return e->done == 1; });
}

// Runs player shots, then stage objects, then enemy bullets in shooter mode. The camera position
// is read once, so every stage object is tested against the same view even if one of them moves
// the camera.
void updateObjects() {
    PassScope pass;
    const float cx = cCameraState::x;
    const float cy = cCameraState::y;

    // Each list is walked by index with its length re-read at every step, so objects appended
    // while the pass runs are run in the same pass.
    cObjectManager::currentIndex = 0;
    for (size_t i = 0; i < cObjectManager::playerShots.size(); ++i) {
        cObjectManager::currentIndex = static_cast<int32_t>(i);
        cPlayerBullet* shot = cObjectManager::playerShots[i];
        if (shot->active == 1) shot->update();
        // Checked after each call, because the call may have torn the stage down; returning also
        // skips the lists still to come.
        if (pass.torn()) return;
    }

    cObjectManager::currentIndex = 0;
    for (size_t i = 0; i < cObjectManager::stageObjects.size(); ++i) {
        cObjectManager::currentIndex = static_cast<int32_t>(i);
        cEnemyObjectBase* o = cObjectManager::stageObjects[i];
        const bool inX = inWindow(o->x, cx - o->activationMarginX, cx + 640.0f + o->activationMarginX);
        const bool inY = inWindow(o->y, cy - o->activationMarginY, cy + 480.0f + o->activationMarginY);
        // Outside its own activation window an object is not moved at all. With cx 200 and a
        // margin of 100, x must lie from 100 up to 940.
        if (inX && inY) o->move();
        if (pass.torn()) return;
    }

    // Read after the stage objects have moved, so a change of mode made by one of them counts in
    // this same pass.
    if (cGameScene::shooterMode == 1) {
        cObjectManager::currentIndex = 0;
        for (size_t i = 0; i < cObjectManager::enemyBullets.size(); ++i) {
            cObjectManager::currentIndex = static_cast<int32_t>(i);
            cEnemyBulletBase* b = cObjectManager::enemyBullets[i];
            if (b->active == 1) b->move();
            if (pass.torn()) return;
        }
    }
}

void interactObjects() {
    PassScope pass;
    // Cleared before the first object interacts, so nothing carries over from an earlier pass.
    cKobbel::inUpdraft = 0;

    cObjectManager::currentIndex = 0;
    for (size_t i = 0; i < cObjectManager::stageObjects.size(); ++i) {
        cObjectManager::currentIndex = static_cast<int32_t>(i);
        // No window or onScreen test applies here: stage objects interact wherever they are on the
        // map, even those updateObjects did not move.
        cObjectManager::stageObjects[i]->interact();
        if (pass.torn()) return;
    }

    cObjectManager::currentIndex = 0;
    for (size_t i = 0; i < cObjectManager::events.size(); ++i) {
        cObjectManager::currentIndex = static_cast<int32_t>(i);
        cObjectManager::events[i]->update();
        if (pass.torn()) return;
    }
}

// The order of the loops is the order of the draw calls: tiles, events, player shots, stage
// objects, enemy bullets, effects. currentIndex is not updated here.
void drawObjects() {
    PassScope pass;
    const float cx = cCameraState::x;
    const float cy = cCameraState::y;

    for (size_t i = 0; i < cObjectManager::mapHitObjects.size(); ++i) {
        cMapHitObjectBase* t = cObjectManager::mapHitObjects[i];
        if (inWindow(t->x, cx - 80.0f, cx + 720.0f) && inWindow(t->y, cy - 80.0f, cy + 560.0f)) t->draw();
        if (pass.torn()) return;
    }

    for (size_t i = 0; i < cObjectManager::events.size(); ++i) {
        cEventObjectBase* e = cObjectManager::events[i];
        // The window reaches further down than the one for tiles: with cy 0, y may go up to 1060
        // instead of 560.
        if (inWindow(e->x, cx - 80.0f, cx + 720.0f) && inWindow(e->y, cy - 80.0f, cy + 1060.0f)) e->draw();
        if (pass.torn()) return;
    }

    for (size_t i = 0; i < cObjectManager::playerShots.size(); ++i) {
        cPlayerBullet* shot = cObjectManager::playerShots[i];
        if (shot->active == 1) shot->draw();
        if (pass.torn()) return;
    }

    for (size_t i = 0; i < cObjectManager::stageObjects.size(); ++i) {
        cEnemyObjectBase* o = cObjectManager::stageObjects[i];
        if (o->onScreen == 1) o->draw();
        if (pass.torn()) return;
    }

    if (cGameScene::shooterMode == 1) {
        for (size_t i = 0; i < cObjectManager::enemyBullets.size(); ++i) {
            cEnemyBulletBase* b = cObjectManager::enemyBullets[i];
            if (b->active == 1) b->draw();
            if (pass.torn()) return;
        }
    }

    for (size_t i = 0; i < cObjectManager::effects.size(); ++i) {
        cEffectObjectBase* fx = cObjectManager::effects[i];
        // Effects advance in the same call that draws them, so they stand still in a frame without
        // this pass. A kind of 0 marks an idle entry.
        if (fx->kind > 0) fx->updateAndDraw();
        if (pass.torn()) return;
    }
}

void clearStageObjects() {
    cObjectManager::deleteStageLists();
    // The bullets are reset in place, not deleted, so the list keeps its length and its pointers.
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) {
        b->started = 0;
        b->active = 0;
        b->motion = 100;
        b->sprite = 100;
    }
    for (cPlayerBullet* shot : cObjectManager::playerShots) shot->active = 0;
    for (cEffectObjectBase* fx : cObjectManager::effects) fx->kind = 0;
    cVimmel::shown = 0;
    for (int entry : {kSeSwitchCount, kSeSwitchCount2}) {
        // The countdown sounds loop and would play on after their switches are gone. An entry
        // without a loaded sound is passed over.
        if (seHandleTable[entry] != LunaSound::kNone) LunaSound::Stop(seHandleTable[entry], 0);
    }
}
