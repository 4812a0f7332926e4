// Doors, touch warps, map-edge changes and exit arrows: the three warp tables, each trigger's
// tests in their written order and strictness, the warp of a row with its camera action and
// switch reset, and the pictures of the door and the arrow.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/map_table.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "story/warp_table.h"
#include "support/player_test_stage.h"
#include "support/stage_test_device.h"

namespace {

// Places warp events by their code, puts the player at exact positions around them, runs one
// update and checks whether a map change was requested. Doors (501), touch bands (502) and edge
// strips (503) each look up their id in their own table, and the row found supplies the
// destination, the camera action and the switch reset; arrows (510) are only pictures. The flag
// for a requested change stays set until a test clears it, so tests that fire several times reset
// it between cases. The table tests need none of this stage and read the rows directly.
class WarpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerStage::begin();
        cStageState::world = 1;
        cStageState::map = 1;
        // A known start on map 1_1, so a test can tell that a refused warp has left the
        // destination fields alone.
        cStageState::startX = 420.0f;
        cStageState::startY = 1200.0f;
        cStageState::changeRequested = 0;
        cCameraState::resetPan();
        cCameraState::panRequested = 0;
    }
    void TearDown() override {
        // The device is stopped after each test, including those that never started it; only the
        // picture and hostile-position tests do.
        PlayerStage::end();
        device.stop();
    }

    // An event placed from a file line at map position (x, y) (the loader's shifted values).
    cEventObjectBase* place(int code, float x, float y, int param, int param2 = 0) {
        createEvent(code, x, y, param, param2);
        return cObjectManager::events.back();
    }
    // The player's committed centre with the box that goes with it, moving at (1, 2).
    void playerAt(float x, float y) {
        cKobbel::setPosition(x, y);
        cKobbel::vx = 1.0f;
        cKobbel::vy = 2.0f;
    }
    bool warped() const { return cStageState::changeRequested == 1; }

    StageTestDevice device;
};

struct Trip {
    int world, map;
    float x, y;
};

// The start position is compared exactly, because a warp must hand on the row's coordinates
// unchanged.
void expectTrip(const Trip& t) {
    EXPECT_EQ(cStageState::changeRequested, 1);
    EXPECT_EQ(cStageState::world, t.world);
    EXPECT_EQ(cStageState::map, t.map);
    EXPECT_EQ(cStageState::startX, t.x);
    EXPECT_EQ(cStageState::startY, t.y);
}

}  // namespace

// ---- the tables ---------------------------------------------------------------------------

TEST(WarpTables, RowCountsIdsAndEveryDestinationIsAMapOfTheGame) {
    // The id range may have gaps: the door table has 37 rows for ids 1 to 55. The listed missing
    // ids check that a lookup in such a gap finds nothing.
    struct Table {
        const WarpTable& table;
        size_t rows;
        int firstId, lastId;
        std::vector<int> missing;  // a sample of ids without a row
    };
    const Table tables[] = {
        {kDoorWarps, 37, 1, 55, {3, 4, 18, 19, 21, 29, 36, 39, 45}},
        {kTouchWarps, 102, 0, 126, {2, 13, 20, 35, 49, 104}},
        {kEdgeWarps, 64, 1, 108, {2, 12, 14, 20, 22, 24, 39, 49, 69, 79, 93, 101}},
    };
    for (const Table& t : tables) {
        EXPECT_EQ(t.table.count, t.rows);
        std::set<int> ids;
        int lastWorld = 0;
        for (const WarpRow& row : t.table) {
            SCOPED_TRACE(row.id);
            EXPECT_TRUE(ids.insert(row.id).second) << "one row per id";
            EXPECT_GE(row.id, t.firstId);
            EXPECT_LE(row.id, t.lastId);
            EXPECT_TRUE(isKnownMap(row.world, row.map)) << row.world << "_" << row.map;
            // Starting from 0 and never falling, the destination worlds must stand in ascending
            // groups, which a row added at the wrong place would break.
            EXPECT_GE(row.world, lastWorld) << "rows grouped by destination world";
            lastWorld = row.world;
            // The address is compared, not just the content, so the lookup must return the row of
            // the table itself and no copy.
            EXPECT_EQ(findWarpRow(t.table, row.id), &row);
        }
        for (int id : t.missing) EXPECT_EQ(findWarpRow(t.table, id), nullptr) << id;
        // These ids lie outside the range on both sides, such as 56 for the doors. The extreme
        // integers would expose a lookup that used the id as an index or did arithmetic on it.
        for (int id : {-1, INT_MIN, INT_MAX, t.lastId + 1}) EXPECT_EQ(findWarpRow(t.table, id), nullptr) << id;
    }
}

TEST(WarpTables, PanRowsAndSwitchRows) {
    struct Pan {
        const WarpTable& table;
        int id;
        float speed;
        int angle;
        float vx, vy;
    };
    const Pan pans[] = {
        {kDoorWarps, 52, 1.0f, 16384, 0.0f, 0.0f},     {kTouchWarps, 32, 0.5f, 32768, 3520.0f, -40.0f},
        {kEdgeWarps, 23, 1.0f, 0, 0.0f, 160.0f},       {kEdgeWarps, 67, 0.5f, -16384, 0.0f, 4240.0f},
        {kEdgeWarps, 98, 1.0f, 16384, 0.0f, 0.0f},
    };
    int panRows = 0;
    for (const WarpTable* t : {&kDoorWarps, &kTouchWarps, &kEdgeWarps})
        for (const WarpRow& row : *t) panRows += row.camera == WarpCamera::Pan ? 1 : 0;
    // The total matches the five rows listed above, so a pan row added to a table without an entry
    // here fails the test.
    EXPECT_EQ(panRows, 5);
    for (const Pan& p : pans) {
        const WarpRow* row = findWarpRow(p.table, p.id);
        ASSERT_NE(row, nullptr) << p.id;
        EXPECT_EQ(row->camera, WarpCamera::Pan) << p.id;
        EXPECT_EQ(row->panSpeed, p.speed) << p.id;
        EXPECT_EQ(row->panAngle, p.angle) << p.id;
        EXPECT_EQ(row->panViewX, p.vx) << p.id;
        EXPECT_EQ(row->panViewY, p.vy) << p.id;
    }
    std::vector<int> clearing;
    for (const WarpTable* t : {&kDoorWarps, &kTouchWarps, &kEdgeWarps})
        for (const WarpRow& row : *t)
            if (row.clearsSwitches) clearing.push_back(t == &kDoorWarps ? row.id : -row.id);
    EXPECT_EQ(clearing, (std::vector<int>{53, 54, 55}));
}

// ---- door warps ---------------------------------------------------------------------------

TEST_F(WarpsTest, DoorOpensWithUpPressedOnItsFloorLine) {
    // A door from a file line at (440, 480): centre (400, 460), floor line 500.
    cEventObjectBase* door = place(501, 400.0f, 440.0f, 2);
    ASSERT_EQ(door->y + 40.0f, 500.0f);
    // Both pan modes start switched on, so the zeros checked after the warp come from the door.
    cCameraState::pendingPanMode = 1;
    cCameraState::panMode = 1;

    playerAt(400.0f, 470.0f);  // hitBottom 500
    PlayerStage::setButtons(Button::UP, Button::UP);  // held, not pressed
    door->update();
    EXPECT_FALSE(warped());
    EXPECT_EQ(cKobbel::vx, 1.0f);

    // The first mask is the buttons held now, the second those held a frame earlier. LEFT is in
    // both and UP only in the first, so UP alone counts as newly pressed.
    PlayerStage::setButtons(Button::UP | Button::LEFT, Button::LEFT);
    door->update();
    expectTrip({1, 5, 120.0f, 900.0f});
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::vy, 2.0f) << "a door leaves the vertical speed";
    EXPECT_EQ(cCameraState::panMode, 0) << "a follow row resets the pan";
    EXPECT_EQ(cCameraState::pendingPanMode, 0);
}

TEST_F(WarpsTest, DoorReachAndFloorLineEquality) {
    cEventObjectBase* door = place(501, 400.0f, 440.0f, 1);  // x 380..420, floor line 500
    struct Case {
        float x, y;
        bool opens;
    };
    // Sideways the door reaches 20 from its centre with both ends included. Vertically the feet
    // must equal the floor line exactly: y = 470 gives 500, while 469.5 gives 499.5 and is
    // refused.
    const Case cases[] = {
        {380.0f, 470.0f, true},  {420.0f, 470.0f, true},  {379.5f, 470.0f, false}, {420.5f, 470.0f, false},
        {400.0f, 469.5f, false},  // half a pixel above the floor line
        {400.0f, 470.5f, false},  // half a pixel below it
    };
    PlayerStage::setButtons(Button::UP, 0);
    for (const Case& c : cases) {
        cStageState::changeRequested = 0;
        playerAt(c.x, c.y);
        door->update();
        EXPECT_EQ(warped(), c.opens) << c.x << "," << c.y;
        EXPECT_EQ(cKobbel::vx, c.opens ? 0.0f : 1.0f) << c.x << "," << c.y;
    }
}

TEST_F(WarpsTest, DoorWithoutARowOnlyStopsThePlayer) {
    // Id 3 is a gap in the table, 0 and 56 lie just outside its range. The player's x speed still
    // becomes 0, so a door that passes its position and button tests stops her even when no row is
    // found.
    for (int id : {3, 0, 56, -1, INT_MAX, INT_MIN}) {
        cEventObjectBase* door = place(501, 400.0f, 440.0f, id);
        playerAt(400.0f, 470.0f);
        PlayerStage::setButtons(Button::UP, 0);
        door->update();
        EXPECT_EQ(cKobbel::vx, 0.0f) << id;
        EXPECT_EQ(cKobbel::vy, 2.0f) << id;
        EXPECT_FALSE(warped()) << id;
        EXPECT_EQ(cStageState::world, 1);
        EXPECT_EQ(cStageState::map, 1);
        EXPECT_EQ(cStageState::startX, 420.0f);
    }
}

TEST_F(WarpsTest, DoorRowsThatClearTheSwitchColoursAndThePanRow) {
    PlayerStage::setButtons(Button::UP, 0);
    for (int id : {52, 53, 54, 55}) {
        cSaveData::switchState[0] = cSaveData::switchState[1] = cSaveData::switchState[2] = 1;
        cEventObjectBase* door = place(501, 400.0f, 440.0f, id);
        playerAt(400.0f, 470.0f);
        door->update();
        // Door 52 has a row but does not clear switches, so its three values stay 1; doors 53 to
        // 55 set all three to 0.
        const int expected = id == 52 ? 1 : 0;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(cSaveData::switchState[c], expected) << id;
    }
    // Door 52 stores its pan request.
    cStageState::changeRequested = 0;
    // The player still stands at the door and UP still counts as pressed from the loop above, so
    // one update is enough. The pan values are only stored as pending here, for the camera to take
    // up later.
    cEventObjectBase* door = place(501, 400.0f, 440.0f, 52);
    door->update();
    expectTrip({5, 9, 320.0f, 40.0f});
    EXPECT_EQ(cCameraState::panRequested, 1);
    EXPECT_EQ(cCameraState::pendingPanMode, 1);
    EXPECT_EQ(cCameraState::pendingPanSpeed, 1.0f);
    EXPECT_EQ(cCameraState::pendingPanAngle, 16384);
    EXPECT_EQ(cCameraState::pendingPanX, 0.0f);
    EXPECT_EQ(cCameraState::pendingPanY, 0.0f);
}

// ---- touch warps --------------------------------------------------------------------------

TEST_F(WarpsTest, TouchBandWithoutHeightSpansOnlyTheEventsLine) {
    // centre (400, 460): the band is y = 460 itself.
    cEventObjectBase* band = place(502, 400.0f, 440.0f, 0, 0);
    ASSERT_EQ(band->y, 460.0f);
    struct Case {
        float x, y;  // player centre; box y - 30 .. y + 30
        bool fires;
    };
    // With height 0 the box must touch y = 460. A centre of 430 puts the feet at 460 and fires,
    // 429.5 puts them at 459.5 and does not. The sideways test uses the player's centre and
    // includes both ends, 380 and 420.
    const Case cases[] = {
        {400.0f, 430.0f, true},   // feet on the line
        {400.0f, 490.0f, true},   // head on the line
        {400.0f, 460.0f, true},   {400.0f, 429.5f, false}, {400.0f, 490.5f, false},
        {380.0f, 460.0f, true},   {420.0f, 460.0f, true},  {379.5f, 460.0f, false}, {420.5f, 460.0f, false},
    };
    for (const Case& c : cases) {
        cStageState::changeRequested = 0;
        playerAt(c.x, c.y);
        band->update();
        EXPECT_EQ(warped(), c.fires) << c.x << "," << c.y;
        EXPECT_EQ(cKobbel::vx, c.fires ? 0.0f : 1.0f);
        EXPECT_EQ(cKobbel::vy, c.fires ? 0.0f : 2.0f);
    }
}

TEST_F(WarpsTest, TouchBandReachesItsHeightAboveAndFiresEveryFrameWithoutAButton) {
    cEventObjectBase* band = place(502, 400.0f, 440.0f, 0, 100);  // reaches y 360 .. 460
    PlayerStage::setButtons(0, 0);
    playerAt(400.0f, 330.0f);  // feet at 360
    band->update();
    expectTrip({1, 2, 140.0f, 320.0f});
    for (int frame = 0; frame < 3; ++frame) {
        cStageState::changeRequested = 0;
        // World 4 is a wrong value on purpose: the following check passes only if this frame's
        // update writes the whole destination again.
        cStageState::world = 4;
        band->update();
        expectTrip({1, 2, 140.0f, 320.0f});
    }
    cStageState::changeRequested = 0;
    // Feet at 359.5 miss the band's top edge at 360 by half a pixel.
    playerAt(400.0f, 329.5f);
    band->update();
    EXPECT_FALSE(warped());
}

TEST_F(WarpsTest, TouchPanRowStoresItsRequest) {
    // A height of 40 spans y 420 to 460, and the player's box from 410 to 470 covers it. Row 32 is
    // a pan row, so its speed, angle and view must arrive in the pending fields unchanged.
    cEventObjectBase* band = place(502, 400.0f, 440.0f, 32, 40);
    playerAt(400.0f, 440.0f);
    band->update();
    expectTrip({2, 8, 4200.0f, 320.0f});
    EXPECT_EQ(cCameraState::pendingPanSpeed, 0.5f);
    EXPECT_EQ(cCameraState::pendingPanAngle, 32768);
    EXPECT_EQ(cCameraState::pendingPanX, 3520.0f);
    EXPECT_EQ(cCameraState::pendingPanY, -40.0f);
}

// ---- map-edge changes ---------------------------------------------------------------------

TEST_F(WarpsTest, EdgeStripReachesHalfWidthLeftAndParam2Right) {
    // From a file line at (420, 1000): centre (400, 960), strip y 940 .. 980.
    struct Case {
        int reach;
        float x;
        bool fires;
    };
    // The left end is fixed at 400 - 40 = 360, the right end is 400 plus the reach, and both are
    // included. A reach of 0 therefore ends at the centre, and -20 ends at 380, which still leaves
    // 360 to 380 active.
    const Case cases[] = {
        {120, 360.0f, true},  {120, 359.5f, false}, {120, 520.0f, true}, {120, 520.5f, false},
        {0, 360.0f, true},    {0, 400.0f, true},    {0, 400.5f, false},  {0, 440.0f, false},
        {-20, 380.5f, false}, {-20, 380.0f, true},
    };
    for (const Case& c : cases) {
        // Each case needs a strip with a different reach, so the old one is deleted first and its
        // pointer is dead from here on.
        cObjectManager::deleteStageLists();
        cEventObjectBase* strip = place(503, 380.0f, 960.0f, 1, c.reach);
        ASSERT_EQ(strip->x, 400.0f);
        ASSERT_EQ(strip->y, 960.0f);
        cStageState::changeRequested = 0;
        playerAt(c.x, 960.0f);
        strip->update();
        EXPECT_EQ(warped(), c.fires) << "reach " << c.reach << " x " << c.x;
    }
    // This reads the result of the last case, which has to be one that fires.
    expectTrip({1, 1, 1880.0f, 1160.0f});
}

TEST_F(WarpsTest, EdgeStripVerticalTestsAreStrict) {
    cEventObjectBase* strip = place(503, 380.0f, 960.0f, 13, 40);  // strip y 940 .. 980
    struct Case {
        float y;
        bool fires;
    };
    // Feet (y + 30) strictly below 940, head (y - 30) strictly above 980.
    for (const Case& c : {Case{910.0f, false}, Case{910.5f, true}, Case{1009.5f, true}, Case{1010.0f, false},
                          Case{960.0f, true}}) {
        cStageState::changeRequested = 0;
        playerAt(400.0f, c.y);
        strip->update();
        EXPECT_EQ(warped(), c.fires) << c.y;
        EXPECT_EQ(cKobbel::vx, c.fires ? 0.0f : 1.0f) << c.y;
        EXPECT_EQ(cKobbel::vy, c.fires ? 0.0f : 2.0f) << c.y;
    }
    expectTrip({1, 3, 3400.0f, 540.0f});
}

TEST_F(WarpsTest, AnyValuesOnAWarpLineNeverWarpWithoutARowAndNeverFail) {
    // The mix holds ids with a row, ids in gaps and ids out of range, and each value also serves
    // as height or reach. INT_MAX as a reach would overflow if it were added to a position as an
    // integer.
    const int values[] = {INT_MIN, -1, 0, 2, 104, 127, INT_MAX};
    for (int code : {501, 502, 503, 510}) {
        for (int param : values) {
            for (int param2 : values) {
                cObjectManager::deleteStageLists();
                cEventObjectBase* e = place(code, 400.0f, 440.0f, param, param2);
                playerAt(400.0f, 470.0f);  // on a door's floor line, inside a band and a strip
                PlayerStage::setButtons(Button::UP, 0);
                cStageState::changeRequested = 0;
                e->update();
                const WarpTable& table = code == 501 ? kDoorWarps : code == 502 ? kTouchWarps : kEdgeWarps;
                // Arrows are ruled out first, since the table choice above falls through to the
                // edge table for them. A negative height or reach may or may not include the
                // player, so a touch or edge row with one has no expected result here.
                if (code == 510 || !findWarpRow(table, param)) {
                    EXPECT_FALSE(warped()) << code << " " << param;
                } else if (param2 >= 0 || code == 501) {
                    EXPECT_TRUE(warped()) << code << " " << param << " " << param2;
                    EXPECT_TRUE(isKnownMap(cStageState::world, cStageState::map));
                }
            }
        }
    }
}

// ---- pictures -----------------------------------------------------------------------------

TEST_F(WarpsTest, DoorAndArrowPictures) {
    initResourceTables();
    ASSERT_TRUE(device.start({6}));
    // A camera away from the origin shows that it is subtracted. The door's left edge is 400 - 20
    // - 100 = 280 and its top is 460 - 40 - 50 = 370.
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    cEventObjectBase* door = place(501, 400.0f, 440.0f, 1);  // centre (400, 460)
    KitTest::ClearQuadRecords();
    door->draw();
    ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
    const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
    EXPECT_EQ(q.batch, spriteSlotTable[6].sprite);
    EXPECT_EQ(q.src.x, 0.0f);
    EXPECT_EQ(q.src.y, 0.0f);
    EXPECT_EQ(q.src.w, 40.0f);
    EXPECT_EQ(q.src.h, 80.0f);
    EXPECT_EQ(q.dst.x, 280.0f);
    EXPECT_EQ(q.dst.y, 370.0f);
    EXPECT_EQ(q.dst.w, 40.0f);
    EXPECT_EQ(q.dst.h, 80.0f);
    EXPECT_EQ(q.z, 32767.0f);
    EXPECT_EQ(q.argb, 0xFFFFFFFFu);

    // Touch bands and edge strips are invisible.
    KitTest::ClearQuadRecords();
    place(502, 400.0f, 440.0f, 0, 40)->draw();
    place(503, 400.0f, 440.0f, 1, 40)->draw();
    EXPECT_TRUE(KitTest::QueuedQuads().empty());

    struct Cell {
        int param;
        float sourceX;
    };
    // Two neighbouring numbers share a picture: the source x is 520 + 80 * (param / 2), with the
    // division cutting toward zero. So 3 gives 600, -1 still gives 520, and -2 gives 440.
    for (const Cell& c : {Cell{0, 520.0f}, Cell{1, 520.0f}, Cell{2, 600.0f}, Cell{3, 600.0f}, Cell{4, 680.0f},
                          Cell{-1, 520.0f}, Cell{-2, 440.0f}}) {
        cEventObjectBase* arrow = place(510, 400.0f, 440.0f, c.param);  // centre (420, 460)
        KitTest::ClearQuadRecords();
        arrow->update();  // an arrow does nothing else
        EXPECT_FALSE(warped());
        arrow->draw();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord& a = KitTest::QueuedQuads()[0];
        EXPECT_EQ(a.src.x, c.sourceX) << c.param;
        EXPECT_EQ(a.src.y, 280.0f);
        EXPECT_EQ(a.src.w, 80.0f);
        EXPECT_EQ(a.src.h, 80.0f);
        EXPECT_EQ(a.dst.x, 280.0f);
        EXPECT_EQ(a.dst.y, 370.0f);
        EXPECT_EQ(a.dst.w, 80.0f);
    }
    // A huge cell number from a broken line still draws from a finite place.
    cEventObjectBase* arrow = place(510, 400.0f, 440.0f, INT_MAX);
    KitTest::ClearQuadRecords();
    arrow->draw();
    // Half of INT_MAX times 80 is about 8.6e10, far beyond an int, so the source position has to
    // be worked out in floating point to come out positive and this large.
    for (const KitTest::QuadRecord& a : KitTest::QueuedQuads()) EXPECT_TRUE(a.src.x > 1e10f);
}

TEST_F(WarpsTest, HostilePositionsRunThroughThePassesWithoutHarm) {
    initResourceTables();
    ASSERT_TRUE(device.start({6}));
    const float places[] = {1e30f, -1e30f, 3e9f, -3e9f, std::numeric_limits<float>::quiet_NaN(), 0.0f};
    for (int code : {501, 502, 503, 510})
        for (float x : places)
            for (float y : places) createEvent(code, x, y, 1, INT_MAX);
    // Six x values times six y values make 36 events per code. None may be dropped, however
    // extreme its position.
    ASSERT_EQ(cObjectManager::events.size(), 4u * 36u);
    for (const cEventObjectBase* e : cObjectManager::events) {
        // NaN is among the positions given, so creating an event must replace it. A NaN left in a
        // box would make every comparison with it false.
        EXPECT_FALSE(std::isnan(e->x));
        EXPECT_FALSE(std::isnan(e->boxBottom));
    }
    PlayerStage::setButtons(Button::UP, 0);
    // The strip placed at (0, 0) covers y -20 to 20 and starts at x = -20. The player's box from
    // -20 to 40 overlaps it, and its huge reach takes in x = 400.
    playerAt(400.0f, 10.0f);
    cCameraState::x = 0.0f;
    cCameraState::y = 0.0f;
    interactObjects();
    drawObjects();
    // The strip placed at the origin reaches far to the right, to the player.
    EXPECT_TRUE(warped());
}
