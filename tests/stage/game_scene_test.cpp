#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "game/game_shell.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/input.h"
#include "objects/enemy_base.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "support/stage_test_device.h"

namespace {

// A stage object that counts its steps and, when drawing, queues one quad into the batch of
// every sprite slot 0 to 31 at its own position.
struct Marker : cEnemyObjectBase {
    // The step of 10 gives each frame its own position, so a recorded quad tells which frame drew
    // it.
    void move() override {
        ++moves;
        x += 10.0f;
    }
    void draw() override {
        ++draws;
        // With a quad in each of the 32 batches, a batch leaves a trace in the records whenever
        // the scene renders it.
        for (int s = 0; s < 32; ++s) {
            CSprite2D::DrawRect(spriteSlotTable[s].sprite, RectF{x, y, 4, 4}, 32767.0f, RectF{0, 0, 4, 4},
                                0xFFFFFFFFu);
        }
    }
    int moves = 0, draws = 0;
};

// Its switches change the scene's flags from inside interact() or draw(), and the counters show
// which calls still follow in that frame.
struct ScriptedBoss : cBossBase {
    void interact() override {
        ++interacts;
        if (dropFlagInInteract) cGameScene::bossActive = 0;
    }
    void update() override { ++updates; }
    void draw() override {
        ++draws;
        if (startTalkInDraw) {  // as a boss's talk scene: the flag, then the left portrait
            cGameScene::talkActive = 1;
            CSprite2D::DrawRect(spriteSlotTable[21].sprite, RectF{0, 0, 4, 4}, 100.0f, RectF{0, 0, 4, 4},
                                0xFFFFFFFFu);
        }
        if (endFightInDraw) cGameScene::bossActive = 0;
    }
    bool dropFlagInInteract = false;
    bool startTalkInDraw = false, endFightInDraw = false;
    int interacts = 0, updates = 0, draws = 0;
};

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        // With the camera at the origin the marker at (100, 100) is on screen, so culling keeps
        // it. Once pushed, the marker belongs to the object list and is deleted by the cleanup in
        // TearDown; the tests only borrow the pointer.
        cCameraState::x = 0.0f;
        cCameraState::y = 0.0f;
        marker = new Marker();
        marker->x = 100.0f;
        marker->y = 100.0f;
        cObjectManager::stageObjects.push_back(marker);
    }
    void TearDown() override {
        cObjectManager::deleteAllAtExit();
        // Also runs after tests that did not start the device.
        device.stop();
    }
    // The headless device with a batch in each of the first 32 slots and quad recording on.
    void startDevice() {
        std::vector<int> slots(32);
        std::iota(slots.begin(), slots.end(), 0);
        ASSERT_TRUE(device.start(slots));
    }
    int slotOf(const CSprite2D* batch) const {
        for (int s = 0; s < 32; ++s) {
            if (spriteSlotTable[s].sprite == batch) return s;
        }
        return -1;
    }
    // The slots in the order the picture rendered them, one entry per batch drawn (quads of one
    // batch come together); additive slots are written negative.
    std::vector<int> renderedSlots() const {
        std::vector<int> out;
        const CSprite2D* last = nullptr;
        for (const KitTest::QuadRecord& q : KitTest::DrawnQuads()) {
            // Only neighbouring quads are merged, so a slot rendered twice with another slot in
            // between gives two entries.
            if (!out.empty() && q.batch == last) continue;
            last = q.batch;
            const int s = slotOf(q.batch);
            out.push_back(q.blendMode == 2 ? -s : s);
        }
        return out;
    }

    Marker* marker = nullptr;
    StageTestDevice device;
};

TEST_F(GameSceneTest, ModeTable) {
    struct Row {
        const char* state;
        // The lambdas capture nothing, so they convert to plain function pointers. Each sets at
        // most one flag on top of the cleared state.
        void (*set)();
        bool stageStep, traders, toolSelect, pauseMenu;
    };
    const Row rows[] = {
        {"normal play", [] {}, true, true, true, true},
        {"shooter mode", [] { cGameScene::shooterMode = 1; }, true, true, false, true},
        {"pause open", [] { cGameScene::pauseOpen = 1; }, false, true, false, true},
        {"item window open", [] { cGameScene::itemWindowOpen = 1; }, false, true, true, false},
        {"talk", [] { cGameScene::talkActive = 1; }, false, true, false, false},
        {"event mode 1", [] { cGameScene::eventMode = 1; }, false, true, false, false},
        {"event mode 2", [] { cGameScene::eventMode = 2; }, false, true, false, false},
        {"world-select transition", [] { cWorldSelectScreen::transitionActive = true; }, true, true, false, false},
        {"game over", [] { cGameScene::gameOver = 1; }, false, false, false, false},
    };
    for (const Row& row : rows) {
        // Without this reset a row would inherit the flags set by the rows before it.
        cGameScene::shooterMode = cGameScene::pauseOpen = cGameScene::itemWindowOpen = 0;
        cGameScene::talkActive = cGameScene::gameOver = 0;
        cGameScene::eventMode = 0;
        cWorldSelectScreen::transitionActive = false;
        row.set();
        // As the flags stand when the frame begins.
        EXPECT_EQ(cGameScene::tradingCharactersRun(), row.traders) << row.state;
        const int movesBefore = marker->moves;
        const int drawsBefore = marker->draws;
        cGameScene::update();
        EXPECT_EQ(marker->moves - movesBefore, row.stageStep ? 1 : 0) << row.state;
        EXPECT_EQ(marker->draws - drawsBefore, 1) << row.state << ": the picture is drawn in every state";
        if (cGameScene::gameOver == 0) {
            EXPECT_EQ(cGameScene::toolSelectAllowed(), row.toolSelect) << row.state;
            EXPECT_EQ(cGameScene::pauseMenuAllowed(), row.pauseMenu) << row.state;
        }
        // Takes back the 10 that a stepping row adds, so the rows start from the same position.
        marker->x = 100.0f;
    }
}

TEST_F(GameSceneTest, ToolSelectionWaitsForTheRunningTool) {
    EXPECT_TRUE(cGameScene::toolSelectAllowed());
    // Busy and lock are tried one at a time, since either alone has to block the tool choice. The
    // lock does not block the pause menu.
    cKobbel::toolBusy = 1;
    EXPECT_FALSE(cGameScene::toolSelectAllowed());
    cKobbel::toolBusy = 0;
    cKobbel::toolLock = 1;
    EXPECT_FALSE(cGameScene::toolSelectAllowed());
    EXPECT_TRUE(cGameScene::pauseMenuAllowed());
}

TEST_F(GameSceneTest, ChangeMadeInTheStageStepIsFirstSeenInTheNextFramesQuads) {
    startDevice();
    cGameScene::update();  // culls (on screen), draws at 100, then moves to 110
    cGameScene::update();  // draws at 110, then moves to 120
    std::vector<float> xs;
    // The records are not cleared between the two updates, so they hold both frames. Slot 5 is one
    // example; the marker queues the same quad in the other slots too.
    for (const KitTest::QuadRecord& q : KitTest::DrawnQuads()) {
        if (q.batch == spriteSlotTable[5].sprite) xs.push_back(q.dst.x);
    }
    EXPECT_EQ(xs, (std::vector<float>{100.0f, 110.0f}));
    EXPECT_EQ(marker->x, 120.0f);
}

TEST_F(GameSceneTest, LayerOrderWithItsConditionalSlots) {
    // The slots rendered in every case below, in order. The marker also fills slots 0, 1, 10, 19
    // and 24, which no expected list contains, so rendering one of them fails the test.
    const std::vector<int> base = {2, 3, 4, 6, 5, 9, 16, 7, 8, -14, 18, 12, 20, 26, 15, 11, 25, 13};
    // Each call starts from a fresh copy of base. With {{15, {22, 27}}} the part 26, 15, 11
    // becomes 26, 22, 27, 15, 11. The slots used as anchors, 7, 15 and 18, occur once in base and
    // are not inserted themselves, so the order of the pairs does not matter.
    auto with = [&](std::vector<std::pair<int, std::vector<int>>> inserts) {
        // Each pair: insert the slots before the first occurrence of the given slot.
        std::vector<int> v = base;
        for (auto& [before, slots] : inserts) {
            for (size_t i = 0; i < v.size(); ++i) {
                if (v[i] == before) {
                    v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), slots.begin(), slots.end());
                    break;
                }
            }
        }
        return v;
    };
    struct Case {
        const char* name;
        int world, map;
        bool boss, shooter, talk;
        std::vector<int> expected;
    };
    // Slot 17 comes with world 4, 28 with a boss in worlds 4 and 5 but not in 1 or 2, 29 with the
    // shooter flag, and 30 and 31 need world 5 and map 19 together. In the world 0 talk slot 22
    // appears twice, once among the portraits 21 to 23 and once before 27; both entries survive
    // because 23 lies between them.
    const Case cases[] = {
        {"world 1", 1, 3, false, false, false, base},
        {"world 1 with a boss", 1, 6, true, false, false, base},
        {"world 1 talk", 1, 3, false, false, true, with({{15, {21, 22, 23}}})},
        {"world 4", 4, 2, false, false, false, with({{7, {17}}})},
        {"world 4 boss", 4, 18, true, false, false, with({{7, {17}}, {18, {-28}}})},
        {"world 4 shooter", 4, 19, true, true, false, with({{7, {17}}, {18, {-28, 29}}})},
        {"world 3 shooter flag", 3, 1, false, true, false, with({{18, {29}}})},
        {"world 5", 5, 3, false, false, false, with({{15, {22, 27}}})},
        {"world 5 boss", 5, 20, true, false, false, with({{18, {-28}}, {15, {22, 27}}})},
        {"map 5_19", 5, 19, false, false, false, with({{15, {30, 31, 22, 27}}})},
        {"map 4_19 is not 5_19", 4, 19, false, false, false, with({{7, {17}}})},
        {"world 0 talk", 0, 1, false, false, true, with({{15, {21, 22, 23, 22, 27}}})},
        {"world 2 boss", 2, 12, true, false, false, base},
    };
    startDevice();
    for (const Case& c : cases) {
        cStageState::world = c.world;
        cStageState::map = c.map;
        cGameScene::bossActive = c.boss ? 1 : 0;
        cGameScene::shooterMode = c.shooter ? 1 : 0;
        cGameScene::talkActive = c.talk ? 1 : 0;
        // draw() is called without update() here, so the culling that update() does first is run
        // by hand. Nothing is stepped either, so the marker stays at 100 through all cases.
        cullObjects();
        KitTest::ClearQuadRecords();
        cGameScene::draw();
        EXPECT_EQ(renderedSlots(), c.expected) << c.name;
    }
}

// The last phase renders by the flags as the drawing left them: a talk that a boss's draw
// starts shows its portraits in that same picture, a fight it ends drops its bullet layer.
TEST_F(GameSceneTest, LastPhaseFollowsFlagsChangedWhileDrawing) {
    struct Case {
        const char* name;
        int world;
        bool startTalk, endFight;
        std::vector<int> expected;
    };
    // In the first case the boss puts its quad into slot 21, where the marker has one as well;
    // they share a batch, so 21 appears once. In the second, world 4 brings slot 17, but -28 is
    // absent before 18 because bossActive is already 0 when the layers are rendered.
    const Case cases[] = {
        {"talk started by the boss", 1, true, false,
         {2, 3, 4, 6, 5, 9, 16, 7, 8, -14, 18, 12, 20, 26, 21, 22, 23, 15, 11, 25, 13}},
        {"fight ended by the boss", 4, false, true, {2, 3, 4, 6, 5, 9, 16, 17, 7, 8, -14, 18, 12, 20, 26, 15, 11, 25, 13}},
    };
    startDevice();
    for (const Case& c : cases) {
        ScriptedBoss boss;
        boss.startTalkInDraw = c.startTalk;
        boss.endFightInDraw = c.endFight;
        currentBoss = &boss;
        cStageState::world = c.world;
        cStageState::map = 18;
        cGameScene::bossActive = 1;
        cGameScene::talkActive = 0;
        cullObjects();
        KitTest::ClearQuadRecords();
        cGameScene::draw();
        EXPECT_EQ(boss.draws, 1) << c.name;
        EXPECT_EQ(renderedSlots(), c.expected) << c.name;
        // The boss lives on the stack and ends with this pass, so the pointer has to be cleared
        // first.
        currentBoss = nullptr;
    }
    cGameScene::talkActive = 0;
}

// A portrait's batch holds only the quads of the picture it is rendered in: quads queued into it
// while no talk was shown (here the marker's, drawn into every slot) are gone by the picture in
// which a boss's draw starts a talk; so are the boss layer's after a fight that ended in a draw.
TEST_F(GameSceneTest, BatchesShownOnlyAfterTheDrawingAreEmptiedEveryFrame) {
    startDevice();
    struct Case {
        const char* name;
        int world;
        int slot;
        bool talkInFirst, endFightInFirst;
        bool talkInSecond;
        size_t quads;  // from that slot in the second picture
    };
    const Case cases[] = {
        // The marker's quad and the left portrait of this picture.
        {"portrait after a picture without talk", 1, 21, false, false, true, 2},
        // Rendered again once the boss is back: only this picture's marker quad.
        {"boss layer after a fight ended in a draw", 4, 28, false, true, false, 1},
    };
    for (const Case& c : cases) {
        ScriptedBoss boss;
        currentBoss = &boss;
        cStageState::world = c.world;
        cStageState::map = 18;
        cGameScene::bossActive = 1;
        cGameScene::talkActive = 0;
        cullObjects();
        boss.startTalkInDraw = c.talkInFirst;
        boss.endFightInDraw = c.endFightInFirst;
        cGameScene::draw();
        cGameScene::bossActive = 1;
        cGameScene::talkActive = 0;
        boss.startTalkInDraw = c.talkInSecond;
        boss.endFightInDraw = false;
        KitTest::ClearQuadRecords();
        cGameScene::draw();
        size_t quads = 0;
        for (const KitTest::QuadRecord& q : KitTest::DrawnQuads()) quads += slotOf(q.batch) == c.slot ? 1 : 0;
        EXPECT_EQ(quads, c.quads) << c.name;
        currentBoss = nullptr;
    }
    cGameScene::talkActive = 0;
    cGameScene::bossActive = 0;
}

TEST_F(GameSceneTest, SpeedKeysHeldTogetherLastKeyWins) {
    struct Case {
        std::vector<int> keys;  // 1 to 4
        int rate, interval;
    };
    // Key k gives a rate of 60 * k and an interval of k; of two held keys the higher one wins. The
    // last row depends on the row before it: with no key down it expects the 180 and 3 that {1, 3}
    // left.
    const Case cases[] = {
        {{1}, 60, 1}, {{2}, 120, 2}, {{3}, 180, 3}, {{4}, 240, 4}, {{2, 4}, 240, 4}, {{1, 3}, 180, 3},
        {{}, 180, 3},  // no key: the speed stays
    };
    for (const Case& c : cases) {
        // Key 1 has the code 2, hence k + 1. All four are released first, so that a row does not
        // inherit keys from the previous one. The poll must come between the scripting and
        // updateSpeedKeys(), or the speed would follow the old key state.
        for (int k = 1; k <= 4; ++k) KitTest::ScriptKey(k + 1, false);
        for (int k : c.keys) KitTest::ScriptKey(k + 1, true);
        LunaInput::PollKeyboard();
        updateSpeedKeys();
        EXPECT_EQ(gameFrameRate, c.rate);
        EXPECT_EQ(presentInterval, c.interval);
    }
    // Leaves no key held down for the tests that follow.
    for (int k = 1; k <= 4; ++k) KitTest::ScriptKey(k + 1, false);
}

TEST_F(GameSceneTest, BossRunsOnlyWhileActiveAndDropsOutInTheSameFrame) {
    ScriptedBoss boss;
    currentBoss = &boss;
    cGameScene::bossActive = 1;
    cGameScene::update();
    EXPECT_EQ(boss.interacts, 1);
    EXPECT_EQ(boss.updates, 1);
    EXPECT_EQ(boss.draws, 1);

    boss.dropFlagInInteract = true;
    cGameScene::update();
    EXPECT_EQ(boss.interacts, 2);
    EXPECT_EQ(boss.updates, 1) << "no update after the boss cleared its flag";
    // The picture was already drawn when interact() cleared the flag, so this frame still counts a
    // draw. The next frame begins with the flag at 0 and calls nothing on the boss.
    EXPECT_EQ(boss.draws, 2);

    cGameScene::update();
    EXPECT_EQ(boss.interacts, 2);
    EXPECT_EQ(boss.draws, 2);

    // Play held: the boss is drawn but neither interacts nor updates.
    cGameScene::bossActive = 1;
    boss.dropFlagInInteract = false;
    cGameScene::talkActive = 1;
    cGameScene::update();
    EXPECT_EQ(boss.interacts, 2);
    EXPECT_EQ(boss.updates, 1);
    EXPECT_EQ(boss.draws, 3);
    currentBoss = nullptr;
}

TEST_F(GameSceneTest, BossFlagWithoutABossObjectDoesNothing) {
    currentBoss = nullptr;
    cGameScene::bossActive = 1;
    // Both entry points run with a null boss. update() steps the marker once and draw() adds no
    // step, hence the single move below.
    cGameScene::update();
    cGameScene::draw();
    EXPECT_EQ(marker->moves, 1);
}

}  // namespace
