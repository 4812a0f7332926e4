// Tile pictures: the chip-to-cell table and what a tile queues.
#include <gtest/gtest.h>

#include <vector>

#include "frame/resources.h"
#include "kit/headless.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/tiles.h"

// The table samples the ends of runs of chips, where the cell arithmetic changes. Within a run the
// cell moves 40 px a chip: 1 to 5 fill x 0 to 160, then 6 starts again at (0, 40). Another run
// starts at x 122, so chip 89 lies at 122 + 8 * 40 = 442. Chips 66 and 69 share one cell.
TEST(TileChips, CellOnTheMapChipSheet) {
    struct Case {
        int chip;
        bool drawn;
        float x, y;
    };
    const Case cases[] = {
        {1, true, 0, 0},      {5, true, 160, 0},    {6, true, 0, 40},     {10, true, 160, 40},
        {11, true, 0, 80},    {14, true, 0, 120},   {16, true, 80, 120},  {20, true, 200, 0},
        {21, true, 240, 0},   {26, true, 360, 240}, {27, true, 360, 280}, {28, false, 0, 0},
        {31, true, 200, 160}, {34, true, 320, 160}, {40, true, 200, 80},  {45, true, 400, 80},
        {50, true, 80, 160},  {51, true, 120, 160}, {60, true, 0, 240},   {62, true, 80, 240},
        {63, true, 0, 280},   {65, true, 80, 280},  {66, true, 0, 320},   {69, true, 0, 320},
        {71, true, 80, 320},  {72, true, 120, 240}, {74, true, 120, 320}, {75, true, 160, 240},
        {78, true, 160, 280}, {81, true, 122, 360}, {89, true, 442, 360}, {90, true, 0, 440},
        {98, true, 320, 440}, {99, true, 440, 240}, {100, true, 480, 240}, {101, true, 400, 280},
        {104, true, 400, 320}, {106, true, 480, 320}, {17, false, 0, 0},  {30, false, 0, 0},
        {46, false, 0, 0},    {107, false, 0, 0},
    };
    for (const Case& c : cases) {
        // No expected coordinate is negative, so a call that returned true without writing x and y
        // would fail the checks below.
        float x = -1, y = -1;
        ASSERT_EQ(tileChipCell(c.chip, x, y), c.drawn) << c.chip;
        // For a chip without a picture only the return value counts; the zeros in its table row
        // are fillers.
        if (!c.drawn) continue;
        EXPECT_EQ(x, c.x) << c.chip;
        EXPECT_EQ(y, c.y) << c.chip;
    }
}

namespace {

class TileDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KitTest::InitHeadless());
        initResourceTables();
        spriteSlotTable[4].sprite = CSprite2D::Create(1800, 1, false);
        KitTest::RecordQuads(true);
        // A camera away from the origin makes world and screen positions differ, so a draw that
        // forgot to subtract it would be caught.
        cCameraState::x = 100.0f;
        cCameraState::y = 50.0f;
    }
    void TearDown() override {
        // The objects go first, deferred ones included, while the sprite and the headless kit
        // still exist.
        cObjectManager::deleteStageLists();
        cObjectManager::flushDeferredDeletes();
        CSprite2D::Release(spriteSlotTable[4].sprite);
        spriteSlotTable[4].sprite = nullptr;
        KitTest::Shutdown();
    }
    // The quads one freshly made tile of `code` queues after `change`.
    std::vector<KitTest::QuadRecord> drawTile(int code, void (*change)(cMapHitObjectBase*) = nullptr) {
        // Emptying the lists makes the new tile the only one, which the size check and back() rely
        // on. Tile pointers from an earlier call are dead after this.
        cObjectManager::deleteStageLists();
        createMapHitObject(code, 220.0f, 140.0f);
        // This has to be EXPECT: gtest's ASSERT macros return without a value, which a function
        // returning a vector does not allow.
        EXPECT_EQ(cObjectManager::mapHitObjects.size(), 1u);
        cMapHitObjectBase* t = cObjectManager::mapHitObjects.back();
        // The change runs after the factory has set its defaults and before the draw, so it
        // overrides them.
        if (change) change(t);
        KitTest::ClearQuadRecords();
        t->draw();
        return KitTest::QueuedQuads();
    }
};

}  // namespace

TEST_F(TileDrawTest, QuadsByKindAndState) {
    struct Case {
        const char* name;
        int code;
        void (*change)(cMapHitObjectBase*);
        // The number of colours is also the number of quads expected. The top byte is alpha: 0x55
        // of 0xFF is one third.
        std::vector<uint32_t> colours;
        float srcX, srcY;
    };
    // Solid gives the opaque quad and hidden the faint one, in that order when both are set. The
    // picture follows the chip rather than the creation code: code 1 with chip 20 takes its source
    // from (200, 0).
    const Case cases[] = {
        {"block", 3, nullptr, {0xFFFFFFFFu}, 80, 0},
        {"invisible block blocks but is never drawn", 28, nullptr, {}, 0, 0},
        {"appearing block before its switch is faint", 26, nullptr, {0x55FFFFFFu}, 360, 240},
        {"appearing block shown", 26, [](cMapHitObjectBase* t) { t->hidden = 0; t->solid = 1; }, {0xFFFFFFFFu}, 360, 240},
        {"vanishing block gone", 27, [](cMapHitObjectBase* t) { t->hidden = 1; t->solid = 0; }, {0x55FFFFFFu}, 360, 280},
        {"both flags draw both", 27, [](cMapHitObjectBase* t) { t->hidden = 1; }, {0xFFFFFFFFu, 0x55FFFFFFu}, 360, 280},
        {"open colour tile draws its open picture", 40, nullptr, {0xFFFFFFFFu}, 200, 80},
        {"closed colour tile", 40, [](cMapHitObjectBase* t) { t->chip = 41; t->hidden = 0; t->solid = 1; }, {0xFFFFFFFFu}, 240, 80},
        {"ice made from a block", 1, [](cMapHitObjectBase* t) { t->icy = 1; t->chip = 20; }, {0xFFFFFFFFu}, 200, 0},
    };
    for (const Case& c : cases) {
        const auto quads = drawTile(c.code, c.change);
        // A wrong count has to stop the test here, because the loop indexes colours by the quad's
        // number.
        ASSERT_EQ(quads.size(), c.colours.size()) << c.name;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].argb, c.colours[i]) << c.name;
            EXPECT_EQ(quads[i].src.x, c.srcX) << c.name;
            EXPECT_EQ(quads[i].src.y, c.srcY) << c.name;
            // World position less camera less half a cell: 220 - 100 - 20 = 80 + 20 = 100 as the
            // left edge.
            EXPECT_EQ(quads[i].dst.x, 220.0f - 100.0f - 20.0f) << c.name;
            EXPECT_EQ(quads[i].dst.y, 140.0f - 50.0f - 20.0f) << c.name;
            EXPECT_EQ(quads[i].z, 32767.0f);
        }
    }
}

TEST_F(TileDrawTest, SpikesHaveALowBoxButAFullCell) {
    const auto quads = drawTile(32);
    // The tile outlives drawTile; it stays in the list until the next drawTile or TearDown.
    const cMapHitObjectBase* t = cObjectManager::mapHitObjects.back();
    EXPECT_EQ(t->halfSize, 18);
    // The height is twice halfSize, 2 * 18 = 36, while the width keeps the 40 px of the cell.
    // Hence the box cannot be taken from halfSize alone, nor the picture's size from the box.
    EXPECT_EQ(t->bottom - t->top, 36.0f);
    EXPECT_EQ(t->right - t->left, 40.0f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].dst.w, 40.0f);
    EXPECT_EQ(quads[0].dst.h, 40.0f);
    EXPECT_EQ(quads[0].src.x, 240.0f);
    EXPECT_EQ(quads[0].src.y, 160.0f);
}
