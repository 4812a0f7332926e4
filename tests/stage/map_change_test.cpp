// The map change: its fade and rebuild timeline, the player's placing, the camera, the map-name
// card, and the choice of map class.
#include <gtest/gtest.h>

#include <vector>

#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/maps.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "support/map_test_files.h"
#include "support/stage_test_device.h"

namespace {

// An event that asks for a map change from the interaction pass, once.
struct WarpOnce : cEventObjectBase {
    // The fired flag keeps this a one-shot: after the first call each later update returns at once
    // and leaves the destination and the request flag alone. The destination fields are filled
    // before changeRequested is raised.
    void update() override {
        if (fired) return;
        fired = true;
        cStageState::world = 2;
        cStageState::map = 3;
        cStageState::startX = 400.75f;
        cStageState::startY = 300.5f;
        cStageState::changeRequested = 1;
    }
    bool fired = false;
};

// Map, object lists and stage state are globals, so every test here shares them through this
// fixture. The resource tables and test classes are registered before a test builds a map; the
// graphics device is started only by the tests that read drawn quads.
class MapChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        registerMapTestClasses();
    }
    // currentMap and the object lists outlive the fixture object. They are emptied here, and the
    // pointer is nulled after the delete, so the next test does not start with a dangling map.
    void TearDown() override {
        cObjectManager::deleteAllAtExit();
        delete currentMap;
        currentMap = nullptr;
        device.stop();
    }
    // The headless device with batches in the fade's and the card's slots.
    void startDevice() { ASSERT_TRUE(device.start({13, 15})); }
    // A slot's quads are found by comparing the sprite pointer recorded with each quad, so
    // startDevice must have run first to put batches in the slots. The queue order is kept, which
    // lets the tests treat the first element as the first quad drawn.
    std::vector<KitTest::QuadRecord> quadsOf(int slot) const {
        std::vector<KitTest::QuadRecord> out;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[slot].sprite) out.push_back(q);
        return out;
    }
    StageTestDevice device;
};

}  // namespace

// One request is followed for 56 steps: 28 up to the rebuild and 28 back down to zero. The vector
// counts from 0 and the steps from 1, so fades[27] is the value after step 28.
TEST_F(MapChangeTest, RequestInTheInteractionPassFadesRebuildsAtTwentyEightAndFadesBack) {
    MapDataFolder folder("timeline");
    folder.writeObjectFile(2, 3, "40 30\n");
    cStageState::world = 1;
    cStageState::map = 1;
    // The old map is built before the event is added, so the event belongs to the map that is
    // about to be left.
    cStageState::createMapObject();
    // The list takes the raw pointer; the test never deletes it itself.
    cObjectManager::events.push_back(new WarpOnce());

    std::vector<int> fades;
    int rebuiltAt = 0;
    // Kept only to compare addresses. It is not dereferenced later, because the rebuild replaces
    // the map it points to.
    const cMapBase* before = currentMap;
    for (int step = 1; step <= 56; ++step) {
        cGameScene::update();
        fades.push_back(cStageState::fadeStep);
        // The pointers go on differing after the rebuild, so the zero check is what keeps the
        // first step and not the last.
        if (!rebuiltAt && currentMap != before) rebuiltAt = step;
    }
    EXPECT_EQ(fades[0], 1) << "the request raises the fade in the same step";
    EXPECT_EQ(rebuiltAt, 28);
    EXPECT_EQ(fades[27], 28);
    EXPECT_EQ(fades[28], 27);
    EXPECT_EQ(fades[54], 1);
    EXPECT_EQ(fades[55], 0);
    EXPECT_EQ(cStageState::changeRequested, 0);
    EXPECT_EQ(cStageState::world, 2);
    // The header's 40 columns at 40 units each give 1600. This differs from the default width of
    // 1280, so it shows that the object file of 2_3 was read.
    EXPECT_EQ(currentMap->width, 1600.0f);
    EXPECT_TRUE(cObjectManager::events.empty()) << "the old map's events went with it";
}

TEST_F(MapChangeTest, RebuildPlacesThePlayerAndTheCamera) {
    MapDataFolder folder("placing");
    struct Case {
        int poseBefore, poseAfter;
        bool pan;
        float cameraX, cameraY;
    };
    // The player lands on whole coordinates, 400.9 becoming 400, while the camera works from the
    // unrounded start less half of a 640 by 480 view: 400.9 - 320 = 80.9 and 300.2 - 240 = 60.2.
    const Case cases[] = {
        {3, 1, false, 400.9f - 320.0f, 300.2f - 240.0f},  // walked left through a door: still faces left
        {4, 0, false, 400.9f - 320.0f, 300.2f - 240.0f},
        {0, 0, true, 3520.0f, -40.0f},  // a stored pan request gives the view
    };
    for (const Case& c : cases) {
        cKobbel::pose = c.poseBefore;
        cCameraState::panRequested = 0;
        // A stale count, so that the expected 0 can only come from the rebuild.
        cCameraState::panCounter = 5;
        cStageState::world = 3;
        cStageState::map = 6;
        if (c.pan) requestCameraPan(0.5f, 32768, 3520.0f, -40.0f);
        cStageState::startX = 400.9f;
        cStageState::startY = 300.2f;
        cStageState::changeRequested = 1;
        // One step short of the peak: with a request raised, the single updateMapChange call below
        // reaches 28 and rebuilds, without running the whole fade.
        cStageState::fadeStep = 27;
        cStageState::titleCard = 0;
        updateMapChange();
        EXPECT_EQ(cKobbel::x, 400.0f);
        EXPECT_EQ(cKobbel::y, 300.0f);
        EXPECT_EQ(cKobbel::pose, c.poseAfter);
        EXPECT_FLOAT_EQ(cCameraState::x, c.cameraX);
        EXPECT_FLOAT_EQ(cCameraState::y, c.cameraY);
        EXPECT_EQ(cCameraState::panMode, c.pan ? 1 : 0);
        EXPECT_EQ(cCameraState::panCounter, 0);
        EXPECT_EQ(cStageState::titleTimer, 200);
        EXPECT_EQ(cStageState::titleCard, 1);
    }
}

// Whether a stored pan survives depends on the exact pair and not on the world alone: 1_6 clears
// it but 1_1 keeps it, and 2_4 clears it but 2_5 keeps it.
TEST_F(MapChangeTest, EarlyMapsClearAStoredPanRequest) {
    struct Case {
        int world, map;
        bool keeps;
    };
    const Case cases[] = {{2, 1, false}, {0, 2, false}, {1, 6, false}, {2, 4, false},
                          {1, 1, true},  {2, 5, true},  {3, 1, true}};
    for (const Case& c : cases) {
        // Stored anew for each row, since a clearing row leaves nothing behind for the next one to
        // keep.
        requestCameraPan(1.0f, 0, 0.0f, 160.0f);
        cStageState::world = c.world;
        cStageState::map = c.map;
        cStageState::createMapObject();
        EXPECT_EQ(cCameraState::pendingPanMode, c.keeps ? 1 : 0) << c.world << "_" << c.map;
        EXPECT_EQ(cCameraState::pendingPanY, c.keeps ? 160.0f : 0.0f) << c.world << "_" << c.map;
    }
}

TEST_F(MapChangeTest, PairOutsideTheTableFallsBackToTheFirstMapOfWorldOne) {
    struct Case {
        int world, map;
    };
    const Case cases[] = {{9, 1}, {-1, 1}, {1, 0}, {1, 7}, {5, 21}, {0, 3}};
    for (const Case& c : cases) {
        // A valid map of world 3 is built first. Otherwise the 1_1 left by the previous row would
        // satisfy the checks even if the fallback did nothing.
        cStageState::world = 3;
        cStageState::map = 2;
        cStageState::createMapObject();
        cStageState::world = c.world;
        cStageState::map = c.map;
        cStageState::createMapObject();
        ASSERT_NE(currentMap, nullptr);
        EXPECT_EQ(currentMap->world, 1) << c.world << "_" << c.map;
        // The fallback also writes the pair back to the stage state, so the state names the map
        // that was really built.
        EXPECT_EQ(cStageState::world, 1);
        EXPECT_EQ(cStageState::map, 1);
    }
}

// The timer counts down, so the rows read as time passing: invisible above 180, steady at 240 down
// to 30, then 7 per tick left, as in 7 * 29 = 203. The end values show that zero and negative
// timers give 0.
TEST(MapCard, AlphaByTimer) {
    const std::pair<int, int> rows[] = {{200, 0}, {181, 0}, {180, 240}, {100, 240}, {30, 240},
                                        {29, 203}, {10, 70}, {1, 7},   {0, 0},     {-5, 0}};
    for (auto [t, a] : rows) EXPECT_EQ(mapCardAlpha(t), a) << t;
}

TEST(MapCard, NameCells) {
    struct Case {
        int world, map;
        RectF cell;
    };
    // Cells lie in four columns 244 apart, with rows 79 apart starting at 180. The two lowest rows
    // used here, at 417 and 496, are only 78 high. Both maps of world 0 share one cell.
    const Case cases[] = {
        {1, 1, {0, 180, 244, 79}},     {2, 4, {732, 180, 244, 79}},  {3, 5, {0, 259, 244, 79}},
        {4, 12, {732, 338, 244, 79}},  {4, 13, {0, 417, 244, 78}},   {5, 20, {732, 496, 244, 78}},
        {0, 1, {488, 259, 244, 79}},   {0, 2, {488, 259, 244, 79}},
    };
    for (const Case& c : cases) {
        const RectF r = mapNameCell(c.world, c.map);
        EXPECT_EQ(r.x, c.cell.x) << c.world << "_" << c.map;
        EXPECT_EQ(r.y, c.cell.y) << c.world << "_" << c.map;
        EXPECT_EQ(r.w, c.cell.w) << c.world << "_" << c.map;
        EXPECT_EQ(r.h, c.cell.h) << c.world << "_" << c.map;
    }
}

TEST_F(MapChangeTest, CardFramesOfOneFrame) {
    startDevice();
    struct Case {
        int timer;
        uint32_t alpha;
        size_t nameQuads;
        int timerAfter;
        int cardAfter;
    };
    // The alpha comes from the timer before it drops, so 181 still draws at 0 and 180 draws at
    // 240. One frame takes 2 off the timer but stops at zero: 1 goes to 0 and not to -1. Reaching
    // zero also switches the card off.
    const Case cases[] = {
        {200, 0, 1, 198, 1},   {181, 0, 2, 179, 1}, {180, 240, 1, 178, 1}, {41, 240, 2, 39, 1},
        {29, 203, 1, 27, 1},   {2, 14, 1, 0, 0},    {1, 7, 0, 0, 0},
    };
    cStageState::world = 2;
    cStageState::map = 6;
    for (const Case& c : cases) {
        // Records pile up across draws, so without this the counts would include the quads of
        // earlier rows.
        KitTest::ClearQuadRecords();
        cStageState::titleCard = 1;
        cStageState::titleTimer = c.timer;
        cStageState::drawMapChange();
        const auto card = quadsOf(15);
        // The first quad is the card's own piece, recognised by its source width of 299; the name
        // quads follow it. The count is asserted because the lines below index into the list.
        ASSERT_EQ(card.size(), 1 + c.nameQuads) << c.timer;
        EXPECT_EQ(card[0].src.w, 299.0f);
        for (const auto& q : card) EXPECT_EQ(q.argb >> 24, c.alpha) << c.timer;
        for (size_t i = 1; i < card.size(); ++i) {
            EXPECT_EQ(card[i].src.x, 244.0f);
            EXPECT_EQ(card[i].src.y, 259.0f);
            EXPECT_EQ(card[i].dst.x, 40.0f);
        }
        EXPECT_EQ(cStageState::titleTimer, c.timerAfter) << c.timer;
        EXPECT_EQ(cStageState::titleCard, c.cardAfter) << c.timer;
    }
}

TEST_F(MapChangeTest, FadeQuadAndNoCardWhileChangingOrInShooterMode) {
    startDevice();
    struct Case {
        int fade;
        uint8_t requested, shooter;
        size_t cardQuads;
    };
    // A request or shooter mode hides the card, but the fade alone does not: the last row is
    // halfway through the fade back and still draws both card quads.
    const Case cases[] = {{0, 0, 0, 2}, {28, 1, 0, 0}, {10, 0, 1, 0}, {14, 0, 0, 2}};
    for (const Case& c : cases) {
        KitTest::ClearQuadRecords();
        cStageState::fadeStep = c.fade;
        cStageState::changeRequested = c.requested;
        cGameScene::shooterMode = c.shooter;
        cStageState::titleCard = 1;
        cStageState::titleTimer = 100;
        cStageState::drawMapChange();
        const auto fade = quadsOf(13);
        ASSERT_EQ(fade.size(), 1u);
        // The fade is white with an alpha of 9 per step, so the peak of 28 gives 252 and still
        // fits in the top byte. At step 0 the quad is queued all the same, with alpha 0.
        EXPECT_EQ(fade[0].argb, (static_cast<uint32_t>(9 * c.fade) << 24) | 0xFFFFFFu);
        EXPECT_EQ(fade[0].dst.w, 640.0f);
        EXPECT_EQ(fade[0].dst.h, 480.0f);
        EXPECT_EQ(quadsOf(15).size(), c.cardQuads) << c.fade;
    }
}
