// Keys, doors, UFOs, energy-ups, item blocks, the save point, the tool pick-ups and the bomb,
// and the small items (mushrooms, cucumbers, life items), each with the player placed beside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "story/event_base.h"
#include "story/pickups.h"
#include "screens/world_select_screen.h"
#include "support/player_test_stage.h"

namespace fs = std::filesystem;

namespace {

// The save point writes to the relative path "save", so each test runs inside its own temporary
// directory and can't touch a real save. The player starts at (400, 300) in world 1, map 1, and
// the tests' distances and floor lines are worked out from that spot.
class Pickups : public ::testing::Test {
protected:
    // The old directory is recorded before the first step that can fail, because gtest still runs
    // TearDown after a fatal failure here and needs somewhere to return to.
    void SetUp() override {
        previous_ = fs::current_path();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
        // Afterwards the string holds the name of the folder that was really created.
        std::string pattern = (fs::temp_directory_path() / "mosscart_pickups_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
        PlayerStage::begin();
        cStageState::world = 1;
        cStageState::map = 1;
        cKobbel::x = 400.0f;
        cKobbel::y = 300.0f;
    }
    void TearDown() override {
        PlayerStage::end();
        // Leave the folder before deleting it, since some platforms refuse to remove the current
        // directory. The error_code overload keeps a failed clean-up from throwing out of the
        // fixture.
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // An event of a class at (x, y) with its two map values.
    static std::unique_ptr<cEventObjectBase> place(cEventObjectBase* (*make)(), float x, float y, int param,
                                                   int param2 = 0) {
        // setPosition takes pointers to int, so a fractional coordinate is cut toward zero: 400.7
        // would place the event at 400. The caller owns the result and steps it by calling
        // update() and draw() itself.
        std::unique_ptr<cEventObjectBase> e(make());
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        e->setPosition(&ix, &iy);
        e->param = param;
        e->param2 = param2;
        e->active = 1;
        return e;
    }
    // Sums the effect kinds 0 to 63, so an effect of kind 64 or above would slip past a "no burst"
    // check.
    static int effects() {
        int n = 0;
        for (int kind = 0; kind < 64; ++kind) n += PlayerStage::countEffects(kind);
        return n;
    }

    fs::path previous_, folder_;
};

// The event's param is its index into the matching flag array. All three events sit exactly on the
// player, so the flag alone decides that they vanish without paying out.
TEST_F(Pickups, TakenOnAnEarlierVisitGoesSilently) {
    cSaveData::keyTaken[3] = 1;
    cSaveData::ufoTaken[4] = 1;
    cSaveData::energyUpTaken[5] = 1;
    auto key = place(create_cKey, 400, 300, 3);
    auto ufo = place(create_cUFO, 400, 300, 4);
    auto up = place(create_MAXENUP, 400, 300, 5);
    const float maxEnergy = cKobbel::maxEnergy;
    for (cEventObjectBase* e : {key.get(), ufo.get(), up.get()}) e->update();
    EXPECT_EQ(key->done, 1);
    EXPECT_EQ(ufo->done, 1);
    EXPECT_EQ(up->done, 1);
    EXPECT_EQ(cSaveData::keyCount[0], 0) << "not counted twice";
    EXPECT_EQ(cKobbel::ufoCount, 0);
    EXPECT_EQ(cKobbel::maxEnergy, maxEnergy);
    EXPECT_EQ(effects(), 0) << "no burst";

    // Taken for the first time: counted once, its flag set, a burst.
    cSaveData::keyTaken[3] = 0;
    // Placed 20 px off on both axes, so this also shows that a key is taken without an exact
    // overlap. Kind 42 is the burst, and a count of one confirms that the silent removals above
    // added none.
    auto fresh = place(create_cKey, 420, 320, 3);
    fresh->update();
    EXPECT_EQ(fresh->done, 1);
    EXPECT_EQ(cSaveData::keyCount[0], 1);
    EXPECT_EQ(cSaveData::keyTaken[3], 1);
    EXPECT_EQ(PlayerStage::countEffects(42), 1);

    // An index outside the flags is ignored.
    auto stray = place(create_cKey, 400, 300, 60);
    // This key lies on the player as well, so only its index of 60 keeps it from being taken. It
    // stays in place with done at 0 and the key count doesn't move.
    stray->update();
    EXPECT_EQ(stray->done, 0);
    EXPECT_EQ(cSaveData::keyCount[0], 1);
}

TEST_F(Pickups, DoorsOpenWithAKeyOfTheWorld) {
    struct Case {
        int world, keys;
        bool opens;
    };
    // Keys are counted per world at index world - 1. World 2 with one key opens the door and takes
    // keyCount[1] from 1 to 0; world 1 with no key stays shut. World 0 has no counter, so a door
    // there stays shut even though every counter holds a key.
    for (const Case& c : {Case{0, 1, false}, Case{1, 0, false}, Case{2, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " keys " << c.keys);
        cStageState::world = c.world;
        for (int& k : cSaveData::keyCount) k = c.keys;
        cSaveData::doorOpened[7] = 0;
        auto door = place(create_cDoor, 460, 300, 7);
        // Contact is set by hand: the door stands 60 px from the player, and the test is about the
        // key, not the collision.
        door->touched = 1;
        door->update();
        EXPECT_EQ(door->done, c.opens ? 1 : 0);
        EXPECT_EQ(cSaveData::doorOpened[7], c.opens ? 1 : 0);
        // For world 0 the index would be -1, outside the array.
        if (c.world >= 1) {
            EXPECT_EQ(cSaveData::keyCount[c.world - 1], c.opens ? 0 : c.keys);
        }
    }
    // An open door's flag removes it without spending a key.
    cStageState::world = 1;
    cSaveData::keyCount[0] = 1;
    // This relies on the loop's last case, which opened door 7 and left its flag at 1. If a case
    // that stays shut were put last, the flag would be 0 and this door would spend the key.
    auto open = place(create_cDoor, 460, 300, 7);
    open->touched = 1;
    open->update();
    EXPECT_EQ(open->done, 1);
    EXPECT_EQ(cSaveData::keyCount[0], 1);
}

// The floor line is 40 px below the event's y: 300 + 40 = 340. Life goes from 5 to 14 with a
// maximum of 5, so the save point adds its 9 without looking at maxLife.
TEST_F(Pickups, SavePointSavesOncePerVisitAndHealsNine) {
    auto save = place(create_SavePoint, 400, 300, 0);
    cKobbel::maxLife = 5;
    cKobbel::life = 5;
    cKobbel::hitBottom = 340.0f;  // on its floor line
    cInputState::pressed = Button::UP;
    save->update();
    EXPECT_EQ(cKobbel::life, 14) << "healed by 9 even at full life; the player's step caps it";
    EXPECT_EQ(cSaveData::saveCount, 1);
    EXPECT_TRUE(fs::exists("save")) << "the slot was written";
    // UP still counts as pressed here, so it is the save point's own memory of the visit that
    // blocks a second save.
    save->update();
    EXPECT_EQ(cSaveData::saveCount, 1) << "once per visit";
    cInputState::pressed = 0;
    cKobbel::hitBottom = 339.5f;  // stepped off
    // This update is what ends the visit: the save point has to see the player off its line once.
    // Without it the next press would still belong to the first visit and saveCount would stay at
    // 1.
    save->update();
    cKobbel::hitBottom = 340.0f;
    cInputState::pressed = Button::UP;
    save->update();
    cInputState::pressed = 0;
    EXPECT_EQ(cSaveData::saveCount, 2) << "again after stepping off and back";
}

// The world-select gate opens the way to the world select for a player standing on its floor
// line inside its width who presses UP, once the story has begun; before that it does nothing
// and shows nothing.
TEST_F(Pickups, WorldSelectGateOpensOnlyOnceTheStoryHasBegun) {
    struct Case {
        const char* name;
        int progress;
        float dx, bottom;
        uint16_t pressed;
        bool opens;
    };
    // The gate is at x 400 and reaches 40 px to each side with the edge included: -40 opens it,
    // 40.5 doesn't. The value -3 shows that the story test is "greater than 0" and not "not 0".
    const Case cases[] = {
        {"story begun, on the line, UP", 1, 0.0f, 340.0f, Button::UP, true},
        {"at the gate's edge", 4, -40.0f, 340.0f, Button::UP, true},
        {"past its edge", 1, 40.5f, 340.0f, Button::UP, false},
        {"off the floor line", 1, 0.0f, 339.5f, Button::UP, false},
        {"not pressed", 1, 0.0f, 340.0f, 0, false},
        {"another button", 1, 0.0f, 340.0f, Button::ITEM, false},
        {"before the story", 0, 0.0f, 340.0f, Button::UP, false},
        {"a broken progress value", -3, 0.0f, 340.0f, Button::UP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gate = place(create_GoWorldSelect, 400, 300, 0);
        cSaveData::storyProgress = c.progress;
        // The flag is static, so a true left by an opening case would make the next case fail.
        cWorldSelectScreen::transitionActive = false;
        cKobbel::x = 400.0f + c.dx;
        cKobbel::hitBottom = c.bottom;
        cInputState::pressed = c.pressed;
        gate->update();
        EXPECT_EQ(cWorldSelectScreen::transitionActive, c.opens);
    }
    cInputState::pressed = 0;
    cWorldSelectScreen::transitionActive = false;

    // Drawn: its sparkles every fifth frame (two swinging, one rising), only once the story has begun.
    for (int progress : {0, 1}) {
        SCOPED_TRACE(progress);
        // Restarting the stage clears the effects, so each pass counts only its own sparkles.
        PlayerStage::end();
        PlayerStage::begin();
        cSaveData::storyProgress = progress;
        auto gate = place(create_GoWorldSelect, 400, 300, 0);
        // Ten draws with sparkles every fifth frame give two rounds, hence two effects of each of
        // the three kinds. The counter moves in draw(), and only once the story has begun.
        for (int f = 0; f < 10; ++f) gate->draw();
        EXPECT_EQ(gate->counter, progress > 0 ? 10 : 0);
        EXPECT_EQ(PlayerStage::countEffects(2), progress > 0 ? 2 : 0);
        EXPECT_EQ(PlayerStage::countEffects(3), progress > 0 ? 2 : 0);
        EXPECT_EQ(PlayerStage::countEffects(4), progress > 0 ? 2 : 0);
    }
    cSaveData::storyProgress = 0;
}

// The head line is 20 px below the block's y: 300 + 20 = 320. The comparison is exact, so half a
// pixel lower opens nothing. The block's param turns to 1 once opened, and its param2 of 1 gives
// the cucumber, which appears 40 px above the block at 260.
TEST_F(Pickups, ItemBlockOpensOnlyAtTheExactHeadLine) {
    for (float head : {320.5f, 320.0f}) {
        SCOPED_TRACE(head);
        cObjectManager::stageObjects.clear();
        auto block = place(create_ItemBlock, 400, 300, 0, 1);
        cKobbel::hitLeft = 390.0f;
        cKobbel::hitRight = 410.0f;
        cKobbel::hitTop = head;
        block->update();
        const bool opens = head == 320.0f;
        EXPECT_EQ(block->param, opens ? 1 : 0);
        ASSERT_EQ(cObjectManager::stageObjects.size(), opens ? 1u : 0u);
        if (opens) {
            EXPECT_EQ(cObjectManager::stageObjects[0]->kind, 101) << "a cucumber";
            EXPECT_EQ(cObjectManager::stageObjects[0]->y, 260.0f);
            EXPECT_EQ(cObjectManager::stageObjects[0]->state, 1) << "it pops up";
            // The head is still on the line, so only the opened mark in param prevents a second
            // cucumber.
            block->update();
            EXPECT_EQ(cObjectManager::stageObjects.size(), 1u) << "opened once";
        }
    }
    // The list holds raw pointers, and clearing it alone would leak the spawned item.
    for (cEnemyObjectBase* o : cObjectManager::stageObjects) delete o;
    cObjectManager::stageObjects.clear();
}

// The pick-up runs in steps: update() gives the tool, saves the pose, and starts event mode 2 with
// the player in pose 29; draw() reads DASH, ends the event and restores the pose. Starting from
// pose 2 makes that restoration visible.
TEST_F(Pickups, ToolPickUpWindowAndUnknownToolIds) {
    auto item = place(create_ItemGet, 410, 300, 3);
    cKobbel::pose = 2;
    cKobbel::toolBusy = 1;
    item->update();
    EXPECT_EQ(cSaveData::toolOwned[3], 1);
    EXPECT_EQ(cKobbel::currentTool, 3);
    EXPECT_EQ(cKobbel::pose, 29);
    EXPECT_EQ(cKobbel::toolBusy, 0);
    EXPECT_EQ(cGameScene::eventMode, 2);
    EXPECT_EQ(item->param2, 100);
    EXPECT_EQ(item->y, cKobbel::y - 40.0f) << "held above the player";
    cInputState::pressed = Button::DASH;
    item->draw();
    cInputState::pressed = 0;
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(cKobbel::pose, 2);
    // The item goes through toolOwned[3], the same flag its first update set.
    item->update();
    EXPECT_EQ(item->done, 1) << "owned now: removed";

    // The ids just below and just above 0 to 11, and one far outside, must neither start the event
    // nor open a window.
    for (int id : {-1, 12, 999}) {
        auto stray = place(create_ItemGet, 400, 300, id);
        stray->update();
        stray->draw();
        EXPECT_EQ(stray->param2, 0) << id;
        EXPECT_EQ(cGameScene::eventMode, 0) << id;
    }
    // Both ends of the id range have a text, but id 8 inside it yields a null pointer, so a caller
    // can't assume a text for every id in range.
    EXPECT_NE(toolWindowText(0, false), nullptr);
    EXPECT_NE(toolWindowText(11, false), nullptr);
    EXPECT_EQ(toolWindowText(8, false), nullptr);
}

// The bomb is used up in both passes. Without a current boss the doll must stay untouched; with
// one it is marked defeated and put in state 10.
TEST_F(Pickups, TheBombEndsTheFightOnlyWhenThereIsABoss) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        cBossBase doll;
        currentBoss = boss ? &doll : nullptr;
        auto bomb = place(create_ItemGet_Bakudan, 400, 300, 0);
        bomb->update();
        EXPECT_EQ(cKobbel::currentTool, 2);
        cInputState::pressed = Button::ITEM;
        bomb->draw();
        cInputState::pressed = 0;
        EXPECT_EQ(bomb->done, 1);
        EXPECT_EQ(doll.defeated, boss ? 1 : 0);
        EXPECT_EQ(doll.state, boss ? 10 : 0);
        // The doll lives on this pass's stack, so the global pointer must be cleared before it
        // goes out of scope.
        currentBoss = nullptr;
    }
}

TEST_F(Pickups, SmallItemsTakenWithinFortyPixels) {
    struct Case {
        cEnemyObjectBase* (*make)();
        int mushrooms;
        float dx;
        bool taken;
        int mushroomsAfter;
    };
    // The reach of 40 px is inclusive. At 9999 the mushroom is left lying instead of being taken
    // for nothing, while the debug mushroom adds one, 9998 to 9999, and still isn't removed.
    const Case cases[] = {
        {create_Kinoko, 9998, 40.0f, true, 9999},   // exactly 40 px away
        {create_Kinoko, 9999, 0.0f, false, 9999},   // the cap: it stays
        {create_Kinoko, 999, 0.0f, true, 1000},     // the thousandth
        {create_Kinoko, 5, 40.5f, false, 5},
        {create_Kinoko_debug, 9998, 0.0f, false, 9999},  // pays, never taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mushrooms << " at " << c.dx);
        std::unique_ptr<cEnemyObjectBase> item(c.make());
        item->x = cKobbel::x + c.dx;
        item->y = cKobbel::y;
        cKobbel::mushrooms = c.mushrooms;
        item->interact();
        EXPECT_EQ(item->removed, c.taken ? 1 : 0);
        EXPECT_EQ(cKobbel::mushrooms, c.mushroomsAfter);
    }
    EXPECT_EQ(cSaveData::achievements[7], 1) << "set at the thousandth and kept";

    std::unique_ptr<cEnemyObjectBase> cucumber(create_Kyuuri());
    cucumber->x = cKobbel::x;
    cucumber->y = cKobbel::y;
    cKobbel::maxEnergy = 150.0f;
    cKobbel::energy = 100.0f;
    cucumber->interact();
    EXPECT_EQ(cucumber->removed, 1);
    // Energy is read only after the commit, so the test fixes the value the player ends up with,
    // 150, and not what interact() leaves in between.
    cKobbel::commitPosition();
    EXPECT_EQ(cKobbel::energy, 150.0f) << "filled to the maximum, not beyond";
}

// A mushroom popped out of a block rises in the frame of its pop (vy -4, then gravity and the
// move); a cucumber's pop of -3 moves from the next frame; a life item pops as the cucumber does.
TEST_F(Pickups, AMushroomsPopMovesInItsOwnFrame) {
    struct Case {
        const char* name;
        cEnemyObjectBase* (*make)();
        float vyAfterPop;
        float yAfterPop;
    };
    // The mushroom's speed becomes -4 + 0.3 = -3.7 and is applied at once: y 300 to 296.3, x 200
    // to 201.5. The other two only receive their -3 and stay at (200, 300) for this frame.
    const Case cases[] = {
        {"mushroom", create_Kinoko, -4.0f + 0.3f, 300.0f - 4.0f + 0.3f},
        {"cucumber", create_Kyuuri, -3.0f, 300.0f},
        {"life item", create_LifeItem, -3.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<cEnemyObjectBase> item(c.make());
        item->x = 200.0f;
        item->y = 300.0f;
        item->vx = 1.5f;
        item->state = 1;
        item->move();
        EXPECT_EQ(item->state, 0);
        EXPECT_FLOAT_EQ(item->vy, c.vyAfterPop);
        EXPECT_FLOAT_EQ(item->y, c.yAfterPop);
        // The expected y doubles as the marker for "hasn't moved yet", so a case whose y stays at
        // 300 must also keep its x at 200.
        EXPECT_FLOAT_EQ(item->x, c.yAfterPop == 300.0f ? 200.0f : 201.5f) << "the sideways move comes with it";
    }
}

// The life item gives two lives with a burst, the drifting one gives one without; both are
// capped by the player's commit, and both are taken from 40 px but not beyond.
TEST_F(Pickups, LifeItemsGiveTwoOrOneLifeUpToTheMaximum) {
    struct Case {
        const char* name;
        cEnemyObjectBase* (*make)();
        float dx;
        int life, maxLife;
        bool taken;
        int lifeAfter;
        int bursts;
    };
    // At the maximum the items are still taken, unlike a mushroom at its cap: 5 + 2 = 7 and 6 + 1
    // = 7 both come back to 6. That is why life is checked after commitPosition() and not straight
    // after interact().
    const Case cases[] = {
        {"life item", create_LifeItem, 0.0f, 3, 6, true, 5, 1},
        {"life item at the maximum", create_LifeItem, 40.0f, 5, 6, true, 6, 1},
        {"life item out of reach", create_LifeItem, 40.5f, 3, 6, false, 3, 0},
        {"drifting life item", create_LifeItem_2, 0.0f, 3, 6, true, 4, 0},
        {"drifting life item at the maximum", create_LifeItem_2, -40.0f, 6, 6, true, 6, 0},
        {"drifting life item out of reach", create_LifeItem_2, -40.5f, 3, 6, false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bursts are counted per case, so the effects of the case before have to be cleared. The
        // player's position is set again after the restart.
        PlayerStage::end();
        PlayerStage::begin();
        cKobbel::x = 400.0f;
        cKobbel::y = 300.0f;
        cKobbel::life = c.life;
        cKobbel::maxLife = c.maxLife;
        std::unique_ptr<cEnemyObjectBase> item(c.make());
        item->x = cKobbel::x + c.dx;
        item->y = cKobbel::y;
        item->interact();
        EXPECT_EQ(item->removed, c.taken ? 1 : 0);
        cKobbel::commitPosition();
        EXPECT_EQ(cKobbel::life, c.lifeAfter);
        EXPECT_EQ(PlayerStage::countEffects(42), c.bursts);
    }
}

TEST_F(Pickups, PopsAndDrift) {
    std::unique_ptr<cEnemyObjectBase> mushroom(create_Kinoko());
    mushroom->state = 1;
    mushroom->move();
    EXPECT_EQ(mushroom->state, 0);
    std::unique_ptr<cEnemyObjectBase> cucumber(create_Kyuuri());
    cucumber->state = 1;
    cucumber->move();
    EXPECT_EQ(cucumber->vy, -3.0f) << "the pop moves from the next frame";
    std::unique_ptr<cEnemyObjectBase> drifter(create_LifeItem_2());
    drifter->x = 100.0f;
    drifter->move();
    drifter->move();
    // The speed grows by 0.01 to the left each frame and is applied in the same frame: 100 - 0.01
    // - 0.02 = 99.97 after two moves.
    EXPECT_FLOAT_EQ(drifter->x, 100.0f - 0.01f - 0.02f);
}

}  // namespace

// ---- the real game ----------------------------------------------------------------------

#include <fstream>
#include <sstream>

#include "support/game_run.h"

namespace {

class PickupsRun : public GameRun {};

// One continuous play-through: each part starts from where the last one left the player, so the
// order matters.
TEST_F(PickupsRun, SaveByTheStartTakeTheStunShotAndMushrooms) {
    startGame();
    frames(90);  // the player has landed by the start
    ASSERT_EQ(cKobbel::inAir, 0);

    // Down from the start's ledge onto the save point beside it (its floor line at 1320), UP.
    cKobbel::setPosition(300.0f, cKobbel::y);
    // Only x was changed, so the player is left at the ledge's height and needs these frames to
    // fall and settle. The exact check on 1320 matters because the save point ignores a player
    // even half a pixel off its line.
    frames(60);
    ASSERT_EQ(cKobbel::hitBottom, 1320.0f);
    cKobbel::life = 1;
    tap(Button::UP);
    EXPECT_EQ(cSaveData::saveCount, 1);
    frames(30);
    // The heal is 9, so starting from 1 this holds for a maximum of up to 10. A larger maxLife
    // would leave the player short of full and fail here.
    EXPECT_EQ(cKobbel::life, cKobbel::maxLife) << "healed, capped by the player's step";
    std::ifstream slot("save/save00.dat");
    ASSERT_TRUE(slot.good()) << "the slot file is written";

    // The stun shot's pick-up: the window holds play until DASH.
    cKobbel::setPosition(650.0f, cKobbel::y);
    frames(3);
    EXPECT_EQ(cSaveData::toolOwned[1], 1);
    EXPECT_EQ(cGameScene::eventMode, 2);
    frames(45);
    // The window has to be closed before the next part, because the mushrooms can't be collected
    // while play is held.
    tap(Button::DASH);
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(cKobbel::currentTool, 1);

    // The row of mushrooms.
    const int before = cKobbel::mushrooms;
    cKobbel::setPosition(1960.0f, cKobbel::y);
    frames(5);
    // A lower bound, since how many mushrooms lie within reach depends on the map's layout and on
    // where the player comes to rest.
    EXPECT_GE(cKobbel::mushrooms, before + 2) << "the nearest are taken";
}

}  // namespace
