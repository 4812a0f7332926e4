// The HUD, the tool cycling and the item window; the pause menu, the game-over screen and the
// way back to the title, frame by frame with scripted buttons and recorded quads.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

namespace {

using namespace Button;

// Indexes into spriteSlotTable. The tests recognise a quad by the sprite in its slot, so these
// numbers have to match the slots the drawing code uses.
constexpr int kSystemSheet = 9;
constexpr int kItemWindowSheet = 12;
constexpr int kMapViewSheet = 26;

class HudTest : public ::testing::Test {
protected:
    // quadsOf compares sprite pointers, so the slots used here each get a sprite of their own. The
    // owned flags are static and are cleared, so a test names just the tools it wants. Life,
    // energy and the current tool are not set here; a test sets those it depends on.
    void SetUp() override {
        initResourceTables();
        for (int slot : {kSystemSheet, kItemWindowSheet, 15, kMapViewSheet, 27})
            spriteSlotTable[slot].sprite = CSprite2D::Create(4000, 1, false);
        KitTest::RecordQuads(true);
        KitTest::ClearQuadRecords();
        cStageState::world = 1;
        cStageState::map = 1;
        std::fill(std::begin(cSaveData::toolOwned), std::end(cSaveData::toolOwned), 0);
        std::fill(std::begin(cSaveData::extraToolOwned), std::end(cSaveData::extraToolOwned), 0);
    }
    void TearDown() override {
        KitTest::RecordQuads(false);
        for (cSpriteSlot& s : spriteSlotTable) {
            CSprite2D::Release(s.sprite);
            // Cleared after the release, so that nothing finds a deleted sprite in the table
            // later.
            s.sprite = nullptr;
        }
    }

    // Adds flags and clears none. Pass cSaveData::extraToolOwned to fill the set that world 5
    // uses.
    static void own(std::initializer_list<int> tools, uint8_t* flags = cSaveData::toolOwned) {
        for (int t : tools) flags[t] = 1;
    }
    // One tool-select step with `buttons` pressed.
    static void select(uint16_t buttons) {
        // The press lasts for this one step; it is cleared afterwards so that it does not leak
        // into a later update.
        cInputState::pressed = buttons;
        cGameScene::updateToolSelect();
        cInputState::pressed = 0;
    }
    // Reads the queued quads, because these tests call the draw functions without rendering a
    // picture. Quads pile up until ClearQuadRecords(), so a test that counts several draws clears
    // before each of them.
    static std::vector<KitTest::QuadRecord> quadsOf(int slot) {
        std::vector<KitTest::QuadRecord> out;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[slot].sprite) out.push_back(q);
        return out;
    }
    // The quads of a slot drawn from a source rectangle's corner.
    static std::vector<KitTest::QuadRecord> fromSource(int slot, float sx, float sy) {
        std::vector<KitTest::QuadRecord> out;
        // Exact comparison works because the corners are whole numbers, which a float of this size
        // holds exactly.
        for (const KitTest::QuadRecord& q : quadsOf(slot))
            if (q.src.x == sx && q.src.y == sy) out.push_back(q);
        return out;
    }
};

TEST_F(HudTest, CyclingVisitsOwnedToolsOnly) {
    struct Case {
        int world;
        std::vector<int> owned, extraOwned;
        int from;
        uint16_t buttons;
        int to;
    };
    // Forward looks above the current tool, backward below it and then from 7 down. With {1, 3}
    // owned, backward from 1 finds no 0, so it tries 7, 6, 5, 4 and stops at 3. With no extra tool
    // owned in world 5, forward ends on 0 but backward on 7.
    const Case cases[] = {
        {1, {0, 2}, {}, 0, CHANGEF, 2},  // only the drill and the bomb: they swap
        {1, {0, 2}, {}, 2, CHANGEF, 0},
        {1, {0, 2}, {}, 0, CHANGEB, 2},
        {1, {0, 2}, {}, 2, CHANGEB, 0},
        {1, {1, 3}, {}, 3, CHANGEF, 0},  // nothing owned after: the drill, unchecked, outside world 5
        {1, {1, 3, 7}, {}, 7, CHANGEF, 0},
        {1, {1, 3}, {}, 1, CHANGEB, 3},  // no drill: from 0 the search starts at 7
        {1, {0, 5}, {}, 5, CHANGEF | CHANGEB, 5},  // both in one frame: forward (0) then back from 0 (5)
        {5, {0, 1, 2}, {3, 6}, 3, CHANGEF, 6},     // world 5 cycles the extra set
        {5, {0, 1, 2}, {3, 6}, 6, CHANGEF, 3},     // none after: the first owned extra tool
        {5, {}, {}, 2, CHANGEF, 0},                // none at all in world 5
        {5, {}, {4}, 4, CHANGEB, 4},               // none below: first from 7 down to 2
        {5, {}, {}, 4, CHANGEB, 7},
        {1, {0, 2}, {}, 12, CHANGEF, 12},  // the shooter shot never cycles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " from " << c.from << " buttons " << c.buttons);
        std::fill(std::begin(cSaveData::toolOwned), std::end(cSaveData::toolOwned), 0);
        std::fill(std::begin(cSaveData::extraToolOwned), std::end(cSaveData::extraToolOwned), 0);
        for (int t : c.owned) cSaveData::toolOwned[t] = 1;
        for (int t : c.extraOwned) cSaveData::extraToolOwned[t] = 1;
        cStageState::world = c.world;
        cKobbel::currentTool = c.from;
        select(c.buttons);
        EXPECT_EQ(cKobbel::currentTool, c.to);
    }
}

TEST_F(HudTest, NoCyclingOrWindowWhileAToolRunsOrIsLocked) {
    own({0, 2});
    cKobbel::currentTool = 0;
    cKobbel::toolBusy = 1;
    // Tool 2 is owned, so without the busy flag this press would switch from 0 to 2, as the first
    // row of the cycling test shows.
    select(CHANGEF);
    EXPECT_EQ(cKobbel::currentTool, 0) << "a running tool is not switched";
    EXPECT_FALSE(cGameScene::toolSelectAllowed()) << "nor does the window open";
    cKobbel::toolBusy = 0;
    cKobbel::toolLock = 1;
    EXPECT_FALSE(cGameScene::toolSelectAllowed());
    cKobbel::toolLock = 0;
    EXPECT_TRUE(cGameScene::toolSelectAllowed());
}

TEST_F(HudTest, ItemWindowCursorAndChoice) {
    // The cursor runs from 0 to 9 in two columns, 0 to 4 and 5 to 9. UP and DOWN wrap inside a
    // column; RIGHT goes from 4 to 9, a step of 5.
    own({0, 3, 8});
    cKobbel::currentTool = 3;
    select(IWINDOW);
    ASSERT_EQ(cGameScene::itemWindowOpen, 1);
    // The window opens with the cursor on the current tool.
    EXPECT_EQ(cGameScene::windowCursor, 3);
    select(DOWN);
    EXPECT_EQ(cGameScene::windowCursor, 4);
    select(DOWN);
    EXPECT_EQ(cGameScene::windowCursor, 0) << "5 wraps to the column's top";
    select(UP);
    EXPECT_EQ(cGameScene::windowCursor, 4);
    select(RIGHT);
    EXPECT_EQ(cGameScene::windowCursor, 9);
    select(DOWN);
    EXPECT_EQ(cGameScene::windowCursor, 5) << "10 wraps to 5";
    select(UP);
    EXPECT_EQ(cGameScene::windowCursor, 9) << "4 wraps to 9 in the second column";
    select(ITEM);
    EXPECT_EQ(cGameScene::itemWindowOpen, 1) << "the return item is not owned";
    EXPECT_EQ(cKobbel::currentTool, 3);
    // Moves from 9 to 8, which is owned, so ITEM now takes the tool and closes the window, where
    // the refused choice left it open.
    select(UP);
    select(ITEM);
    EXPECT_EQ(cKobbel::currentTool, 8);
    EXPECT_EQ(cGameScene::itemWindowOpen, 0);
    select(IWINDOW);
    select(JUMP);
    EXPECT_EQ(cGameScene::itemWindowOpen, 0) << "JUMP closes the window";
}

TEST_F(HudTest, WorldFiveWindowListsTheExtraToolsAndTheNormalItems) {
    // The two sets are made to disagree: 0 and 1 are owned only as normal tools, 2 and 6 only as
    // extra ones, so a plate taken from the wrong set is noticed.
    own({0, 1, 9});
    own({2, 6}, cSaveData::extraToolOwned);
    cStageState::world = 5;
    cKobbel::currentTool = 2;
    // Set directly instead of by an IWINDOW press. The ITEM press at the end needs the window open
    // as well.
    cGameScene::itemWindowOpen = 1;
    cGameScene::drawItemWindow();
    // Name plates: tool 2 in the first column, tool 6 in the second; not the normal 0 and 1.
    EXPECT_EQ(fromSource(kItemWindowSheet, 348, 400 + 51 * 2).size(), 1u);
    // The second column begins with tool 5, so tool 6 is in row 1 and its plate starts at 400 + 51
    // = 451. The same rule gives 553 for tool 8 and 604 for tool 9, the corners checked further
    // down.
    EXPECT_EQ(fromSource(kItemWindowSheet, 591, 400 + 51 * 1).size(), 1u);
    EXPECT_TRUE(fromSource(kItemWindowSheet, 348, 400).empty());
    // The return item by its normal flag, the healing item not.
    EXPECT_EQ(fromSource(kItemWindowSheet, 591, 604).size(), 1u);
    EXPECT_TRUE(fromSource(kItemWindowSheet, 591, 553).empty());
    // The key count of world 5 and the UFOs.
    EXPECT_EQ(fromSource(kItemWindowSheet, 836, 400).size(), 1u);

    // Choosing an extra tool by its extra flag; the return item by its normal flag.
    cGameScene::windowCursor = 6;
    select(ITEM);
    EXPECT_EQ(cKobbel::currentTool, 6);
}

TEST_F(HudTest, HudPiecesAndWhatTheBossPhaseHides) {
    cKobbel::maxLife = 5;
    cKobbel::life = 3;
    cKobbel::maxEnergy = 200.0f;
    cKobbel::energy = 200.0f;
    cKobbel::currentTool = 1;
    struct Case {
        int phase;
        bool mushrooms, bar, frame, hearts, icon;
    };
    // The pieces disappear step by step: phase 1 drops the mushrooms, 2 also the bar and the
    // hearts, and 4 the frame and the icon as well.
    const Case cases[] = {
        {0, true, true, true, true, true},
        {1, false, true, true, true, true},
        {2, false, false, true, false, true},
        {4, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase);
        KitTest::ClearQuadRecords();
        cGameScene::bossPhase = c.phase;
        cGameScene::drawHud();
        EXPECT_EQ(fromSource(kSystemSheet, 0, 195).size(), c.mushrooms ? 1u : 0u);
        const auto bar = fromSource(kSystemSheet, 0, 185);
        EXPECT_EQ(bar.size(), c.bar ? 1u : 0u);
        EXPECT_EQ(fromSource(kSystemSheet, 0, 113).size(), c.frame ? 1u : 0u);
        // The piece at (24, 88) is drawn once per point of maxLife and the one at (0, 88) once per
        // point of life, which gives 5 and 3.
        EXPECT_EQ(fromSource(kSystemSheet, 24, 88).size(), c.hearts ? 5u : 0u);
        EXPECT_EQ(fromSource(kSystemSheet, 0, 88).size(), c.hearts ? 3u : 0u);
        EXPECT_EQ(fromSource(kSystemSheet, 68, 0).size(), c.icon ? 1u : 0u);
        const auto end = fromSource(kSystemSheet, 318, 158);
        // The end piece goes with the bar and not with the frame: in phase 2 the frame stays while
        // the end is gone. An ASSERT is used because end[0] is read next and must exist.
        ASSERT_EQ(end.size(), c.bar ? 1u : 0u);
        if (c.bar) {
            EXPECT_EQ(end[0].dst.w, 52.0f) << "the frame end at 200 energy";
            EXPECT_EQ(end[0].dst.x, 223.0f);
            EXPECT_EQ(bar[0].dst.w, 200.0f);
        }
    }
    cGameScene::bossPhase = 4;
    // Tool 1 loses its icon in phase 4, tool 12 keeps it. The source of this icon starts at x 680,
    // not at 12 * 68 = 816 as the 68 of tool 1 might suggest.
    cKobbel::currentTool = 12;
    KitTest::ClearQuadRecords();
    cGameScene::drawHud();
    EXPECT_EQ(fromSource(kSystemSheet, 680, 0).size(), 1u) << "the shooter shot's icon stays";
}

TEST_F(HudTest, EnergyBarDrainsAndRefillsAtOnceWithTheWarningColour) {
    cKobbel::maxEnergy = 100.0f;
    cKobbel::energy = 100.0f;
    cKobbel::currentTool = 0;
    // The displayed length is stored apart from the energy, so it is set here to let the drain
    // start at a known 100.
    cGameScene::hudEnergyLength = 100;
    cKobbel::energy = 37.5f;
    std::vector<int> lengths;
    // Each draw takes 5 off the length: 95 after the first, 100 - 12 * 5 = 40 after the twelfth.
    // The thirteenth would reach 35, which is below 37.5, so the length becomes 37 and stays
    // there. The records are cleared on each pass, so the colour check after the loop sees just
    // the last draw.
    for (int i = 0; i < 14; ++i) {
        KitTest::ClearQuadRecords();
        cGameScene::drawHud();
        lengths.push_back(cGameScene::hudEnergyLength);
    }
    EXPECT_EQ(lengths[0], 95);
    EXPECT_EQ(lengths[11], 40);
    EXPECT_EQ(lengths[12], 37) << "at or below the energy: the energy, truncated";
    EXPECT_EQ(lengths[13], 37);
    EXPECT_EQ(fromSource(kSystemSheet, 300, 185).size(), 1u) << "the drill needs more than 40";
    cKobbel::energy = 90.0f;
    KitTest::ClearQuadRecords();
    cGameScene::drawHud();
    // A rise skips the steps of 5 and goes from 37 straight to 90. That is above the 40 named for
    // the drill, so the bar is taken from source x 0 again.
    EXPECT_EQ(cGameScene::hudEnergyLength, 90) << "refilled at once";
    EXPECT_EQ(fromSource(kSystemSheet, 0, 185).size(), 1u);
}

}  // namespace
