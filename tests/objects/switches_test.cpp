// The switches: colour switch blocks and their tiles (also across map loads), the red
// combination lock, the timed switches with their shared ticking loops and the switch-moved
// blocks, the one-time switches' re-arming and the hold switch with its blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "stage/effect_base.h"
#include "stage/factories.h"
#include "stage/pools.h"
#include "stage/factory_makers.h"
#include "stage/camera.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/map_test_files.h"
#include "support/pack_test_files.h"
#include "support/player_test_stage.h"
#include "support/sound_test_files.h"

namespace {

// Sound effect indices of the two ticking loops: the slow one here, the fast one below. They index
// seHandleTable.
constexpr int kSeCount = 29;
constexpr int kSeCountFast = 30;

// Objects are made straight from their create functions and their interact() is called by hand, so
// a test decides exactly which objects act, how often and in what order. The player is represented
// mostly by his hit box, which standOn() and stepOff() place without running his own movement.
class Switches : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerStage::begin();
        // The colours are static and outlive a test, so a colour left on by one test would
        // otherwise start the next one switched.
        for (int& s : cSaveData::switchState) s = 0;
        cKobbel::setPosition(-1000.0f, -1000.0f);  // far from everything
    }
    void TearDown() override {
        // The lists are emptied before the flush, so whatever that step defers is deleted here too
        // and doesn't reach the next test.
        cObjectManager::deleteStageLists();
        cObjectManager::flushDeferredDeletes();
        PlayerStage::end();
    }

    // A stage object of a class centred at (x, y) with its three map values, in the list.
    static cEnemyObjectBase* add(cEnemyObjectBase* (*make)(), int x, int y, int state = 0, float vx = 0.0f,
                                 int param = 0) {
        cEnemyObjectBase* o = make();
        o->setPosition(&x, &y);
        o->state = state;
        o->vx = vx;
        o->param = param;
        // The third map value goes into both param and angle. A test that rewrites it later sets
        // both as well.
        o->angle = param;
        // The tests here don't call cullObjects(), so the flag is set by hand.
        o->onScreen = 1;
        cObjectManager::stageObjects.push_back(o);
        return o;
    }
    static cMapHitObjectBase* tile(int code, float x, float y) {
        createMapHitObject(code, x, y);
        // The code must be one the tile factory builds a tile for: back() is read without a check
        // and would otherwise give an earlier tile, or be undefined on an empty list.
        return cObjectManager::mapHitObjects.back();
    }
    // The player's box with its bottom on the object's top (or just off it).
    static void standOn(const cEnemyObjectBase& o, float off = 0.0f) {
        // Sets the hit box alone and leaves the player's x and y where they were. A positive
        // offset puts the feet below the object's top, a negative one above it.
        cKobbel::hitLeft = o.x - 10.0f;
        cKobbel::hitRight = o.x + 10.0f;
        cKobbel::hitTop = o.boxTop - 60.0f + off;
        cKobbel::hitBottom = o.boxTop + off;
    }
    static void stepOff() {
        cKobbel::hitLeft = cKobbel::hitRight = cKobbel::hitTop = cKobbel::hitBottom = -1000.0f;
    }
    static void interactAll() {
        // Walks by index and reads the size again each round, so an interact() that appends to the
        // list can't invalidate the walk. Objects act in the order they were added, which several
        // tests rely on.
        for (size_t i = 0; i < cObjectManager::stageObjects.size(); ++i) cObjectManager::stageObjects[i]->interact();
    }
    static void clearEffects() {
        // Effects are blanked in place and stay in the pool. Tests call this between two actions
        // so that the next count covers the second action alone.
        for (cEffectObjectBase* fx : cObjectManager::effects) {
            fx->kind = 0;
            fx->active = 0;
        }
    }
    // The counts go by effect kind: 13 for a flash, 24 for a spark.
    static int flashes() { return PlayerStage::countEffects(13); }
    static int sparks() { return PlayerStage::countEffects(24); }
};

// ---- colour switches ----

TEST_F(Switches, LandingTogglesTheColourOncePerLandingForEveryBlockAndTile) {
    cEnemyObjectBase* a = add(create_SwitchBlock01, 200, 300, 10);
    cEnemyObjectBase* b = add(create_SwitchBlock01, 400, 300, 10);
    cEnemyObjectBase* other = add(create_SwitchBlock01, 600, 300, 10);
    // The kind picks the colour and is set after creation: colour index = (kind - 10) / 2, so 10
    // is colour 0 and 12 is colour 1. The state is 10 for off and 11 for on whatever the colour.
    other->kind = 12;
    a->kind = b->kind = 10;
    // A colour's tiles come as a pair of codes, even for off and odd for on, and both get the even
    // code as their kind. That shared kind is why the 40 and the 41 below must end up looking
    // alike.
    cMapHitObjectBase* off = tile(40, 100, 100);
    cMapHitObjectBase* on = tile(41, 140, 100);
    cMapHitObjectBase* foreign = tile(42, 180, 100);
    ASSERT_EQ(on->kind, 40);
    ASSERT_EQ(foreign->kind, 42);
    // Remembered instead of assumed: what matters is that the other colour's tile doesn't change.
    const uint8_t foreignSolid = foreign->solid;

    standOn(*a);
    interactAll();
    EXPECT_EQ(cSaveData::switchState[0], 1);
    EXPECT_EQ(a->state, 11);
    EXPECT_EQ(b->state, 11) << "the other block of the colour follows";
    EXPECT_EQ(other->state, 10) << "another colour's block does not";
    for (cMapHitObjectBase* t : {off, on}) {
        EXPECT_EQ(t->chip, 41);
        EXPECT_EQ(t->solid, 1);
        EXPECT_EQ(t->hidden, 0);
    }
    EXPECT_EQ(foreign->solid, foreignSolid);
    // The second block of the colour changes state as well but adds no flash: 1 for the pressed
    // block and 2 for the tiles.
    EXPECT_EQ(flashes(), 3) << "the block and both tiles flash";

    for (int i = 0; i < 5; ++i) interactAll();
    EXPECT_EQ(a->state, 11) << "standing still toggles once";

    // The other block's latch is untouched: landing on it next toggles back.
    standOn(*b);
    interactAll();
    EXPECT_EQ(cSaveData::switchState[0], 0);
    EXPECT_EQ(a->state, 10);
    for (cMapHitObjectBase* t : {off, on}) {
        EXPECT_EQ(t->chip, 40);
        EXPECT_EQ(t->solid, 0);
        EXPECT_EQ(t->hidden, 1);
    }

    // Stepping off and landing again toggles again.
    standOn(*b, -0.5f);
    // Half a pixel of air is enough to count as having left the block. This call sees the gap and
    // releases the latch; without it the next landing would be taken for standing still.
    interactAll();
    standOn(*b);
    interactAll();
    EXPECT_EQ(cSaveData::switchState[0], 1);
}

TEST_F(Switches, OnlyColourTwoFlashesItsTilesWhenGoingOff) {
    struct Case {
        int kind, tileCode;
        int flashesOff;  // flashes of a toggle off: the block, plus the tiles for colour 2
    };
    for (const Case c : {Case{10, 40, 1}, Case{12, 42, 1}, Case{14, 44, 3}}) {
        SCOPED_TRACE(c.kind);
        // Blocks, tiles and effects of the previous case have to go, or they would be counted in
        // this one.
        cObjectManager::deleteStageLists();
        cObjectManager::flushDeferredDeletes();
        clearEffects();
        for (int& s : cSaveData::switchState) s = 0;
        cEnemyObjectBase* block = add(create_SwitchBlock01, 200, 300, 10);
        block->kind = c.kind;
        tile(c.tileCode, 100, 100);
        // The odd code of the pair, so each case has one tile placed as off and one placed as on.
        tile(c.tileCode + 1, 140, 100);
        standOn(*block);
        interactAll();
        EXPECT_EQ(flashes(), 3) << "going on: the block and both tiles";
        // Kind to colour index: 10 gives 0, 12 gives 1 and 14 gives 2.
        EXPECT_EQ(cSaveData::switchState[(c.kind - 10) / 2], 1);
        clearEffects();
        // The block has to see one frame without the player before it accepts another landing,
        // hence an interaction between stepping off and standing on again.
        stepOff();
        interactAll();
        standOn(*block);
        interactAll();
        EXPECT_EQ(cSaveData::switchState[(c.kind - 10) / 2], 0);
        EXPECT_EQ(flashes(), c.flashesOff);
    }
}

TEST_F(Switches, ThePlayerLandingThroughTheCollisionPassPressesTheBlock) {
    PlayerStage::addRow(PlayerStage::Tile::Block, 0, 20, 10);
    // The row's top is at 10 * 40 = 400 and the block reaches 20 px either way from 380, so it
    // sits on the floor with its top at 360.
    cEnemyObjectBase* block = add(create_SwitchBlock01, 300, 380, 10);
    block->kind = 10;
    PlayerStage::standOn(300.0f, 9);
    cKobbel::setPosition(300.0f, 200.0f);
    cKobbel::inAir = 1;
    // Falls until the block is pressed, with 120 frames as the limit so that a missed landing
    // fails the check below and doesn't hang. The interactions follow the player's step because
    // they need the hit box his collision pass leaves behind.
    for (int i = 0; i < 120 && cSaveData::switchState[0] == 0; ++i) {
        PlayerStage::hold(0);
        PlayerStage::step();
        interactAll();
    }
    EXPECT_EQ(cSaveData::switchState[0], 1) << "the landed player's feet lie exactly on the block's top";
    for (int i = 0; i < 30; ++i) {
        PlayerStage::hold(0);
        PlayerStage::step();
        interactAll();
    }
    EXPECT_EQ(cSaveData::switchState[0], 1) << "standing on it does not toggle again";
}

// A colour switched on, the map changed and changed back: every load shows the saved colour.
TEST_F(Switches, TheToggledColourHoldsAcrossMapLoads) {
    // Map 1 has blocks of kinds 10 and 14 with both tiles of their colours. Map 2 has the kind 10
    // block alone and its two tiles in swapped order, so a tile that kept the look given in the
    // file would show up at one position or the other.
    MapDataFolder folder("switch_colours");
    folder.writeObjectFile(1, 1, "4 1\n100 100 10 0 0 0\n200 100 14 0 0 0\n");
    folder.writeTileFile(1, 1, "40 41 44 45\n");
    folder.writeObjectFile(1, 2, "4 1\n100 100 10 0 0 0\n");
    folder.writeTileFile(1, 2, "41 40 0 0\n");
    cStageState::world = 1;
    cStageState::map = 1;
    cStageState::loadMapData();
    ASSERT_EQ(cObjectManager::stageObjects.size(), 2u);
    cEnemyObjectBase* block = cObjectManager::stageObjects[0];
    EXPECT_EQ(block->state, 10);
    standOn(*block);
    interactAll();
    ASSERT_EQ(cSaveData::switchState[0], 1);

    auto expectColour0On = [](int tiles) {
        // A failed ASSERT in a lambda leaves the lambda and not the test. Map 1 must give 4 tiles
        // and map 2 gives 2, as its zeros make none. On both maps the first two belong to colour
        // 0.
        ASSERT_EQ(cObjectManager::mapHitObjects.size(), static_cast<size_t>(tiles));
        EXPECT_EQ(cObjectManager::stageObjects[0]->state, 11);
        for (int i = 0; i < 2; ++i) {
            const cMapHitObjectBase* t = cObjectManager::mapHitObjects[static_cast<size_t>(i)];
            EXPECT_EQ(t->chip, 41) << i;
            EXPECT_EQ(t->solid, 1) << i;
            EXPECT_EQ(t->hidden, 0) << i;
        }
    };
    for (int map : {2, 1}) {
        SCOPED_TRACE(map);
        cObjectManager::deleteStageLists();
        // The press above left flashes behind; they go before the load so that the count of 0
        // speaks for the load alone.
        clearEffects();
        cStageState::map = map;
        cStageState::loadMapData();
        expectColour0On(map == 1 ? 4 : 2);
        EXPECT_EQ(flashes(), 0) << "a load shows the colours without effects";
    }
    EXPECT_EQ(cObjectManager::stageObjects[1]->state, 10) << "colour 2 is still off";
    // This tile stands in the file as 45, the on code, and still loads passable because the saved
    // colour is off.
    EXPECT_EQ(cObjectManager::mapHitObjects[3]->solid, 0);
}

// The three lock sequences as one table, with the wrong turns of sequence 1.
TEST_F(Switches, RedLockOpensOnlyThroughItsSequence) {
    using Combo = std::vector<int>;
    struct Case {
        const char* name;
        int sequence;
        std::vector<Combo> combos;  // the colours, one frame each
        bool open;                  // after the last
        int progress;
    };
    // Each combination is written as switch colours 0, 1 and 2, and progress is the number of
    // steps matched so far. In sequence 1, (1 0 0) and (1 1 0) make 2; (0 1 0) then leaves it at
    // 2, while (1 0 1) after the first step alone drops it to 0. Sequence 2 passes through (1 1 1)
    // and (1 1 0) twice, so the colours by themselves don't tell how far the lock has come.
    // Sequence values outside 0 to 2 must leave it shut.
    const Case cases[] = {
        {"sequence 0", 0, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, true, 3},
        {"sequence 0 out of order", 0, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, false, 0},
        {"sequence 1", 1, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, true, 5},
        {"sequence 1, wrong turn from 1", 1, {{1, 0, 0}, {1, 0, 1}}, false, 0},
        {"sequence 1, wrong turn from 3 by (1 0 1)", 1, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, false, 0},
        {"sequence 1, wrong turn from 3 by (1 1 0)", 1, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 0}}, false, 0},
        {"sequence 1, a combination off the path keeps the progress", 1,
         {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, 2},
        {"sequence 2", 2,
         {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}},
         true, 9},
        {"sequence 2 skipping a step", 2, {{0, 0, 1}, {1, 1, 1}, {1, 1, 0}}, false, 1},
        {"a value outside the sequences", 3, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, false, 0},
        {"a negative value", -1, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, false, 0},
        {"a huge value", 1 << 30, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int& s : cSaveData::switchState) s = 0;
        // The sequence number travels in the state. Locks from earlier cases stay in the list but
        // do nothing, since the test calls interact() on this one directly.
        cEnemyObjectBase* red = add(create_NeerWatchBlock_red, 400, 300, c.sequence);
        red->param = 0;
        for (const Combo& combo : c.combos) {
            // The colours are written straight into the saved state, without blocks to press, and
            // the lock sees each combination for one frame.
            for (int i = 0; i < 3; ++i) cSaveData::switchState[i] = combo[static_cast<size_t>(i)];
            red->interact();
        }
        EXPECT_EQ(red->solid, c.open ? 0 : 1);
        EXPECT_EQ(red->harmful, c.open ? 0 : 1);
        EXPECT_EQ(red->param, c.progress);
        if (c.open) {
            // All colours off locks it again, harmful, with its progress back at the start.
            for (int& s : cSaveData::switchState) s = 0;
            red->interact();
            EXPECT_EQ(red->solid, 1);
            EXPECT_EQ(red->harmful, 1);
            EXPECT_EQ(red->param, 0);
        }
    }
}

TEST_F(Switches, RedLockHurtsWithinSixtyPixelsUntilOpened) {
    cEnemyObjectBase* red = add(create_NeerWatchBlock_red, 400, 300, 0);
    // Damage needs an unprotected player, so both the flag and its timer are cleared before the
    // distance is tested.
    cKobbel::invincible = 0;
    cKobbel::invincibleTimer = 0;
    cKobbel::x = 400.0f;
    // The distance runs between the centres: 361 - 300 = 61, just out of reach. The next step at
    // 360 shows that 60 itself still hurts.
    cKobbel::y = 361.0f;
    red->interact();
    EXPECT_EQ(cKobbel::life, 5) << "61 px away";
    cKobbel::y = 360.0f;
    red->interact();
    EXPECT_EQ(cKobbel::life, 4) << "60 px away";

    PlayerStage::begin();
    cKobbel::x = 400.0f;
    // 30 px from the lock, well inside its reach, so being open is the one thing that can spare
    // him at the end.
    cKobbel::y = 330.0f;
    for (const std::vector<int>& combo : {std::vector<int>{0, 1, 0}, {1, 1, 0}, {1, 1, 1}}) {
        for (int i = 0; i < 3; ++i) cSaveData::switchState[i] = combo[static_cast<size_t>(i)];
        // The lock may hurt while it is being opened, so life and protection are reset before
        // every step.
        cKobbel::invincible = 0;
        cKobbel::invincibleTimer = 0;
        cKobbel::life = 5;
        red->interact();
    }
    EXPECT_EQ(red->harmful, 0);
    // Reset once more: protection left over from the opening steps would keep life at 5 even if
    // the open lock still hurt.
    cKobbel::invincible = 0;
    cKobbel::invincibleTimer = 0;
    cKobbel::life = 5;
    red->interact();
    EXPECT_EQ(cKobbel::life, 5) << "an open lock does not hurt";
}

// ---- timed switches ----

class TimedSwitches : public Switches {
protected:
    // Sets up real sound on top of the switch stage. The order matters: the relative paths need
    // the folder change, the pack needs its files written before they are loaded, and the effects
    // need the sound running and the tables initialised.
    void SetUp() override {
        Switches::SetUp();
        ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        ASSERT_TRUE(PackFileSystem::Initialize());
        for (int index : {5, kSeCount, kSeCountFast, 32})
            dir_.write(std::string("data/") + seFileName(index), soundTestWav(22050, 1, 2205, 1000, 50));
        PackFileSystem::RegisterPack(0, dir_.at("data").c_str(), dir_.at("data.bin").c_str());
        LunaSound::SetSlotCount(16);
        ASSERT_TRUE(LunaSound::Start());
        initResourceTables();
        // Entries that aren't loaded below must read as no sound and not as a handle left from
        // elsewhere.
        for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
        for (int index : {5, kSeCount, kSeCountFast, 32}) loadSoundEffect(index, seFileName(index));
        ASSERT_NE(seHandleTable[kSeCount], LunaSound::kNone);
        // Fills the shot pool, so a test can take a shot by a fixed index and switch it on.
        fillPlayerBulletPool();
    }
    // The stage goes first, while the sound still runs and the handles are still valid. The rest
    // comes down in the reverse order of SetUp().
    void TearDown() override {
        Switches::TearDown();
        for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
        LunaSound::Stop();
        PackFileSystem::Shutdown();
        // TearDown() also runs after a SetUp() that failed early; an empty path means there is no
        // folder to return to.
        if (oldDir_[0]) {
            EXPECT_EQ(chdir(oldDir_), 0);
        }
    }
    static bool slowTicking() { return LunaSound::IsPlaying(seHandleTable[kSeCount]); }
    static bool fastTicking() { return LunaSound::IsPlaying(seHandleTable[kSeCountFast]); }
    PackTestDir dir_;
    char oldDir_[4096] = {};
};

TEST_F(TimedSwitches, ARunOfThreeHundredFramesTicksThenTurnsItsTilesBack) {
    if (!LunaSound::HasDevice()) GTEST_SKIP() << "no audio device";
    cEnemyObjectBase* sw = add(create_ApeearBlockSwitch, 200, 300, 0, 0.0f, 300);
    cMapHitObjectBase* t1 = tile(26, 100, 100);
    cMapHitObjectBase* t2 = tile(26, 140, 100);
    ASSERT_EQ(t1->solid, 0);
    // Tiles of code 26 start hidden and passable and are out for the length of a run. Those of
    // code 27 do the opposite.
    ASSERT_EQ(t1->hidden, 1);

    standOn(*sw);
    sw->interact();  // the press frame
    stepOff();
    EXPECT_EQ(sparks(), 4) << "300 / 100 + 1";
    EXPECT_EQ(flashes(), 2) << "each tile flashes as it appears";
    EXPECT_TRUE(slowTicking());
    EXPECT_FALSE(fastTicking());
    EXPECT_EQ(sw->boxTop, 300.0f - 20.0f) << "the box sinks from the next frame";
    // 119 calls after the press the slow loop still plays. The next call moves to the fast loop,
    // with the last 180 frames of the run ahead.
    for (int frame = 1; frame < 120; ++frame) sw->interact();
    EXPECT_TRUE(slowTicking());
    sw->interact();  // 120 frames after the press
    EXPECT_FALSE(slowTicking());
    EXPECT_TRUE(fastTicking());
    EXPECT_EQ(sw->boxTop, 310.0f);
    // 178 calls. With the press, the 119 and the single one before them they make 299, so the
    // tiles must still be out. The press frame counts as the first of the run, and the next call
    // is its 300th.
    for (int frame = 121; frame < 299; ++frame) sw->interact();
    EXPECT_EQ(t1->solid, 1);
    EXPECT_EQ(t2->hidden, 0);
    sw->interact();  // 300 frames after the press
    EXPECT_FALSE(fastTicking());
    for (cMapHitObjectBase* t : {t1, t2}) {
        EXPECT_EQ(t->solid, 0);
        EXPECT_EQ(t->hidden, 1);
    }
    // The tiles go back on the run's last frame, but the box rises one call later, just as it sank
    // one call after the press.
    sw->interact();
    EXPECT_EQ(sw->boxTop, 280.0f) << "up again";
}

TEST_F(TimedSwitches, TwoSwitchesShareTheLoopsAndTheFirstRunThatEndsTurnsEveryTileBack) {
    if (!LunaSound::HasDevice()) GTEST_SKIP() << "no audio device";
    cEnemyObjectBase* first = add(create_ApeearBlockSwitch, 200, 300, 0, 0.0f, 300);
    cEnemyObjectBase* second = add(create_ApeearBlockSwitch, 400, 300, 0, 0.0f, 400);
    cMapHitObjectBase* t = tile(26, 100, 100);
    standOn(*first);
    interactAll();
    stepOff();
    // The second press falls on the first run's 51st frame. By the time the first run ends on its
    // 300th, the second has used 250 of its 400 frames.
    for (int frame = 1; frame < 50; ++frame) interactAll();
    standOn(*second);
    interactAll();
    stepOff();
    for (int frame = 51; frame < 299; ++frame) interactAll();
    EXPECT_TRUE(fastTicking());
    EXPECT_EQ(t->solid, 1);
    interactAll();  // the first run ends
    EXPECT_EQ(t->solid, 0) << "even while the second still runs";
    EXPECT_EQ(t->hidden, 1);
    EXPECT_FALSE(fastTicking()) << "the shared loop is stopped by whichever run ends first";
    EXPECT_FALSE(slowTicking());
    interactAll();
    // Sunk means the top lies 10 px below the centre, 300 + 10, against 20 px above it when the
    // switch is up.
    EXPECT_EQ(second->boxTop, 310.0f) << "the second switch still runs";
}

TEST_F(TimedSwitches, ShortAndEmptyRuns) {
    if (!LunaSound::HasDevice()) GTEST_SKIP() << "no audio device";
    // D 180: straight to the fast loop.
    cEnemyObjectBase* shortRun = add(create_HiddenBlockSwitch, 200, 300, 0, 0.0f, 180);
    cMapHitObjectBase* t = tile(27, 100, 100);
    ASSERT_EQ(t->solid, 1);
    standOn(*shortRun);
    shortRun->interact();
    stepOff();
    EXPECT_FALSE(slowTicking());
    EXPECT_TRUE(fastTicking());
    EXPECT_EQ(t->solid, 0);
    EXPECT_EQ(t->hidden, 1);
    EXPECT_EQ(flashes(), 0) << "vanishing tiles go without a flash";
    // 179 calls and the press frame make the 180 of this run, so the tile is back after the last
    // of them.
    for (int frame = 1; frame < 180; ++frame) shortRun->interact();
    EXPECT_EQ(t->solid, 1);
    EXPECT_EQ(t->hidden, 0);
    EXPECT_EQ(flashes(), 1) << "and flash as they come back";
    EXPECT_FALSE(fastTicking());

    // D 0: on and back off on the press frame.
    cEnemyObjectBase* empty = add(create_ApeearBlockSwitch, 400, 300, 0, 0.0f, 0);
    cMapHitObjectBase* a = tile(26, 140, 100);
    standOn(*empty);
    // Both changes happen within this one call, so what can be checked is that the tile ends as it
    // began and no loop is left playing.
    empty->interact();
    EXPECT_EQ(a->solid, 0);
    EXPECT_EQ(a->hidden, 1);
    EXPECT_FALSE(fastTicking());
}

TEST_F(TimedSwitches, AShotPressesWithoutBeingSpent) {
    cEnemyObjectBase* sw = add(create_ApeearBlockSwitch, 200, 300, 0, 0.0f, 300);
    cMapHitObjectBase* t = tile(26, 100, 100);
    struct Case {
        int kind;
        float dx;
        bool presses;
    };
    // The reach is the shot's radius plus half the switch, 8 + 20 = 28, and 28 itself still
    // presses. The pressing case comes last because it starts a run, and the tile would then be
    // solid for the cases after it.
    for (const Case c : {Case{ShotKind::kBomb, 0, false}, Case{ShotKind::kStunShot, 29, false},
                         Case{ShotKind::kStunShot, 28, true}}) {
        SCOPED_TRACE(c.kind);
        cPlayerBullet* shot = cObjectManager::playerShots[3];
        shot->active = 1;
        shot->kind = c.kind;
        shot->radius = 8;
        shot->x = 200.0f + c.dx;
        shot->y = 300.0f;
        sw->interact();
        EXPECT_EQ(t->solid, c.presses ? 1 : 0);
        // The press leaves the shot active and of the same kind, so it can go on to hit something
        // else.
        EXPECT_EQ(shot->active, 1);
        EXPECT_EQ(shot->kind, c.kind);
        shot->active = 0;
    }
}

TEST_F(TimedSwitches, AMapChangeStopsTheLoops) {
    if (!LunaSound::HasDevice()) GTEST_SKIP() << "no audio device";
    struct Case {
        int duration;
        bool (*ticking)();
    };
    // 600 frames begin with the slow loop and 100 go straight to the fast one, so both loops are
    // caught playing when the stage is cleared.
    for (const Case c : {Case{600, slowTicking}, Case{100, fastTicking}}) {
        SCOPED_TRACE(c.duration);
        cEnemyObjectBase* sw = add(create_MoveBlockSwitch, 200, 300, 0, 2.0f, c.duration);
        standOn(*sw);
        sw->interact();
        ASSERT_TRUE(c.ticking());
        clearStageObjects();
        cObjectManager::flushDeferredDeletes();
        EXPECT_FALSE(slowTicking());
        EXPECT_FALSE(fastTicking());
    }
}

TEST_F(TimedSwitches, MoveSwitchSendsEveryMovedBlockForTheRun) {
    cEnemyObjectBase* sw = add(create_MoveBlockSwitch, 200, 300, 0, 2.0f, 60);
    cEnemyObjectBase* a = add(create_MoveBlock_FromSwitch, 400, 200);
    cEnemyObjectBase* b = add(create_MoveBlock_FromSwitch, 600, 100);
    // All objects move before any interacts. A press is noticed in the interactions, so the blocks
    // set off in the frame after it.
    auto frame = [&] {
        for (auto* o : cObjectManager::stageObjects) o->move();
        interactAll();
    };
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(a->x, 400.0f) << "at rest until a run starts";
    for (int run = 1; run <= 2; ++run) {
        standOn(*sw);
        frame();
        stepOff();
        // Far longer than the 60 frames of the run, so the blocks must also have stopped by
        // themselves: 60 frames of 2 px are 120 px, which takes the first block from 400 to 520
        // and then to 640.
        for (int i = 0; i < 200; ++i) frame();
        EXPECT_EQ(a->x, 400.0f + 120.0f * run) << run;
        EXPECT_EQ(b->x, 600.0f + 120.0f * run) << run;
        EXPECT_EQ(a->y, 200.0f) << "exactly level";
        EXPECT_EQ(a->vx, 0.0f);
        EXPECT_EQ(a->boxLeft, a->x - 20.0f);
    }

    // Upward: 60 frames of 2 px.
    sw->state = 49152;
    // The switch's state gives the direction, and 0 sent the blocks right. This run takes the
    // first block from 200 up to 80, checked with a small tolerance where the level runs had to be
    // exact.
    standOn(*sw);
    frame();
    stepOff();
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_NEAR(a->y, 80.0f, 0.01f);
}

TEST_F(TimedSwitches, AMovedBlockCarriesThePlayer) {
    cEnemyObjectBase* block = add(create_MoveBlock_FromSwitch, 400, 300);
    const float hh = static_cast<float>(cKobbel::halfHeight);
    auto placeOnTop = [&] {
        // The feet lie exactly on the block's top. The speed is cleared so that what the block
        // adds can be read off directly.
        cKobbel::setPosition(400.0f, block->boxTop - hh);
        cKobbel::vy = 0.0f;
    };
    // Rising: the player rises with it.
    block->vy = -2.0f;
    placeOnTop();
    const float y0 = cKobbel::y;
    // The block itself isn't moved here: interact() alone has to pass its speed on to the player.
    block->interact();
    EXPECT_EQ(cKobbel::y, y0 - 2.0f);
    EXPECT_EQ(cKobbel::nextY, y0 - 2.0f);
    // Sinking: the fall speed gains the block's and the player is put back on its top.
    block->vy = 2.0f;
    placeOnTop();
    // As if he had already fallen 5 px into the block; the interaction has to lift him back onto
    // its top.
    cKobbel::nextY = y0 + 5.0f;
    block->interact();
    EXPECT_EQ(cKobbel::vy, 2.0f);
    EXPECT_EQ(cKobbel::nextY, block->boxTop - hh);
    // Sideways: carried along.
    block->vy = 0.0f;
    block->vx = 3.0f;
    placeOnTop();
    block->interact();
    EXPECT_EQ(cKobbel::nextX, 403.0f);
    // The hit box must follow the carried position, or later checks in the same frame would use
    // the old place.
    EXPECT_EQ(cKobbel::hitLeft, 403.0f - static_cast<float>(cKobbel::halfWidth));
}

// The in-game frame's order: objects move, the player's collisions, the interactions, the commit.
void stageFrame() {
    PlayerStage::hold(0);
    cKobbel::updateControl();
    updateObjects();
    cKobbel::collide();
    // Interactions sit between these two calls: they need the hit box as the collisions left it,
    // and what a moving block does to nextX and nextY has to be in place before the commit.
    interactObjects();
    cKobbel::commitPosition();
}

TEST_F(TimedSwitches, ThePlayerRidesAMovedBlockThroughTheFrame) {
    PlayerStage::addRow(PlayerStage::Tile::Block, 0, 30, 20);
    // The floor's top is at 20 * 40 = 800, so the switch rests on it, far below the block at 500
    // that the player rides.
    cEnemyObjectBase* sw = add(create_MoveBlockSwitch, 200, 780, 0, 2.0f, 60);
    cEnemyObjectBase* block = add(create_MoveBlock_FromSwitch, 400, 500);
    // The player lands on the block and stays there.
    cKobbel::setPosition(400.0f, 400.0f);
    cKobbel::inAir = 1;
    for (int i = 0; i < 60; ++i) stageFrame();
    ASSERT_EQ(cKobbel::hitBottom, block->boxTop) << "standing on the block";
    const float x0 = cKobbel::x;
    sw->param = sw->angle = 60;
    cKobbel::setPosition(cKobbel::x, cKobbel::y);
    // A stun shot presses the switch from afar.
    cPlayerBullet* shot = cObjectManager::playerShots[5];
    shot->active = 1;
    shot->kind = ShotKind::kStunShot;
    shot->x = 200.0f;
    shot->y = 780.0f;
    // One round of interactions with the shot active starts the run. The shot is switched off
    // right after it so that it can't press again later.
    interactObjects();
    shot->active = 0;
    for (int i = 0; i < 120; ++i) stageFrame();
    EXPECT_EQ(block->x, 520.0f);
    // The tolerance is a little over one frame's 2 px, which leaves room for a frame's lag at the
    // start or end of the ride.
    EXPECT_NEAR(cKobbel::x, x0 + 120.0f, 2.5f) << "carried along";
    EXPECT_EQ(cKobbel::hitBottom, block->boxTop) << "still on top";
}

TEST_F(TimedSwitches, ALandedPlayerPressesATimedSwitchOnceAndSinksWithIt) {
    PlayerStage::addRow(PlayerStage::Tile::Block, 0, 30, 20);
    cEnemyObjectBase* sw = add(create_ApeearBlockSwitch, 300, 780, 0, 0.0f, 100);
    cMapHitObjectBase* t = tile(26, 500, 500);
    cKobbel::setPosition(300.0f, 600.0f);
    cKobbel::inAir = 1;
    int frames = 0;
    // Runs until the tile appears, at most 120 frames, so a landing that doesn't press fails the
    // check below instead of looping on.
    while (t->solid == 0 && frames < 120) {
        stageFrame();
        ++frames;
    }
    ASSERT_EQ(t->solid, 1) << "pressed by landing";
    for (int i = 0; i < 30; ++i) stageFrame();
    EXPECT_EQ(sw->boxTop, 790.0f);
    EXPECT_EQ(cKobbel::hitBottom, 790.0f) << "the player sank with it";
    // With the 30 frames before, this passes the run's 100. The player is still standing on the
    // switch, so a second press would bring the tile out again.
    for (int i = 0; i < 80; ++i) stageFrame();
    EXPECT_EQ(t->solid, 0) << "the run ended";
}

// ---- one-time and hold switches ----

TEST_F(Switches, OnetimeSwitchesAreReArmedInListOrder) {
    // An ON switch before the OFF switch and one after it.
    cEnemyObjectBase* onBefore = add(create_OnetimeSwitch_ON, 100, 300);
    // Positions in the list matter here: the OFF switch comes after one ON switch and before the
    // other, and each pass runs in that order.
    cEnemyObjectBase* off = add(create_OnetimeSwitch_OFF, 300, 300);
    cEnemyObjectBase* onAfter = add(create_OnetimeSwitch_ON, 500, 300);
    cEnemyObjectBase* block = add(create_OnetimeSwitchBlock, 700, 300);
    // A pressed switch has its top 10 px below its centre; an armed one has it above. The box
    // follows a press one interaction later, which is why each press below is followed by another
    // round.
    auto pressed = [](const cEnemyObjectBase* o) { return o->boxTop == o->y + 10.0f; };
    EXPECT_EQ(block->solid, 0);

    // Pressing the OFF switch before any ON switch: the blocks stay passable, the OFF switch stays down.
    standOn(*off);
    interactAll();
    stepOff();
    interactAll();
    EXPECT_TRUE(pressed(off));
    EXPECT_EQ(block->solid, 0);
    // The OFF switch asks for re-arming by setting an ON switch's state to 1, and that switch
    // clears it in its own interact().
    EXPECT_EQ(onBefore->state, 0) << "the request was taken";
    // A press throws 8 sparks, so this also shows that the OFF switch was pressed once.
    EXPECT_EQ(sparks(), 8);

    standOn(*onBefore);
    interactAll();
    stepOff();
    interactAll();
    EXPECT_EQ(block->solid, 1);
    EXPECT_FALSE(pressed(off)) << "re-armed";
    EXPECT_TRUE(pressed(onBefore));

    // Standing on a pressed ON switch does nothing.
    clearEffects();
    standOn(*onBefore);
    interactAll();
    interactAll();
    EXPECT_EQ(sparks(), 0);

    // The OFF switch re-arms both ON switches: the later one in the same frame, the earlier one
    // in its next interaction.
    standOn(*onAfter);
    interactAll();
    stepOff();
    interactAll();
    ASSERT_TRUE(pressed(onAfter));
    ASSERT_EQ(block->solid, 1);
    cKobbel::hitLeft = 280.0f;
    cKobbel::hitRight = 320.0f;
    cKobbel::hitBottom = off->boxTop;
    for (auto* o : cObjectManager::stageObjects) o->interact();
    stepOff();
    // The block is last in the list and is already passable after this one pass.
    EXPECT_EQ(block->solid, 0);
    EXPECT_EQ(onAfter->state, 0) << "taken in the same frame";
    EXPECT_EQ(onBefore->state, 1) << "still waiting";
    // Called alone, to show that the request is taken in the switch's own turn and needs nothing
    // from the others.
    onBefore->interact();
    EXPECT_EQ(onBefore->state, 0);
    interactAll();
    EXPECT_FALSE(pressed(onBefore));
    EXPECT_FALSE(pressed(onAfter));
}

TEST_F(Switches, OnetimeOnSwitchPlacedPressed) {
    cEnemyObjectBase* on = add(create_OnetimeSwitch_ON, 100, 300, 0, 0.0f, 1);
    cEnemyObjectBase* block = add(create_OnetimeSwitchBlock, 700, 300);
    // A third map value of 1 makes the first interaction act as a press with nobody near. It is
    // used up by that, so the next round doesn't press again.
    interactAll();
    EXPECT_EQ(sparks(), 8);
    EXPECT_EQ(block->solid, 1);
    EXPECT_EQ(on->param, 0);
    interactAll();
    EXPECT_EQ(on->boxTop, 310.0f);
}

// A crate standing in for the push block: a stage object of its kind that only rests there.
class StandInCrate final : public cEnemyObjectBase {
public:
    StandInCrate() {
        kind = 30;
        solid = 1;
    }
};

TEST_F(Switches, HoldSwitchHeldByACrateAndLetGo) {
    add(create_HoldSwitch, 200, 300);
    cEnemyObjectBase* offBlock = add(create_HoldSwitchBlock_Off, 400, 300);
    cEnemyObjectBase* onBlock = add(create_HoldSwitchBlock_On, 440, 300);
    auto* crate = new StandInCrate();
    int cx = 200, cy = 255;  // its bottom 5 px above the switch
    crate->setPosition(&cx, &cy);
    cObjectManager::stageObjects.push_back(crate);
    // The crate is 20 px from centre to bottom. The box has to be rebuilt after y changes, since
    // writing y doesn't move it.
    auto restAt = [&](float bottom) {
        crate->y = bottom - 20.0f;
        crate->rebuildBox();
    };

    interactAll();  // first frame: the let-go arrangement
    EXPECT_EQ(offBlock->solid, 1);
    EXPECT_EQ(onBlock->solid, 0);

    struct Step {
        float crateBottom;
        int offSolid, onSolid;
    };
    // The switch's top is at 280. Bottoms of 281 and 279 are 1 px off and still hold it, 278.5 is
    // 1.5 px off and lets it go. The later steps go back and forth to show that each change takes
    // effect in one round.
    const Step steps[] = {
        {281.0f, 0, 1},  // resting within 1 px: held
        {279.0f, 0, 1},
        {278.5f, 1, 0},  // lifted: let go
        {280.0f, 0, 1},
        {600.0f, 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.crateBottom);
        restAt(s.crateBottom);
        interactAll();
        EXPECT_EQ(offBlock->solid, s.offSolid);
        EXPECT_EQ(onBlock->solid, s.onSolid);
    }

    // Two switches: letting one go gives the let-go arrangement while the other is held.
    cEnemyObjectBase* second = add(create_HoldSwitch, 300, 300);
    restAt(280.0f);
    interactAll();  // the second's first frame after the first switch's press
    standOn(*second);
    interactAll();
    interactAll();
    // The first switch is let go while the player keeps the second one down. The blocks follow
    // this latest change and don't ask whether another switch is still held.
    restAt(600.0f);
    interactAll();
    EXPECT_EQ(offBlock->solid, 1);
    EXPECT_EQ(onBlock->solid, 0);
}

TEST_F(Switches, HoldSwitchHeldFromTheStartWaitsForALetGo) {
    cEnemyObjectBase* sw = add(create_HoldSwitch, 200, 300);
    cEnemyObjectBase* onBlock = add(create_HoldSwitchBlock_On, 440, 300);
    standOn(*sw);
    // The blocks react to the change from let go to held, and a switch that is held from its first
    // frame has made no such change. Leaving it for one round and stepping on again supplies it.
    for (int i = 0; i < 3; ++i) interactAll();
    EXPECT_EQ(onBlock->solid, 0) << "held from the first frame: no change";
    stepOff();
    interactAll();
    standOn(*sw);
    interactAll();
    EXPECT_EQ(onBlock->solid, 1);
}

TEST_F(Switches, WithoutAHoldSwitchBothBlockKindsStaySolid) {
    cEnemyObjectBase* offBlock = add(create_HoldSwitchBlock_Off, 400, 300);
    cEnemyObjectBase* onBlock = add(create_HoldSwitchBlock_On, 440, 300);
    // Both kinds start solid, and it is a hold switch that makes one of them passable. Several
    // rounds without one must leave them as they were.
    for (int i = 0; i < 3; ++i) interactAll();
    EXPECT_EQ(offBlock->solid, 1);
    EXPECT_EQ(onBlock->solid, 1);
}

// ---- pictures ----

class SwitchPictures : public Switches {
protected:
    void SetUp() override {
        Switches::SetUp();
        ASSERT_TRUE(KitTest::InitHeadless());
        initResourceTables();
        // A blank sprite in the slot is enough, because the tests read the recorded quads and not
        // pixels.
        spriteSlotTable[4].sprite = CSprite2D::Create(64, 1, false);
        KitTest::RecordQuads(true);
        // A view away from the origin makes a forgotten camera offset show: an object at (400,
        // 300) has its corner at (280, 230), after taking off the camera and 20 px of half size.
        cCameraState::x = 100.0f;
        cCameraState::y = 50.0f;
    }
    void TearDown() override {
        // The sprite is released while the headless kit is still running, and the slot is cleared
        // so that no later code finds a dead sprite.
        CSprite2D::Release(spriteSlotTable[4].sprite);
        spriteSlotTable[4].sprite = nullptr;
        KitTest::Shutdown();
        Switches::TearDown();
    }
    static KitTest::QuadRecord drawn(cEnemyObjectBase* o) {
        KitTest::ClearQuadRecords();
        o->draw();
        // One object must give exactly one quad. With none, an empty record is returned, so the
        // caller's checks fail and back() isn't called on an empty list.
        EXPECT_EQ(KitTest::QueuedQuads().size(), 1u);
        return KitTest::QueuedQuads().empty() ? KitTest::QuadRecord{} : KitTest::QueuedQuads().back();
    }
};

TEST_F(SwitchPictures, NearBlocksFadeWithTheDistanceToThePlayer) {
    cEnemyObjectBase* plain = add(create_NeerWatchBlock, 400, 300);
    // Sequence 7 is outside the table, so no combination can open this lock while it is drawn.
    cEnemyObjectBase* red = add(create_NeerWatchBlock_red, 400, 300, 7);
    struct Case {
        float px, py;
        uint32_t alpha;
    };
    // Alpha is 255 minus the distance, cut to a whole number and held at 0: 100 px give 155, half
    // a pixel gives 254.5 and so 254, and 255 px give 0. The last case is about 848 px away and
    // must not wrap round.
    for (const Case c : {Case{400, 300, 255}, Case{400, 200, 155}, Case{400.5f, 300, 254}, Case{655, 300, 0},
                         Case{1000, 900, 0}}) {
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        cKobbel::x = c.px;
        cKobbel::y = c.py;
        // The red lock hurts at close range, and these cases are about its picture.
        cKobbel::invincible = 1;
        for (cEnemyObjectBase* o : {plain, red}) {
            o->interact();
            const KitTest::QuadRecord q = drawn(o);
            EXPECT_EQ(q.argb, (c.alpha << 24) | 0xFFFFFFu);
            EXPECT_TRUE(q.rotated);
            EXPECT_EQ(q.src.x, o == plain ? 520.0f : 560.0f);
            EXPECT_EQ(q.src.y, 280.0f);
            EXPECT_EQ(q.dst.x, 280.0f);
            EXPECT_EQ(q.dst.y, 230.0f);
        }
    }
}

TEST_F(SwitchPictures, SwitchesShowTheirState) {
    cEnemyObjectBase* colour = add(create_SwitchBlock01, 400, 300, 11);
    colour->kind = 14;
    EXPECT_EQ(drawn(colour).src.x, 400.0f);
    cEnemyObjectBase* timed = add(create_MoveBlockSwitch, 400, 300, 0, 0.0f, 50);
    EXPECT_EQ(drawn(timed).src.x, 360.0f);
    EXPECT_EQ(drawn(timed).src.y, 200.0f);
    // The press moves the source rectangle from 360 to 400, the picture of a running switch.
    standOn(*timed);
    timed->interact();
    EXPECT_EQ(drawn(timed).src.x, 400.0f) << "running";
    cEnemyObjectBase* block = add(create_OnetimeSwitchBlock, 400, 300);
    // A passable block is drawn with alpha 0x50, and a solid one at full alpha further down.
    EXPECT_EQ(drawn(block).argb, 0x50FFFFFFu);
    // Placed pressed, so a single interact() makes the block solid without the player having to
    // land on it.
    cEnemyObjectBase* on = add(create_OnetimeSwitch_ON, 400, 300, 0, 0.0f, 1);
    on->interact();
    EXPECT_EQ(drawn(block).argb, 0xFFFFFFFFu);
    EXPECT_EQ(drawn(on).src.x, 480.0f);
    cEnemyObjectBase* hold = add(create_HoldSwitchBlock_On, 400, 300);
    EXPECT_EQ(drawn(hold).argb, 0xFEFFFFFFu);
    EXPECT_EQ(drawn(hold).src.x, 120.0f);
}

}  // namespace

namespace {

// The stand-in set beside the program places every switch with what it moves.
TEST(SwitchStandins, RoomsHoldEachSwitchWithItsTilesAndBlocks) {
    char old[4096] = {};
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(MOSSCART_BINARY_DIR), 0);
    // There is no player stage here to provide a map, so the test makes one for the loader and
    // deletes it at the end.
    currentMap = new cMapBase();
    struct Case {
        int world, map;
        std::vector<int> objects;  // kinds that must be there
        std::vector<int> tiles;
    };
    // The first list of a room is looked up among the stage objects and the second among the
    // tiles. The number ranges overlap: 40 and 42 are tiles in the first room and objects in the
    // third.
    const Case cases[] = {
        {1, 3, {10, 12, 14, 95, 96}, {40, 42, 44}},
        {2, 2, {26, 27, 28, 29}, {26, 27}},
        {3, 3, {40, 41, 42, 70, 71, 72}, {}},
    };
    for (int& s : cSaveData::switchState) s = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world << "_" << c.map);
        // Emptied before each load, so that the counts below belong to this room alone.
        cObjectManager::deleteStageLists();
        cStageState::world = c.world;
        cStageState::map = c.map;
        cStageState::loadMapData();
        for (int kind : c.objects) {
            int n = 0;
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kind ? 1 : 0;
            EXPECT_GT(n, 0) << "object kind " << kind;
        }
        for (int kind : c.tiles) {
            int n = 0;
            // Counting by kind finds a tile in either state, as the on and off codes of a colour
            // share one.
            for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) n += t->kind == kind ? 1 : 0;
            EXPECT_GT(n, 0) << "tile kind " << kind;
        }
    }
    // The room's objects are deleted while the map still exists; the map follows, and its pointer
    // is cleared for the tests after this one.
    cObjectManager::deleteStageLists();
    cObjectManager::flushDeferredDeletes();
    delete currentMap;
    currentMap = nullptr;
    // The working folder belongs to the whole process, so later tests would otherwise run in the
    // build folder.
    ASSERT_EQ(chdir(old), 0);
}

}  // namespace
